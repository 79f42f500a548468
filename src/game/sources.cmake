# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BlueprintScriptEditing.cpp
  EngineFileWatchers.cpp
  FrameClock.cpp
  FrameDriver.cpp
  GameSoundLinks.cpp
  LibraryReloadScheduler.cpp
  GameInfoMethods.cpp
  SLVGame.cpp
  ScenePlayCounts.cpp
  SLVGameState.cpp
  BootFile.cpp
  StartupLoading.cpp
  StartupMarkers.cpp
  GameUserConfig.cpp
)
