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
# Tests that wait on asynchronous X events (see tests/CMakeLists.txt); the
# programs run on X servers of their own.
set(X_EVENT_TESTS "Program.*:ProgramFileWatchers.*")
# Those whose windows change the shared display's mode (full-screen).
set(X_EVENT_DISPLAY_TESTS "WindowModes.*:MainLoopTest.*:MainLoopDrops.*")
