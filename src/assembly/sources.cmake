# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Assembly.cpp
  AssemblyLinks.cpp
  SceneAssemblyMoves.cpp
  SoundOwnerLinks.cpp
)
