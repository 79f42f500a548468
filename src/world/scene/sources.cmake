# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Scene.cpp
  SceneClear.cpp
  SceneEditIds.cpp
  SceneLayout.cpp
  ScenePhysicsLinks.cpp
  ScenePSLinks.cpp
  SceneSoundLinks.cpp
)
