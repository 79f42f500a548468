# Test sources of this folder. Keep one file per line.
set(SOURCES
  AngleTest.cpp
  ColorTest.cpp
  GeometryTest.cpp
  RandomGeneratorTest.cpp
  RectTest.cpp
  FileCorpusTest.cpp
  FileTest.cpp
  FileXmlTest.cpp
  StringsTest.cpp
  ValueTextTest.cpp
  VectorStreamTest.cpp
  VectorTest.cpp
)
