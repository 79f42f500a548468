# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  PictureShape.cpp
  ShapeParams.cpp
  TexturePixelCache.cpp
  QuadTree.cpp
  Scene.cpp
  SceneUserTags.cpp
)
