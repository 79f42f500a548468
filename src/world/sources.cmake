# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  Light.cpp
  LightList.cpp
  LightRays.cpp
  LightRecord.cpp
  QuadTree.cpp
  RayGridTable.cpp
  Scene.cpp
  SceneSounds.cpp
  SceneUserTags.cpp
  SceneFolders.cpp
  SceneLinks.cpp
  ScenePSLinks.cpp
  TOLinks.cpp
)
