# Test sources of this folder. Keep one file per line.
set(SOURCES
  PictureFixtures.cpp
  PictureFrameTest.cpp
  PictureTest.cpp
)
