# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  SteamService.cpp
  SteamServiceWorkshop.cpp
  WorkshopPublisher.cpp
  WorkshopScriptItems.cpp
  WorkshopLibrarySync.cpp
)
