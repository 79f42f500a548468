# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  AssemblyList.cpp
  IdPool.cpp
  grid/GridLineIndex.cpp
  grid/GridWalker.cpp
  grid/WorldGrid.cpp
  grid/WorldGridDebug.cpp
  Joint.cpp
  JointSolve.cpp
  MaterialMan.cpp
  MO.cpp
  MOCreate.cpp
  MOList.cpp
  MOMotion.cpp
  MOState.cpp
)
