# Test sources of this folder. Keep one file per line.
set(SOURCES
  PictureFixtures.cpp
  PictureFrameTest.cpp
  PictureManTest.cpp
  PictureTest.cpp
  TextureManTest.cpp
  TextureTest.cpp
  Fixtures.cpp
  RendererTest.cpp
  TsanSuppressions.cpp
)
