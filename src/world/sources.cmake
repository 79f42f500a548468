# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  QuadTree.cpp
  Scene.cpp
  SceneUserTags.cpp
  SceneFolders.cpp
)
