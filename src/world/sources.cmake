# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  PictureShape.cpp
  QuadTree.cpp
  Scene.cpp
  FourBezier.cpp
  SceneUserTags.cpp
  ShapeParams.cpp
  SceneFolders.cpp
)
