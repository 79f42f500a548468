# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DragItems.cpp
  DropFiles.cpp
  LibraryReloads.cpp
  TerrainSelection.cpp
  WindowLayout.cpp
  PSSelection.cpp
  EditorFrame.cpp
  SceneEditInput.cpp
  SceneSelection.cpp
  SceneTransforms.cpp
  SceneLayersEdit.cpp
  SceneTOEdit.cpp
  SelectedObjectEdit.cpp
  SceneEditorCalls.cpp
  BlueprintEditor.cpp
)
