# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Drives.cpp
  File.cpp
  FileReader.cpp
  FileXml.cpp
  SLVLogger.cpp
  Strings.cpp
)
