# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DayLightAnim.cpp
  Light.cpp
  LightList.cpp
  LightRays.cpp
  LightRecord.cpp
  QuadTree.cpp
  Scene.cpp
  SceneTimers.cpp
  SceneUserTags.cpp
  SceneFolders.cpp
  SceneLinks.cpp
  TimerList.cpp
  SceneRayCasts.cpp
  ScenePSLinks.cpp
  TOLinks.cpp
)
