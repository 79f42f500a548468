// A polygon outline traced from a picture frame, with the parameters it was
// traced with.
#pragma once

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"
#include "geometry/ShapeParams.h"

namespace SLV {

class Polygon;

struct PictureShape
{
    PictureShape() : mPoints(32) {}
    ~PictureShape();
    PictureShape(const PictureShape&) = delete;
    PictureShape& operator=(const PictureShape&) = delete;

    BasicArray<VectorF> mPoints;
    // Built from the points by the shape's user; owned.
    Polygon* mPolygon = nullptr;
    // The traced centre divided by the scale.
    VectorF mCenter;
    ShapeParams mParams;
};

}  // namespace SLV
