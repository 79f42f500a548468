# One benchmark program per file: bench_<what>.cpp
set(SOURCES
)
