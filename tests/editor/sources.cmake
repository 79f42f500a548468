# Test sources of this folder. Keep one file per line.
set(SOURCES
  SceneSelectionTest.cpp
  BlueprintEditorTest.cpp
  ../persistence/BlueprintFixture.cpp
  ../persistence/UndoFixture.cpp
  ../render/PictureFixtures.cpp
)
