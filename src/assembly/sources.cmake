# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Assembly.cpp
  AssemblyRecord.cpp
  AssemblyScripts.cpp
  Blueprint.cpp
  BlueprintEntries.cpp
  BlueprintRecord.cpp
  detail/RecordReader.cpp
  AssemblyFlyOut.cpp
  AssemblyLinks.cpp
  AssemblyPSLinks.cpp
  SceneAssemblyMoves.cpp
  SceneAssemblySplit.cpp
  SoundOwnerLinks.cpp
)
