# Shared test helpers. Keep one file per line.
set(SOURCES
  Paths.cpp
  TsanSuppressions.cpp
)
