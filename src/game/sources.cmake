# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  EngineFileWatchers.cpp
  GameInfoMethods.cpp
  SLVGame.cpp
  SLVGameState.cpp
  GameUserConfig.cpp
)
