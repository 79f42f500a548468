/*
 * Breaks triangulated polygons in two with Break, takes single triangles off with
 * BreakPolygonOneTriangle, and checks the resulting tables against each other. MadePolygons
 * supplies the shapes, BreakOnce runs a break with a repeatable generator, and ExpectPiecesOf and
 * ExpectValidShape work out again what the pieces should hold. Break leaves its working lists
 * (crack points, marks, index pairs) in the source polygon, so they must be read before that
 * polygon is broken again. Outline points come first in the point array, inner points after them.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "PolygonFixtures.h"
#include "foundation/RandomGenerator.h"

namespace SLV::test {
namespace {

// Indices for Stat(). The tests compare the call count with the breaks made in the same test, so
// it has to be zero when a test starts.
constexpr int StatLastBreakError = 181;
constexpr int StatBreakCalls = 182;

using PolygonBreak = PolygonTest;

// True for a step from p to the next outline point, including the closing step: with n = 8, (7, 0)
// passes and (0, 7) does not. The one-way test makes triangles follow the direction of the
// outline.
bool OnOutline(int p, int q, int n) { return p < n && q < n && (q == (p + 1) % n); }

// Every table of a triangulated polygon agrees with the others: counts,
// orientation, edge form, point lists and areas.
void ExpectValidShape(const Polygon& polygon, const std::string& what)
{
    // The ASSERT macros below leave this function only, not the test that called it; loops over
    // many shapes therefore ask HasFatalFailure themselves.
    SCOPED_TRACE(what);
    const int n = polygon.mOutlineCount;
    const int points = polygon.mPoints.count;
    const int k = points - n;
    ASSERT_GE(n, 3);
    ASSERT_GE(k, 0);
    // An outline of n points alone gives n - 3 diagonals and n - 2 triangles, and an inner point
    // adds three diagonals and two triangles. With n = 8 and k = 2 that is 11 diagonals and 10
    // triangles, and the sides agree: 3 * 10 = 8 + 2 * 11.
    ASSERT_EQ(polygon.mDiagonals.count, n - 3 + 3 * k);
    ASSERT_EQ(polygon.mTriangles.count, n - 2 + 2 * k);
    ASSERT_EQ(polygon.mTriangleEdges.count, polygon.mTriangles.count);
    // This sum is twice the area; just its sign matters here, which must be positive for the
    // outline's winding.
    float signedArea = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const VectorF a = polygon.mPoints.data[i], b = polygon.mPoints.data[(i + 1) % n];
        signedArea += a.mX * b.mY - b.mX * a.mY;
    }
    EXPECT_GT(signedArea, 0.0f);
    for (int i = 0; i < polygon.mDiagonals.count; ++i)
    {
        const PolygonDiagonal& d = polygon.mDiagonals.data[i];
        // A diagonal is an inside edge, so it needs a real triangle on both sides, and two
        // different ones. These are ASSERTs because a bad index would make the reads further down
        // run outside the arrays.
        ASSERT_TRUE(d.mT1 >= 0 && d.mT1 < polygon.mTriangles.count) << "diagonal " << i;
        ASSERT_TRUE(d.mT2 >= 0 && d.mT2 < polygon.mTriangles.count) << "diagonal " << i;
        EXPECT_NE(d.mT1, d.mT2);
    }
    float areaSum = 0.0f;
    for (int i = 0; i < polygon.mTriangles.count; ++i)
    {
        const PolygonTriangle& t = polygon.mTriangles.data[i];
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(t.Corner(c) >= 0 && t.Corner(c) < points);
        const VectorF a = polygon.mPoints.data[t.mA], b = polygon.mPoints.data[t.mB], c = polygon.mPoints.data[t.mC];
        // Twice the signed area: positive means the triangle winds the same way as the outline and
        // is not flat.
        const float cross = (b - a).GetCrossProduct(c - a);
        EXPECT_GT(cross, 0.0f) << "triangle " << i;
        areaSum += cross * 0.5f;
        const TriangleEdges& te = polygon.mTriangleEdges.data[i];
        bool matches = false;
        // The three edge slots must follow the corners in cyclic order, but may start at a
        // different corner. With r = 1, slot 1 belongs to the side from corner 0 to corner 1, slot
        // 2 to the next side and slot 0 to the last. One r has to fit all three sides at once.
        for (int r = 0; r < 3 && !matches; ++r)
        {
            matches = true;
            for (int j = 0; j < 3; ++j)
            {
                const int p = t.Corner(j), q = t.Corner((j + 1) % 3);
                const int e = te.mEdges[(r + j) % 3];
                // A negative slot stands for an outline edge, so the side must be a forward step
                // along the outline.
                if (e < 0)
                    matches = matches && OnOutline(p, q, n);
                else
                {
                    const PolygonDiagonal& d = polygon.mDiagonals.data[e];
                    // A diagonal is shared by two triangles that run along it in opposite
                    // directions, so either order of its ends will do, but it has to name this
                    // triangle as one of its two.
                    matches = matches && ((d.mP1 == p && d.mP2 == q) || (d.mP1 == q && d.mP2 == p)) &&
                              (d.mT1 == i || d.mT2 == i);
                }
            }
        }
        EXPECT_TRUE(matches) << "triangle " << i;
    }
    // The tolerance grows with the area, since float rounding does; the 1 keeps it from vanishing
    // on tiny shapes.
    EXPECT_NEAR(areaSum, polygon.ComputeOutlineArea(), 1e-3f * (1.0f + areaSum));
    // The point lists hold exactly the triangles and diagonals at each point.
    ASSERT_EQ(polygon.mPointTriangles.GetListCount(), points);
    ASSERT_EQ(polygon.mPointDiagonals.GetListCount(), points);
    for (int p = 0; p < points; ++p)
    {
        // Multisets ignore the order of a list but still show an entry listed twice, which a plain
        // set would hide.
        std::multiset<int> listed, wanted;
        // The lists are chains of node numbers that end at a negative one. A node is not a
        // triangle number itself; mPointTriangleOf turns it into one.
        for (int node = polygon.mPointTriangles.GetHead(p); node >= 0; node = polygon.mPointTriangles.GetNext(node))
            listed.insert(polygon.mPointTriangleOf.data[node]);
        for (int t = 0; t < polygon.mTriangles.count; ++t)
            for (int c = 0; c < 3; ++c)
                if (polygon.mTriangles.data[t].Corner(c) == p)
                    wanted.insert(t);
        EXPECT_EQ(listed, wanted) << "triangles at point " << p;
        listed.clear();
        wanted.clear();
        // Same chain walk for diagonals, with mPointDiagonalOf translating the nodes. A diagonal
        // must appear under both of its end points.
        for (int node = polygon.mPointDiagonals.GetHead(p); node >= 0; node = polygon.mPointDiagonals.GetNext(node))
            listed.insert(polygon.mPointDiagonalOf.data[node]);
        for (int d = 0; d < polygon.mDiagonals.count; ++d)
            if (polygon.mDiagonals.data[d].mP1 == p || polygon.mDiagonals.data[d].mP2 == p)
                wanted.insert(d);
        EXPECT_EQ(listed, wanted) << "diagonals at point " << p;
    }
    EXPECT_EQ(polygon.mTexCoords.count, points);
    // Flags and edge rest lengths cover the outline alone, so they have n entries, while texture
    // coordinates and rest points cover the inner points too.
    EXPECT_EQ(polygon.mPointFlags.count, n);
    EXPECT_EQ(polygon.mTriangleAreas.count, polygon.mTriangles.count);
    EXPECT_EQ(polygon.mDiagonalInvRestLengths.count, polygon.mDiagonals.count);
    EXPECT_EQ(polygon.mEdgeInvRestLengths.count, n);
    EXPECT_EQ(polygon.mRestPoints.count, points);
}

// Outlines of three points are left out because a triangle without inner points has no diagonal
// along which to break.
std::vector<NamedOutline> AllOutlines()
{
    std::vector<NamedOutline> all;
    for (const NamedOutline& o : HandOutlines())
        if (o.points.size() > 3)
            all.push_back(o);
    for (const NamedOutline& o : TracedOutlines())
        all.push_back(o);
    return all;
}

// The pointer keeps a polygon at one address while the vector grows. It also lets a test that
// holds a const Made change the polygon, which Break needs for its working lists.
struct Made
{
    std::string name;
    std::unique_ptr<Polygon> polygon;
};

// Every outline at a coarse and a fine tessellation, textured, with its hull.
std::vector<Made> MadePolygons()
{
    std::vector<Made> made;
    for (const NamedOutline& o : AllOutlines())
        for (float size : {30.0f, 0.6f})
        {
            // Sizes that Make turns down for an outline are skipped, so the list can be shorter
            // than two polygons per outline; users should not count on its length.
            auto polygon = std::make_unique<Polygon>();
            if (!Make(*polygon, o.points, size, true))
                continue;
            polygon->SetTextureMapping({0.5f, 0.5f}, {0.25f, 0.25f});
            polygon->ComputeHull(0.3f, 1.0f);
            made.push_back({o.name + " @" + std::to_string(size), std::move(polygon)});
        }
    return made;
}

// The -1 defaults show whether Break wrote its out values: a break refused before a crack is found
// leaves them as they are.
struct BreakResult
{
    bool ok = false;
    int first = -1, last = -1, count = -1;
};

// Runs one break. Without a generator from the caller, a new one with seed 7 is used in each call,
// so the same arguments on the same polygon give the same crack. A test passes its own generator
// when it wants to look at the state afterwards.
BreakResult BreakOnce(Polygon& source, int start, VectorF direction, Polygon& a, Polygon& b, float shifter = 0.0872665f,
                      float randomizer = 0.523599f, bool throughCore = true, RandomGenerator* generator = nullptr)
{
    RandomGenerator own;
    own.SetSeed(7);
    BreakResult r;
    r.ok = source.Break(start, direction, a, b, shifter, randomizer, throughCore, generator ? *generator : own,
                        &r.first, &r.last, &r.count);
    return r;
}

void ExpectPiecesOf(const Polygon& source, const Polygon& a, const Polygon& b, const BreakResult& r,
                    const std::string& what)
{
    SCOPED_TRACE(what);
    const int n = source.mOutlineCount;
    // The number of outline steps from the first to the last crack point, wrapped into 0 to n - 1.
    // With n = 8, first = 6 and last = 1, -5 % 8 is -5 in C++, and adding 8 gives 3.
    const int d = ((r.last - r.first) % n + n) % n;
    // Both crack ends belong to both pieces, hence the + 1, and the count - 2 inner crack points
    // join both outlines. With n = 8, d = 3 and a crack of 4 points, A has 8 - 3 + 1 + 2 = 8
    // outline points and B has 3 + 1 + 2 = 6.
    EXPECT_EQ(a.mOutlineCount, n - d + 1 + r.count - 2);
    EXPECT_EQ(b.mOutlineCount, d + 1 + r.count - 2);
    ExpectValidShape(a, "piece A");
    ExpectValidShape(b, "piece B");
    EXPECT_NEAR(a.mArea + b.mArea, source.mArea, 1e-3f * (1.0f + source.mArea));
    // The crack follows diagonals and cuts no triangle, so the triangles are shared out and none
    // is added or lost.
    EXPECT_EQ(a.mTriangles.count + b.mTriangles.count, source.mTriangles.count);
    // The crack's inner points close each outline, flagged 0; the rest keep the source's flags.
    for (const Polygon* piece : {&a, &b})
    {
        // The points kept from the source outline come first in a piece, and the inner crack
        // points follow. The check for 255 needs a source whose own flags are all 255, so this
        // helper does not suit a polygon that has already been broken.
        const int kept = piece == &a ? n - d + 1 : d + 1;
        for (int i = 0; i < piece->mOutlineCount; ++i)
            EXPECT_EQ(piece->mPointFlags.data[i], i < kept ? 255 : 0) << "point " << i;
        // The creation invariants hold once the crack flags are set aside.
        Polygon copy;
        copy = *piece;
        std::memset(copy.mPointFlags.data, 255, size_t(copy.mPointFlags.count));
        ExpectCreatedShape(copy, piece->mOutlineCount, true);
    }
}

TEST_F(PolygonBreak, EveryOutlinePointBreaksIntoTwoCompletePieces)
{
    // The counters guard against an empty pass: refused breaks are skipped, so without them a
    // Break that refused everything would go unnoticed.
    int calls = 0, successes = 0, inner = 0;
    for (const Made& m : MadePolygons())
    {
        Polygon& source = *m.polygon;
        const int n = source.mOutlineCount;
        const float area = source.mArea;
        for (int start = 0; start < n; ++start)
            for (VectorF direction : {VectorF(), VectorF(1, 0), VectorF(-0.3f, 1)})
            {
                Polygon a, b;
                const BreakResult r = BreakOnce(source, start, direction, a, b);
                ++calls;
                // Checked before the skip, because a failed break must leave the source's area
                // alone too.
                EXPECT_EQ(source.mArea, area);
                if (!r.ok)
                    continue;
                ++successes;
                // A crack of more than two points passes through at least one inner point.
                inner += r.count > 2 ? 1 : 0;
                ExpectPiecesOf(source, a, b, r, m.name + " from " + std::to_string(start));
                // The crack runs along diagonals through inner points only.
                for (int i = 1; i + 1 < r.count; ++i)
                    EXPECT_GE(source.mBreakPointList.data[i], n);
                // Every source point lands in a piece; crack points in both.
                for (int p = 0; p < source.mPoints.count; ++p)
                {
                    // mFirst is the point's index in piece A and mSecond its index in piece B; a
                    // negative value means the point is not in that piece.
                    const PolygonIndexPair& pair = source.mBreakPointPairs.data[p];
                    EXPECT_TRUE(pair.mFirst >= 0 || pair.mSecond >= 0) << "point " << p;
                }
                for (int i = 0; i < r.count; ++i)
                {
                    const PolygonIndexPair& pair = source.mBreakPointPairs.data[source.mBreakPointList.data[i]];
                    EXPECT_TRUE(pair.mFirst >= 0 && pair.mSecond >= 0);
                }
            }
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(successes, calls / 2);
    EXPECT_GT(inner, 10);
    // Refused breaks are counted as well, so the number is that of calls, not of successes.
    EXPECT_EQ(Stat(StatBreakCalls), calls);
}

TEST_F(PolygonBreak, ASingleDiagonalCrackSplitsTheOutlineAtItsEnds)
{
    Polygon source;
    ASSERT_TRUE(Make(source, HandOutlines()[3].points, 30.0f, true));  // octagon, no inner points
    ASSERT_EQ(source.mPoints.count, 8);
    int checked = 0;
    for (int start = 0; start < 8; ++start)
    {
        // Without inner points a crack can be just one diagonal. For d = 3 piece A has 6 points
        // and B has 4, together 8 + 2, because the two ends are in both pieces.
        Polygon a, b;
        const BreakResult r = BreakOnce(source, start, {}, a, b);
        if (!r.ok)
            continue;
        ++checked;
        const int d = (r.last - r.first + 8) % 8;
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(a.mPoints.count, 8 - d + 1);
        EXPECT_EQ(b.mPoints.count, d + 1);
        // A runs from the last crack point round to the first; B the other way.
        EXPECT_EQ(a.mPoints.data[0] + a.mCentroid, source.mPoints.data[r.last]);
        EXPECT_EQ(b.mPoints.data[0] + b.mCentroid, source.mPoints.data[r.first]);
    }
    EXPECT_GT(checked, 0);
}

TEST_F(PolygonBreak, StartWithoutDiagonalMovesToTheNextPointThatHasOne)
{
    Polygon source;
    ASSERT_TRUE(Make(source, HandOutlines()[2].points, 30.0f, true));  // hexagon
    const int n = source.mOutlineCount;
    int tested = 0;
    for (int p = 0; p < n; ++p)
    {
        // A negative head means an empty list: the point is the tip of an ear, which no diagonal
        // touches. A triangulated hexagon has at least two such tips.
        if (source.mPointDiagonals.GetHead(p) >= 0)
            continue;
        int expected = (p + 1) % n;
        // Ends because a triangulated hexagon has three diagonals, so some outline point has one.
        // The search wraps past the last point to 0.
        while (source.mPointDiagonals.GetHead(expected) < 0)
            expected = (expected + 1) % n;
        Polygon a, b;
        const BreakResult r = BreakOnce(source, p, {}, a, b);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.first, expected);
        ++tested;
    }
    EXPECT_GT(tested, 0);
}

TEST_F(PolygonBreak, DirectionAndWobbleDriveTheCrack)
{
    std::vector<Made> made = MadePolygons();
    int compared = 0;
    for (const Made& m : made)
    {
        Polygon& source = *m.polygon;
        for (int start = 0; start < source.mOutlineCount; ++start)
        {
            // A zero direction is the direction towards the local origin.
            Polygon a1, b1, a2, b2;
            RandomGenerator g1, g2;
            g1.SetSeed(3);
            g2.SetSeed(3);
            // The direction to the origin has to be taken from the point where the crack really
            // starts, so this repeats Break's move to the next point that has a diagonal.
            int s = start;
            while (source.mPointDiagonals.GetHead(s) < 0)
                s = (s + 1) % source.mOutlineCount;
            const BreakResult r1 = BreakOnce(source, start, {}, a1, b1, 0.1f, 0.5f, true, &g1);
            // Copied now, because the second break of the same polygon overwrites the list.
            std::vector<int> crack1(source.mBreakPointList.data, source.mBreakPointList.data + source.mBreakPointList.count);
            const BreakResult r2 = BreakOnce(source, start, -source.mPoints.data[s], a2, b2, 0.1f, 0.5f, true, &g2);
            std::vector<int> crack2(source.mBreakPointList.data, source.mBreakPointList.data + source.mBreakPointList.count);
            EXPECT_EQ(r1.ok, r2.ok);
            EXPECT_EQ(crack1, crack2) << m.name << " from " << start;
            // Equal states show that both runs drew equally often, even where the two breaks
            // failed.
            EXPECT_EQ(g1.GetState(), g2.GetState());
            ++compared;

            // Without a shifter, or without a randomizer, the generator is not drawn.
            for (float randomizer : {0.0f, 0.5f})
            {
                RandomGenerator g;
                g.SetSeed(11);
                Polygon a, b;
                // One of the two values is zero in each round: randomizer 0 goes with shifter 0.2,
                // and randomizer 0.5 with shifter 0. The state must then still be the seed, 11.
                BreakOnce(source, start, {1, 0}, a, b, randomizer == 0.0f ? 0.2f : 0.0f, randomizer, true, &g);
                EXPECT_EQ(g.GetState(), 11);
            }
            // With both, two draws per crack step.
            RandomGenerator g, reference;
            g.SetSeed(11);
            reference.SetSeed(11);
            Polygon a, b;
            const BreakResult r = BreakOnce(source, start, {1, 0}, a, b, 0.2f, 0.5f, true, &g);
            if (r.ok && source.mBreakPointMarks.count > 0)
            {
                // Marks are counted instead of r.count because a dead end also cost its draws,
                // though it is no longer in the crack. The start is marked without a draw, so 5
                // marked points mean 4 steps and 8 draws.
                int marked = 0;
                for (int p = 0; p < source.mBreakPointMarks.count; ++p)
                    marked += source.mBreakPointMarks.data[p];
                for (int step = 0; step < 2 * (marked - 1); ++step)
                    reference.GetRandom();
                EXPECT_EQ(g.GetState(), reference.GetState());
            }
        }
    }
    EXPECT_GT(compared, 20);
}

TEST_F(PolygonBreak, DeadEndsAreLeftMarkedAndNeverRetaken)
{
    // Every crack point is taken once and stays marked.
    for (const Made& m : MadePolygons())
    {
        Polygon& source = *m.polygon;
        for (int start = 0; start < source.mOutlineCount; ++start)
        {
            Polygon a, b;
            const BreakResult r = BreakOnce(source, start, {1, 0.5f}, a, b);
            if (!r.ok)
                continue;
            // The set drops repeats, so it is smaller than r.count if a point was taken twice.
            std::set<int> crack(source.mBreakPointList.data, source.mBreakPointList.data + r.count);
            EXPECT_EQ(int(crack.size()), r.count) << "a point was taken twice";
            for (int p : crack)
                EXPECT_EQ(source.mBreakPointMarks.data[p], 1);
        }
    }
    // An inner point whose other diagonals are all hull diagonals is a dead
    // end for a crack outside the core: the walk steps in, backs out and
    // goes on elsewhere without stepping in again.
    Polygon star;
    ASSERT_TRUE(Make(star, HandOutlines()[7].points, 0.8f, true));
    // One byte per diagonal, nonzero for a hull diagonal. The loop below replaces the contents for
    // each try to build the dead end it wants.
    star.mHullDiagonals.SetSize(star.mDiagonals.count, star.mDiagonals.count);
    int tried = 0;
    for (int d = 0; d < star.mDiagonals.count; ++d)
    {
        const PolygonDiagonal& entry = star.mDiagonals.data[d];
        // Outline points have the lower numbers, so a diagonal joins an outline point to an inner
        // one just when its smaller end is below mOutlineCount and its larger end is not.
        const int s = std::min(entry.mP1, entry.mP2), x = std::max(entry.mP1, entry.mP2);
        if (s >= star.mOutlineCount || x < star.mOutlineCount)
            continue;
        // Clears the marks of the last try, then marks the diagonals at x except d. With
        // throughCore false the crack can enter x along d but has no way on.
        std::memset(star.mHullDiagonals.data, 0, size_t(star.mDiagonals.count));
        for (int e = 0; e < star.mDiagonals.count; ++e)
            if (e != d && (star.mDiagonals.data[e].mP1 == x || star.mDiagonals.data[e].mP2 == x))
                star.mHullDiagonals.data[e] = 1;
        Polygon a, b;
        // Aiming straight at x with no shifter and no randomizer makes d the first choice, so the
        // dead end is entered for certain and not by luck of the draw.
        const BreakResult r =
            BreakOnce(star, s, star.mPoints.data[x] - star.mPoints.data[s], a, b, 0.0f, 0.0f, false);
        ASSERT_GE(star.mBreakPointList.count, 1);
        EXPECT_EQ(star.mBreakPointList.data[0], s);
        // The mark stays after the walk has backed out, while the point itself is gone from the
        // crack list. That difference is what keeps the walk from going in again.
        EXPECT_EQ(star.mBreakPointMarks.data[x], 1) << "the dead end was stepped into";
        for (int i = 0; i < star.mBreakPointList.count; ++i)
            EXPECT_NE(star.mBreakPointList.data[i], x);
        // A crack of r.count points has r.count - 1 diagonals, hence i + 1. The break may also
        // fail here, as the blocked diagonals can leave no way across; that is accepted.
        for (int i = 0; r.ok && i + 1 < r.count; ++i)
            EXPECT_NE(star.mBreakDiagonalList.data[i], d);
        if (r.ok)
            ExpectPiecesOf(star, a, b, r, "after a dead end");
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

TEST_F(PolygonBreak, RefusalsAndLateFailures)
{
    Polygon triangle;
    ASSERT_TRUE(Make(triangle, HandOutlines()[0].points, 30.0f, true));
    Polygon a, b;
    // A triangle has no diagonal to follow. The refusal counts as a call but sets no error code,
    // and the out values stay at -1.
    BreakResult r = BreakOnce(triangle, 0, {}, a, b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.count, -1);
    EXPECT_EQ(Stat(StatBreakCalls), 1);
    EXPECT_EQ(Stat(StatLastBreakError), 0);

    Polygon square;
    ASSERT_TRUE(Make(square, HandOutlines()[7].points, 0.8f, true));  // star with inner points
    // Outline points run from 0 to mOutlineCount - 1, so this is the first start out of range.
    r = BreakOnce(square, square.mOutlineCount, {}, a, b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Stat(StatLastBreakError), 1);

    // Hull diagonals only: refused without the core, taken with it.
    square.mHullDiagonals.SetSize(square.mDiagonals.count, square.mDiagonals.count);
    // Any nonzero byte marks a hull diagonal, so filling with 1 marks the whole table.
    std::memset(square.mHullDiagonals.data, 1, size_t(square.mDiagonals.count));
    r = BreakOnce(square, 0, {}, a, b, 0.1f, 0.5f, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.count, -1);
    r = BreakOnce(square, 0, {}, a, b, 0.1f, 0.5f, true);
    EXPECT_TRUE(r.ok);

    // A diagonal that no triangle names is never reached by the flood: the
    // split fails after the crack was validated, and the out values are there.
    int start = -1;
    Polygon broken;
    // Looks for a start whose crack has an inner point and which leaves some diagonal off the
    // crack. The start < 0 tests end both loops at the first fit, so r still holds the result of
    // that break for the comparison below. The hull marks set above stay in the copies, and do not
    // matter because throughCore is true by default.
    for (int s = 0; s < square.mOutlineCount && start < 0; ++s)
    {
        broken = square;
        r = BreakOnce(broken, s, {}, a, b);
        if (!r.ok || r.count < 3)
            continue;
        std::set<int> crackDiagonals(broken.mBreakDiagonalList.data, broken.mBreakDiagonalList.data + r.count - 1);
        for (int d = 0; d < broken.mDiagonals.count && start < 0; ++d)
            if (!crackDiagonals.count(d))
            {
                // Takes the diagonal out of both its triangles, which then seem to have an outline
                // edge there. The diagonal still names them, and the crack is not touched.
                for (int t : {broken.mDiagonals.data[d].mT1, broken.mDiagonals.data[d].mT2})
                    for (int32_t& e : broken.mTriangleEdges.data[t].mEdges)
                        if (e == d)
                            e = -1;
                start = s;
            }
    }
    ASSERT_GE(start, 0);
    // The out values start at -1, so matching r proves that Break wrote them before it failed.
    BreakResult late;
    late.ok = true;
    RandomGenerator g;
    // Seed, shifter and randomizer repeat the defaults of BreakOnce, so this break finds the same
    // crack as r. If those defaults change, these have to change with them.
    g.SetSeed(7);
    late.ok = broken.Break(start, {}, a, b, 0.0872665f, 0.523599f, true, g, &late.first, &late.last, &late.count);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.first, r.first);
    EXPECT_EQ(late.last, r.last);
    EXPECT_EQ(late.count, r.count);
    EXPECT_EQ(Stat(StatLastBreakError), 12);
    EXPECT_EQ(SLVLogger::GetLastError(), "Polygon break error 17");
}

TEST_F(PolygonBreak, PiecesCarryHeatGroupsAndBreakTriangles)
{
    Polygon source;
    ASSERT_TRUE(Make(source, HandOutlines()[7].points, 0.8f, true));
    source.SetTextureMapping({0.5f, 0.5f}, {0.25f, 0.25f});
    ASSERT_EQ(source.mTexCoords.count, source.mPoints.count);
    source.mAllowBurning = 1;
    source.mBurnTime = 4.0f;
    source.mBurntFraction = 0.5f;
    source.mMeltSpeed = 3.0f;
    source.mAverageTemperature = 0.25f;
    source.InitTriangleHeat();
    // Gives each triangle a temperature of its own, so a value copied to the wrong triangle shows
    // up.
    for (int t = 0; t < source.mTriangles.count; ++t)
        source.mTriangleHeat.data[t].mTemperature = float(t) / 100.0f;
    source.BuildTriangleGroups();
    // The last and the first triangle, to cover both ends of the index range.
    source.AddBreakTriangle(source.mTriangles.count - 1);
    source.AddBreakTriangle(0);
    Polygon a, b;
    BreakResult r;
    // Tries starts in turn until one breaks; the checks below hold wherever the crack runs.
    for (int s = 0; s < source.mOutlineCount && !r.ok; ++s)
        r = BreakOnce(source, s, {}, a, b);
    ASSERT_TRUE(r.ok);
    int breakTriangles = 0;
    for (const Polygon* piece : {&a, &b})
    {
        EXPECT_EQ(piece->mAllowBurning, 1);
        EXPECT_EQ(piece->mBurnTime, 4.0f);
        // The burnt fraction starts again at zero in a piece, unlike the other burning values,
        // which are carried over.
        EXPECT_EQ(piece->mBurntFraction, 0.0f);
        EXPECT_EQ(piece->mMeltSpeed, 3.0f);
        EXPECT_EQ(piece->mAverageTemperature, 0.25f);
        EXPECT_EQ(piece->mTriangleHeat.count, piece->mTriangles.count);
        EXPECT_EQ(piece->mTriangleGroups.count, piece->mTriangles.count);
        // Groups are not renumbered for a piece: it keeps the source's numbers, as checked below,
        // and so the source's full count, even if a group has no triangle in it.
        EXPECT_EQ(piece->mTriangleGroupCount, source.mTriangleGroupCount);
        breakTriangles += piece->mBreakTriangles.count;
    }
    // The two marked triangles may go to the same piece or to different ones; neither may be lost
    // or doubled.
    EXPECT_EQ(breakTriangles, 2);
    for (int t = 0; t < source.mTriangles.count; ++t)
    {
        // Pairs for triangles are read differently from pairs for points: mFirst is the index in
        // the new piece, and mSecond says which piece, 1 for A.
        const PolygonIndexPair& pair = source.mBreakTrianglePairs.data[t];
        const Polygon& piece = pair.mSecond == 1 ? a : b;
        EXPECT_EQ(piece.mTriangleHeat.data[pair.mFirst].mTemperature, float(t) / 100.0f);
        EXPECT_EQ(piece.mTriangleGroups.data[pair.mFirst], source.mTriangleGroups.data[t]);
        // Texture coordinates follow their points.
        for (int c = 0; c < 3; ++c)
        {
            const int sp = source.mTriangles.data[t].Corner(c);
            // The point pair has one index for each piece, so the choice follows the piece that
            // took the triangle. A crack point has both, and the wrong one would read another
            // point's coordinates.
            const int pp = pair.mSecond == 1 ? source.mBreakPointPairs.data[sp].mFirst
                                             : source.mBreakPointPairs.data[sp].mSecond;
            EXPECT_EQ(piece.mTexCoords.data[pp], source.mTexCoords.data[sp]);
        }
    }
}

// Snapshot of the tables a refused removal must not touch.
struct Snapshot
{
    std::vector<VectorF> points;
    std::vector<int> triangles, diagonals, edges;
    std::vector<uint8_t> flags;
    int outline = 0;

    explicit Snapshot(const Polygon& p)
        : points(p.mPoints.data, p.mPoints.data + p.mPoints.count),
          flags(p.mPointFlags.data, p.mPointFlags.data + p.mPointFlags.count), outline(p.mOutlineCount)
    {
        // Triangles, diagonals and edges are flattened into plain integers, so that the defaulted
        // comparison covers them without needing operators on the polygon's own types. Points are
        // compared exactly, as a refusal may not even re-centre them.
        for (int i = 0; i < p.mTriangles.count; ++i)
            for (int c = 0; c < 3; ++c)
                triangles.push_back(p.mTriangles.data[i].Corner(c));
        for (int i = 0; i < p.mDiagonals.count; ++i)
            for (int v : {p.mDiagonals.data[i].mP1, p.mDiagonals.data[i].mP2, p.mDiagonals.data[i].mT1,
                          p.mDiagonals.data[i].mT2})
                diagonals.push_back(v);
        for (int i = 0; i < p.mTriangleEdges.count; ++i)
            for (int e : p.mTriangleEdges.data[i].mEdges)
                edges.push_back(e);
    }
    bool operator==(const Snapshot&) const = default;
};

// Finds the first triangle that has all the given corners, in whatever order, or returns -1. Two
// corners are enough to find a triangle beside an edge. The corners must be different, because a
// repeated one would be counted twice.
int FindTriangle(const Polygon& p, std::initializer_list<int> corners)
{
    for (int t = 0; t < p.mTriangles.count; ++t)
    {
        int found = 0;
        for (int c : corners)
            for (int k = 0; k < 3; ++k)
                found += p.mTriangles.data[t].Corner(k) == c ? 1 : 0;
        if (found == int(corners.size()))
            return t;
    }
    return -1;
}

TEST_F(PolygonBreak, EveryOutlineTriangleComesOffLeavingAValidPolygon)
{
    int removed = 0, ears = 0, corners = 0;
    for (const Made& m : MadePolygons())
        for (int t = 0; t < m.polygon->mTriangles.count; ++t)
        {
            Polygon p;
            p = *m.polygon;
            const int n = p.mOutlineCount, points = p.mPoints.count;
            // Taken before the removal, which changes both the area and the list of triangle
            // areas.
            const float area = p.mArea - p.mTriangleAreas.data[t];
            int first = -1, count = -1;
            // Triangles that cannot come off, such as those without an outline edge, are passed
            // over; the counts at the end make sure that enough did.
            if (!p.BreakPolygonOneTriangle(t, &first, &count))
                continue;
            ++removed;
            const std::string what = m.name + " triangle " + std::to_string(t);
            EXPECT_EQ(p.mTriangles.count, m.polygon->mTriangles.count - 1) << what;
            EXPECT_NEAR(p.mArea, area, 1e-3f * (1.0f + area)) << what;
            // The count is the number of outline edges laid bare. An ear leaves one and loses its
            // tip point, so the outline shrinks by one.
            if (count == 1)
            {
                ++ears;
                EXPECT_EQ(p.mOutlineCount, n - 1);
                EXPECT_EQ(p.mPoints.count, points - 1);
            }
            else
            {
                ++corners;
                // A triangle with an inner corner trades one outline edge for two. The inner point
                // moves into the outline right after first, with flag 0 like the inner points of a
                // crack.
                EXPECT_EQ(count, 2);
                EXPECT_EQ(p.mOutlineCount, n + 1);
                EXPECT_EQ(p.mPointFlags.data[first + 1], 0) << what;
            }
            // Re-centred on the new centroid; deformation buffers gone.
            const VectorF centroid = p.ComputeCentroid(p.mArea);
            EXPECT_NEAR(centroid.mX, 0.0f, 1e-3f) << what;
            EXPECT_NEAR(centroid.mY, 0.0f, 1e-3f) << what;
            EXPECT_EQ(p.mDeformReady, 0);
            EXPECT_EQ(p.mSprings.count, 0);
            EXPECT_EQ(p.mDeformVelocities.count, 0);
            EXPECT_EQ(p.mDeformForces.count, 0);
            EXPECT_EQ(p.mEdgeStripBuilt, 0);
            if (p.mTriangles.count >= 1 && p.mOutlineCount >= 3)
                ExpectValidShape(p, what);
            if (HasFatalFailure())
                return;
            // The new outline edges got their rest lengths.
            for (int e = first; e < first + count; ++e)
            {
                const int i = e % p.mOutlineCount;
                const float length = p.mPoints.data[i].GetLengthTo(p.mPoints.data[(i + 1) % p.mOutlineCount]);
                // The tolerance is divided by the length as well, which makes the check a relative
                // one for short and long edges alike.
                EXPECT_NEAR(p.mEdgeInvRestLengths.data[i], 1.0f / length, 1e-3f / length) << what;
            }
        }
    EXPECT_GT(ears, 10);
    EXPECT_GT(corners, 10);
}

TEST_F(PolygonBreak, EarAtPointZeroAndInnerCornerOnTheClosingEdge)
{
    std::vector<Made> made = MadePolygons();
    Polygon hexagon;
    int ear = -1;
    for (const Made& m : made)
    {
        hexagon = *m.polygon;
        const int k = hexagon.mOutlineCount;
        // An ear whose tip is point 0 is the awkward case, since its removal moves every remaining
        // point down by one. The variable may hold another shape than a hexagon: the first that
        // has such an ear is used.
        ear = FindTriangle(hexagon, {k - 1, 0, 1});
        if (ear >= 0)
            break;
    }
    ASSERT_GE(ear, 0);
    const int n = hexagon.mOutlineCount;
    const VectorF oldOne = hexagon.mPoints.data[1];
    int first = -1, count = -1;
    ASSERT_TRUE(hexagon.BreakPolygonOneTriangle(ear, &first, &count));
    EXPECT_EQ(hexagon.mOutlineCount, n - 1);
    // The new edge runs from the old last point to the old point 1. With n = 6 these were 5 and 1
    // and are now 4 and 0, so first is n - 2 and the edge is the closing one.
    EXPECT_EQ(first, n - 2);
    EXPECT_EQ(count, 1);
    // Points are re-centred by the removal, so mCentroid has to be added to compare with the old
    // position.
    EXPECT_EQ(hexagon.mPoints.data[0] + hexagon.mCentroid, oldOne);

    // A fine shape whose closing edge has an inner corner.
    bool found = false;
    for (const Made& m : made)
    {
        Polygon p;
        p = *m.polygon;
        const int k = p.mOutlineCount;
        // Holding both the last and the first outline point puts the triangle on the closing edge.
        // Its third corner decides whether it is usable here: an outline point is passed over, an
        // inner one is wanted.
        const int t = FindTriangle(p, {k - 1, 0});
        if (t < 0)
            continue;
        int inner = -1;
        for (int c = 0; c < 3; ++c)
            if (p.mTriangles.data[t].Corner(c) >= k)
                inner = p.mTriangles.data[t].Corner(c);
        if (inner < 0)
            continue;
        // Read before the removal, which renumbers and moves the points.
        const VectorF h = p.mPoints.data[inner];
        ASSERT_TRUE(p.BreakPolygonOneTriangle(t, &first, &count)) << m.name;
        EXPECT_EQ(first, k - 1);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(p.mOutlineCount, k + 1);
        // The inner point is put in after k - 1, at index k, so the outline now ends k - 1, k and
        // closes to 0. No outline point in front of it changes its number.
        EXPECT_EQ(p.mPoints.data[k] + p.mCentroid, h);
        EXPECT_EQ(p.mPointFlags.data[k], 0);
        ExpectValidShape(p, m.name);
        found = true;
        break;
    }
    EXPECT_TRUE(found);
}

TEST_F(PolygonBreak, BreakTrianglesFollowTheRemoval)
{
    Polygon p;
    ASSERT_TRUE(Make(p, HandOutlines()[7].points, 0.8f, true));
    int ear = -1;
    for (int t = 0; t < p.mTriangles.count && ear < 0; ++t)
    {
        Polygon probe;
        probe = p;
        // The triangle needs a neighbour on both sides in the index order, so that the list can
        // hold a lower, an equal and a higher number. The trial runs on a copy, since a success
        // changes the polygon. Despite the name, a triangle with an inner corner will do.
        if (t > 0 && t + 1 < p.mTriangles.count && probe.BreakPolygonOneTriangle(t, nullptr, nullptr))
            ear = t;
    }
    ASSERT_GE(ear, 1);
    p.AddBreakTriangle(ear + 1);
    p.AddBreakTriangle(ear);
    p.AddBreakTriangle(ear - 1);
    ASSERT_TRUE(p.BreakPolygonOneTriangle(ear, nullptr, nullptr));
    std::multiset<int> left(p.mBreakTriangles.data, p.mBreakTriangles.data + p.mBreakTriangles.count);
    // The removed triangle leaves the list, higher numbers drop by one and lower ones stay. With
    // ear = 4, the list 5, 4, 3 becomes 4 and 3.
    EXPECT_EQ(left, (std::multiset<int>{ear, ear - 1}));

    Polygon square;
    ASSERT_TRUE(Make(square, HandOutlines()[1].points, 30.0f, true));
    ASSERT_EQ(square.mTriangles.count, 2);
    // The smallest polygon that can still give up a triangle: one triangle is left, with its
    // single diagonal turned into an outline edge.
    ASSERT_TRUE(square.BreakPolygonOneTriangle(0, nullptr, nullptr));
    EXPECT_EQ(square.mTriangles.count, 1);
    EXPECT_EQ(square.mPoints.count, 3);
    EXPECT_EQ(square.mOutlineCount, 3);
    EXPECT_EQ(square.mDiagonals.count, 0);
    // With no diagonal left, the first edge slot is already -1, so the search ends at index 0.
    EXPECT_EQ(square.mTriangleEdges.data[0].Find(-1), 0);
    EXPECT_NEAR(square.mArea, 0.5f, 1e-5f);
}

TEST_F(PolygonBreak, RefusedRemovalsLeaveThePolygonUnchanged)
{
    Polygon star;
    int ear = -1, corner = -1;
    for (const Made& m : MadePolygons())
    {
        // A copy, because the made polygons are gone once the loop has ended. Both indices are
        // reset with it, so that they refer to the same shape.
        star = *m.polygon;
        ear = corner = -1;
        for (int t = 0; t < star.mTriangles.count; ++t)
        {
            int outline = 0;
            for (int c = 0; c < 3; ++c)
                outline += star.mTriangles.data[t].Corner(c) < star.mOutlineCount ? 1 : 0;
            if (!star.mTriangles.data[t].HasOutlineEdge(star))
                continue;
            (outline == 3 ? ear : corner) = t;
        }
        if (ear >= 0 && corner >= 0)
            break;
    }
    ASSERT_GE(ear, 0);
    ASSERT_GE(corner, 0);
    Polygon single;
    ASSERT_TRUE(Make(single, HandOutlines()[0].points, 30.0f, true));

    struct Case
    {
        const char* message;
        // The functions hold ear, corner and single by reference, so these must outlive the list
        // and keep their values while it is used.
        std::function<int(Polygon&)> spoil;  // returns the triangle to remove
    };
    const std::vector<Case> cases{
        {"BreakPolygonOneTriangle - 0", [&](Polygon& p) { p.PackConstruction(0.0f); return ear; }},
        {"BreakPolygonOneTriangle - 1", [&](Polygon& p) { return p.mTriangles.count; }},
        {"BreakPolygonOneTriangle - 1", [&](Polygon&) { return -1; }},
        {"BreakPolygonOneTriangle - 2", [&](Polygon& p) { p = single; return 0; }},
        {"BreakPolygonOneTriangle - 2 B", [&](Polygon& p) { --p.mEdgeInvRestLengths.count; return ear; }},
        {"BreakPolygonOneTriangle - 5",
         [&](Polygon& p) { p.mTriangleEdges.data[ear] = TriangleEdges{}; return ear; }},
        {"BreakPolygonOneTriangle - 6",
         [&](Polygon& p) {
             // The triangle has one outline edge and two diagonals. Wiping one diagonal makes it
             // claim two outline edges, which cannot fit a triangle with an inner corner.
             for (int32_t& e : p.mTriangleEdges.data[corner].mEdges)
                 if (e >= 0)
                 {
                     e = -1;
                     break;
                 }
             return corner;
         }},
    };
    for (const Case& c : cases)
    {
        Polygon p;
        p = star;
        const int t = c.spoil(p);
        // Taken after the spoiling, so that the comparison shows just what the refused removal
        // did.
        const Snapshot before(p);
        // A known last message, so that the check below cannot be met by one left over from an
        // earlier case.
        SLVLogger::Error("none");
        int first = -7, count = -7;
        EXPECT_FALSE(p.BreakPolygonOneTriangle(t, &first, &count)) << c.message;
        EXPECT_EQ(SLVLogger::GetLastError(), c.message);
        EXPECT_TRUE(Snapshot(p) == before) << c.message;
        // The out value given by the caller must survive a refusal.
        EXPECT_EQ(first, -7);
    }
    // A triangle without an outline edge is refused without a message.
    for (int t = 0; t < star.mTriangles.count; ++t)
        if (!star.mTriangles.data[t].HasOutlineEdge(star))
        {
            Polygon p;
            p = star;
            SLVLogger::Error("none");
            EXPECT_FALSE(p.BreakPolygonOneTriangle(t, nullptr, nullptr));
            EXPECT_EQ(SLVLogger::GetLastError(), "none");
            break;
        }
}

}  // namespace
}  // namespace SLV::test
