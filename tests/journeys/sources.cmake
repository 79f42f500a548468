# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  FirstStartJourney.cpp
  Journey.cpp
  Picture.cpp
  TerrainEditJourney.cpp
  XServer.cpp
)
