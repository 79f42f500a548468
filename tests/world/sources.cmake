# Test sources of this folder. Keep one file per line.
set(SOURCES
  DayLightAnimTest.cpp
  LightRaysTest.cpp
  LightTest.cpp
  QuadTreeTest.cpp
)
