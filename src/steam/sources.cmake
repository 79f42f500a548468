# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  SteamService.cpp
  WorkshopLibrarySync.cpp
)
