# Test sources of this folder. Keep one file per line.
set(SOURCES
  SLVConfigTest.cpp
  UserConfigTest.cpp
)
