# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  SceneLibraryLinks.cpp
  BlueprintLibraryLinks.cpp
  FileLibrary.cpp
  SceneFiles.cpp
  SceneBlueprintBuild.cpp
  BlueprintSave.cpp
  FileLibraryChanges.cpp
  MaterialPSLinks.cpp
)
