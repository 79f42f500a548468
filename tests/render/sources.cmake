# Test sources of this folder. Keep one file per line.
set(SOURCES
  PictureFixtures.cpp
  PictureFrameTest.cpp
  PictureManTest.cpp
  PictureTest.cpp
  TextureManTest.cpp
  TextureTest.cpp
  Fixtures.cpp
  GLMeshTest.cpp
  GLRenderComTest.cpp
  MegaVertexBufferTest.cpp
  RendererRecordsTest.cpp
  RendererTest.cpp
  ShaderProgramsTest.cpp
  TsanSuppressions.cpp
)
