# Test sources of this folder. Keep one file per line.
set(SOURCES
  LightTest.cpp
  QuadTreeTest.cpp
  TimerTest.cpp
  PileScene.cpp
  ScenePhysicsTest.cpp
  SceneRayCastTest.cpp
  SceneSoundsTest.cpp
)
