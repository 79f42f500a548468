# Test sources of this folder. Keep one file per line.
set(SOURCES
  BlueprintMenuTest.cpp
  ControllerInputTest.cpp
  ControllerTest.cpp
  PlayersInputFixture.cpp
  PlayersInputTest.cpp
  SceneDrawListsTest.cpp
  SceneMeasureLinesTest.cpp
  SceneGroupingTest.cpp
  ScenePlayersTest.cpp
  ScenePSCopyTest.cpp
  UIBarTest.cpp
  MaterialEffectsTest.cpp
  ../render/PictureFixtures.cpp
  ../world/PileScene.cpp
)
