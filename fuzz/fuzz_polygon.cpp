// Builds polygon outlines from bytes and runs the whole polygon on them:
// creation in both modes, the queries, mirroring, the edge strip, a
// deformation solve, the heat update, packing and every construction step;
// then breaks the polygon from each outline point and chips off each
// outline triangle in turn: every result is either refused or valid.
// Input: byte 0 picks the tessellation size, then pairs of int16 (x, y) in
// 1/64 units; at most 128 points.
#include <cstdint>
#include <cstring>

#include "foundation/BasicArray.h"
#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "geometry/Polygon.h"

using namespace SLV;

namespace {

SLVLogger* gLogger = nullptr;

// Return values are dropped because only a crash or a sanitizer report counts here. The point loop
// stops after 16 points to bound the cost of each call, which BreakEverywhere makes once per
// accepted break.
void Exercise(Polygon& polygon)
{
    const int n = polygon.mOutlineCount;
    for (int i = 0; i < polygon.mPoints.count && i < 16; ++i)
    {
        // Scaling is toward the origin, not the polygon's centre, so (10, 0) is queried at (9, 0)
        // and the point may fall inside or outside the outline.
        const VectorF p = polygon.mPoints.data[i] * 0.9f;
        (void)polygon.IsPointInside(p);
        // The ray cast's hit is handed to the next query, so those two calls must keep their
        // order.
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
    // With no outline points, n - 1 would be -1, an edge that doesn't exist.
    if (n > 0)
    {
        int q;
        (void)polygon.FindBoundaryTriangleAtPoint(0, &q);
        (void)polygon.FindTriangleOnOutlineEdge(n - 1);
    }
}

// Traps unless every table of the polygon agrees with the others.
void CheckValid(const Polygon& p)
{
    const int n = p.mOutlineCount, points = p.mPoints.count;
    // k is the number of interior points, stored beyond the n outline points. A triangulation then
    // has n - 2 + 2k triangles and n - 3 + 3k inner edges: a square with one interior point (n =
    // 4, k = 1) must have 4 of each.
    const int k = points - n;
    bool ok = n >= 3 && k >= 0 && p.mDiagonals.count == n - 3 + 3 * k && p.mTriangles.count == n - 2 + 2 * k &&
              p.mTriangleEdges.count == p.mTriangles.count && p.mPointFlags.count == n &&
              p.mTexCoords.count == points && p.mPointTriangles.GetListCount() == points &&
              p.mPointDiagonals.GetListCount() == points;
    for (int i = 0; ok && i < p.mDiagonals.count; ++i)
    {
        const PolygonDiagonal& d = p.mDiagonals.data[i];
        ok = d.mP1 >= 0 && d.mP1 < points && d.mP2 >= 0 && d.mP2 < points && d.mT1 >= 0 &&
             d.mT1 < p.mTriangles.count && d.mT2 >= 0 && d.mT2 < p.mTriangles.count && d.mT1 != d.mT2;
    }
    for (int i = 0; ok && i < p.mTriangles.count; ++i)
    {
        const PolygonTriangle& t = p.mTriangles.data[i];
        for (int c = 0; c < 3; ++c)
            ok = ok && t.Corner(c) >= 0 && t.Corner(c) < points;
        // A negative entry names no diagonal and is skipped; any other must lead to a diagonal
        // that lists this triangle on one of its two sides.
        for (int e : p.mTriangleEdges.data[i].mEdges)
        {
            if (!ok || e < 0)
                continue;
            const PolygonDiagonal& d = p.mDiagonals.data[e];
            ok = e < p.mDiagonals.count && (d.mT1 == i || d.mT2 == i);
        }
    }
    for (int list = 0; ok && list < points; ++list)
    {
        // Counting steps turns a looped list into a trap instead of a hang, since no point can
        // touch more triangles than exist.
        int steps = 0;
        for (int node = p.mPointTriangles.GetHead(list); ok && node >= 0; node = p.mPointTriangles.GetNext(node))
            ok = node < p.mPointTriangleOf.count && p.mPointTriangleOf.data[node] >= 0 &&
                 p.mPointTriangleOf.data[node] < p.mTriangles.count && ++steps <= p.mTriangles.count;
        steps = 0;
        for (int node = p.mPointDiagonals.GetHead(list); ok && node >= 0; node = p.mPointDiagonals.GetNext(node))
            ok = node < p.mPointDiagonalOf.count && p.mPointDiagonalOf.data[node] >= 0 &&
                 p.mPointDiagonalOf.data[node] < p.mDiagonals.count && ++steps <= p.mDiagonals.count;
    }
    if (!ok)
        __builtin_trap();
}

void BreakEverywhere(Polygon& polygon)
{
    RandomGenerator random;
    // A fixed seed makes the same input break the same way on every run, so a failure can be
    // replayed.
    random.SetSeed(5);
    Polygon a, b;
    for (int start = 0; start < polygon.mOutlineCount; ++start)
        if (polygon.Break(start, {}, a, b, 0.0872665f, 0.523599f, start & 1, random, nullptr, nullptr, nullptr))
        {
            CheckValid(a);
            CheckValid(b);
            Exercise(a);
            a.BuildEdgeStrip();
        }
    for (int t = 0; t < polygon.mTriangles.count; ++t)
    {
        // A fresh copy for each triangle keeps one chip from affecting the next, and keeps the
        // loop's triangle count steady.
        Polygon chipped;
        chipped = polygon;
        if (chipped.BreakPolygonOneTriangle(t, nullptr, nullptr))
        {
            CheckValid(chipped);
            Exercise(chipped);
            chipped.BuildEdgeStrip();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gLogger)
        gLogger = new SLVLogger();
    // One selector byte plus three points of 4 bytes is the least that can describe a polygon.
    if (size < 1 + 12)
        return 0;
    const float sizes[4] = {0.3f, 1.0f, 5.0f, 30.0f};
    // Byte 0 also drives later choices: bit 2 burning, bit 3 area keeping, the high four bits the
    // packing argument. For example, 0x5D gives size 1.0, both flags on and 5.
    const float tessellation = sizes[data[0] & 3];
    const int count = int((size - 1) / 4) < 128 ? int((size - 1) / 4) : 128;
    BasicArray<VectorF> outline;
    outline.SetSizeAligned(0, count);
    for (int i = 0; i < count; ++i)
    {
        int16_t x, y;
        // memcpy is needed because the coordinates start at odd offsets, where a direct int16 read
        // could be misaligned. A raw 96 becomes 1.5.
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
        BreakEverywhere(polygon);
        // The current points become the pre-deform shape before Exercise maps points from it.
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

        // The prefix loop runs one past the construction's triangle count, so with 5 triangles k
        // goes from 0 to 6 and a step beyond the end is tried too.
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
    // The outline's aligned storage is released by hand, so an early return added above would skip
    // this.
    outline.FreeAligned();
    return 0;
}
