# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Drives.cpp
  SLVLogger.cpp
  Strings.cpp
  ThreadPool.cpp
)
