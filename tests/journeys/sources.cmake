# The journey harness and the journeys. Keep one file per line.
set(SOURCES
  FirstStartJourney.cpp
  Journey.cpp
  LuaConsoleJourney.cpp
  PagesJourney.cpp
  Picture.cpp
  XServer.cpp
)
