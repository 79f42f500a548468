# Test sources of this folder. Keep one file per line.
set(SOURCES
  FileCorpusTest.cpp
  FileTest.cpp
  FileXmlTest.cpp
  StringsTest.cpp
)
