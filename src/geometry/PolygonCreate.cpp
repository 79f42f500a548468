// Creation: ear clipping, Delaunay flips over a dirty stack, and splitting of
// long diagonals at their midpoints. The walk orders below decide the result
// that breaking later walks, so they must not be reordered.
#include <cmath>
#include <cstring>

#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Positive when v lies counter-clockwise of u with y up: (1,0) against (0,1) gives 1. Parallel
// vectors give 0, which the reflex tests count as reflex.
inline float Cross(const VectorF& u, const VectorF& v) { return u.mX * v.mY - u.mY * v.mX; }

// C++ keeps the sign of the dividend in %, so n is added before the second %: i = -1 with n = 6
// goes -1, 5, 5.
inline int WrapVertexIndex(int i, int n) { return ((i % n) + n) % n; }

// Takes the absolute value, so the winding of a, b and c does not matter and the caller learns
// nothing about orientation.
float TriangleArea(const VectorF& a, const VectorF& b, const VectorF& c)
{
    return std::fabs(a.mX * (b.mY - c.mY) + b.mX * (c.mY - a.mY) + c.mX * (a.mY - b.mY)) * 0.5f;
}

// The triangle's side of a diagonal now names another triangle.
void Rename(PolygonDiagonal& d, int from, int to)
{
    if (d.mT1 == from)
        d.mT1 = to;
    else if (d.mT2 == from)
        d.mT2 = to;
}

}  // namespace

// Runs the stages in order and stops at the first one that raises error. The flag is never cleared
// here, so the caller must pass it in as 0 or the run ends right after Triangulate. An outline
// with fewer than three points returns false without raising it. The outline must run
// counter-clockwise with y up, because a corner counts as convex when its cross product is
// positive.
bool Polygon::Create(const BasicArray<VectorF>& outline, float tessellationSize, uint8_t& error, bool full)
{
    if (outline.count < 3)
        return false;
    for (int i = 0; i < outline.count; ++i)
        if (outline.data[i].IsNaN())
        {
            SLVLogger::Error("Polygon - outline point not finite");
            error = 1;
            return false;
        }
    if (!SetUpTriangulation(outline))
        return false;
    mEdgeStripBuilt = 0;

    mTessellationSize = tessellationSize;
    const int n = mOutlineCount;
    // Diagonals are split down to the larger of the requested size and the longest outline edge,
    // since outline edges themselves are never split. With a size of 10 and a longest edge of 25,
    // splitLength becomes 25.
    float splitLength = tessellationSize;
    float longestSq = (mPoints.data[0] - mPoints.data[n - 1]).GetLengthSquared();
    for (int i = 1; i < n; ++i)
    {
        float sq = (mPoints.data[i] - mPoints.data[i - 1]).GetLengthSquared();
        if (sq > longestSq)
            longestSq = sq;
    }
    if (longestSq > splitLength * splitLength)
        splitLength = std::sqrt(longestSq);

    // The reflex flags are computed from the edge vectors, and Triangulate reads both, so these
    // two calls must come first and in this order.
    ComputeEdgeVectors();
    ComputeReflexFlags();
    // The quick build (full false) may fall back to looser ear tests; the full build fails instead
    // of accepting thin ears.
    Triangulate(error, !full);
    if (error)
        return false;
    OptimizeTriangles(error, full);
    if (error)
        return false;
    InsertInnerPoints(splitLength, error, full);
    if (error)
        return false;
    // Clipping, flipping and splitting are finished here; none of them can run again until
    // SetUpTriangulation has refilled the scratch arrays.
    FreeTriangulationScratch();
    BuildTriangles();
    if (!full)
        return true;

    BuildPointDiagonalLists();
    BuildPointTriangleLists();
    ComputeTriangleAreas(error);
    if (error)
        return false;
    AllocatePDeformStuff();
    ComputeOrigDiagonalInvLengths();
    ComputeRadius();
    StoreRestShape();
    // Sized by the outline, not by mPoints, so points added by splitting have no entry here.
    mPointFlags.SetSize(mOutlineCount, mOutlineCount);
    std::memset(mPointFlags.data, 255, size_t(mOutlineCount));
    mEdgeStripBuilt = 0;
    return true;
}

// Sizes the arrays for an n-point outline, which always yields n - 3 diagonals and n - 2
// triangles: 6 points give 3 and 4. Nothing is triangulated yet.
bool Polygon::SetUpTriangulation(const BasicArray<VectorF>& outline)
{
    const int n = outline.count;
    if (n < 3)
        return false;
    // The outline may be mPoints itself, in which case the points are already in place and copying
    // is skipped.
    if (&outline != &mPoints)
        mPoints.AssignAligned(outline);
    mPoints.growStep = 32;

    mIntPoints.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        mIntPoints.data[i] = {TruncateToInt(mPoints.data[i].mX), TruncateToInt(mPoints.data[i].mY)};
    mOutlineCount = n;
    mPointFlags.SetSize(n, n);
    std::memset(mPointFlags.data, 255, size_t(n));
    mEdgeVectors.SetSizeAligned(n, n);
    mReflex.SetSize(n, n);
    mOutlineLinks.SetSize(n, n);
    mEdgeIds.SetSize(n, n);
    mEdgeIds.growStep = 32;

    mDiagonals.growStep = 32;
    mDiagonals.SetSize(0, n - 3);
    mTriangles.growStep = 32;
    mTriangles.SetSize(0, n - 2);
    mTriangleEdges.growStep = 32;
    mTriangleEdges.SetSize(0, n - 2);

    // Every diagonal that ear clipping makes starts out dirty.
    const int m = n - 3;
    mDirtyFlags.growStep = 256;
    mDirtyLinks.growStep = 256;
    mDirtyFlags.SetSize(m, m);
    mDirtyLinks.SetSize(m, m);
    // Links the dirty stack as 0, 1, 2 and so on before the diagonals exist. Triangulate must
    // therefore create exactly m of them, or the stack would name diagonals that are not there.
    for (int k = 0; k < m; ++k)
    {
        mDirtyFlags.data[k] = 1;
        mDirtyLinks.data[k] = {k + 1 < m ? k + 1 : -1, k - 1};
    }
    mDirtyHead = m > 0 ? 0 : -1;
    return true;
}

void Polygon::ComputeEdgeVectors()
{
    const int n = mOutlineCount;
    for (int i = 0; i < n; ++i)
        mEdgeVectors.data[i] = mPoints.data[(i + 1) % n] - mPoints.data[i];
}

// Uses index arithmetic rather than PrevLink because the outline links are not filled in until
// Triangulate runs. A straight corner has a cross product of 0 and is flagged too, so it is not
// taken as an ear tip.
void Polygon::ComputeReflexFlags()
{
    const int n = mOutlineCount;
    for (int i = 0; i < n; ++i)
        mReflex.data[i] = Cross(mEdgeVectors.data[(i + n - 1) % n], mEdgeVectors.data[i]) <= 0.0f ? 1 : 0;
}

// The version for a partly clipped outline: the neighbour comes from the links, so links and edge
// vectors around i must be current before the call.
void Polygon::UpdateReflex(int i)
{
    mReflex.data[i] = Cross(mEdgeVectors.data[PrevLink(i)], mEdgeVectors.data[i]) <= 0.0f ? 1 : 0;
}

// Clips one ear at a time from a linked ring of the remaining points. mEdgeIds[i] holds the
// diagonal that now forms the ring edge leaving i, or -1 while that is still an outline edge. For
// a convex hexagon whose tests all pass, the ears are 0-1-2, 5-0-2 and 2-3-4, giving diagonals
// 0-2, 5-2 and 2-4, and 4-5-2 is left as the last triangle.
void Polygon::Triangulate(uint8_t& error, bool relaxedRetryAllowed)
{
    const int n = mOutlineCount;
    mDiagonals.SetSize(mDiagonals.capacity, mDiagonals.capacity);
    if (mDiagonals.count > 0)
        std::memset(static_cast<void*>(mDiagonals.data), 0xFF, size_t(mDiagonals.count) * sizeof(PolygonDiagonal));
    mDiagonals.count = 0;
    mTriangleEdges.count = 0;
    for (int i = 0; i < n; ++i)
    {
        mEdgeIds.data[i] = -1;
        mOutlineLinks.data[i] = {(i + 1) % n, (i + n - 1) % n};
    }
    if (n == 3)
    {
        mTriangleEdges.Add(TriangleEdges{});
        return;
    }

    int l = 0;
    int remaining = n;
    // Counts turns since the last clip, not in total, so 4n fruitless turns mean that the walk is
    // stuck.
    const int budget = 4 * n;
    int tries = 0;
    bool strict = true;
    bool lastFour = true;
    bool stepBack = false;
    while (remaining > 3)
    {
        if (++tries > budget)
        {
            if (strict && relaxedRetryAllowed)
            {
                strict = false;
                tries = 0;
            }
            else
            {
                SLVLogger::Error("Polygon - triangulate error 1");
                error = 1;
                return;
            }
        }
        // After a clip l is c, so two links back is the point before the old l, and the next ear
        // tried has the old l as its tip. When that ear is refused, l moves to the tip and this
        // step runs again, so the walk goes backwards one point per turn until a clip, a reflex
        // tip or a refusal with four points left.
        if (stepBack)
            l = PrevLink(PrevLink(l));
        const int tip = NextLink(l);
        if (mReflex.data[tip])
        {
            stepBack = false;
            l = tip;
            continue;
        }
        const int c = NextLink(tip);
        if (IsValidDiagonal(l, c, lastFour && remaining == 4, strict))
        {
            const int triangle = mTriangleEdges.count;
            const int diagonal = mDiagonals.count;
            TriangleEdges edges;
            // The edges are stored in ring order: l to tip, tip to c, c back to l. The flip and
            // split code relies on this cyclic order to tell which end of a diagonal a
            // neighbouring edge meets.
            edges.mEdges[0] = mEdgeIds.data[l];
            edges.mEdges[1] = mEdgeIds.data[tip];
            edges.mEdges[2] = diagonal;
            mTriangleEdges.Add(edges);
            // A diagonal on the side of this ear got its mT1 when an earlier ear created it; this
            // ear is the triangle on its other side.
            for (int k = 0; k < 2; ++k)
                if (edges.mEdges[k] >= 0)
                    mDiagonals.data[edges.mEdges[k]].mT2 = triangle;
            mDiagonals.Add({l, c, triangle, -1});
            mEdgeIds.data[l] = diagonal;
            mOutlineLinks.data[l].mNext = c;
            mOutlineLinks.data[c].mPrev = l;
            // The links and this vector must be updated before the reflex flags, because
            // UpdateReflex(c) reads the vector of the new edge through PrevLink(c), which is now
            // l.
            mEdgeVectors.data[l] = mPoints.data[c] - mPoints.data[l];
            UpdateReflex(l);
            UpdateReflex(c);
            --remaining;
            tries = 0;
            // Toggling makes successive clips alternate between stepping back and going on from c,
            // so ears are taken from both sides of the new diagonal rather than fanning around one
            // point.
            stepBack = !stepBack;
            l = c;
        }
        else
        {
            // With four points left the extra area test on the remaining triangle gets one chance;
            // after a refusal it is dropped so that the other split can still be accepted.
            if (remaining == 4)
            {
                lastFour = false;
                stepBack = false;
            }
            l = tip;
        }
    }
    // The three remaining points form the last triangle, which becomes the second triangle of the
    // diagonals on its sides.
    const int triangle = mTriangleEdges.count;
    TriangleEdges last;
    last.mEdges[0] = mEdgeIds.data[l];
    last.mEdges[1] = mEdgeIds.data[NextLink(l)];
    last.mEdges[2] = mEdgeIds.data[PrevLink(l)];
    mTriangleEdges.Add(last);
    for (int k = 0; k < 3; ++k)
        if (last.mEdges[k] >= 0)
            mDiagonals.data[last.mEdges[k]].mT2 = triangle;
}

// Accepts a diagonal that leaves both ends into the interior, cuts no outline edge and passes
// through no other point. The strict mode also refuses slivers; relaxing it drops just those area
// tests.
bool Polygon::IsValidDiagonal(int a, int c, bool lastFour, bool strict) const
{
    const VectorF* p = mPoints.data;
    const VectorF d = p[c] - p[a];
    // Here e points to the previous ring point and f to the next. At a convex corner dir must lie
    // between both; at a reflex one, passing either side is enough. For a corner at (0,0) with f =
    // (1,0) and e = (0,1), dir = (1,1) gives 1 against e and -1 against f, so it holds.
    auto coneHolds = [&](int at, const VectorF& dir) {
        const VectorF e = -mEdgeVectors.data[PrevLink(at)];
        const VectorF f = mEdgeVectors.data[at];
        if (Cross(e, f) > 0.0f)
            return Cross(dir, e) > 0.0f || Cross(dir, f) < 0.0f;
        return Cross(dir, e) > 0.0f && Cross(dir, f) < 0.0f;
    };
    if (!coneHolds(a, d) || !coneHolds(c, -d))
        return false;
    if (strict)
    {
        // PrevLink(c) is still the ear tip at this point, so this is the area of the ear itself.
        // The negated comparison also refuses a NaN area.
        if (!(TriangleArea(p[c], p[a], p[PrevLink(c)]) > 1e-4f))
            return false;
        // With four points left, PrevLink(a) is also the point after c, so this measures the
        // triangle that would remain.
        if (lastFour && !(TriangleArea(p[PrevLink(a)], p[c], p[a]) > 1e-4f))
            return false;
    }
    return !DiagonalCrossesOutline(a, c) && !DiagonalTouchesPoint(a, c);
}

// Tests against the full original outline, not the clipped ring. The two edges meeting at a and
// the two at c are skipped, as they share an end with the diagonal and would count as hits.
bool Polygon::DiagonalCrossesOutline(int a, int c) const
{
    const int n = mOutlineCount;
    const VectorI& ia = mIntPoints.data[a];
    const VectorI& ic = mIntPoints.data[c];
    const int32_t minX = ia.mX < ic.mX ? ia.mX : ic.mX, maxX = ia.mX < ic.mX ? ic.mX : ia.mX;
    const int32_t minY = ia.mY < ic.mY ? ia.mY : ic.mY, maxY = ia.mY < ic.mY ? ic.mY : ia.mY;
    const int skipA = (a + n - 1) % n, skipC = (c + n - 1) % n;
    for (int j = n - 1; j >= 0; --j)
    {
        if (j == a || j == c || j == skipA || j == skipC)
            continue;
        const int k = (j + 1) % n;
        const VectorI& ij = mIntPoints.data[j];
        const VectorI& ik = mIntPoints.data[k];
        // Integer boxes reject most edges before the exact test.
        if ((ij.mX < ik.mX ? ik.mX : ij.mX) < minX || (ij.mX < ik.mX ? ij.mX : ik.mX) > maxX ||
            (ij.mY < ik.mY ? ik.mY : ij.mY) < minY || (ij.mY < ik.mY ? ij.mY : ik.mY) > maxY)
            continue;
        if (SegmentsIntersect(mPoints.data[a], mPoints.data[c], mPoints.data[j], mPoints.data[k]))
            return true;
    }
    return false;
}

// Catches points lying on the diagonal. Triangulate runs before any inner point is added, so
// mPoints then holds just the outline.
bool Polygon::DiagonalTouchesPoint(int a, int c) const
{
    const VectorF pa = mPoints.data[a];
    const VectorF pc = mPoints.data[c];
    const VectorF d = pc - pa;
    const float minX = pa.mX < pc.mX ? pa.mX : pc.mX, maxX = pa.mX < pc.mX ? pc.mX : pa.mX;
    const float minY = pa.mY < pc.mY ? pa.mY : pc.mY, maxY = pa.mY < pc.mY ? pc.mY : pa.mY;
    for (int i = mPoints.count - 1; i >= 0; --i)
    {
        if (i == a || i == c)
            continue;
        const VectorF q = mPoints.data[i];
        if (q.mX < minX || q.mX > maxX || q.mY < minY || q.mY > maxY)
            continue;
        // For a vertical or horizontal diagonal the box has no width in one axis, so a point
        // inside it is on the diagonal.
        if ((q.mX == pa.mX && q.mX == pc.mX) || (q.mY == pa.mY && q.mY == pc.mY))
            return true;
        // Otherwise q is projected at right angles onto the diagonal; it touches when its foot is
        // within 1e-6 of it on both axes.
        VectorF foot;
        if (GetLinesIntersection(pa, pc, q, q + VectorF(d.mY, -d.mX), foot) && std::fabs(foot.mX - q.mX) < 1e-6f &&
            std::fabs(foot.mY - q.mY) < 1e-6f)
            return true;
    }
    return false;
}

// Finds the four corners around a diagonal: p0 and p1 are its ends, p2 is the far corner of the
// first triangle and p3 that of the second. a1 and b1 must be the edges after and before the
// diagonal in the first triangle, a2 and b2 likewise in the second, with -1 for outline edges.
// Thus a1 joins p1-p2, b1 p2-p0, a2 p0-p3 and b2 p3-p1.
bool Polygon::GetCoupledTrianglesPointsFromDiagonals(int diagonal, int a1, int b1, int a2, int b2, int& p0, int& p1,
                                                     int& p2, int& p3, uint8_t& error)
{
    const int n = mOutlineCount;
    const PolygonDiagonal d = mDiagonals.data[diagonal];
    const int e0 = d.mP1, e1 = d.mP2;
    // The end of d that diagonal x shares, in the fixed order of tests; the
    // other end of x goes to far. -1 when they share none.
    auto shared = [&](const PolygonDiagonal& x, int& far) {
        if (e1 == x.mP1)
        {
            far = x.mP2;
            return e1;
        }
        if (e1 == x.mP2)
        {
            far = x.mP1;
            return e1;
        }
        if (e0 == x.mP1)
        {
            far = x.mP2;
            return e0;
        }
        if (e0 == x.mP2)
        {
            far = x.mP1;
            return e0;
        }
        return -1;
    };
    if (a1 >= 0)
    {
        int far = -1;
        const int s = shared(mDiagonals.data[a1], far);
        if (s < 0)
        {
            SLVLogger::Error("Polygon - GetCoupledTrianglesPointsFromDiagonals error 1");
            error = 1;
            return false;
        }
        p1 = s;
        p0 = s == e1 ? e0 : e1;
        p2 = far;
    }
    else if (b1 >= 0)
    {
        int far = -1;
        const int s = shared(mDiagonals.data[b1], far);
        if (s < 0)
        {
            SLVLogger::Error("Polygon - GetCoupledTrianglesPointsFromDiagonals error 2");
            error = 1;
            return false;
        }
        p0 = s;
        p1 = s == e1 ? e0 : e1;
        p2 = far;
    }
    else
    {
        // The first triangle is an ear: d joins i and i + 2.
        const int v = (e0 + 2) % n == e1 ? e1 : e0;
        // The diagonal closes the ear, so it runs from v back to v - 2. With n = 6 and d = 0-2, v
        // is 2 and p0, p1, p2 become 2, 0, 1.
        p0 = v;
        p1 = WrapVertexIndex(v - 2, n);
        p2 = WrapVertexIndex(v - 1, n);
        // All four sides are outline edges. With n = 4 and d = 0-2, the first guess for p3 is 1,
        // which is already p2, so the point after e1, 3, is taken.
        if (a2 < 0 && b2 < 0)
        {
            p3 = (e0 + 1) % n;
            if (p3 == p0 || p3 == p1 || p3 == p2)
                p3 = (e1 + 1) % n;
            return true;
        }
    }
    const int other = a2 >= 0 ? a2 : b2;
    if (other >= 0)
    {
        const PolygonDiagonal& x = mDiagonals.data[other];
        p3 = (x.mP1 == e0 || x.mP1 == e1) ? x.mP2 : x.mP1;
    }
    else
    {
        // The second triangle is an ear; its tip is the outline point between the two ends, one
        // after the end that comes first.
        const int v = (e0 + 2) % n == e1 ? e0 : e1;
        p3 = (v + 1) % n;
    }
    return true;
}

// The flag keeps a diagonal from being linked twice, which would corrupt the list. A diagonal
// already waiting keeps its place.
void Polygon::PushDirty(int diagonal)
{
    if (mDirtyFlags.data[diagonal] == 1)
        return;
    mDirtyFlags.data[diagonal] = 1;
    mDirtyLinks.data[diagonal] = {mDirtyHead, -1};
    if (mDirtyHead >= 0)
        mDirtyLinks.data[mDirtyHead].mPrev = diagonal;
    mDirtyHead = diagonal;
}

// The stack must not be empty, as the head is used as an index unchecked. Clearing the flag lets
// later flips push the same diagonal again.
int Polygon::PopDirty()
{
    const int d = mDirtyHead;
    mDirtyFlags.data[d] = 0;
    mDirtyHead = mDirtyLinks.data[d].mNext;
    if (mDirtyHead >= 0)
        mDirtyLinks.data[mDirtyHead].mPrev = -1;
    mDirtyLinks.data[d] = {-1, -1};
    return d;
}

// Adds clear entries for the three diagonals that a split creates; it must run before they are
// pushed.
void Polygon::GrowDirtyQueue()
{
    for (int i = 0; i < 3; ++i)
    {
        mDirtyFlags.Add(0);
        mDirtyLinks.Add({-1, -1});
    }
}

// Pops diagonals until none is dirty and flips those whose opposite corner lies inside the circle
// through the first triangle. A flip changes the surroundings of the four outer edges, so those
// are pushed again.
void Polygon::OptimizeTriangles(uint8_t& error, bool strict)
{
    // Flips near a tie could go on forever through rounding, so the pass gives up with an error:
    // 10 diagonals allow 104 turns.
    const int64_t limit = int64_t(mDiagonals.count) * int64_t(mDiagonals.count) + 4;
    const float m = strict ? 1.0f : 1.003f;
    int64_t iterations = 0;
    while (mDirtyHead != -1)
    {
        if (++iterations > limit)
        {
            SLVLogger::Error("Polygon - optimize triangles error 1");
            error = 1;
            return;
        }
        const int d = PopDirty();
        const int t1 = mDiagonals.data[d].mT1;
        const int t2 = mDiagonals.data[d].mT2;
        if (t1 < 0 || t2 < 0)
            continue;
        const TriangleEdges& te1 = mTriangleEdges.data[t1];
        const TriangleEdges& te2 = mTriangleEdges.data[t2];
        const int k1 = te1.Find(d), k2 = te2.Find(d);
        if (k1 < 0 || k2 < 0)
            continue;
        const int a1 = te1.mEdges[(k1 + 1) % 3], b1 = te1.mEdges[(k1 + 2) % 3];
        const int a2 = te2.mEdges[(k2 + 1) % 3], b2 = te2.mEdges[(k2 + 2) % 3];
        int p0, p1, p2, p3;
        if (!GetCoupledTrianglesPointsFromDiagonals(d, a1, b1, a2, b2, p0, p1, p2, p3, error))
            return;
        const VectorF P0 = mPoints.data[p0], P1 = mPoints.data[p1], P2 = mPoints.data[p2], P3 = mPoints.data[p3];
        const VectorF q = GetCircumcenter(P0, P1, P2);
        // P3 must be nearer the centre than P0. The relaxed factor asks for a clear gain: with a
        // squared radius of 100, a squared distance of 99.8 gives about 100.1 and is left alone,
        // while 99.6 gives about 99.9 and flips. Points on a common circle do not flip, and a NaN
        // keeps the diagonal.
        if (!((P3 - q).GetLengthSquared() * m < (P0 - q).GetLengthSquared()))
            continue;
        const float c1 = std::fabs(Cross(P2 - P3, P1 - P3));
        const float c2 = std::fabs(Cross(P0 - P3, P2 - P3));
        // c1 and c2 are twice the areas of the triangles the flip would make. The strict branch
        // compares them undivided, so it accepts areas above 0.00005, while the relaxed one needs
        // at least 0.0001.
        const bool solid = strict ? (c1 > 1e-4f && c2 > 1e-4f) : (c1 * 0.5f >= 1e-4f && c2 * 0.5f >= 1e-4f);
        if (!solid)
            continue;
        mDiagonals.data[d].mP1 = p2;
        mDiagonals.data[d].mP2 = p3;
        // The new triangles keep the cyclic order: t1 runs p2-p3-p1 and t2 runs p3-p2-p0. Edges b1
        // and b2 change triangle and are renamed below; a1 and a2 stay where they were.
        mTriangleEdges.data[t1] = TriangleEdges{{d, b2, a1}};
        mTriangleEdges.data[t2] = TriangleEdges{{d, b1, a2}};
        if (b1 >= 0)
            Rename(mDiagonals.data[b1], t1, t2);
        if (b2 >= 0)
            Rename(mDiagonals.data[b2], t2, t1);
        for (int e : {a1, b1, a2, b2})
            if (e >= 0)
                PushDirty(e);
    }
}

// Splits the longest eligible diagonal, restores the flips around it, and searches again, since
// both steps change which diagonal is longest. It ends when none can be split or the longest is
// within size.
void Polygon::InsertInnerPoints(float size, uint8_t& error, bool strict)
{
    const float limitSq = size * size;
    for (int i = 0; i < 1000000; ++i)
    {
        float lengthSq = 0.0f;
        const int d = FindLongestSplittableDiagonal(lengthSq, error);
        if (d < 0 || !(lengthSq > limitSq))
            return;
        if (!AddPointInside(d, error))
            return;
        OptimizeTriangles(error, strict);
    }
}

int Polygon::FindLongestSplittableDiagonal(float& outLengthSq, uint8_t& error)
{
    int best = -1;
    float bestSq = 0.0f;
    for (int i = 0; i < mDiagonals.count; ++i)
    {
        const PolygonDiagonal& d = mDiagonals.data[i];
        const float sq = (mPoints.data[d.mP1] - mPoints.data[d.mP2]).GetLengthSquared();
        // The length is compared first, so the costlier check runs just for candidates that would
        // win. Equal lengths keep the lower index.
        if ((best < 0 || sq > bestSq) && CheckDiagonalCanBeTessellated(i, error))
        {
            best = i;
            bestSq = sq;
        }
    }
    outLengthSq = bestSq;
    return best;
}

// Refuses a diagonal when either opposite corner is less than 0.01 away from its line, since
// splitting there would make slivers. A diagonal missing from one of its triangles is an error,
// not a refusal.
bool Polygon::CheckDiagonalCanBeTessellated(int diagonal, uint8_t& error)
{
    if (diagonal < 0 || diagonal >= mDiagonals.count)
    {
        SLVLogger::Error("Polygon - CheckDiagonalCanBeTessellated error 1");
        error = 1;
        return false;
    }
    const PolygonDiagonal d = mDiagonals.data[diagonal];
    const int k1 = d.mT1 >= 0 && d.mT1 < mTriangleEdges.count ? mTriangleEdges.data[d.mT1].Find(diagonal) : -1;
    if (k1 < 0)
    {
        SLVLogger::Error("Polygon - CheckDiagonalCanBeTessellated error 2");
        error = 1;
        return false;
    }
    const int k2 = d.mT2 >= 0 && d.mT2 < mTriangleEdges.count ? mTriangleEdges.data[d.mT2].Find(diagonal) : -1;
    if (k2 < 0)
    {
        SLVLogger::Error("Polygon - CheckDiagonalCanBeTessellated error 3");
        error = 1;
        return false;
    }
    const TriangleEdges& te1 = mTriangleEdges.data[d.mT1];
    const TriangleEdges& te2 = mTriangleEdges.data[d.mT2];
    int p0, p1, p2, p3;
    if (!GetCoupledTrianglesPointsFromDiagonals(diagonal, te1.mEdges[(k1 + 1) % 3], te1.mEdges[(k1 + 2) % 3],
                                                te2.mEdges[(k2 + 1) % 3], te2.mEdges[(k2 + 2) % 3], p0, p1, p2, p3,
                                                error))
        return false;
    const VectorF P0 = mPoints.data[p0], P1 = mPoints.data[p1];
    const VectorF dir = P1 - P0;
    for (int p : {p2, p3})
    {
        const VectorF q = mPoints.data[p];
        VectorF foot;
        if (GetLinesIntersection(P0, P1, q, q + VectorF(dir.mY, -dir.mX), foot) &&
            (foot - q).GetLengthSquared() < 1e-4f)
            return false;
    }
    return true;
}

// Puts a point at the middle of the diagonal and joins it to both opposite corners, turning two
// triangles into four. A split adds one point, three diagonals and two triangles.
bool Polygon::AddPointInside(int diagonal, uint8_t& error)
{
    if (diagonal < 0 || diagonal >= mDiagonals.count)
    {
        SLVLogger::Error("Polygon - AddPointInside error 1");
        error = 1;
        return false;
    }
    const int t1 = mDiagonals.data[diagonal].mT1;
    const int t2 = mDiagonals.data[diagonal].mT2;
    const int k1 = t1 >= 0 && t1 < mTriangleEdges.count ? mTriangleEdges.data[t1].Find(diagonal) : -1;
    if (k1 < 0)
    {
        SLVLogger::Error("Polygon - AddPointInside error 2");
        error = 1;
        return false;
    }
    const int k2 = t2 >= 0 && t2 < mTriangleEdges.count ? mTriangleEdges.data[t2].Find(diagonal) : -1;
    if (k2 < 0)
    {
        SLVLogger::Error("Polygon - AddPointInside error 3");
        error = 1;
        return false;
    }
    // The outer edges are read now because t1 and t2 are overwritten below.
    const int a1 = mTriangleEdges.data[t1].mEdges[(k1 + 1) % 3], b1 = mTriangleEdges.data[t1].mEdges[(k1 + 2) % 3];
    const int a2 = mTriangleEdges.data[t2].mEdges[(k2 + 1) % 3], b2 = mTriangleEdges.data[t2].mEdges[(k2 + 2) % 3];
    int p0, p1, p2, p3;
    if (!GetCoupledTrianglesPointsFromDiagonals(diagonal, a1, b1, a2, b2, p0, p1, p2, p3, error))
        return false;

    const int np = mPoints.count;
    mPoints.AddAligned((mPoints.data[p0] + mPoints.data[p1]) * 0.5f);
    const int t3 = mTriangleEdges.count, t4 = t3 + 1;
    mTriangleEdges.Add(TriangleEdges{});
    mTriangleEdges.Add(TriangleEdges{});
    const int d1 = mDiagonals.count, d2 = d1 + 1, d3 = d1 + 2;
    mDiagonals.Add({});
    mDiagonals.Add({});
    mDiagonals.Add({});
    GrowDirtyQueue();

    // The old index keeps the half towards p1, and the new diagonals go to p2, p0 and p3. Around
    // the new point the triangles are t1 at p1-p2, t2 at p2-p0, t3 at p0-p3 and t4 at p3-p1, so a1
    // alone keeps its triangle.
    mDiagonals.data[diagonal] = {np, p1, t1, t4};
    mDiagonals.data[d1] = {np, p2, t2, t1};
    mDiagonals.data[d3] = {np, p0, t3, t2};
    mDiagonals.data[d2] = {np, p3, t4, t3};
    if (b1 >= 0)
        Rename(mDiagonals.data[b1], t1, t2);
    if (a2 >= 0)
        Rename(mDiagonals.data[a2], t2, t3);
    if (b2 >= 0)
        Rename(mDiagonals.data[b2], t2, t4);

    mTriangleEdges.data[t1] = TriangleEdges{{diagonal, a1, d1}};
    mTriangleEdges.data[t2] = TriangleEdges{{d1, b1, d3}};
    mTriangleEdges.data[t3] = TriangleEdges{{d3, a2, d2}};
    mTriangleEdges.data[t4] = TriangleEdges{{d2, b2, diagonal}};
    // The outer edges and the four spokes may all need a flip now. The last one pushed is looked
    // at first.
    for (int e : {diagonal, a1, b1, a2, b2, d1, d2, d3})
        if (e >= 0)
            PushDirty(e);
    return true;
}

void Polygon::FreeTriangulationScratch()
{
    mIntPoints.Free();
    mEdgeVectors.FreeAligned();
    mReflex.Free();
    mOutlineLinks.Free();
    mEdgeIds.Free();
    mDirtyFlags.Free();
    mDirtyLinks.Free();
    mDirtyHead = -1;
}

}  // namespace SLV
