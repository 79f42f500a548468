# Test sources of this folder. Keep one file per line.
set(SOURCES
  PolygonFixtures.cpp
  PolygonCreateTest.cpp
  PolygonTablesTest.cpp
  PolygonDeformTest.cpp
  PolygonQueriesTest.cpp
  PolygonConstructionTest.cpp
  PolygonBreakTest.cpp
  BezierCurveTest.cpp
  TOQuadTest.cpp
  PictureShapeTest.cpp
)
