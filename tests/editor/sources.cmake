# Test sources of this folder. Keep one file per line.
set(SOURCES
  SceneEditInputTest.cpp
  SceneEditModesTest.cpp
  SceneSelectionTest.cpp
  BlueprintEditorTest.cpp
  ../persistence/BlueprintFixture.cpp
  ../persistence/UndoFixture.cpp
  ../render/PictureFixtures.cpp
  SceneLayersEditTest.cpp
  SceneTOEditTest.cpp
  SelectedObjectEditTest.cpp
  SceneDebugPanelsTest.cpp
  WindowLayoutTest.cpp
  MemoryLogTest.cpp
  DropFilesTest.cpp
  EditorMaintenanceTest.cpp
)
