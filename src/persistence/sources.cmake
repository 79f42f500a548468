# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  SceneLibraryLinks.cpp
  BlueprintLibraryLinks.cpp
  FileLibrary.cpp
  SceneFiles.cpp
  SceneBody.cpp
  SceneCarriedBlueprints.cpp
  SceneActivityRecord.cpp
  SceneBlueprintBuild.cpp
  BlueprintSave.cpp
  BlueprintFiles.cpp
  MaterialPSLinks.cpp
  SceneUndo.cpp
  BlueprintUndo.cpp
  BlueprintEditLoads.cpp
)
