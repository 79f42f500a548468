# Test sources of this folder. Keep one file per line.
set(SOURCES
  DayLightAnimTest.cpp
  LightRaysTest.cpp
  LightTest.cpp
  CameraTest.cpp
  QuadTreeTest.cpp
  RayGridTableTest.cpp
  SceneTest.cpp
  TimerTest.cpp
  PileScene.cpp
  ScenePhysicsTest.cpp
  SceneRayCastTest.cpp
  SceneSoundsTest.cpp
)
