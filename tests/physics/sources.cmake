# Test sources of this folder. Keep one file per line.
set(SOURCES
  IdPoolTest.cpp
  GridLineIndexTest.cpp
  WorldGridTest.cpp
  WorldGridDebugTest.cpp
  MOTest.cpp
  MaterialTest.cpp
  MaterialManTest.cpp
  MORecordTest.cpp
  WorldGridMOTest.cpp
  WorldGridTerrainTest.cpp
  WorldGridAssemblyTest.cpp
  WorldGridCollisionTest.cpp
  ../render/PictureFixtures.cpp
)
