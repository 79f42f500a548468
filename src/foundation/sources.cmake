# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BasicArray.cpp
  DefaultMan.cpp
  Drives.cpp
  File.cpp
  FileReader.cpp
  FileXml.cpp
  SLVLogger.cpp
  StringArray.cpp
  Strings.cpp
  ThreadPool.cpp
)
