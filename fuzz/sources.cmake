set(SOURCES
  fuzz_archive.cpp
)
