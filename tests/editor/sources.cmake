# Test sources of this folder. Keep one file per line.
set(SOURCES
  SceneSelectionTest.cpp
  SceneLayersEditTest.cpp
  SceneTOEditTest.cpp
  SelectedObjectEditTest.cpp
)
