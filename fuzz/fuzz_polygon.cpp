// Builds polygon outlines from bytes and runs the whole polygon on them:
// creation in both modes, the queries, mirroring, the edge strip, a
// deformation solve, the heat update, packing and every construction step.
// Input: byte 0 picks the tessellation size, then pairs of int16 (x, y) in
// 1/64 units; at most 128 points.
#include <cstdint>
#include <cstring>

#include "foundation/BasicArray.h"
#include "foundation/SLVLogger.h"
#include "geometry/Polygon.h"

using namespace SLV;

namespace {

SLVLogger* gLogger = nullptr;

void Exercise(Polygon& polygon)
{
    const int n = polygon.mOutlineCount;
    for (int i = 0; i < polygon.mPoints.count && i < 16; ++i)
    {
        const VectorF p = polygon.mPoints.data[i] * 0.9f;
        (void)polygon.IsPointInside(p);
        VectorF hit;
        (void)polygon.RayCastOutline(p, {1, 0.3f}, hit);
        (void)polygon.GetOutlinePointInDirection(p, hit);
        (void)polygon.GetTexCoordAt(p);
        (void)polygon.GetTexCoordNearPoint(p);
        (void)polygon.MapPointFromPreDeform(p);
    }
    polygon.ComputeHull(0.5f, 1.0f);
    polygon.ComputeHullPoints();
    polygon.BuildTriangleGroups();
    if (n > 0)
    {
        int q;
        (void)polygon.FindBoundaryTriangleAtPoint(0, &q);
        (void)polygon.FindTriangleOnOutlineEdge(n - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gLogger)
        gLogger = new SLVLogger();
    if (size < 1 + 12)
        return 0;
    const float sizes[4] = {0.3f, 1.0f, 5.0f, 30.0f};
    const float tessellation = sizes[data[0] & 3];
    const int count = int((size - 1) / 4) < 128 ? int((size - 1) / 4) : 128;
    BasicArray<VectorF> outline;
    outline.SetSizeAligned(0, count);
    for (int i = 0; i < count; ++i)
    {
        int16_t x, y;
        std::memcpy(&x, data + 1 + 4 * i, 2);
        std::memcpy(&y, data + 3 + 4 * i, 2);
        outline.AddAligned({float(x) / 64.0f, float(y) / 64.0f});
    }

    Polygon plain;
    uint8_t error = 0;
    plain.Create(outline, tessellation, error, false);

    Polygon polygon;
    error = 0;
    if (polygon.Create(outline, tessellation, error, true))
    {
        polygon.SetTextureMapping({1, 1}, {0.5f, 0.5f});
        polygon.mPreDeformPoints.AssignAligned(polygon.mPoints);
        Exercise(polygon);
        polygon.Mirror();
        polygon.BuildEdgeStrip();
        polygon.mAllowBurning = data[0] & 4;
        polygon.AddHeatAroundTriangle(0, 0.9f);
        polygon.AddTriangleMelt(polygon.mTriangles.count - 1, 0.5f, 1.0f);
        polygon.HeatOutlineTriangles(0.2f, 0.9f, -0.5f);
        polygon.UpdateHeat();
        polygon.ComputePointHeatColours();
        polygon.BuildEdgeStrip();
        polygon.mKeepAreaOnDeform = data[0] & 8 ? 1 : 0;
        polygon.ApplyDeformImpulse(0, {0.05f, -0.03f});
        polygon.SolveDeformation();
        Exercise(polygon);

        Polygon copy;
        copy = polygon;
        // The rebuild walks every prefix: keep each input quick.
        if (outline.count <= 64 && copy.PackConstruction(float(data[0] >> 4)))
            for (int k = 0; k <= copy.mConstructionTriangles.count + 1; ++k)
                if (copy.CreateFromConstruction(k))
                {
                    Exercise(copy);
                    copy.BuildEdgeStrip();
                }
    }
    outline.FreeAligned();
    return 0;
}
