# Test sources of this folder. Keep one file per line.
set(SOURCES
  CheckedRefTest.cpp
  HandlesTest.cpp
  ../../world/PileScene.cpp
  ../../assembly/AssemblySceneFixture.cpp
)
