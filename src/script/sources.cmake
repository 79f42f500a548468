# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  LuaClassMan.cpp
  LuaMan.cpp
  LuaPresetMan.cpp
  LuaSLVGame.cpp
  PSWrap.cpp
  LuaObj.cpp
)
