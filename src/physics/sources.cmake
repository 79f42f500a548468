# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  IdPool.cpp
  MaterialMan.cpp
  MOList.cpp
)
