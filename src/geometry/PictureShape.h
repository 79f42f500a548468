// A polygon outline traced from a picture frame, with the parameters it was
// traced with, and the operations on such outlines: simplifying, mapping a
// picture-space outline into the world through a cell grid, and measures.
//
// The point list is closed: a copy of the first point is kept just after the
// last (capacity >= count + 1), so segment i runs from point i to i + 1 for
// every i < count. Every operation here renews that copy.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "geometry/IndexTriangle.h"
#include "geometry/ShapeParams.h"

namespace SLV {

class Polygon;

struct PictureShape
{
    PictureShape() : mPoints(32) {}
    ~PictureShape();
    PictureShape(const PictureShape&) = delete;
    PictureShape& operator=(const PictureShape&) = delete;

    // Drops points closer than the minimum segment length or within the
    // tolerance of a straight run, keeps segments below the maximum length,
    // then removes points until no two segments cross. False, with nothing
    // changed, for fewer than 3 points or a non-positive parameter.
    bool Simplify();
    // The four corners of rect; the centre becomes rect's centre.
    void SetRect(const RectF& rect);
    bool SameParameters(const PictureShape& other) const { return mParams == other.mParams; }
    // Maps source (picture pixels, pictureSize) into destination through the
    // grid's triangles: each point is carried from its cell half's triangle
    // of source points to the same triangle of target points. halfTable
    // gives each half's triangle, -1 when dropped. False when a point lies
    // outside the picture or in a dropped half.
    static bool MapThroughGrid(PictureShape& destination, const PictureShape& source, VectorI grid,
                               VectorF pictureSize, const BasicArray<IndexTriangle>& triangles,
                               const BasicArray<int32_t>& halfTable, const BasicArray<VectorF>& sourcePoints,
                               const BasicArray<VectorF>& targetPoints);
    // Absolute area of the closed outline.
    float GetArea() const;
    VectorF GetCentroid(float area) const;
    // The zero rectangle without points.
    RectF GetBounds() const;
    // Bounds of the points turned clockwise by radians.
    RectF GetTransformedBounds(float radians) const;
    // Renews the closing copy after the last point; false when there is no room.
    bool CloseList();

    BasicArray<VectorF> mPoints;
    // Built from the points by the shape's user; owned.
    Polygon* mPolygon = nullptr;
    // Terrain registration takes the segments in reverse order when set.
    uint8_t mReversed = 0;
    // The traced centre divided by the scale.
    VectorF mCenter;
    ShapeParams mParams;
};

}  // namespace SLV
