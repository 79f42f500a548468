// Building a shape up triangle by triangle: the order grows a simple shape
// from the lowest outline triangle, and a live polygon is rebuilt from the
// first k triangles of that order over the packed snapshot.
#include <cmath>
#include <cstring>

#include "foundation/Angle.h"
#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Sets the array to exactly n elements and gives each one the value, so former content does not
// show through.
template <typename T>
void Filled(BasicArray<T>& array, int n, const T& value)
{
    array.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        array.data[i] = value;
}

// Positive for counterclockwise corners when y points up: (0,0), (1,0), (0,1) gives 1, twice the
// area of 0.5.
float SignedDoubleArea(const VectorF& a, const VectorF& b, const VectorF& c)
{
    return (b - a).GetCrossProduct(c - a);
}

}  // namespace

// Grows a region from a start triangle: at each step the neighbours of the last placed triangle
// join a list of candidates, the lowest one that keeps the outline simple is chosen, and its
// points and diagonals are marked. The angle decides which way is down and affects a turned copy
// of the points only.
void Polygon::BuildConstructionOrder(float angle)
{
    // Cleared first, so that each early return leaves the order marked as not usable.
    mConstructionValid = 0;
    const int triangles = mTriangles.count;
    const int points = mPoints.count;
    if (triangles < 1 || points < 1 || mOutlineCount < 1)
        return;
    mConstructionTriangleIds.SetSize(0, triangles);
    if (triangles == 1 || mTriangleEdges.count < triangles)
        return;

    BasicArray<VectorF> turned;
    turned.AssignAligned(mPoints);
    ActiveVectorStream->Rotate(turned.data, points, Angle::FromRadians(angle));
    const int lowest = FindMinYIndex(turned.data, points);
    const int n = mOutlineCount;
    int start = -1;
    for (int node = mPointTriangles.GetHead(lowest); node >= 0; node = mPointTriangles.GetNext(node))
    {
        const int t = mPointTriangleOf.data[node];
        const PolygonTriangle& tr = mTriangles.data[t];
        // Two corners below n mean the triangle has at least two outline points. If no triangle at
        // the lowest point qualifies, the order stays empty and invalid.
        if (int(tr.mA < n) + int(tr.mB < n) + int(tr.mC < n) >= 2)
        {
            start = t;
            break;
        }
    }
    if (start < 0)
        return;

    BasicArray<int32_t> keys;
    keys.SetSize(triangles, triangles);
    for (int i = 0; i < triangles; ++i)
    {
        const PolygonTriangle& tr = mTriangles.data[i];
        // The key is the corner height sum in steps of a hundredth: heights 0.25, 0.5 and 0.5 give
        // 125. Sums closer than that can tie, and tied candidates keep their order.
        keys.data[i] = TruncateToInt(100.0f * (turned.data[tr.mA].mY + turned.data[tr.mB].mY + turned.data[tr.mC].mY));
    }
    // A marked triangle is already in the order list, placed or waiting. Marked points and
    // diagonals belong to placed triangles, which is what the fit test needs.
    BasicArray<uint8_t> triangleMarks, pointMarks, diagonalMarks;
    Filled(triangleMarks, triangles, uint8_t(0));
    Filled(pointMarks, points, uint8_t(0));
    Filled(diagonalMarks, mDiagonals.count, uint8_t(0));
    auto place = [&](int t) {
        const PolygonTriangle& tr = mTriangles.data[t];
        pointMarks.data[tr.mA] = pointMarks.data[tr.mB] = pointMarks.data[tr.mC] = 1;
        for (int e : mTriangleEdges.data[t].mEdges)
            if (e >= 0)
                diagonalMarks.data[e] = 1;
    };
    auto giveUp = [&](const char* message) {
        SLVLogger::Error(message);
        mConstructionTriangleIds.count = 0;
        mConstructionValid = 0;
    };
    BasicArray<int32_t>& order = mConstructionTriangleIds;
    order.Add(start);
    triangleMarks.data[start] = 1;
    place(start);

    // Entries before i are placed and entries from i on are candidates. Only the triangle placed
    // last can bring in new ones, and its mark keeps a triangle from being listed twice.
    for (int i = 1; i < triangles; ++i)
    {
        const int last = order.data[i - 1];
        for (int k = 2; k >= 0; --k)
        {
            const int e = mTriangleEdges.data[last].mEdges[k];
            if (e < 0)
                continue;
            const PolygonDiagonal& d = mDiagonals.data[e];
            const int other = d.mT1 == last ? d.mT2 : (d.mT2 == last ? d.mT1 : -1);
            if (other >= 0 && other < triangles && !triangleMarks.data[other])
            {
                order.Add(other);
                triangleMarks.data[other] = 1;
            }
        }
        // No candidate is left although triangles remain, so they do not all hang together through
        // diagonals.
        if (order.count <= i)
            return giveUp("triangle construct error 1");
        const int end = order.count - 1;
        // Sorts just the candidates by key, lowest first. It is repeated at each step because new
        // ones were appended and the swap below disturbs the order.
        for (int k = i; k <= end - 1; ++k)
            for (int m = end - 1; m >= k; --m)
                if (keys.data[order.data[m + 1]] < keys.data[order.data[m]])
                {
                    const int32_t x = order.data[m];
                    order.data[m] = order.data[m + 1];
                    order.data[m + 1] = x;
                }
        int fit = -1;
        for (int k = i; k <= end && fit < 0; ++k)
        {
            const int t = order.data[k];
            const PolygonTriangle& tr = mTriangles.data[t];
            const int p = pointMarks.data[tr.mA] + pointMarks.data[tr.mB] + pointMarks.data[tr.mC];
            int q = 0;
            for (int e : mTriangleEdges.data[t].mEdges)
                if (e >= 0 && diagonalMarks.data[e])
                    ++q;
            // q counts the sides shared with the placed shape, p the corners. One side and two
            // corners add a new tip; two sides and three corners fill a notch. One side with three
            // corners would also touch the shape at the far corner and pinch the outline.
            if ((q == 1 && p == 2) || (q == 2 && p == 3))
                fit = k;
        }
        if (fit < 0)
            return giveUp("triangle construct error 2");
        const int32_t x = order.data[i];
        order.data[i] = order.data[fit];
        order.data[fit] = x;
        place(order.data[i]);
    }
    if (order.count != triangles)
        return giveUp("triangle construct error 3");
    mConstructionValid = 1;
}

// Rebuilds the live arrays from the packed snapshot, which is only read. A bad k or index is
// refused before anything changes; a false after that leaves the live arrays partly rebuilt.
bool Polygon::CreateFromConstruction(int k)
{
    const int snapTriangles = mConstructionTriangles.count;
    const int snapPoints = mConstructionPoints.count;
    if (k < 1 || snapTriangles == 0 || snapTriangles < k || mConstructionTriangleIds.count != snapTriangles)
        return false;
    for (int j = 0; j < k; ++j)
    {
        const int t = mConstructionTriangleIds.data[j];
        if (t < 0 || t >= snapTriangles)
            return false;
        const PolygonTriangle& tr = mConstructionTriangles.data[t];
        for (int c = 0; c < 3; ++c)
            if (tr.Corner(c) < 0 || tr.Corner(c) >= snapPoints)
                return false;
    }

    // pointMap leads from snapshot to live points, with -1 for not used yet, and snapshotOf leads
    // back. Both are needed because live points are numbered by first use.
    BasicArray<int32_t> pointMap;
    Filled(pointMap, snapPoints, int32_t(-1));
    BasicArray<int32_t> snapshotOf;
    snapshotOf.SetSize(0, snapPoints);
    // While building, mDiagonals holds outline edges as well, so the bound is the snapshot's
    // diagonals plus its outline edges. A square cut in two has 1 + 4 = 5, and each edge takes two
    // list nodes.
    const int diagonalCapacity = mConstructionDiagonals.count + mConstructionOutlineCount;
    mTriangles.SetSize(0, k);
    mPoints.SetSizeAligned(0, snapPoints);
    mTexCoords.SetSizeAligned(0, snapPoints);
    mDiagonals.SetSize(0, diagonalCapacity);
    mPointDiagonals.Init(snapPoints, 2 * diagonalCapacity);
    mPointDiagonalOf.SetSize(2 * diagonalCapacity, 2 * diagonalCapacity);
    mHullPoints.count = 0;
    mHullDiagonals.count = 0;
    InitTriangleHeat();

    for (int j = 0; j < k; ++j)
    {
        const PolygonTriangle& snap = mConstructionTriangles.data[mConstructionTriangleIds.data[j]];
        int live[3];
        for (int c = 0; c < 3; ++c)
        {
            const int p = snap.Corner(c);
            if (pointMap.data[p] < 0)
            {
                pointMap.data[p] = mPoints.count;
                snapshotOf.Add(p);
                mPoints.AddAligned(mConstructionPoints.data[p]);
                mTexCoords.AddAligned(p < mConstructionTexCoords.count ? mConstructionTexCoords.data[p] : VectorF());
                mHullPoints.Add(p < mConstructionHullPoints.count ? mConstructionHullPoints.data[p] : uint8_t(0));
            }
            live[c] = pointMap.data[p];
        }
        const int triangle = mTriangles.count;
        mTriangles.Add({live[0], live[1], live[2]});
        for (int c = 0; c < 3; ++c)
        {
            // An edge already listed at a gets this triangle as its second one; otherwise it is
            // added with mT2 = -1. When the loop is done, a remaining -1 marks an edge on the rim
            // of the partial shape.
            const int a = live[c], b = live[(c + 1) % 3];
            int found = -1;
            for (int node = mPointDiagonals.GetHead(a); node >= 0; node = mPointDiagonals.GetNext(node))
            {
                const PolygonDiagonal& d = mDiagonals.data[mPointDiagonalOf.data[node]];
                if ((d.mP1 == a && d.mP2 == b) || (d.mP1 == b && d.mP2 == a))
                {
                    found = mPointDiagonalOf.data[node];
                    break;
                }
            }
            if (found >= 0)
            {
                PolygonDiagonal& d = mDiagonals.data[found];
                if (d.mT1 == -1)
                    d.mT1 = triangle;
                else if (d.mT2 == -1)
                    d.mT2 = triangle;
                else
                {
                    SLVLogger::Error("polygon create from construction error 1");
                    return false;
                }
                continue;
            }
            const int index = mDiagonals.count;
            const int na = mPointDiagonals.PushFront(a);
            const int nb = na >= 0 ? mPointDiagonals.PushFront(b) : -1;
            if (nb < 0)
            {
                // More edges than the snapshot can have: not a shape packing makes.
                SLVLogger::Error("polygon create from construction error 1");
                return false;
            }
            mPointDiagonalOf.data[na] = index;
            mPointDiagonalOf.data[nb] = index;
            mDiagonals.Add({a, b, triangle, -1});
        }
    }

    // The outline starts at a corner of the first triangle on the snapshot's outline.
    const PolygonTriangle& first = mConstructionTriangles.data[mConstructionTriangleIds.data[0]];
    int s = -1;
    for (int c = 0; c < 3 && s < 0; ++c)
        if (first.Corner(c) < mConstructionOutlineCount)
            s = pointMap.data[first.Corner(c)];
    if (s < 0)
    {
        SLVLogger::Error("polygon create from construction error 2");
        return false;
    }

    const int livePoints = mPoints.count;
    BasicArray<int32_t> newIndex;
    Filled(newIndex, livePoints, int32_t(-1));
    BasicArray<int32_t> outline;
    outline.SetSize(0, livePoints);
    newIndex.data[s] = 0;
    mOutlineCount = 1;
    outline.Add(s);
    bool closed = false;
    // Follows edges that have a single triangle, never straight back to the previous point, until
    // it returns to s. The step limit and the check for numbered points end the walk on a shape
    // whose rim is not one simple loop.
    for (int step = 0, current = s, previous = -1; step < livePoints; ++step)
    {
        int next = -1;
        for (int node = mPointDiagonals.GetHead(current); node >= 0; node = mPointDiagonals.GetNext(node))
        {
            const PolygonDiagonal& d = mDiagonals.data[mPointDiagonalOf.data[node]];
            const int far = d.mP1 == current ? d.mP2 : d.mP1;
            if (d.mT2 == -1 && far != previous)
            {
                next = far;
                break;
            }
        }
        if (next < 0)
            break;
        if (next == s)
        {
            closed = true;
            break;
        }
        if (newIndex.data[next] >= 0)
            break;  // a pinch: the walk would go round for ever
        outline.Add(next);
        newIndex.data[next] = mOutlineCount++;
        previous = current;
        current = next;
    }
    if (!closed || mOutlineCount <= 2)
    {
        SLVLogger::Error("polygon create from construction error 4");
        return false;
    }

    // This sum is positive for a clockwise loop when y points up. The counterclockwise unit square
    // gives -2 and keeps its numbers; a clockwise loop is numbered backwards, so s gets the last
    // outline index instead of 0.
    float turn = 0.0f;
    for (int i = 0; i < mOutlineCount; ++i)
    {
        const VectorF& a = mPoints.data[outline.data[i]];
        const VectorF& b = mPoints.data[outline.data[(i + 1) % mOutlineCount]];
        turn += (b.mX - a.mX) * (b.mY + a.mY);
    }
    if (turn > 0.0f)
        for (int i = 0; i < mOutlineCount; ++i)
            newIndex.data[outline.data[i]] = mOutlineCount - 1 - i;

    // Inner points get the numbers behind the outline, so an index below mOutlineCount still means
    // an outline point.
    int nextFree = mOutlineCount;
    for (int p = livePoints - 1; p >= 0; --p)
        if (newIndex.data[p] < 0)
            newIndex.data[p] = nextFree++;
    {
        // The renumbering is a permutation, so it reads from copies; in place it would overwrite
        // points not yet moved.
        BasicArray<VectorF> points, tex;
        BasicArray<uint8_t> hull;
        BasicArray<int32_t> snapOf;
        points.AssignAligned(mPoints);
        tex.AssignAligned(mTexCoords);
        hull.Assign(mHullPoints);
        snapOf.Assign(snapshotOf);
        for (int p = 0; p < livePoints; ++p)
        {
            const int q = newIndex.data[p];
            mPoints.data[q] = points.data[p];
            mTexCoords.data[q] = tex.data[p];
            mHullPoints.data[q] = hull.data[p];
            snapshotOf.data[q] = snapOf.data[p];
        }
    }
    for (int i = 0; i < mTriangles.count; ++i)
    {
        PolygonTriangle& t = mTriangles.data[i];
        t = {newIndex.data[t.mA], newIndex.data[t.mB], newIndex.data[t.mC]};
    }

    // Drops the rim edges and packs the true diagonals together. kept never exceeds i, so no
    // unread entry is overwritten, and the point lists must be rebuilt because they still refer to
    // the old numbers.
    int kept = 0;
    for (int i = 0; i < mDiagonals.count; ++i)
    {
        const PolygonDiagonal d = mDiagonals.data[i];
        if (d.mT1 < 0 || d.mT2 < 0)
            continue;
        mDiagonals.data[kept++] = {newIndex.data[d.mP1], newIndex.data[d.mP2], d.mT1, d.mT2};
    }
    mDiagonals.count = kept;
    BuildPointDiagonalLists();
    mHullDiagonals.SetSize(kept, kept > mHullDiagonals.capacity ? kept : mHullDiagonals.capacity);
    for (int i = 0; i < kept; ++i)
        mHullDiagonals.data[i] = mHullPoints.data[mDiagonals.data[i].mP1] && mHullPoints.data[mDiagonals.data[i].mP2];
    BuildPointTriangleLists();
    ComputeDiagonalTrianglesFromDiagonals();

    const int n = mOutlineCount;
    mPointFlags.SetSize(n, n > mPointFlags.capacity ? n : mPointFlags.capacity);
    std::memset(mPointFlags.data, 255, size_t(n));
    // 1 marks a point that is also on the outline of the full snapshot; 0 marks one that is on the
    // rim only while the shape is unfinished. The smoothing below moves only the latter.
    for (int i = 0; i < n; ++i)
        mPointFlags.data[i] = snapshotOf.data[i] < mConstructionOutlineCount ? 1 : 0;

    if (mTriangles.count > 5 && mTriangles.count < snapTriangles)
    {
        // Per triangle: its signed area was <= 0 before the trial move.
        BasicArray<uint8_t> wasNonPositive;
        Filled(wasNonPositive, mTriangles.count, uint8_t(0));
        auto area = [this](int t) {
            const PolygonTriangle& tr = mTriangles.data[t];
            return SignedDoubleArea(mPoints.data[tr.mA], mPoints.data[tr.mB], mPoints.data[tr.mC]);
        };
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < n; ++i)
            {
                if (mPointFlags.data[i] != 0)
                    continue;
                const int prev = i > 0 ? i - 1 : n - 1, next = i + 1 < n ? i + 1 : 0;
                // The signs are stored before the move, so the test afterwards compares each
                // triangle at this point with its own former state.
                for (int node = mPointTriangles.GetHead(i); node >= 0; node = mPointTriangles.GetNext(node))
                {
                    const int t = mPointTriangleOf.data[node];
                    wasNonPositive.data[t] = area(t) <= 0.0f ? 1 : 0;
                }
                const VectorF saved = mPoints.data[i];
                // Half the old position plus a quarter of each neighbour. With neighbours (0,0)
                // and (2,0), a point at (1,1) moves to (1,0.5). Points move in place, so later
                // ones already see the result.
                mPoints.data[i] = ((mPoints.data[next] + mPoints.data[prev]) * 0.5f + saved) * 0.5f;
                bool flipped = false;
                for (int node = mPointTriangles.GetHead(i); node >= 0 && !flipped; node = mPointTriangles.GetNext(node))
                {
                    const int t = mPointTriangleOf.data[node];
                    const float now = area(t);
                    // A triangle that becomes flat or changes its sign counts as flipped. The
                    // point then goes back, and its texture coordinate is left alone too.
                    flipped = now == 0.0f || (now <= 0.0f) != (wasNonPositive.data[t] != 0);
                }
                if (flipped)
                {
                    mPoints.data[i] = saved;
                    continue;
                }
                mTexCoords.data[i] =
                    ((mTexCoords.data[next] + mTexCoords.data[prev]) * 0.5f + mTexCoords.data[i]) * 0.5f;
            }
    }

    mArea = ComputeOutlineArea();
    // The centroid is kept as the offset from snapshot coordinates to the recentred live points.
    // Without a positive area there is no usable centroid, so the offset is zero and the points
    // stay put.
    mConstructionOffset = mArea > 0.0f ? ComputeCentroid(mArea) : VectorF();
    ActiveVectorStream->SubVector(mConstructionOffset, mPoints.data, mPoints.count);
    mEdgeStripBuilt = 0;
    ComputeOrigDiagonalInvLengths();
    ComputeRadius();
    return true;
}

}  // namespace SLV
