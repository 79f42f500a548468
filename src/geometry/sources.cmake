# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Polygon.cpp
  BezierCurve.cpp
  TOQuad.cpp
  PolygonEdgeStrip.cpp
  PictureShape.cpp
  ShapeParams.cpp
  PolygonCreate.cpp
  PolygonTables.cpp
  PolygonDeform.cpp
  PolygonQueries.cpp
  PolygonConstruction.cpp
  PolygonBreak.cpp
)
