# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  PSList.cpp
  PSSoundLinks.cpp
  PS.cpp
  PSEmit.cpp
  PSUpdate.cpp
  PSVertices.cpp
  PSStream.cpp
  PSTree.cpp
  PSMarks.cpp
  PSFades.cpp
  PSBlueprintTextures.cpp
  PSEditGeometry.cpp
)
