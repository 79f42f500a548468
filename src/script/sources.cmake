# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  LuaAPI.cpp
  LuaClassesCore.cpp
  LuaClassMan.cpp
  LuaDebugRequests.cpp
  LuaLight.cpp
  LuaMan.cpp
  LuaObj.cpp
  LuaPresetMan.cpp
  LuaSLVGame.cpp
  LuaScene.cpp
  LuaSound.cpp
  LuaWorkshopItem.cpp
  PSWrap.cpp
)
