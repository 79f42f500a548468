# Test sources of this folder. Keep one file per line.
set(SOURCES
  LightTest.cpp
  CameraTest.cpp
  QuadTreeTest.cpp
  RayGridTableTest.cpp
  SceneAssemblyMovesTest.cpp
  SceneTest.cpp
  TimerTest.cpp
  PileScene.cpp
  ScenePhysicsTest.cpp
  SceneRayCastTest.cpp
  SceneSoundsTest.cpp
)
