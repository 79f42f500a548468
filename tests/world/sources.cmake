# Test sources of this folder. Keep one file per line.
set(SOURCES
  CameraTest.cpp
  QuadTreeTest.cpp
  RayGridTableTest.cpp
  SceneAssemblyMovesTest.cpp
  SceneTest.cpp
  TimerTest.cpp
)
