/*
 * Starts a shape with four sides, over the header's default of 3, and counts corners through
 * Sides(), defined in high/Drawing.cpp.
 */
#include "low/Shape.h"

namespace SLV {

Shape::Shape()
    : mSides{4}
{
}

int Shape::Edge::Length() const { return 1; }

int ShapeCorners(const Shape& shape) { return shape.Sides(); }

}  // namespace SLV
