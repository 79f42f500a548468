set(SOURCES
  make_icons.cpp
)
