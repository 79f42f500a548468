# Test sources of this folder. Keep one file per line.
set(SOURCES
  StringsTest.cpp
  ThreadPoolTest.cpp
)
