# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  LuaAPI.cpp
  LuaClassMan.cpp
  LuaDebugRequests.cpp
  LuaMaterial.cpp
  LuaMaterialDecals.cpp
  LuaMaterialLists.cpp
  LuaMan.cpp
  LuaObj.cpp
  LuaPresetMan.cpp
  LuaSLVGame.cpp
  LuaValueTypes.cpp
  LuaWorkshopItem.cpp
  PSWrap.cpp
)
