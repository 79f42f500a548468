/*
 * Supplies the outlines and shared checks used by the polygon tests. Outlines come from formulas,
 * fixed lists or small text pictures that are traced through Picture, and all reach the tests in
 * counter-clockwise order. Make copies such a list into an aligned array and runs Create on it.
 * ExpectCreatedShape then compares the result's counts, links, orientation and leftover scratch
 * data with what n outline points and k inner points must give.
 */
#include "PolygonFixtures.h"

#include <cmath>

#include "foundation/Rect.h"
#include "render/Picture.h"

namespace SLV::test {

namespace {

// Places 2 x tips points at equal angles, alternating between the two radii and starting with a
// tip on the x axis. Five tips give 10 points 36 degrees apart.
std::vector<VectorF> Star(int tips, float outer, float inner)
{
    std::vector<VectorF> points;
    for (int i = 0; i < 2 * tips; ++i)
    {
        const float a = float(i) * 3.14159265f / float(tips);
        const float r = i % 2 ? inner : outer;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// Gives 4 x teeth points. Comb(4) is 7 wide, with teeth one unit wide, gaps one unit wide and gap
// floors at y = 1.
std::vector<VectorF> Comb(int teeth)
{
    // A spine along the bottom with teeth pointing up.
    std::vector<VectorF> points{{0, 0}, {float(2 * teeth - 1), 0}};
    // Goes from right to left, because the outline has just followed the bottom to its right end.
    // For t = 3 the points are (7, 3), (6, 3), (6, 1) and (5, 1).
    for (int t = teeth - 1; t >= 0; --t)
    {
        const float x = float(2 * t);
        points.push_back({x + 1, 3});
        points.push_back({x, 3});
        // The leftmost tooth has no gap after it; its side at x = 0 closes straight down to the
        // first point.
        if (t > 0)
        {
            points.push_back({x, 1});
            points.push_back({x - 1, 1});
        }
    }
    return points;
}

std::vector<VectorF> Regular(int n, float r)
{
    std::vector<VectorF> points;
    for (int i = 0; i < n; ++i)
    {
        const float a = float(i) * 6.2831853f / float(n);
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

}  // namespace

// Tests pick entries by position, such as 2 for the hexagon, 4 for the L and 7 for the star, so a
// new outline belongs at the end. The list is built once and the returned reference stays valid.
const std::vector<NamedOutline>& HandOutlines()
{
    static const std::vector<NamedOutline> outlines{
        {"triangle", {{0, 0}, {2, 0}, {0, 2}}},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"hexagon", Regular(6, 2.0f)},
        {"octagon", Regular(8, 1.5f)},
        {"concave L", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        {"arrow", {{0, 0}, {3, 1.5f}, {0, 3}, {1, 1.5f}}},
        {"comb", Comb(4)},
        {"star", Star(5, 3.0f, 1.2f)},
        {"thin sliver", {{0, 0}, {6, 0}, {6, 0.05f}, {0, 0.02f}}},
        {"collinear runs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
    };
    return outlines;
}

// Turns rows of text into a picture, with '#' as a filled pixel, and returns its traced outline.
// There must be at least one row, and the rows must be equally long, since the width is taken from
// the first. If setting the pixels or tracing fails, the outline comes back with its name and no
// points.
NamedOutline TraceArt(const std::string& name, const std::vector<std::string>& rows)
{
    const int h = int(rows.size());
    const int w = int(rows[0].size());
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y)][size_t(x)] == '#')
            {
                // Pixel rows are stored bottom-up.
                uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
                // Filled pixels are 255 in all four bytes against a zero background. In the 6 by 4
                // block, column 1 of row 1 starts at byte ((4 - 1 - 1) x 6 + 1) x 4 = 52.
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    Picture picture;
    NamedOutline outline{name, {}};
    if (!picture.SetPixels(rgba.data(), {w, h}, {}))
        return outline;
    BasicArray<VectorF> points;
    RectI rect(0, 0, w, h);
    if (!picture.TraceOutline(points, 128, rect, {-1, -1}))
        return outline;
    // Create refuses clockwise outlines, so such a trace is copied backwards.
    if (IsOutlineClockwise(points))
        for (int i = points.count - 1; i >= 0; --i)
            outline.points.push_back(points.data[i]);
    else
        outline.points.assign(points.data, points.data + points.count);
    return outline;
}

// Traces the pictures again on each call and returns them by value. Each picture keeps an empty
// rim around its shape.
std::vector<NamedOutline> TracedOutlines()
{
    return {
        TraceArt("traced block", {"......", ".####.", ".####.", "......"}),
        TraceArt("traced blob", {"........", "..###...", ".#####..", ".######.", "..####..", "...##...", "........"}),
        TraceArt("traced hook", {".......", ".#####.", ".#...#.", ".#...#.", ".###.#.", ".....#.", "......."}),
    };
}

// The caller owns the filled array and releases it with FreeAligned.
void Fill(BasicArray<VectorF>& array, const std::vector<VectorF>& points)
{
    array.SetSizeAligned(0, int(points.size()));
    for (const VectorF& p : points)
        array.AddAligned(p);
}

// The error pointer is optional. The byte starts at 0, so an early refusal that leaves it
// untouched is reported as 0 together with a false result.
bool Make(Polygon& polygon, const std::vector<VectorF>& points, float size, bool full, uint8_t* error)
{
    BasicArray<VectorF> outline;
    Fill(outline, points);
    uint8_t e = 0;
    const bool ok = polygon.Create(outline, size, e, full);
    if (error)
        *error = e;
    // Freed on success and failure alike; the polygon is used afterwards and cannot depend on this
    // array.
    outline.FreeAligned();
    return ok;
}

namespace {

// True only for a forward step along the outline, including the wrap from n - 1 to 0. Inner points
// have indices from n up and never match.
bool NextOnOutline(int a, int b, int n) { return a < n && b < n && (a + 1) % n == b; }

}  // namespace

// A failed ASSERT leaves only this helper, not the calling test, so the caller carries on after
// it.
void ExpectCreatedShape(const Polygon& polygon, int n, bool full)
{
    const int points = polygon.mPoints.count;
    const int k = points - n;
    ASSERT_EQ(polygon.mOutlineCount, n);
    ASSERT_GE(k, 0);
    // Each inner point adds three diagonals and two triangles to the n - 3 and n - 2 of a bare
    // outline. A hexagon with one inner point has 3 + 3 = 6 diagonals and 4 + 2 = 6 triangles.
    ASSERT_EQ(polygon.mDiagonals.count, n - 3 + 3 * k);
    ASSERT_EQ(polygon.mTriangles.count, n - 2 + 2 * k);
    ASSERT_EQ(polygon.mTriangleEdges.count, polygon.mTriangles.count);
    for (int i = 0; i < polygon.mDiagonals.count; ++i)
    {
        const PolygonDiagonal& d = polygon.mDiagonals.data[i];
        EXPECT_GE(d.mT1, 0) << "diagonal " << i;
        EXPECT_GE(d.mT2, 0) << "diagonal " << i;
        EXPECT_NE(d.mT1, d.mT2) << "diagonal " << i;
    }
    for (int i = 0; i < polygon.mTriangles.count; ++i)
    {
        const PolygonTriangle& t = polygon.mTriangles.data[i];
        const VectorF a = polygon.mPoints.data[t.mA], b = polygon.mPoints.data[t.mB], c = polygon.mPoints.data[t.mC];
        EXPECT_GT((b - a).GetCrossProduct(c - a), 0.0f) << "triangle " << i;
        // The edge form names the same triangle, starting at some corner.
        const TriangleEdges& te = polygon.mTriangleEdges.data[i];
        bool matches = false;
        // Tries the three possible starting corners. With r = 1, the side from corner 0 to corner
        // 1 is compared with edge entry 1.
        for (int r = 0; r < 3 && !matches; ++r)
        {
            matches = true;
            for (int j = 0; j < 3; ++j)
            {
                const int p = t.Corner(j), q = t.Corner((j + 1) % 3);
                const int e = te.mEdges[(r + j) % 3];
                // A negative entry stands for an outline edge. It must run forwards, because
                // triangles and outline turn the same way.
                if (e < 0)
                    matches = matches && NextOnOutline(p, q, n);
                else
                {
                    // The ends of a diagonal may be in either order, but one of its two sides has
                    // to name this triangle.
                    const PolygonDiagonal& d = polygon.mDiagonals.data[e];
                    matches = matches && ((d.mP1 == p && d.mP2 == q) || (d.mP1 == q && d.mP2 == p)) &&
                              (d.mT1 == i || d.mT2 == i);
                }
            }
        }
        EXPECT_TRUE(matches) << "triangle " << i;
    }
    // Flags exist for outline points only, so the count is n even when inner points were added.
    EXPECT_EQ(polygon.mPointFlags.count, n);
    for (int i = 0; i < polygon.mPointFlags.count; ++i)
        EXPECT_EQ(polygon.mPointFlags.data[i], 255);
    // The working arrays of the triangulation have to be empty again once Create is done.
    EXPECT_EQ(polygon.mIntPoints.count, 0);
    EXPECT_EQ(polygon.mEdgeVectors.count, 0);
    EXPECT_EQ(polygon.mReflex.count, 0);
    EXPECT_EQ(polygon.mOutlineLinks.count, 0);
    EXPECT_EQ(polygon.mEdgeIds.count, 0);
    EXPECT_EQ(polygon.mDirtyFlags.count, 0);
    EXPECT_EQ(polygon.mDirtyLinks.count, 0);
    EXPECT_EQ(polygon.mDirtyHead, -1);
    if (!full)
        return;
    float sum = 0.0f;
    for (int i = 0; i < polygon.mTriangleAreas.count; ++i)
        sum += polygon.mTriangleAreas.data[i];
    EXPECT_EQ(polygon.mTriangleAreas.count, polygon.mTriangles.count);
    // Adding 1 to the sum keeps the tolerance usable for very small shapes, while large ones get a
    // relative limit.
    EXPECT_NEAR(sum, polygon.ComputeOutlineArea(), 1e-4f * (1.0f + sum));
    EXPECT_NEAR(polygon.mArea, sum, 1e-4f * (1.0f + sum));
    EXPECT_EQ(polygon.mPointTriangles.GetListCount(), points);
    // One node per triangle corner plus one extra: the split square with 4 triangles has 13, and
    // its 4 diagonals give 2 x 4 + 1 = 9 in the other list.
    EXPECT_EQ(polygon.mPointTriangles.mNodes.count, 3 * polygon.mTriangles.count + 1);
    EXPECT_EQ(polygon.mPointDiagonals.GetListCount(), points);
    EXPECT_EQ(polygon.mPointDiagonals.mNodes.count, 2 * polygon.mDiagonals.count + 1);
    EXPECT_EQ(polygon.mRestPoints.count, points);
    // One spring for each diagonal and one for each outline edge, so 4 + 4 = 8 for the split
    // square.
    EXPECT_EQ(polygon.mSprings.count, polygon.mDiagonals.count + n);
}

}  // namespace SLV::test
