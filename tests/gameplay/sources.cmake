# Test sources of this folder. Keep one file per line.
set(SOURCES
  BlueprintMenuTest.cpp
  ControllerInputTest.cpp
  ControllerTest.cpp
  PlayersInputFixture.cpp
  PlayersInputTest.cpp
  SceneGroupingTest.cpp
  ScenePlayersTest.cpp
  UIBarTest.cpp
  ../world/PileScene.cpp
)
