# Test sources of this folder. Keep one file per line.
set(SOURCES
  DemoScene.cpp
  DemoSceneTest.cpp
  DemoFrameTest.cpp
  DemoUndoTest.cpp
  DemoBuildLoopTest.cpp
  DemoPlayTest.cpp
)
# Every case loads the one shipped scene file of the shared data drive.
set(TEST_RESOURCE_LOCK roduriv)
