# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  WorldDraw.cpp
  DiscoveryMapFiles.cpp
  LayerDraw.cpp
  LayersPicture.cpp
  LightDraw.cpp
  SceneTextures.cpp
  OffscreenDraw.cpp
  HUDDraw.cpp
  EditWindowDraw.cpp
  PSDraw.cpp
  OverlayDraw.cpp
)
