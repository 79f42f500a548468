# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  BlueprintThumbnailJourney.cpp
  FirstStartJourney.cpp
  TerrainRefileJourney.cpp
  Journey.cpp
  Picture.cpp
  XServer.cpp
)
