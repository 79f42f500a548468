/*
 * Turns the outline of a picture region into a finished shape and appends it to the list. The
 * shape is added first and filled in place: traced, scaled, simplified if asked, then either
 * rebuilt as a circle or given its centroid. Later steps rely on this order, since they work on
 * scaled points. If tracing or simplifying fails, the new entry is removed again.
 */
#include "render/PictureShapeList.h"

#include <cmath>

#include "render/Picture.h"

namespace SLV {

namespace {

// Centroid of the closed outline; (0, 0) when it has no area.
VectorF GetOutlineCenter(const BasicArray<VectorF>& points)
{
    // Sums over the edges, where area2 is twice the signed area. The square (0,0), (2,0), (2,2),
    // (0,2) gives area2 = 8 and cx = 24, so x is 24 / (3 * 8) = 1. The sign cancels out, so either
    // winding gives the same centre.
    double area2 = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    for (int i = 0; i < points.count; ++i)
    {
        const VectorF& a = points.data[i];
        const VectorF& b = points.data[(i + 1) % points.count];
        double cross = double(a.mX) * b.mY - double(b.mX) * a.mY;
        area2 += cross;
        cx += (double(a.mX) + b.mX) * cross;
        cy += (double(a.mY) + b.mY) * cross;
    }
    if (area2 == 0.0)
        return {};
    return {float(cx / (3.0 * area2)), float(cy / (3.0 * area2))};
}

}  // namespace

bool PictureShapeList::AddFromTemplate(const ShapeParams* params, Picture* picture, RectI rect, VectorI anchor,
                                       PictureShape** outShape)
{
    if (!params || !picture)
        return false;
    PictureShape* shape = AddNew();
    if (!shape)
        return false;
    shape->mParams = *params;
    if (!picture->TraceOutline(shape->mPoints, params->mMinAlpha, rect, anchor))
    {
        // The new shape is still the last entry; the shape pointer must not be used after this.
        Delete(count - 1);
        return false;
    }
    for (int i = 0; i < shape->mPoints.count; ++i)
        shape->mPoints.data[i] = shape->mPoints.data[i] * params->mScale;
    if (params->mSimplify && !shape->Simplify())
    {
        Delete(count - 1);
        return false;
    }

    VectorF center;
    const int32_t n = shape->mPoints.count;
    if (params->mCircle && n > 0)
    {
        // An even polygon of as many points on the circle of their mean
        // distance, from the top, counter-clockwise.
        for (int32_t i = 0; i < n; ++i)
            center += shape->mPoints.data[i];
        center = center / float(n);
        float radius = 0.0f;
        for (int32_t i = 0; i < n; ++i)
            radius += std::sqrt(shape->mPoints.data[i].GetLengthSquaredTo(center));
        radius /= float(n);
        for (int32_t i = 0; i < n; ++i)
        {
            // For four points, i = 0 gives a full turn and lands at the top, and i = 1 gives three
            // quarters of a turn clockwise, which is the left side.
            const float turn = (1.0f - float(i) / float(n)) * 6.2831855f;
            // (0, radius) turned clockwise by turn.
            shape->mPoints.data[i] = center + VectorF(radius * std::sin(turn), radius * std::cos(turn));
        }
    }
    else
        center = GetOutlineCenter(shape->mPoints);
    // Stored in unscaled units: a scaled centre of 10 at scale 0.5 is kept as 20. An axis with
    // scale 0 stores 0 instead of dividing by it.
    shape->mCenter = {params->mScale.mX != 0.0f ? center.mX / params->mScale.mX : 0.0f,
                      params->mScale.mY != 0.0f ? center.mY / params->mScale.mY : 0.0f};
    // Subtracts the scaled centre, because the points are scaled too.
    if (params->mCenter)
        for (int i = 0; i < shape->mPoints.count; ++i)
            shape->mPoints.data[i] -= center;
    shape->CloseList();
    if (outShape)
        *outShape = shape;
    return true;
}

}  // namespace SLV
