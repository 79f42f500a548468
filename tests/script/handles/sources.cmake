# Test sources of this folder. Keep one file per line.
set(SOURCES
  HandlesTest.cpp
  ../../world/PileScene.cpp
)
