# Test sources of this folder. Keep one file per line.
set(SOURCES
  QuadTreeTest.cpp
  SceneSoundsTest.cpp
)
