# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  FolderChanges.cpp
  OleDragDrop.cpp
  PngChunks.cpp
  WinApi.cpp
  WinFile.cpp
  WinFiles.cpp
  WinIcon.cpp
  WinThreads.cpp
)
