# Test sources of this folder. Keep one file per line.
set(SOURCES
  AppObjectsTest.cpp
  CommandLineTest.cpp
  CursorArtTest.cpp
  CursorsTest.cpp
  DropIntakeTest.cpp
  Fixtures.cpp
  FileWatchersProgramTest.cpp
  JoystickTest.cpp
  KeyboardTest.cpp
  MainLoopTest.cpp
  MainWindowTest.cpp
  MouseTest.cpp
  SteamControllerTest.cpp
  ProgramRun.cpp
  ProgramTest.cpp
  SceneListTest.cpp
  WindowFixtures.cpp
)
# Tests that wait on asynchronous X events (see tests/CMakeLists.txt).
set(X_EVENT_TESTS "WindowModes.*:MainLoopTest.*:MainLoopDrops.*:Program.*:ProgramFileWatchers.*")
