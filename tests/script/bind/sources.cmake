# Test sources of this folder. Keep one file per line.
set(SOURCES
  LuaJointDrivesTest.cpp
  LuaMOsSetTest.cpp
  LuaValueClassesTest.cpp
  LuaMOTest.cpp
  LuaPSTest.cpp
  LuaPSWiringTest.cpp
  ../../world/PileScene.cpp
)
