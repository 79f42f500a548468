# Test sources of this folder. Keep one file per line.
set(SOURCES
  PSTest.cpp
  ../render/PictureFixtures.cpp
  PSVerticesTest.cpp
  PSEditGeometryTest.cpp
  PSStreamTest.cpp
  PSTreeTest.cpp
)
