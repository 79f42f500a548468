# Test sources of this folder. Keep one file per line.
set(SOURCES
  SignalsTest.cpp
  BasicArrayTest.cpp
  DefaultManTest.cpp
  DirectoryWatcherTest.cpp
  IndexListPoolTest.cpp
  Fixtures.cpp
  StringArrayTest.cpp
  FileCorpusTest.cpp
  FileTest.cpp
  FileXmlTest.cpp
  StringsTest.cpp
  ThreadPoolTest.cpp
)
