# Test sources of this folder. Keep one file per line.
set(SOURCES
  Fixtures.cpp
  RendererTest.cpp
  TsanSuppressions.cpp
)
