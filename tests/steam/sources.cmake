# Test sources of this folder. Keep one file per line.
set(SOURCES
  SteamServiceTest.cpp
  WorkshopFixture.cpp
  WorkshopMirrorTest.cpp
  WorkshopTest.cpp
  WorkshopUploadTest.cpp
)
