# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Scene.cpp
  SceneDisplayOffsets.cpp
  SceneEditIds.cpp
  SceneFolders.cpp
  SceneLayout.cpp
  ScenePhysicsLinks.cpp
  ScenePSLinks.cpp
  SceneSoundLinks.cpp
)
