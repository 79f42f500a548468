# One benchmark program per file: bench_<what>.cpp
set(SOURCES
  bench_pictures.cpp
)
