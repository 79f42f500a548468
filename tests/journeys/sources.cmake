# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  FirstStartJourney.cpp
  PlayJourney.cpp
  EditorJourney.cpp
  Journey.cpp
  Picture.cpp
  XServer.cpp
)
