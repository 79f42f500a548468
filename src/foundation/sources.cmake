# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BasicArray.cpp
  DefaultMan.cpp
  Drives.cpp
  SLVLogger.cpp
  StringArray.cpp
  Strings.cpp
)
