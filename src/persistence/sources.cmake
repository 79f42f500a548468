# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  FileLibrary.cpp
  SceneFiles.cpp
  BlueprintSave.cpp
  FileLibraryChanges.cpp
  MaterialPSLinks.cpp
)
