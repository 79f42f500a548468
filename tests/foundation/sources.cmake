# Test sources of this folder. Keep one file per line.
set(SOURCES
  SignalsTest.cpp
  StringsTest.cpp
  ThreadPoolTest.cpp
)
