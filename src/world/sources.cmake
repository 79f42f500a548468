# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  Light.cpp
  QuadTree.cpp
  Scene.cpp
  SceneUserTags.cpp
  SceneFolders.cpp
  SceneLinks.cpp
  TOLinks.cpp
  TO.cpp
  TORecord.cpp
  TOGeometry.cpp
  TOEditing.cpp
  Water.cpp
  SceneTerrain.cpp
)
