# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  DragItems.cpp
  EditWindowMan.cpp
  WindowLayout.cpp
)
