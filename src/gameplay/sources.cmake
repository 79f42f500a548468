# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  ScenePlayers.cpp
  SceneParticleEffects.cpp
)
