# Test sources of this folder. Keep one file per line.
set(SOURCES
  Fixtures.cpp
  FrameClockTest.cpp
  JoystickTest.cpp
  KeyboardTest.cpp
  MouseTest.cpp
  SLVConfigTest.cpp
  CommandLineTest.cpp
  CursorArtTest.cpp
  ProgramRun.cpp
  ProgramTest.cpp
  UserConfigTest.cpp
  BootFileTest.cpp
  SceneListTest.cpp
)
