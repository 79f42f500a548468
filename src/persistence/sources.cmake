# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  SceneLibraryLinks.cpp
  FileLibrary.cpp
  SceneFiles.cpp
  SceneBlueprintBuild.cpp
  BlueprintSave.cpp
  BlueprintFiles.cpp
  FileLibraryChanges.cpp
  MaterialPSLinks.cpp
)
