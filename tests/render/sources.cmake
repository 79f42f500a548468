# Test sources of this folder. Keep one file per line.
set(SOURCES
  Fixtures.cpp
  GLMeshTest.cpp
  GLRenderComTest.cpp
  MegaVertexBufferTest.cpp
  RendererRecordsTest.cpp
  RendererTest.cpp
  ShaderProgramsTest.cpp
  TsanSuppressions.cpp
)
