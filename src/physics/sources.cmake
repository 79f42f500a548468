# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  IdPool.cpp
  grid/GridLineIndex.cpp
  grid/GridWalker.cpp
  grid/WorldGrid.cpp
  grid/WorldGridDebug.cpp
  materials/Material.cpp
  materials/MaterialMan.cpp
  materials/MaterialRecord.cpp
  materials/MaterialScript.cpp
  MORecord.cpp
  MO.cpp
  MOCreate.cpp
  MOList.cpp
  MOState.cpp
)
