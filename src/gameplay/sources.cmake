# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  ControllerAurium.cpp
  ControllerStocks.cpp
  SceneMaterialEffects.cpp
  ScenePlayers.cpp
  SceneContent.cpp
  SceneQueries.cpp
  SceneServices.cpp
  SceneUpdate.cpp
  SceneParticleEffects.cpp
)
