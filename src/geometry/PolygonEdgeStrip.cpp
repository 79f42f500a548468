// The drawing arrays of a polygon: its own points and triangles, and a thin
// ring around the outline whose vertices are clear, so a body's edge fades out
// over a fraction of a unit instead of ending in a hard, aliased line.
#include <cmath>

#include "geometry/Polygon.h"

namespace SLV {

namespace {

constexpr float StripWidth = 0.5f;

VectorF EdgeNormal(const VectorF& a, const VectorF& b, float outward)
{
    VectorF d = b - a;
    float length = std::sqrt(d.mX * d.mX + d.mY * d.mY);
    if (!(length > 0.0f))
        return {};
    return VectorF(d.mY, -d.mX) * (outward / length);
}

}  // namespace

void Polygon::BuildEdgeStrip()
{
    const int n = mPoints.count;
    if (n < 3 || mDrawVertices.count > 0)
        return;

    float area = 0.0f;
    for (int i = 0; i < n; ++i)
        area += mPoints.data[i].GetCrossProduct(mPoints.data[(i + 1) % n]);
    // (dy, -dx) points right of an edge: outside for a counter-clockwise outline.
    const float outward = area >= 0.0f ? 1.0f : -1.0f;

    mDrawVertices.SetSizeAligned(0, 2 * n);
    mDrawUVs.SetSizeAligned(0, 2 * n);
    mDrawColors.SetSize(0, 2 * n);
    mDrawColors2.SetSize(0, 2 * n);
    mDrawTriangles.SetSize(0, mTriangles.count + 2 * n);

    const bool hasUVs = mTexCoords.count >= n;
    const ColorRGBA solid(255, 255, 255, 255);
    const ColorRGBA clear(255, 255, 255, 0);
    for (int i = 0; i < n; ++i)
    {
        mDrawVertices.AddAligned(mPoints.data[i]);
        mDrawUVs.AddAligned(hasUVs ? mTexCoords.data[i] : VectorF());
        mDrawColors.Add(solid);
        mDrawColors2.Add(solid);
    }
    for (int i = 0; i < n; ++i)
    {
        const VectorF& p = mPoints.data[i];
        VectorF normal = EdgeNormal(mPoints.data[(i + n - 1) % n], p, outward) +
                         EdgeNormal(p, mPoints.data[(i + 1) % n], outward);
        float length = std::sqrt(normal.mX * normal.mX + normal.mY * normal.mY);
        if (length > 0.0f)
            normal = normal * (StripWidth / length);
        mDrawVertices.AddAligned(p + normal);
        mDrawUVs.AddAligned(hasUVs ? mTexCoords.data[i] : VectorF());
        mDrawColors.Add(clear);
        mDrawColors2.Add(clear);
    }
    for (int i = 0; i < mTriangles.count; ++i)
    {
        const PolygonTriangle& t = mTriangles.data[i];
        if (t.mA >= 0 && t.mB >= 0 && t.mC >= 0 && t.mA < n && t.mB < n && t.mC < n)
            mDrawTriangles.Add(t);
    }
    for (int i = 0; i < n; ++i)
    {
        const int j = (i + 1) % n;
        mDrawTriangles.Add({i, j, n + j});
        mDrawTriangles.Add({n + j, n + i, i});
    }
}

}  // namespace SLV
