# Test sources of this folder. Keep one file per line.
set(SOURCES
  CommandLineTest.cpp
  CursorArtTest.cpp
  CursorsTest.cpp
  Fixtures.cpp
  FrameClockTest.cpp
  JoystickTest.cpp
  KeyboardTest.cpp
  MainLoopTest.cpp
  MainWindowTest.cpp
  MouseTest.cpp
  SLVConfigTest.cpp
  ProgramRun.cpp
  ProgramTest.cpp
  TsanSuppressions.cpp
  WindowFixtures.cpp
)
