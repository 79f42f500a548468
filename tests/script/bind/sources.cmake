# Test sources of this folder. Keep one file per line.
set(SOURCES
  LuaPSTest.cpp
  LuaPSWiringTest.cpp
  ../../world/PileScene.cpp
)
