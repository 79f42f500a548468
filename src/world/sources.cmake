# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  Camera.cpp
  Light.cpp
  QuadTree.cpp
  RayGridTable.cpp
  Scene.cpp
  SceneFields.cpp
  SceneSetUp.cpp
  SceneTimers.cpp
  SceneUserTags.cpp
  SceneFolders.cpp
  SceneLinks.cpp
  TimerList.cpp
  TOLinks.cpp
  ZoneList.cpp
)
