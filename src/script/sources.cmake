# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  LuaBlockPool.cpp
  LuaClassMan.cpp
  LuaDebugRequests.cpp
  LuaMan.cpp
  LuaObj.cpp
  LuaPresetMan.cpp
  LuaSandboxLimits.cpp
  WorkshopItem.cpp
)
