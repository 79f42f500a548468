# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Angle.cpp
  Color.cpp
  Drives.cpp
  Geometry.cpp
  Interval.cpp
  RandomGenerator.cpp
  Rect.cpp
  SLVLogger.cpp
  Strings.cpp
  Vector.cpp
  VectorStream.cpp
  VectorStreamAVX.cpp
  VectorStreamSSE2.cpp
)
