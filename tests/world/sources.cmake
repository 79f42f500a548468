# Test sources of this folder. Keep one file per line.
set(SOURCES
  LightTest.cpp
  QuadTreeTest.cpp
  TOFixtures.cpp
  TOTest.cpp
  TORecordTest.cpp
  WaterTest.cpp
  TODrawTest.cpp
  TimerTest.cpp
  PileScene.cpp
  ScenePhysicsTest.cpp
  SceneRayCastTest.cpp
)
