# Test sources of this folder. Keep one file per line.
set(SOURCES
  LuaGameplayClassTablesTest.cpp
  LuaJointDrivesTest.cpp
  LuaKeptReferencesTest.cpp
  LuaJointBlueprintTest.cpp
  LuaJointsSetTest.cpp
  LuaMOsSetTest.cpp
  LuaValueClassesTest.cpp
  LuaBodyClassesTest.cpp
  LuaControllerTest.cpp
  LuaMOTest.cpp
  LuaPSTest.cpp
  LuaPSWiringTest.cpp
  LuaTimerTest.cpp
  ../../world/PileScene.cpp
)
