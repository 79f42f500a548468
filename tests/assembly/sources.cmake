# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BlueprintFixtures.cpp
  BlueprintTest.cpp
  BlueprintEntriesTest.cpp
  AssemblyTest.cpp
  ../render/PictureFixtures.cpp
  ActivityFixtures.cpp
  ActivityTest.cpp
  ActivityLuaTest.cpp
  ActivityDisplayTest.cpp
)
