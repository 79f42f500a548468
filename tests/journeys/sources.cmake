# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  EditPagesJourney.cpp
  FirstStartJourney.cpp
  Journey.cpp
  Picture.cpp
  XServer.cpp
)
