# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  IdPool.cpp
  grid/GridLineIndex.cpp
  grid/GridWalker.cpp
  grid/WorldGrid.cpp
  grid/WorldGridDebug.cpp
  MaterialMan.cpp
  MO.cpp
  MOCreate.cpp
  MOList.cpp
  MOParticleImpact.cpp
  PSPhysicsLinks.cpp
  PSLinks.cpp
)
