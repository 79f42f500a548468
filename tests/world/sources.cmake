# Test sources of this folder. Keep one file per line.
set(SOURCES
  QuadTreeTest.cpp
  TOFixtures.cpp
  TOTest.cpp
  TORecordTest.cpp
)
