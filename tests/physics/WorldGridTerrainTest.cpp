// Terrain objects in the world grid: entering them, the per-cell object
// lists that answer the inside test, and the zone lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/SharedWorldGrid.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Replaces the outline and rebuilds the bounds from it. The first point seeds both corners, so the
// list must hold at least one point. The first triangle below gives mP1 (1000, 10) and mP2 (1024,
// 20).
void SetOutline(TO& object, const std::vector<VectorF>& points)
{
    object.mOutline.mPoints.SetSize(int32_t(points.size()), int32_t(points.size()));
    object.mOutlineBounds.mP1 = object.mOutlineBounds.mP2 = points[0];
    for (size_t i = 0; i < points.size(); ++i)
    {
        object.mOutline.mPoints.data[i] = points[i];
        object.mOutlineBounds.mP1 = VectorF(std::fmin(object.mOutlineBounds.mP1.mX, points[i].mX), std::fmin(object.mOutlineBounds.mP1.mY, points[i].mY));
        object.mOutlineBounds.mP2 =
            VectorF(std::fmax(object.mOutlineBounds.mP2.mX, points[i].mX), std::fmax(object.mOutlineBounds.mP2.mY, points[i].mY));
    }
}

std::vector<VectorF> Square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Packs a cell the way the per-cell arrays are indexed: cells are a quarter unit wide and 4096
// make a row. (12, 12) lies in cell (48, 48), index 48 + 48 * 4096 = 196656. The point must lie
// inside the grid, as GridOutside is not checked for.
int32_t CellAt(float x, float y)
{
    const VectorI cell = PointToGridCell({x, y});
    return cell.mX + (cell.mY << 12);
}

TEST(WorldGridTerrain, AnObjectReachingOutsideIsMarkedAndLeftOut)
{
    WorldGrid& grid = SharedWorldGrid();
    TO triangle;
    // One corner at x = 1024 is enough to refuse the object, because the grid ends just below
    // 1024.
    SetOutline(triangle, {{1000.0f, 10.0f}, {1024.0f, 10.0f}, {1010.0f, 20.0f}});
    EXPECT_EQ(grid.AddTerrainObject(&triangle), -1);
    EXPECT_TRUE(triangle.mOutsideGrid);
    EXPECT_EQ(triangle.mGridIndex, -1);
    EXPECT_EQ(grid.mTerrainLines.mUsedObjects, 0);
    EXPECT_EQ(grid.mTerrainLines.mUsedLines, 0);

    // Moved inside, the flag clears and the object is entered.
    SetOutline(triangle, {{1000.0f, 10.0f}, {1023.0f, 10.0f}, {1010.0f, 20.0f}});
    const int32_t k = grid.AddTerrainObject(&triangle);
    EXPECT_GE(k, 0);
    EXPECT_EQ(triangle.mGridIndex, k);
    EXPECT_FALSE(triangle.mOutsideGrid);
    EXPECT_EQ(grid.mTerrainLines.mUsedLines, 3);
    EXPECT_EQ(grid.mTerrainLineGeometry[grid.mTerrainLines.mObjects.data[k].mFirstLine].mOwner, &triangle);
    // Entering the object has already registered its lines, so a second registration is refused,
    // as is a negative index.
    EXPECT_FALSE(grid.RegisterTerrainObjectLines(k));
    EXPECT_FALSE(grid.RegisterTerrainObjectLines(-1));
}

TEST(WorldGridTerrain, FinishedCellsAnswerTheInsideTest)
{
    WorldGrid& grid = SharedWorldGrid();
    TO square;
    // The sides avoid cell borders, so edge cells are partly covered: 10.1 and 10.2 both fall in
    // cell column 40, which spans 10.0 to 10.25.
    SetOutline(square, Square(10.1f, 10.1f, 14.9f, 13.9f));
    ASSERT_GE(grid.AddTerrainObject(&square), 0);
    grid.FinishTerrainCells();

    // After FinishTerrainCells a head of -2 marks a cell wholly inside terrain, -1 an empty cell,
    // and zero or more the first node of a list whose objects need the polygon test.
    EXPECT_EQ(grid.mTerrainObjectsPerCell.mHeads[CellAt(12.0f, 12.0f)], -2);
    EXPECT_EQ(grid.mTerrainObjectsPerCell.mHeads[CellAt(20.0f, 12.0f)], -1);
    const int32_t edge = grid.mTerrainObjectsPerCell.mHeads[CellAt(10.2f, 12.0f)];
    ASSERT_GE(edge, 0);
    EXPECT_EQ(grid.mTerrainObjectPointers.data[edge], &square);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        VectorF point;
        bool inside;
    } cases[] = {
        {{12.0f, 12.0f}, true},    // solid cell, no polygon test
        {{10.2f, 12.0f}, true},    // cell on the edge, inside the outline
        {{10.05f, 12.0f}, false},  // same cell row, left of the edge
        {{20.0f, 12.0f}, false},
        {{-0.0f, 12.0f}, false},
        {{nan, 12.0f}, false},
        {{1024.0f, 12.0f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.IsPointInsideTerrain(c.point), c.inside) << c.point.mX << " " << c.point.mY;

    // A solid cell answers without its object: the outline is not read.
    square.mOutline.mPoints.SetSize(0, square.mOutline.mPoints.capacity);
    EXPECT_TRUE(grid.IsPointInsideTerrain({12.0f, 12.0f}));
    // The edge cell still depends on the outline, which now has no points, so a point that was
    // inside before is refused.
    EXPECT_FALSE(grid.IsPointInsideTerrain({10.2f, 12.0f}));
    grid.mEnabled = false;
    EXPECT_FALSE(grid.IsPointInsideTerrain({12.0f, 12.0f}));
}

TEST(WorldGridTerrain, ObjectListsGrowByTheirStep)
{
    WorldGrid& grid = SharedWorldGrid();
    const int32_t step = grid.mTerrainObjectsPerCellStep;
    grid.mTerrainObjectsPerCellStep = 64;
    grid.ResetTerrainIndex();
    TO square;
    SetOutline(square, Square(100.0f, 100.0f, 110.0f, 110.0f));  // 41 x 41 cells
    // One node per cell makes 41 * 41 = 1681 nodes. Past the first 1024 that leaves 657, which
    // takes 11 steps of 64.
    ASSERT_GE(grid.AddTerrainObject(&square), 0);
    // 1024 nodes at first, then the step at a time.
    EXPECT_EQ(grid.mTerrainObjectsPerCell.NodeRoom(), 1024 + 11 * 64);
    // Node numbers index the pointer array too, so it must be at least as long as the node room.
    EXPECT_GE(grid.mTerrainObjectPointers.count, grid.mTerrainObjectsPerCell.NodeRoom());
    int32_t listed = 0;
    for (int32_t y = 400; y <= 440; ++y)
        for (int32_t x = 400; x <= 440; ++x)
        {
            const int32_t node = grid.mTerrainObjectsPerCell.mHeads[x + (y << 12)];
            // FinishTerrainCells has not run, so inner cells still hold list nodes and not -2, and
            // all 1681 cells count.
            listed += node >= 0 && grid.mTerrainObjectPointers.data[node] == &square;
        }
    EXPECT_EQ(listed, 1681);
    grid.mTerrainObjectsPerCellStep = step;
    grid.ResetTerrainIndex();
}

TEST(WorldGridTerrain, ZonesListTheFragmentsWhoseCentreTheyHold)
{
    WorldGrid& grid = SharedWorldGrid();
    TO zone, other;
    SetOutline(zone, Square(2.2f, 3.0f, 5.0f, 4.8f));  // centres x 2.5 .. 4.5, y 3.5, 4.5
    SetOutline(other, Square(4.0f, 4.0f, 6.0f, 6.0f));
    grid.AddZoneTerrainObject(&zone);
    grid.AddZoneTerrainObject(&other);
    // Follows the chain of the fragment under the point from its head; a node number also selects
    // the object in mZoneTerrainObjects.
    auto zonesAt = [&](float x, float y) {
        std::vector<TO*> list;
        for (int32_t node = *grid.GetCellAtPoint({x, y}); node >= 0; node = grid.mFragmentZones.GetNext(node))
            list.push_back(grid.mZoneTerrainObjects.data[node]);
        return list;
    };
    EXPECT_EQ(zonesAt(2.9f, 3.1f), std::vector<TO*>{&zone});
    // Fragment (4, 4) has its centre (4.5, 4.5) in both squares; the zone entered last comes
    // first.
    EXPECT_EQ(zonesAt(4.5f, 4.5f), (std::vector<TO*>{&other, &zone}));
    EXPECT_TRUE(zonesAt(1.5f, 3.5f).empty());  // centre 1.5 outside
    EXPECT_EQ(zonesAt(2.1f, 3.5f), std::vector<TO*>{&zone});  // outside the outline, its fragment centre inside
}

}  // namespace
}  // namespace SLV
