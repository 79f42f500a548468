# Test sources of this folder. Keep one file per line.
set(SOURCES
  BasicArrayTest.cpp
  DefaultManTest.cpp
  Fixtures.cpp
  StringArrayTest.cpp
  StringsTest.cpp
  ThreadPoolTest.cpp
  AngleTest.cpp
  ColorTest.cpp
  GeometryTest.cpp
  RandomGeneratorTest.cpp
  RectTest.cpp
  StringsTest.cpp
  ValueTextTest.cpp
  VectorStreamTest.cpp
  VectorTest.cpp
)
