// Line collisions of outlines against the world grid, their pairing, and
// the hidden terrain lines found with them.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "common/SharedWorldGrid.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Terrain object built from a list of points, which must not be empty because the bounds start
// from the first one. The grid is given the address of the object inside, so a Terrain has to stay
// in place while it is registered.
struct Terrain
{
    TO object;
    explicit Terrain(const std::vector<VectorF>& points)
    {
        object.mOutline.mPoints.SetSize(int32_t(points.size()), int32_t(points.size()));
        // The box starts as the first point alone and widens with each further one: Square(5, 5,
        // 50, 10) ends with mP1 = (5, 5) and mP2 = (50, 10).
        object.mOutlineBounds.mP1 = object.mOutlineBounds.mP2 = points[0];
        for (size_t i = 0; i < points.size(); ++i)
        {
            object.mOutline.mPoints.data[i] = points[i];
            object.mOutlineBounds.mP1 = VectorF(std::min(object.mOutlineBounds.mP1.mX, points[i].mX), std::min(object.mOutlineBounds.mP1.mY, points[i].mY));
            object.mOutlineBounds.mP2 = VectorF(std::max(object.mOutlineBounds.mP2.mX, points[i].mX), std::max(object.mOutlineBounds.mP2.mY, points[i].mY));
        }
    }
};

// Corners run counter-clockwise when x0 < x1 and y0 < y1, so edge 0 is the bottom, 1 the right
// side, 2 the top and 3 the left side. The cases below rely on this numbering.
std::vector<VectorF> Square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The first point is stored once more behind the last, in room that the count leaves out. Edge i
// can then run from data[i] to data[i + 1] without wrapping, while count stays the number of
// edges.
BasicArray<VectorF> Outline(const std::vector<VectorF>& points)
{
    BasicArray<VectorF> outline;
    outline.SetSize(int32_t(points.size()), int32_t(points.size()) + 1);
    for (size_t i = 0; i < points.size(); ++i)
        outline.data[i] = points[i];
    outline.data[points.size()] = points[0];
    return outline;
}

TEST(WorldGridCollisions, ASquareAcrossTerrainPairsItsTwoCrossings)
{
    WorldGrid& grid = SharedWorldGrid();
    Terrain ground(Square(5.0f, 5.0f, 50.0f, 10.0f));
    ASSERT_GE(grid.AddTerrainObject(&ground.object), 0);
    // Points 0 and 1 lie inside the ground: the outline starts inside.
    const BasicArray<VectorF> outline = Outline(Square(20.0f, 9.5f, 21.0f, 10.5f));
    LineContactList contacts(8);
    // One record per outline point, sized before pairing. Record i describes point i and the edge
    // that starts there.
    BasicArray<PointGridRecord> records;
    records.SetSize(4, 4);
    BasicArray<int32_t> stack;
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, true, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 2);
    EXPECT_NE(contacts.data[0].mEntering, contacts.data[1].mEntering);
    EXPECT_FALSE(contacts.data[0].mEntering);  // edge 1 leaves the ground
    ASSERT_TRUE(grid.PairLineCrossings(contacts, records, stack));
    EXPECT_EQ(contacts.data[0].mPairedContact, 1);
    EXPECT_EQ(contacts.data[1].mPairedContact, 0);
    const TO* inside[] = {&ground.object, &ground.object, nullptr, nullptr};
    // Edge 0 runs from (20, 9.5) to (21, 9.5), wholly below the ground's top at y = 10. Edges 1
    // and 3 each cross that top, and a crossed edge does not count as inside even though one of
    // its ends is.
    const bool edgeInside[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(records.data[i].mInsideTO, inside[i]) << i;
        EXPECT_EQ(records.data[i].mInsideMO, nullptr) << i;
        EXPECT_EQ(records.data[i].mEdgeInside, edgeInside[i]) << i;
    }

    // Nothing asked for: false and an empty list.
    EXPECT_FALSE(grid.ComputeLineCollisions(outline, contacts, false, false, nullptr, nullptr, nullptr));
    EXPECT_EQ(contacts.count, 0);
    // Without contacts every point is outside.
    ASSERT_TRUE(grid.PairLineCrossings(contacts, records, stack));
    // Point 0 does lie within the ground, but the inside state comes from the crossings alone, so
    // an empty list yields no owner.
    EXPECT_EQ(records.data[0].mInsideTO, nullptr);
}

// The bars are registered out of order along x, so a correct result cannot come from the order of
// insertion. Five bars with two sides each give ten crossings, more than the room of 8 the list
// starts with.
TEST(WorldGridCollisions, AFullListGrowsAndSearchesTheEdgeAgainSortedAlongIt)
{
    WorldGrid& grid = SharedWorldGrid();
    // A deque leaves its elements where they are as it grows, so the object addresses handed to
    // the grid stay valid.
    std::deque<Terrain> bars;
    for (float x : {25.0f, 5.0f, 15.0f, 10.0f, 20.0f})
        bars.emplace_back(Square(x, 0.5f, x + 1.0f, 1.5f));
    for (Terrain& bar : bars)
        ASSERT_GE(grid.AddTerrainObject(&bar.object), 0);
    // Only edge 0 crosses the bars: 10 crossings.
    const BasicArray<VectorF> outline = Outline({{1.0f, 1.0f}, {30.0f, 1.0f}, {15.0f, 20.0f}});
    LineContactList contacts;
    contacts.SetSize(0, 8);
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 10);
    EXPECT_GE(contacts.capacity, 11);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(contacts.data[i].mIndex, 0);
        if (i > 0)
        {
            EXPECT_LT(contacts.data[i - 1].mEdgeT, contacts.data[i].mEdgeT);
        }
        // The bars do not overlap and the edge starts outside them, so once sorted the crossings
        // alternate: into a bar at even indices, out of it at odd ones.
        EXPECT_EQ(contacts.data[i].mEntering, i % 2 == 0);
    }
    BasicArray<PointGridRecord> records;
    records.SetSize(3, 3);
    BasicArray<int32_t> stack;
    ASSERT_TRUE(grid.PairLineCrossings(contacts, records, stack));
    // Each entering crossing belongs with the leaving one right after it, since both are sides of
    // the same bar.
    for (int i = 0; i < 10; i += 2)
        EXPECT_EQ(contacts.data[i].mPairedContact, i + 1);
}

TEST(WorldGridCollisions, CrossingsFoundOutOfOrderAreStoredAlongTheEdge)
{
    WorldGrid& grid = SharedWorldGrid();
    // The sliver's slanted line reaches back to the first column of the
    // edge, so the crossing at t = 0.7 is found before those at 0.2 and 0.5.
    Terrain sliver({{10.5f, 20.13f}, {17.5f, 19.99f}, {25.0f, 19.99f}, {25.0f, 20.13f}});
    Terrain post(Square(12.0f, 15.0f, 15.0f, 25.0f));
    ASSERT_GE(grid.AddTerrainObject(&sliver.object), 0);
    ASSERT_GE(grid.AddTerrainObject(&post.object), 0);
    const VectorF a(10.0f, 20.0f);
    const VectorF b(20.0f, 20.0f);
    // Has one entry more than the three crossings expected.
    MOContact found[4];
    ASSERT_EQ(grid.CollectSegmentCrossings(a, b, found, 4, 0, true, false, nullptr, nullptr, nullptr), 3);
    // The collecting step returns crossings as it meets them. The slanted line falls from y =
    // 20.13 to 19.99 over 7 units and reaches y = 20 at about x = 17, which is t = 0.7 on an edge
    // of length 10. The post's sides at x = 12 and 15 give 0.2 and 0.5.
    const float foundT[] = {0.7f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i)
        ASSERT_NEAR(found[i].mEdgeT, foundT[i], 1e-3f) << i;

    // There and back: each edge's crossings sorted on their own.
    const BasicArray<VectorF> outline = Outline({a, b});
    LineContactList contacts(8);
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 6);
    const struct
    {
        int32_t edge;
        float t;
        const TO* owner;
    } stored[] = {{0, 0.2f, &post.object},   {0, 0.5f, &post.object},   {0, 0.7f, &sliver.object},
                  {1, 0.3f, &sliver.object}, {1, 0.5f, &post.object}, {1, 0.8f, &post.object}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(contacts.data[i].mIndex, stored[i].edge) << i;
        EXPECT_NEAR(contacts.data[i].mEdgeT, stored[i].t, 1e-3f) << i;
        // Stops the test here on a null line, because the next check reads the owner through it.
        ASSERT_NE(contacts.data[i].mTerrainLine, nullptr) << i;
        EXPECT_EQ(contacts.data[i].mTerrainLine->mOwner, stored[i].owner) << i;
    }
}

// The list has room for 8. Edge 0 takes six entries, so the four crossings of edge 1 do not fit
// and the list has to grow in the middle of that edge.
TEST(WorldGridCollisions, ANearlyFullListGrowsByNeedOrByItsStep)
{
    WorldGrid& grid = SharedWorldGrid();
    // Edge 0 crosses three bars (6 crossings), edge 1 two more (4).
    std::deque<Terrain> bars;
    for (float x : {5.0f, 10.0f, 15.0f})
        bars.emplace_back(Square(x, 0.5f, x + 1.0f, 1.5f));
    for (float y : {5.0f, 10.0f})
        bars.emplace_back(Square(29.5f, y, 30.5f, y + 1.0f));
    for (Terrain& bar : bars)
        ASSERT_GE(grid.AddTerrainObject(&bar.object), 0);
    const BasicArray<VectorF> outline = Outline(Square(1.0f, 1.0f, 30.0f, 20.0f));
    // A step of 16 takes the capacity from 8 to 24. A step of 2 would reach only 10, so need
    // decides instead: ten crossings and one spare entry make 11.
    const struct
    {
        int32_t growStep;
        int32_t capacity;
    } cases[] = {{2, 11}, {16, 24}};
    for (const auto& c : cases)
    {
        // A fresh list for each case, so that both start from the same capacity of 8.
        LineContactList contacts(c.growStep);
        contacts.SetSize(0, 8);
        ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, false, nullptr, nullptr, nullptr));
        EXPECT_EQ(contacts.capacity, c.capacity) << c.growStep;
        ASSERT_EQ(contacts.count, 10) << c.growStep;
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ(contacts.data[i].mIndex, i < 6 ? 0 : 1) << i;
            EXPECT_EQ(contacts.data[i].mEntering, i % 2 == 0) << i;
            // Entry 6 is the first on edge 1, where t starts over: entry 5 lies at 15 / 29, about
            // 0.52, and entry 6 at 4 / 19, about 0.21. Order holds only within an edge.
            if (i != 0 && i != 6)
            {
                EXPECT_LT(contacts.data[i - 1].mEdgeT, contacts.data[i].mEdgeT) << i;
            }
        }
        // The edge searched again holds the crossings of both bars on it.
        EXPECT_EQ(contacts.data[6].mTerrainLine->mOwner, &bars[3].object);
        // Edge 1 climbs from y = 1 to y = 20, so it meets the bar at y = 5 before the one at y =
        // 10. Entries left over from the interrupted search would show up here as duplicates or a
        // wrong owner.
        EXPECT_EQ(contacts.data[7].mTerrainLine->mOwner, &bars[3].object);
        EXPECT_EQ(contacts.data[8].mTerrainLine->mOwner, &bars[4].object);
        EXPECT_EQ(contacts.data[9].mTerrainLine->mOwner, &bars[4].object);
    }
}

TEST(WorldGridCollisions, PairingWrapsAroundTheEndPastOtherCrossings)
{
    WorldGrid& grid = SharedWorldGrid();
    Terrain ground(Square(5.0f, 5.0f, 50.0f, 10.0f));
    Terrain post(Square(30.0f, 12.0f, 31.0f, 20.0f));
    ASSERT_GE(grid.AddTerrainObject(&ground.object), 0);
    ASSERT_GE(grid.AddTerrainObject(&post.object), 0);
    // Starts and ends inside the ground, leaves it on edge 1, runs through
    // the post on edge 2 and comes back into the ground on edge 3.
    const BasicArray<VectorF> outline =
        Outline({{20.0f, 9.0f}, {25.0f, 9.0f}, {25.0f, 15.0f}, {35.0f, 15.0f}, {35.0f, 9.0f}});
    LineContactList contacts(8);
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 4);
    // The post's crossings 1 and 2 pair with each other and lie between the two of the ground.
    // Crossing 0 therefore finds its partner only in crossing 3, the entry through which the
    // outline comes back before it closes.
    const struct
    {
        int32_t edge;
        bool entering;
        const TO* owner;
        int32_t paired;
    } expected[] = {{1, false, &ground.object, 3},
                    {2, true, &post.object, 2},
                    {2, false, &post.object, 1},
                    {3, true, &ground.object, 0}};
    BasicArray<PointGridRecord> records;
    records.SetSize(5, 5);
    BasicArray<int32_t> stack;
    ASSERT_TRUE(grid.PairLineCrossings(contacts, records, stack));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(contacts.data[i].mIndex, expected[i].edge) << i;
        EXPECT_EQ(contacts.data[i].mEntering, expected[i].entering) << i;
        EXPECT_EQ(contacts.data[i].mTerrainLine->mOwner, expected[i].owner) << i;
        EXPECT_EQ(contacts.data[i].mPairedContact, expected[i].paired) << i;
    }
    const TO* inside[] = {&ground.object, &ground.object, nullptr, nullptr, &ground.object};
    // Edge 4 closes the outline from (35, 9) to (20, 9) below the ground's top, so it is inside
    // just like edge 0. Edge 2 starts and ends outside the post, and passing through it does not
    // mark the edge.
    const bool edgeInside[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(records.data[i].mInsideTO, inside[i]) << i;
        EXPECT_EQ(records.data[i].mInsideMO, nullptr) << i;
        EXPECT_EQ(records.data[i].mEdgeInside, edgeInside[i]) << i;
    }
}

TEST(WorldGridCollisions, MOsThatDoNotBounceGiveNoContact)
{
    WorldGrid& grid = SharedWorldGrid();
    MO other;
    const std::vector<VectorF> square = Square(40.0f, 40.0f, 41.0f, 41.0f);
    // The count is 4 with room for a fifth point, and the loop below writes the closing point
    // there through i % 4.
    other.mOutline.SetSize(4, 5);
    for (int i = 0; i < 5; ++i)
        other.mOutline.data[i] = square[size_t(i % 4)];
    ASSERT_GE(grid.AddMOObject(&other), 0);
    const BasicArray<VectorF> outline = Outline(Square(40.5f, 40.5f, 41.5f, 41.5f));
    LineContactList contacts(8);
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, true, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 2);
    EXPECT_EQ(contacts.data[0].mMOLine->mMO, &other);
    // The flag is set on the registered body itself and takes effect at the next search without
    // adding the body again. The two crossings found before it are cleared from the list.
    other.mDontBounceOffMOs = true;
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, true, nullptr, nullptr, nullptr));
    EXPECT_EQ(contacts.count, 0);
}

// Of the eight lines registered, the one at x = 14 is dropped because it lies wholly within the
// right square, which spans 12 to 16 by 9 to 15. That leaves three lines for the left square and
// seven in all.
TEST(WorldGridCollisions, OverlappingSquaresKeepOnlyTheOuterBoundary)
{
    WorldGrid& grid = SharedWorldGrid();
    Terrain left(Square(10.0f, 10.0f, 14.0f, 14.0f));
    Terrain right(Square(12.0f, 9.0f, 16.0f, 15.0f));
    ASSERT_GE(grid.AddTerrainObject(&left.object), 0);
    ASSERT_GE(grid.AddTerrainObject(&right.object), 0);
    ASSERT_TRUE(grid.RemoveHiddenTerrainLines());
    // The right edge of the left square lies wholly inside the right one.
    EXPECT_EQ(grid.mTerrainLines.mUsedLines, 7);
    EXPECT_EQ(grid.mTerrainLines.mObjects.data[left.object.mGridIndex].mLineCount, 3);
    // Follows each object's chain of lines from mFirstLine through mNext until the index turns
    // negative. The same index selects the line's geometry, where no line still in a chain may be
    // marked hidden.
    for (int32_t k : {left.object.mGridIndex, right.object.mGridIndex})
        for (int32_t line = grid.mTerrainLines.mObjects.data[k].mFirstLine; line >= 0;
             line = grid.mTerrainLines.mLines.data[line].mNext)
            EXPECT_FALSE(grid.mTerrainLineGeometry[line].mHidden);
    // A ray through the overlap meets no inner line.
    TerrainLine* hit = nullptr;
    // The dropped line at x = 14 lay between these two ends. Casting both ways keeps the result
    // independent of the side such a line faces.
    EXPECT_FALSE(grid.RayCast({13.5f, 12.0f}, {14.5f, 12.0f}, nullptr, nullptr, &hit, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(grid.RayCast({14.5f, 12.0f}, {13.5f, 12.0f}, nullptr, nullptr, &hit, nullptr, nullptr, nullptr, false));
    // Counter-check that rays do hit what remains: coming from x = 8, the left square's outer side
    // at x = 10 is met before anything of the right square, which starts at x = 12.
    EXPECT_TRUE(grid.RayCast({8.0f, 12.0f}, {18.0f, 12.0f}, nullptr, nullptr, &hit, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(hit->mOwner, &left.object);
}

}  // namespace
}  // namespace SLV

namespace SLV {
namespace {

// Point 0 lies inside the ground, edge 0 leaves it, edge 2 comes back and
// the last edge runs inside: the last edge is inside, whatever edge 0 does.
TEST(WorldGridCollisions, TheLastEdgeIsInsideWhenEdgeZeroLeavesTheSameTerrain)
{
    // The ground ends at x = 30, so edge 0 leaves it halfway from 20 to 40 and edge 2 comes back
    // halfway. Edge 3 runs from (20, 25) to (20, 20) without a crossing.
    WorldGrid& grid = SharedWorldGrid();
    Terrain ground(Square(10.0f, 10.0f, 30.0f, 30.0f));
    ASSERT_GE(grid.AddTerrainObject(&ground.object), 0);
    const BasicArray<VectorF> outline = Outline({{20.0f, 20.0f}, {40.0f, 20.0f}, {40.0f, 25.0f}, {20.0f, 25.0f}});
    LineContactList contacts(8);
    BasicArray<PointGridRecord> records;
    records.SetSize(4, 4);
    BasicArray<int32_t> stack;
    ASSERT_TRUE(grid.ComputeLineCollisions(outline, contacts, true, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(contacts.count, 2);
    ASSERT_TRUE(grid.PairLineCrossings(contacts, records, stack));
    // Edge 0 starts inside but is crossed, so its flag is false while the owner of point 0 is
    // still the ground. Edge 3 must take its state from the entry on edge 2 and not from edge 0.
    const bool edgeInside[] = {false, false, false, true};
    const TO* inside[] = {&ground.object, nullptr, nullptr, &ground.object};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(records.data[i].mEdgeInside, edgeInside[i]) << i;
        EXPECT_EQ(records.data[i].mInsideTO, inside[i]) << i;
    }
}

}  // namespace
}  // namespace SLV
