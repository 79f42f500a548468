# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Assembly.cpp
  AssemblyFlyOut.cpp
  AssemblyLinks.cpp
  AssemblyPSLinks.cpp
  SceneAssemblyMoves.cpp
  SoundOwnerLinks.cpp
)
