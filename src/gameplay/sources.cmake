# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  AssemblyControllerLinks.cpp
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
