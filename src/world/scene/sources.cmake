# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Scene.cpp
  SceneClear.cpp
  SceneLinkTables.cpp
  SceneOwners.cpp
  ScenePhysicsLinks.cpp
  ScenePSLinks.cpp
  SceneSoundLinks.cpp
)
