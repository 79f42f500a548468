# Test sources of this folder. Keep one file per line.
set(SOURCES
  Fixtures.cpp
  FrameClockTest.cpp
  KeyboardTest.cpp
  CommandLineTest.cpp
  CursorArtTest.cpp
  ProgramRun.cpp
  ProgramTest.cpp
)
