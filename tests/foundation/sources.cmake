# Test sources of this folder. Keep one file per line.
set(SOURCES
  BasicArrayTest.cpp
  DefaultManTest.cpp
  Fixtures.cpp
  StringArrayTest.cpp
  SignalsTest.cpp
  StringsTest.cpp
  ThreadPoolTest.cpp
)
