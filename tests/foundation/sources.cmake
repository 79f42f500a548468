# Test sources of this folder. Keep one file per line.
set(SOURCES
  BasicArrayTest.cpp
  DefaultManTest.cpp
  Fixtures.cpp
  StringArrayTest.cpp
  StringsTest.cpp
)
