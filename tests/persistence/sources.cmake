# Test sources of this folder. Keep one file per line.
set(SOURCES
  FileLibraryTest.cpp
  SceneFilesTest.cpp
  SceneClearTest.cpp
  BlueprintFixture.cpp
  BlueprintBuildTest.cpp
  BlueprintFilesTest.cpp
  BreakingTest.cpp
  UndoFixture.cpp
  SceneUndoTest.cpp
  BlueprintUndoTest.cpp
  BlueprintEditLoadsTest.cpp
  TextureFileChangeTest.cpp
  ../render/PictureFixtures.cpp
)
