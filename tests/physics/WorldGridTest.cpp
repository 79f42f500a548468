/*
 * Checks the grid's coordinate conversion, cell walk, line index, hit queries, gravity and heat
 * fields and object lists against numbers worked out by hand. A terrain outline passes through
 * three steps in a fixed order: a record is added, its lines are registered, and the lines are
 * indexed into the quarter-unit cells they cross. Queries then look up the lines listed in the
 * cells along a segment, so index and query have to agree on cells. The grid tests work on the
 * grid that SharedWorldGrid returns and count on finding it empty and enabled; some change its
 * fields directly to set up a case.
 */
#include "physics/grid/WorldGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "common/SharedWorldGrid.h"
#include "foundation/SLVLogger.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Stands in both coordinates of a refused point, even when only one of them is out of range.
const VectorI Outside(GridOutside, GridOutside);

// Enters a terrain outline as the scene's rebuild does; the object index.
int32_t AddTerrain(WorldGrid& grid, const std::vector<VectorF>& points)
{
    // Registration needs the record number, and indexing needs registered lines, so the order is
    // fixed. The order of the points matters as well, because it decides which side each line
    // faces.
    const int32_t k = grid.mTerrainLines.AddObject(nullptr);
    EXPECT_TRUE(grid.RegisterTerrainLines(k, points.data(), int32_t(points.size())));
    EXPECT_TRUE(grid.IndexTerrainObjectLines(k));
    return k;
}

// The terrain line of outline point i of object k.
TerrainLine* LineOf(WorldGrid& grid, int32_t k, int32_t i)
{
    // The lines of an object form a chain in outline order, and a line's number also selects its
    // geometry. The loop does not look for the end of the chain, so i must be below the number of
    // points.
    int32_t line = grid.mTerrainLines.mObjects.data[k].mFirstLine;
    for (; i > 0; --i)
        line = grid.mTerrainLines.mLines.data[line].mNext;
    return &grid.mTerrainLineGeometry[line];
}

TEST(PointToGridCell, ConvertsExactlyAndRefusesOutsidePoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        VectorF point;
        VectorI cell;
    } cases[] = {
        {{1023.99f, 0.0f}, {4095, 0}},
        {{std::nextafter(1024.0f, 0.0f), std::nextafter(1024.0f, 0.0f)}, {4095, 4095}},
        {{1024.0f, 0.0f}, Outside},
        {{-0.0f, 5.0f}, Outside},
        {{5.0f, -0.0f}, Outside},
        {{-1.0f, 0.0f}, Outside},
        {{0.001f, 0.001f}, {0, 0}},
        {{0.0f, 0.0f}, {0, 0}},
        {{1e-40f, 0.0f}, {0, 0}},
        {{0.25f, 0.5f}, {1, 2}},
        {{std::nextafter(0.25f, 0.0f), 0.75f}, {0, 3}},
        {{5.0f, nan}, Outside},
        {{-nan, 5.0f}, Outside},
        {{inf, 1.0f}, Outside},
        {{1.0f, -inf}, Outside},
        {{1e30f, 1.0f}, Outside},
        {{511.9f, 1.3f}, {2047, 5}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PointToGridCell(c.point), c.cell) << c.point.mX << ", " << c.point.mY;
        EXPECT_EQ(PointToGridCellUnclamped(c.point), c.cell) << c.point.mX << ", " << c.point.mY;
    }
    EXPECT_EQ(PointToGridBlock({16.0f, 31.9f}), VectorI(1, 1));
    EXPECT_EQ(PointToGridBlock({1023.0f, 0.5f}), VectorI(63, 0));
    EXPECT_EQ(PointToGridBlock({-1.0f, 0.0f}), Outside);
}

// Each step changes one coordinate by one, so a walk visits |dx| + |dy| + 1 cells. From (1.1, 1.1)
// to (1.9, 1.3) the cells run from (4, 4) to (7, 5), which makes 3 + 1 + 1 = 5 visits.
TEST(GridWalker, VisitsAFourConnectedRunOfCells)
{
    const std::pair<VectorF, VectorF> segments[] = {
        {{1.1f, 1.1f}, {1.9f, 1.3f}},       // shallow
        {{1.1f, 1.1f}, {1.3f, 2.9f}},       // steep
        {{5.1f, 5.1f}, {8.9f, 5.1f}},       // along a row
        {{5.1f, 8.9f}, {5.1f, 5.1f}},       // along a column, downwards
        {{1.9f, 1.3f}, {1.1f, 1.1f}},       // reversed
        {{2.01f, 2.01f}, {2.2f, 2.2f}},     // within one cell
        {{0.1f, 0.2f}, {100.7f, 50.3f}},    // long
        {{900.3f, 12.8f}, {3.7f, 1000.1f}}, // long, up and to the left
        {{7.0f, 7.0f}, {9.0f, 9.0f}},       // through cell corners
    };
    for (const auto& [a, b] : segments)
    {
        SCOPED_TRACE(::testing::Message() << a.mX << ", " << a.mY << " -> " << b.mX << ", " << b.mY);
        GridWalker walker;
        GridWalker::Start(walker, a, b);
        const VectorI start = PointToGridCell(a), end = PointToGridCell(b);
        EXPECT_EQ(VectorI(walker.mCellX, walker.mCellY), start);
        int32_t visited = 1;
        VectorI cell = start;
        while (GridWalker::Step(walker))
        {
            ++visited;
            // A jump across a corner would change both coordinates and give 2. The segment from
            // (7, 7) to (9, 9) therefore takes 8 + 8 steps and visits 17 cells.
            EXPECT_EQ(std::abs(walker.mCellX - cell.mX) + std::abs(walker.mCellY - cell.mY), 1);
            cell = VectorI(walker.mCellX, walker.mCellY);
        }
        EXPECT_EQ(visited, std::abs(end.mX - start.mX) + std::abs(end.mY - start.mY) + 1);
        EXPECT_EQ(cell, end);
    }
}

// The three resolutions follow from a side of 1024: quarter-unit cells give 4096 * 4096, blocks of
// 16 units 64 * 64, and one-unit fragments 1024 * 1024.
TEST(WorldGrid, SetUpGivesTheDimensionsAndEmptyIndexes)
{
    WorldGrid& grid = SharedWorldGrid();
    EXPECT_TRUE(grid.mInitialised);
    EXPECT_EQ(grid.mBounds, RectF(0.0f, 0.0f, 1024.0f, 1024.0f));
    EXPECT_EQ(grid.mCellCount, 16777216);
    EXPECT_EQ(grid.mCellsX, 4096);
    EXPECT_EQ(grid.mBlockCount, 4096);
    EXPECT_EQ(grid.mFragmentsX * grid.mFragmentsY, 1048576);
    ASSERT_EQ(grid.mFragmentCentres.count, 1024);
    ASSERT_EQ(grid.mFragmentEdges.count, 1025);
    EXPECT_EQ(grid.mFragmentCentres.data[0], 0.5f);
    EXPECT_EQ(grid.mFragmentCentres.data[1023], 1023.5f);
    EXPECT_EQ(grid.mFragmentEdges.data[1024], 1024.0f);
    EXPECT_EQ(grid.mTerrainLines.mCellHeads.count, 16777216);
    EXPECT_EQ(grid.mMOLines.mCellHeads.count, 16777216);
    EXPECT_EQ(grid.mTerrainObjectsPerCell.mHeads.count, 16777216);
    EXPECT_EQ(grid.mTerrainLineGeometry.count, grid.mTerrainLines.mLines.count);
    EXPECT_EQ(grid.mMOLineRefs.count, grid.mMOLines.mLines.count);
    EXPECT_EQ(grid.mAssemblyPointers.count, 10000);
    EXPECT_EQ(grid.mBlockAssemblies.mNodes.count, 10001);  // 10000 assemblies and the end of the free chain
    EXPECT_EQ(grid.mShardSlots.count, 1024);
    EXPECT_EQ(grid.mHeatingField.count, 1048576);
    EXPECT_EQ(grid.mHeatingField[77].mMinTemperature, 1.0f);
    EXPECT_EQ(grid.mHeatingField[77].mMaxTemperature, -1.0f);
    EXPECT_TRUE(grid.mTerrainIndexReady);
    // An empty grid holds only its tile directories and small pools.
    EXPECT_GT(grid.mMemoryEstimate, 1 * 1024 * 1024);
    // One flat array of 16777216 four-byte heads would take 64 MB alone, so this limit fails if an
    // empty grid starts to back all its cells.
    EXPECT_LT(grid.mMemoryEstimate, 16 * 1024 * 1024);
}

TEST(WorldGrid, SceneResetKeepsTerrainAndFieldsAndClearRestoresTheSetUp)
{
    WorldGrid& grid = SharedWorldGrid();
    const int32_t terrain = AddTerrain(grid, {{1.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 4.0f}, {1.0f, 4.0f}});
    int dummy;
    grid.mMOLines.AddObject(&dummy);
    grid.mHeatingField.At(5).mHeat = 3.0f;
    grid.mGravityTable.SetSize(4, 4);
    grid.mShardSlots.data[9] = 4;
    grid.mDefaultShardSlot = 2;
    grid.mFragmentZones.PushFront(12);

    // The scene reset drops the MO records and the shard slots and keeps terrain, heat, gravity
    // and zones; Clear further down drops those as well.
    grid.ResetForScene();
    EXPECT_EQ(grid.mTerrainLines.mUsedObjects, 1);
    EXPECT_EQ(grid.mTerrainLines.mUsedLines, 4);
    EXPECT_EQ(grid.mHeatingField[5].mHeat, 3.0f);
    EXPECT_EQ(grid.mGravityTable.count, 4);
    EXPECT_GE(grid.mFragmentZones.GetHead(12), 0);
    EXPECT_EQ(grid.mMOLines.mUsedObjects, 0);
    EXPECT_EQ(grid.mShardSlots.data[9], -1);
    EXPECT_EQ(grid.mDefaultShardSlot, -1);
    // The segment crosses the left edge x = 1 at y = 2, which shows that the cell lists survived
    // and not just the counters.
    EXPECT_TRUE(grid.SegmentHitsTerrain({0.5f, 2.0f}, {2.0f, 2.0f}));
    EXPECT_EQ(terrain, 0);

    grid.Clear();
    EXPECT_EQ(grid.mTerrainLines.mUsedObjects, 0);
    EXPECT_EQ(grid.mTerrainLines.mUsedCellEntries, 0);
    EXPECT_EQ(grid.mHeatingField[5].mHeat, 0.0f);
    EXPECT_EQ(grid.mGravityTable.count, 0);
    EXPECT_EQ(grid.mFragmentZones.GetHead(12), -1);
    EXPECT_FALSE(grid.SegmentHitsTerrain({0.5f, 2.0f}, {2.0f, 2.0f}));
    EXPECT_EQ(grid.mTerrainLengthStat, -1.0f);
}

TEST(WorldGrid, TerrainLinesAreListedAlongTheirWalk)
{
    WorldGrid& grid = SharedWorldGrid();
    const int32_t k = AddTerrain(grid, {{1.1f, 1.1f}, {1.9f, 1.3f}, {1.5f, 2.0f}});
    const TerrainLine* first = LineOf(grid, k, 0);
    EXPECT_EQ(first->mPointIndex, 0);
    EXPECT_EQ(first->mStart, VectorF(1.1f, 1.1f));
    EXPECT_EQ(first->mEnd, VectorF(1.9f, 1.3f));
    EXPECT_EQ(LineOf(grid, k, 2)->mEnd, VectorF(1.1f, 1.1f));
    EXPECT_NEAR(first->mNormal.mX * 0.8f + first->mNormal.mY * 0.2f, 0.0f, 1e-6f);
    EXPECT_LT(first->mNormal.mY, 0.0f);  // right-hand normal of a line going right

    const int32_t line = grid.mTerrainLines.mObjects.data[k].mFirstLine;
    std::set<std::pair<int32_t, int32_t>> cells;
    for (int32_t e = grid.mTerrainLines.mLines.data[line].mFirstEntry; e >= 0;
         e = grid.mTerrainLines.mCellEntries.data[e].mNextOfLine)
    {
        const int32_t cell = grid.mTerrainLines.mCellEntries.data[e].mCell;
        cells.insert({cell & 4095, cell >> 12});
    }
    // The line climbs 0.2 over 0.8, so it reaches y = 1.25 at x = 1.7, in column 6. That is why
    // both (6, 4) and (6, 5) are listed.
    EXPECT_EQ(cells, (std::set<std::pair<int32_t, int32_t>>{{4, 4}, {5, 4}, {6, 4}, {6, 5}, {7, 5}}));
    // The rectangle is made of whole cells. The point at y = 2.0 belongs to row 8, so the top is
    // that row's upper border, 2.25, while x = 1.9 ends in column 7 with its border at 2.0.
    EXPECT_EQ(grid.GetTerrainCellRect(), RectF(1.0f, 1.0f, 2.0f, 2.25f));

    // Registering the same object again changes nothing.
    const VectorF again[] = {{3.0f, 3.0f}, {4.0f, 3.0f}, {4.0f, 4.0f}};
    EXPECT_FALSE(grid.RegisterTerrainLines(k, again, 3));
    EXPECT_EQ(grid.mTerrainLines.mUsedLines, 3);
    const int32_t other = grid.mTerrainLines.AddObject(nullptr);
    // Two points are too few for an outline. The record stays without lines, so indexing it fails
    // too.
    EXPECT_FALSE(grid.RegisterTerrainLines(other, again, 2));
    EXPECT_FALSE(grid.IndexTerrainObjectLines(other));
}

TEST(WorldGrid, TerrainLengthStatisticIsThreeTenthsOfThePerimeter)
{
    WorldGrid& grid = SharedWorldGrid();
    AddTerrain(grid, {{1.0f, 1.0f}, {5.0f, 1.0f}, {5.0f, 4.0f}, {1.0f, 4.0f}});
    // The 4 by 3 rectangle has a perimeter of 14, and 0.3 * 14 = 4.2.
    EXPECT_NEAR(grid.GetTerrainLengthStat(), 4.2f, 1e-5f);
    EXPECT_NEAR(grid.mTerrainLengthStat, 4.2f, 1e-5f);
}

// A line counts only when the segment runs against its right-hand normal. The ray goes towards +x:
// an edge pointing +y has its normal along +x and is passed through, while one pointing -y has it
// along -x and is hit.
TEST(WorldGrid, QueriesHitOnlyLinesFacingTheSegment)
{
    WorldGrid& grid = SharedWorldGrid();
    const VectorF a(10.1f, 10.1f), b(10.2f, 10.1f);
    // Only the first edge crosses the ray; it points +y, against the rule.
    const int32_t up = AddTerrain(grid, {{10.15f, 10.0f}, {10.15f, 10.2f}, {10.3f, 10.1f}});
    TerrainLine* line = nullptr;
    MOLineRef* moLine = nullptr;
    VectorF hit;
    float t = -1.0f;
    bool outside = true;
    EXPECT_FALSE(grid.RayCast(a, b, &hit, &t, &line, &moLine, nullptr, nullptr, false));
    EXPECT_FALSE(grid.FindNearestLineHit(a, b, &hit, &t, &line, &moLine, nullptr, nullptr, nullptr, &outside, false,
                                         nullptr));
    // Both ends lie in the grid, so the flag is cleared even though nothing was hit. It starts as
    // true to show that the call writes it.
    EXPECT_FALSE(outside);
    EXPECT_TRUE(grid.SegmentHitsTerrain(a, b));  // no facing rule there

    // Clear removes the first triangle and starts the record numbers again, which is why up and
    // down are equal at the end.
    grid.Clear();
    const int32_t down = AddTerrain(grid, {{10.15f, 10.2f}, {10.15f, 10.0f}, {10.3f, 10.1f}});
    EXPECT_TRUE(grid.RayCast(a, b, &hit, &t, &line, &moLine, nullptr, nullptr, false));
    EXPECT_EQ(line, LineOf(grid, down, 0));
    EXPECT_EQ(moLine, nullptr);
    // t is the fraction of the segment covered up to the hit: (10.15 - 10.1) / 0.1 = 0.5.
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.mX, 10.15f, 1e-5f);
    line = nullptr;
    t = -1.0f;
    EXPECT_TRUE(grid.FindNearestLineHit(a, b, &hit, &t, &line, &moLine, nullptr, nullptr, nullptr, &outside, false,
                                        nullptr));
    EXPECT_EQ(line, LineOf(grid, down, 0));
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    EXPECT_EQ(up, down);

    // Hidden lines take no part.
    LineOf(grid, down, 0)->mHidden = true;
    EXPECT_FALSE(grid.RayCast(a, b, &hit, &t, &line, &moLine, nullptr, nullptr, false));
    EXPECT_FALSE(grid.SegmentHitsTerrain(a, b));
}

// Two identical triangles give two crossings at the same distance, so only the tie rule decides
// between them. Both queries have to settle it alike; a change in the order of the cell lists or
// in the comparison of distances can break this.
TEST(WorldGrid, EqualCrossingsReportTheNewerEntry)
{
    WorldGrid& grid = SharedWorldGrid();
    const std::vector<VectorF> triangle = {{10.1f, 10.2f}, {10.1f, 10.0f}, {10.0f, 10.1f}};
    AddTerrain(grid, triangle);
    const int32_t newer = AddTerrain(grid, triangle);
    const VectorF a(10.05f, 10.1f), b(10.2f, 10.1f);
    TerrainLine* line = nullptr;
    EXPECT_TRUE(grid.RayCast(a, b, nullptr, nullptr, &line, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(line, LineOf(grid, newer, 0));
    line = nullptr;
    EXPECT_TRUE(grid.FindNearestLineHit(a, b, nullptr, nullptr, &line, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        false, nullptr));
    EXPECT_EQ(line, LineOf(grid, newer, 0));
}

// RayCast tests the whole lines listed in a cell and stops at the first cell that yields a hit,
// even if the crossing lies further along. The ray starts in column 80, where only lines of the
// long triangle are listed, and so returns 21.5; the short line is listed in column 82.
// FindNearestLineHit compares distances and returns 20.6.
TEST(WorldGrid, RayCastStopsAtTheFirstCellWithAHit)
{
    WorldGrid& grid = SharedWorldGrid();
    // A long shallow line listed in the ray's first cell, crossed at x = 21.5.
    const int32_t longOne = AddTerrain(grid, {{20.0f, 20.2f}, {23.0f, 20.0f}, {23.0f, 20.6f}});
    // A short line crossed earlier, at x = 20.6, but listed only further along.
    const int32_t nearOne = AddTerrain(grid, {{20.6f, 20.2f}, {20.6f, 20.0f}, {20.7f, 20.1f}});
    const VectorF a(20.1f, 20.1f), b(23.9f, 20.1f);
    TerrainLine* line = nullptr;
    VectorF hit;
    EXPECT_TRUE(grid.RayCast(a, b, &hit, nullptr, &line, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(line, LineOf(grid, longOne, 0));
    EXPECT_NEAR(hit.mX, 21.5f, 1e-4f);
    EXPECT_TRUE(grid.FindNearestLineHit(a, b, &hit, nullptr, &line, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                                        nullptr));
    EXPECT_EQ(line, LineOf(grid, nearOne, 0));
    EXPECT_NEAR(hit.mX, 20.6f, 1e-4f);

    // The push-out search takes the nearest crossing of a -> c, facing or not.
    EXPECT_TRUE(grid.FindPushOutHit({20.1f, 20.1f}, {20.2f, 20.1f}, {23.9f, 20.1f}, &hit, nullptr));
    // The first two points share column 80, so the short line in column 82 is not looked at, while
    // the crossing is taken on the way to the third point.
    EXPECT_NEAR(hit.mX, 21.5f, 1e-4f);  // only the first cell's lines are searched

    // A light walking its own cells finds the line listed in that cell, whatever its direction.
    bool isMO = true;
    float t = -1.0f;
    // The cell number packs column 82 and row 80. That cell spans x 20.5 to 20.75 and so holds the
    // crossing at 20.6.
    EXPECT_TRUE(grid.FindLightBlockInCell(RectF(a, b), 82 + (80 << 12), &hit, &t, &isMO));
    EXPECT_NEAR(hit.mX, 20.6f, 1e-4f);
    EXPECT_FALSE(isMO);
}

// A segment that starts outside the grid gives no hit, and FindNearestLineHit tells this apart
// from a plain miss through its outside flag. A disabled grid answers the queries with false,
// although the segment would cross the facing edge at x = 10.15.
TEST(WorldGrid, OutsideOrDisabledGivesNoHit)
{
    WorldGrid& grid = SharedWorldGrid();
    AddTerrain(grid, {{10.15f, 10.2f}, {10.15f, 10.0f}, {10.3f, 10.1f}});
    TerrainLine* line = nullptr;
    bool outside = false;
    const VectorF starts[] = {{-0.0f, 10.1f}, {std::numeric_limits<float>::quiet_NaN(), 10.1f}, {10.1f, 1024.0f}};
    for (const VectorF& a : starts)
    {
        EXPECT_FALSE(grid.RayCast(a, {10.2f, 10.1f}, nullptr, nullptr, &line, nullptr, nullptr, nullptr, false));
        EXPECT_FALSE(grid.FindNearestLineHit(a, {10.2f, 10.1f}, nullptr, nullptr, &line, nullptr, nullptr, nullptr,
                                             nullptr, &outside, false, nullptr));
        EXPECT_TRUE(outside);
        EXPECT_FALSE(grid.SegmentHitsTerrain(a, {10.2f, 10.1f}));
    }
    // Neither output asked for: no search.
    EXPECT_FALSE(grid.FindNearestLineHit({10.1f, 10.1f}, {10.2f, 10.1f}, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, false, nullptr));

    grid.mEnabled = false;
    const VectorF a(10.1f, 10.1f), b(10.2f, 10.1f);
    EXPECT_FALSE(grid.RayCast(a, b, nullptr, nullptr, &line, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(grid.FindNearestLineHit(a, b, nullptr, nullptr, &line, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         false, nullptr));
    EXPECT_FALSE(grid.SegmentHitsTerrain(a, b));
    EXPECT_FALSE(grid.FindPushOutHit(a, b, b, nullptr, nullptr));
    EXPECT_FALSE(grid.FindLightBlockInCell(RectF(a, b), 40 + (40 << 12), nullptr, nullptr, nullptr));
    EXPECT_EQ(grid.GetTerrainCellRect(), RectF());
    const VectorF points[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, 2.0f}};
    EXPECT_FALSE(grid.RegisterTerrainLines(0, points, 3));
    grid.mEnabled = true;
}

TEST(WorldGrid, RadialGravityIsTabledPerFragmentAndFreedWhenSwitchedOff)
{
    WorldGrid& grid = SharedWorldGrid();
    const VectorF down(0.0f, -9.81f);
    grid.SetGravity(true, down, {512.0f, 512.0f}, 20.0f);
    // The point lies 88 units above the centre, so the pull of 20 points straight down. At the
    // centre itself no direction exists, and the result is (20, 0).
    EXPECT_EQ(grid.GetGravityAt({512.0f, 600.0f}), VectorF(0.0f, -20.0f));
    EXPECT_EQ(grid.GetGravityAt({512.0f, 512.0f}), VectorF(20.0f, 0.0f));
    EXPECT_NEAR(grid.GetGravityAngleAt({512.0f, 600.0f}), 0.0f, 1e-6f);
    ASSERT_EQ(grid.mGravityTable.count, 1048576);
    // The entry of fragment (512, 600), computed from its centre (512.5, 600.5).
    const VectorF tabled = grid.GetGravityFromField({512.3f, 600.7f});
    // Points of one fragment share the centre's value, so a lookup at (512.3, 600.7) differs a
    // little from the exact result there.
    const VectorF fromCentre = grid.GetGravityAt({512.5f, 600.5f});
    EXPECT_EQ(tabled, fromCentre);
    EXPECT_NE(tabled, grid.GetGravityAt({512.3f, 600.7f}));
    EXPECT_EQ(grid.GetGravityFromField({-5.0f, 600.0f}), grid.GetGravityAt({-5.0f, 600.0f}));

    grid.SetGravity(false, down, {512.0f, 512.0f}, 20.0f);
    // Switching radial gravity off releases the table, so lookups then have to return the constant
    // vector without reading it, also for points outside.
    EXPECT_EQ(grid.mGravityTable.capacity, 0);
    EXPECT_EQ(grid.mGravityTable.data, nullptr);
    for (const VectorF& p : {VectorF(512.3f, 600.7f), VectorF(3.0f, 1000.0f), VectorF(-1.0f, 2000.0f)})
    {
        EXPECT_EQ(grid.GetGravityFromField(p), down);
        EXPECT_EQ(grid.GetGravityAt(p), down);
    }
}

TEST(WorldGrid, HeatingTerrainObjectsAddOverTheirFragments)
{
    WorldGrid& grid = SharedWorldGrid();
    grid.ResetHeatingField(500.0f, 0.0f);
    BasicArray<VectorF> square;
    for (const VectorF& p : {VectorF(10.0f, 10.0f), VectorF(14.0f, 10.0f), VectorF(14.0f, 14.0f), VectorF(10.0f, 14.0f)})
        square.Add(p);
    BasicArray<VectorF> wide;
    for (const VectorF& p : {VectorF(12.0f, 12.0f), VectorF(20.0f, 12.0f), VectorF(20.0f, 20.0f), VectorF(12.0f, 20.0f)})
        wide.Add(p);
    grid.AddTerrainHeat(square, 2.0f, -10.0f, 300.0f);
    grid.AddTerrainHeat(wide, 5.0f, -20.0f, 400.0f);
    // Fragment (12, 13) is covered by both squares. Heat adds up, 2 + 5 = 7, while each limit ends
    // at the lowest value given: -20 from 0, -10 and -20, and 300 from 500, 300 and 400.
    const HeatingRecord& both = grid.mHeatingField[12 + (13 << 10)];
    EXPECT_EQ(both.mHeat, 7.0f);
    EXPECT_EQ(both.mMinTemperature, -20.0f);
    EXPECT_EQ(both.mMaxTemperature, 300.0f);
    const HeatingRecord& first = grid.mHeatingField[10 + (10 << 10)];
    EXPECT_EQ(first.mHeat, 2.0f);
    EXPECT_EQ(first.mMinTemperature, -10.0f);
    EXPECT_EQ(first.mMaxTemperature, 300.0f);
    // The wide square ends at 20, and fragment (20, 20) begins there, so it keeps the limits set
    // by ResetHeatingField.
    const HeatingRecord& outsideBoth = grid.mHeatingField[20 + (20 << 10)];
    EXPECT_EQ(outsideBoth.mHeat, 0.0f);
    EXPECT_EQ(outsideBoth.mMinTemperature, 0.0f);
    EXPECT_EQ(outsideBoth.mMaxTemperature, 500.0f);

    // An outline reaching past the grid is clipped to it.
    BasicArray<VectorF> edge;
    for (const VectorF& p : {VectorF(1020.0f, 1020.0f), VectorF(1100.0f, 1020.0f), VectorF(1100.0f, 1100.0f), VectorF(1020.0f, 1100.0f)})
        edge.Add(p);
    grid.AddTerrainHeat(edge, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(grid.mHeatingField[1023 + (1023 << 10)].mHeat, 1.0f);
}

TEST(WorldGrid, FragmentListsRefuseWhatLiesOutside)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    // A refused point gets the address of mNoZones and not a null pointer, so a caller can
    // dereference the result without a check of its own.
    EXPECT_EQ(grid.GetCellAtPoint({-0.0f, 3.0f}), &grid.mNoZones);
    EXPECT_EQ(*grid.GetCellAtPoint({5.5f, 3.0f}), -1);
    EXPECT_EQ(grid.GetCellAtPoint({5.5f, 3.2f}), &grid.mFragmentZones.mHeads[5 + (3 << 10)]);

    BasicArray<Assembly*> assemblies;
    // 4096 is the number of blocks, so the valid range is 0 to 4095 in spite of the function's
    // name; the grid has 1048576 fragments.
    EXPECT_FALSE(grid.GetAssembliesAtFragment2(4096, assemblies));
    EXPECT_EQ(SLVLogger::GetLastError(), "GetAssembliesAtFragment2 wrong fragment");
    EXPECT_FALSE(grid.GetAssembliesAtFragment2(-1, assemblies));
    EXPECT_TRUE(grid.GetAssembliesAtFragment2(4095, assemblies));
    EXPECT_EQ(assemblies.count, 0);
}

TEST(WorldGrid, MOLineRemovalRefusesWrongIndexes)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    const struct
    {
        int32_t k;
        bool (WorldGrid::*call)(int32_t);
        const char* message;
    } cases[] = {
        {-1, &WorldGrid::UnRegisterMOObjectLines, "UnRegisterMOObjectLines - wrong index"},
        {16384, &WorldGrid::UnRegisterMOObjectLines, "UnRegisterMOObjectLines - wrong index"},
        {-1, &WorldGrid::UnIndexMOObjectLines, "UnIndexMOObjectLines - wrong index"},
        {1 << 30, &WorldGrid::UnIndexMOObjectLines, "UnIndexMOObjectLines - wrong index"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE((grid.*c.call)(c.k));
        EXPECT_EQ(SLVLogger::GetLastError(), c.message);
    }

    // The lines of a record go back to the pools; a record without lines answers false.
    int owner;
    const int32_t k = grid.mMOLines.AddObject(&owner);
    const int32_t line = grid.mMOLines.AllocLines(k, 4);
    // Only the first of the four lines is listed in a cell. UnIndexMOObjectLines empties the cell
    // lists but leaves the lines allocated, so the count stays at 4; UnRegisterMOObjectLines then
    // returns the lines, and a repeat finds none and answers false.
    grid.mMOLines.AddCellEntry(line, 7);
    EXPECT_TRUE(grid.UnIndexMOObjectLines(k));
    EXPECT_EQ(grid.mMOLines.mCellHeads[7], -1);
    EXPECT_EQ(grid.mMOLines.mUsedLines, 4);
    EXPECT_TRUE(grid.UnRegisterMOObjectLines(k));
    EXPECT_EQ(grid.mMOLines.mUsedLines, 0);
    EXPECT_FALSE(grid.UnRegisterMOObjectLines(k));
}

// Circles of 64 points around a row of centres: a terrain of a few hundred lines.
std::vector<int32_t> AddCircles(WorldGrid& grid, int count)
{
    std::vector<int32_t> objects;
    for (int c = 0; c < count; ++c)
    {
        std::vector<VectorF> points;
        for (int i = 0; i < 64; ++i)
        {
            // The points run anticlockwise, so the right-hand normals point outwards and segments
            // entering a circle are the ones that hit. Radius 3 and spacing 7 leave gaps of 1
            // unit: the first circle covers x 47 to 53, the second starts at 54.
            const float angle = float(i) * 6.2831853f / 64.0f;
            points.emplace_back(50.0f + 7.0f * float(c) + 3.0f * std::cos(angle), 50.0f + 3.0f * std::sin(angle));
        }
        objects.push_back(AddTerrain(grid, points));
    }
    return objects;
}

// A batch's "no line near" must never hide a hit or a move out of the
// grid: a particle system skips its queries on that answer.
TEST(WorldGrid, MovesMarkedFarFromLinesHaveNoHit)
{
    WorldGrid& grid = SharedWorldGrid();
    AddCircles(grid, 8);
    auto marks = [&grid](const std::vector<VectorF>& from, const std::vector<VectorF>& moves, bool terrain,
                         bool mos) {
        // Entry j of the batch takes its position from from[order[j]] but its move and its mark
        // from place j. With three moves the order is 2, 1, 0, so the moves go in reversed and the
        // marks are reversed back. The fill value 7 would show a mark left unwritten.
        std::vector<int32_t> order(from.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int32_t(from.size() - 1 - i);  // the batch reads positions through the order
        std::vector<VectorF> reordered(moves.rbegin(), moves.rend());
        std::vector<uint8_t> near(from.size(), 7);
        grid.MarkMovesNearLines(from.data(), order.data(), reordered.data(), int32_t(from.size()), terrain, mos,
                                near.data());
        return std::vector<uint8_t>(near.rbegin(), near.rend());
    };

    // The expected mark is 0 where the caller may skip its query and 1 where the query must run,
    // which does not promise a line nearby.
    struct Case
    {
        const char* name;
        VectorF from;
        VectorF move;
        bool terrain;
        bool mos;
        uint8_t near;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {
             // The top of the first circle is at (50, 53). The second move goes from y = 53.1 to
             // 52.8 and crosses it; the third stays above yet is marked, because the answer is
             // coarser than the lines. The move that leaves the grid ends at x = 1024.2.
             Case{"empty space", {20.0f, 20.0f}, {0.1f, -0.1f}, true, true, 0},
             Case{"across a circle's line", {50.0f, 53.1f}, {0.0f, -0.3f}, true, true, 1},
             Case{"beside the circle, same square", {50.0f, 53.9f}, {0.0f, 0.05f}, true, true, 1},
             Case{"only MO lines asked, none there", {50.0f, 53.1f}, {0.0f, -0.3f}, false, true, 0},
             Case{"neither kind asked", {20.0f, 20.0f}, {0.1f, 0.0f}, false, false, 1},
             Case{"leaves the grid", {1023.9f, 20.0f}, {0.3f, 0.0f}, true, true, 1},
             Case{"starts below it", {20.0f, -0.5f}, {0.0f, 1.0f}, true, true, 1},
             Case{"not a number", {nan, 20.0f}, {0.1f, 0.0f}, true, true, 1},
         })
        EXPECT_EQ(marks({c.from}, {c.move}, c.terrain, c.mos)[0], c.near) << c.name;

    // A switched-off grid leaves every move to the query.
    grid.mEnabled = false;
    EXPECT_EQ(marks({{20.0f, 20.0f}}, {{0.1f, 0.0f}}, true, true)[0], 1);
    grid.mEnabled = true;

    // Moves of every length a step gives, over and between the circles.
    std::mt19937 random(5);
    // The ranges reach past the circles, which cover x 47 to 102 and y 47 to 53, so both near and
    // far moves occur.
    std::uniform_real_distribution<float> x(40.0f, 110.0f), y(44.0f, 56.0f), step(-0.6f, 0.6f);
    std::vector<VectorF> from, moves;
    for (int i = 0; i < 20000; ++i)
    {
        from.emplace_back(x(random), y(random));
        moves.emplace_back(step(random), step(random));
    }
    const std::vector<uint8_t> near = marks(from, moves, true, false);
    int far = 0, hits = 0;
    for (size_t i = 0; i < from.size(); ++i)
    {
        TerrainLine* line = nullptr;
        bool outside = true;
        const bool hit = grid.FindNearestLineHit(from[i], from[i] + moves[i], nullptr, nullptr, &line, nullptr, nullptr,
                                                 nullptr, nullptr, &outside, false, nullptr);
        hits += hit;
        // Only a 0 is a promise. A mark of 1 without a hit costs a query but is not an error.
        if (near[i] == 0)
        {
            ++far;
            ASSERT_FALSE(hit) << i;
            ASSERT_FALSE(outside) << i;
        }
    }
    // Without these minimums the loop could pass by marking everything near or by never meeting a
    // line.
    EXPECT_GT(far, 2000);
    EXPECT_GT(hits, 500);
}

TEST(WorldGrid, QueriesAndReIndexingAllocateNothing)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    const std::vector<int32_t> objects = AddCircles(grid, 8);
    // The counters are zeroed after the circles are built, so only the queries and the re-indexing
    // below are measured.
    for (int slot : {183, 184, 185})
        logger.items[slot].Int() = 0;

    int hits = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The start moves from x = 45 to 104.7 and each segment climbs to y = 56, so together they
        // sweep across all eight circles.
        const VectorF a(45.0f + 0.3f * float(i), 44.0f + 0.01f * float(i));
        const VectorF b(a.mX + 2.5f, 56.0f);
        TerrainLine* line = nullptr;
        float t;
        bool outside;
        hits += grid.RayCast(a, b, nullptr, &t, &line, nullptr, nullptr, nullptr, false);
        hits += grid.FindNearestLineHit(a, b, nullptr, &t, &line, nullptr, nullptr, nullptr, nullptr, &outside, false,
                                        nullptr);
        hits += grid.SegmentHitsTerrain(a, b);
    }
    // Taking every line out of the cells and entering it again reuses the pooled entries.
    for (int round = 0; round < 3; ++round)
        for (int32_t k : objects)
        {
            grid.mTerrainLines.RemoveCellEntries(k);
            grid.IndexTerrainObjectLines(k);
        }
    // The hits show that the allocation check also covered the paths that find a line.
    EXPECT_GT(hits, 100);
    EXPECT_EQ(logger.items[183].Int() + logger.items[184].Int() + logger.items[185].Int(), 0);
    BasicArray<int32_t> probe;  // the count does see an allocation
    probe.SetSize(4, 4);
    EXPECT_GT(logger.items[183].Int() + logger.items[184].Int() + logger.items[185].Int(), 0);
}

}  // namespace
}  // namespace SLV
