# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  EditPagesJourney.cpp
  DamagedFilesJourney.cpp
  FirstStartJourney.cpp
  NewcomerJourney.cpp
  WalkJumpJourney.cpp
  AtomizeJourney.cpp
  BlueprintThumbnailJourney.cpp
  FirstStartJourney.cpp
  TerrainRefileJourney.cpp
  ZoneFadeJourney.cpp
  Journey.cpp
  Picture.cpp
  XServer.cpp
)
