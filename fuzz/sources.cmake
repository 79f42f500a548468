set(SOURCES
  fuzz_archive.cpp
  fuzz_packedpng.cpp
  fuzz_pictures.cpp
  fuzz_userconfig.cpp
  fuzz_lua.cpp
)
