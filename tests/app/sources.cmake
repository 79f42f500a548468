# Test sources of this folder. Keep one file per line.
set(SOURCES
  CommandLineTest.cpp
  CursorArtTest.cpp
  Fixtures.cpp
  FrameClockTest.cpp
  KeyboardTest.cpp
  ProgramRun.cpp
  ProgramTest.cpp
)
