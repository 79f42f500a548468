# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  PSList.cpp
  PS.cpp
  PSEmit.cpp
  PSUpdate.cpp
)
