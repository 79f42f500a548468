# Test sources of this folder. Keep one file per line.
set(SOURCES
  OleDragDropTest.cpp
  WinFileTest.cpp
  WinIconTest.cpp
)
