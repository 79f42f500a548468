// The engine polygon: an outline with its triangulation, texture mapping and
// drawing arrays. Only the parts the renderer reads live here so far.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

struct PolygonTriangle
{
    int32_t mA = 0;
    int32_t mB = 0;
    int32_t mC = 0;
};

struct PolygonDiagonal
{
    int32_t mP1 = 0;
    int32_t mP2 = 0;
};

class Polygon
{
public:
    // Bytes held by the polygon's buffers, with the record itself.
    int GetMemorySize() const;
    // Makes the drawing arrays on the first call: the points, then an outer
    // ring pushed out along the averaged edge normals that fades to clear.
    void BuildEdgeStrip();

    BasicArray<VectorF> mPoints;
    BasicArray<PolygonTriangle> mTriangles;
    // One texture coordinate per point.
    BasicArray<VectorF> mTexCoords;
    BasicArray<PolygonDiagonal> mDiagonals;
    // One per diagonal: non-zero when the diagonal belongs to the hull.
    BasicArray<uint8_t> mHullMarks;

    // Drawing arrays: the points and an outer ring (see the edge strip).
    BasicArray<VectorF> mDrawVertices;
    BasicArray<PolygonTriangle> mDrawTriangles;
    BasicArray<VectorF> mDrawUVs;
    BasicArray<ColorRGBA> mDrawColors;
    BasicArray<ColorRGBA> mDrawColors2;
};

}  // namespace SLV
