# Test sources of this folder. Keep one file per line.
set(SOURCES
  AtomizerTest.cpp
  ConstructsTest.cpp
  ControllerInputTest.cpp
  ControllerTest.cpp
  PlayersInputFixture.cpp
  PlayersInputTest.cpp
  ScenePlayersTest.cpp
  ToolsFixture.cpp
  UIBarTest.cpp
  ../render/PictureFixtures.cpp
  ../world/PileScene.cpp
)
