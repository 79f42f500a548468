# Test sources of this folder. Keep one file per line.
set(SOURCES
  FileTest.cpp
  FileXmlTest.cpp
  StringsTest.cpp
)
