# Test sources of this folder. Keep one file per line.
set(SOURCES
  LuaBlockPoolTest.cpp
  LuaManTest.cpp
  LuaObjTest.cpp
  LuaConfigClassesTest.cpp
  LuaTestFixture.cpp
)
# The script tests' data folder is the test programs' folder: its "Lua"
# folder gets the shipped start-up script and the tests' own scripts.
file(GLOB SLV_SCRIPT_TEST_DATA CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/Lua/*.lua)
file(COPY ${SLV_SCRIPT_TEST_DATA} ${CMAKE_SOURCE_DIR}/data/Lua/slv.lua DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/Lua)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SLV_SCRIPT_TEST_DATA} ${CMAKE_SOURCE_DIR}/data/Lua/slv.lua)
