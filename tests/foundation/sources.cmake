# Test sources of this folder. Keep one file per line.
set(SOURCES
  BasicArrayTest.cpp
  DefaultManTest.cpp
  DrivesTest.cpp
  FileListTest.cpp
  Fixtures.cpp
  PathTextTest.cpp
  StringArrayTest.cpp
  FileTest.cpp
  StringsTest.cpp
)
