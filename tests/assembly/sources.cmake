# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BlueprintFixtures.cpp
  BlueprintTest.cpp
  BlueprintEntriesTest.cpp
  BlueprintEditingTest.cpp
  BlueprintPosesTest.cpp
  AssemblyEditingTest.cpp
  AssemblyTest.cpp
  AssemblyMountingTest.cpp
  AssemblyPhysicsTest.cpp
  AssemblySceneTest.cpp
  AssemblyTargetsTest.cpp
  ../world/PileScene.cpp
  ../render/PictureFixtures.cpp
)
