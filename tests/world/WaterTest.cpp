#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/SharedWorldGrid.h"
#include "foundation/SLVLogger.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"
#include "world/Water.h"

namespace SLV::test {
namespace {

// A terrain object with a bare outline, entered into the grid.
std::unique_ptr<TO> Terrain(WorldGrid& grid, const std::vector<VectorF>& points)
{
    auto object = std::make_unique<TO>();
    object->mOutline.mPoints.SetSize(0, int32_t(points.size()) + 1);
    for (const VectorF& p : points)
        object->mOutline.mPoints.Add(p);
    object->mOutline.CloseList();
    object->mOutlineBounds = object->mOutline.GetBounds();
    EXPECT_GE(grid.AddTerrainObject(object.get()), 0);
    return object;
}

std::vector<VectorF> Points(const BasicArray<VectorF>& points)
{
    return std::vector<VectorF>(points.data, points.data + points.count);
}

class WaterTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    std::unique_ptr<SLVLogger> mLogger;
};

TEST_F(WaterTest, ACupFillsBelowTheSurface)
{
    WorldGrid& grid = SharedWorldGrid();
    // A cup, y down: walls from y 10 to 22, inner floor at 20.
    auto cup = Terrain(grid, {{10, 10}, {12, 10}, {12, 20}, {28, 20}, {28, 10}, {30, 10}, {30, 22}, {10, 22}});
    Water water;
    water.Create({20, 15}, &grid);
    ASSERT_GT(water.mOutline.count, 4);
    // The left wall where the walk reached the level, the right wall's hit,
    // then the cup's points below the level, back through its outline order.
    EXPECT_EQ(water.mOutline.data[0], VectorF(12.01f, 15));
    const std::vector<VectorF> outline = Points(water.mOutline);
    EXPECT_EQ(outline.back(), VectorF(12, 20));
    EXPECT_EQ(outline[outline.size() - 2], VectorF(28, 20));
    EXPECT_NEAR(outline[outline.size() - 3].mX, 28.0f, 1e-4f);
    EXPECT_EQ(outline[outline.size() - 3].mY, 15.0f);
    // The level segment is cut into points about 0.31 apart: one section.
    ASSERT_EQ(water.mSections.count, 1);
    EXPECT_EQ(water.mSections.data[0]->mFirstPoint, 0);
    EXPECT_EQ(water.mSections.data[0]->mPointCount, int32_t(outline.size()) - 2);
    EXPECT_GT(water.mFillMesh.mTriangles.count, 0);
    EXPECT_GT(water.mOutlineMesh.mVertices.count, 0);

    // A surface point with open water to its right makes nothing; a failed
    // trace keeps the meshes of the last body.
    const int32_t triangles = water.mFillMesh.mTriangles.count;
    water.Create({40, 15}, &grid);
    EXPECT_EQ(water.mOutline.count, 0);
    EXPECT_EQ(water.mSections.count, 0);
    EXPECT_EQ(water.mFillMesh.mTriangles.count, triangles);
    water.Create({20, 15}, nullptr);
    EXPECT_EQ(water.mGrid, nullptr);
}

TEST_F(WaterTest, AWalkThatLeavesTheTerrainFails)
{
    WorldGrid& grid = SharedWorldGrid();
    // A block to the right: the walk goes round it and rises above the level,
    // then runs along the level to the right without coming back.
    auto block = Terrain(grid, {{25, 25}, {25, 5}, {35, 5}, {35, 25}});
    Water water;
    water.Create({20, 15}, &grid);
    EXPECT_EQ(water.mOutline.count, 0);
    EXPECT_EQ(water.mFillMesh.mTriangles.count, 0);
}

TEST_F(WaterTest, LevelSegmentsGetPointsEveryThirtyOneHundredths)
{
    struct Case
    {
        float mLength;
        int32_t mExtra;
    };
    for (const Case& c : {Case{0.2f, 0}, Case{1.0f, 3}, Case{-1.0f, 3}})
    {
        Water water;
        water.mSurfacePoint = {0, 5};
        water.mOutline.count = 0;
        water.mOutline.Add({0, 5});
        water.mOutline.Add({c.mLength, 5});
        water.mOutline.Add({0, 9});
        water.BuildSurfaceSections();
        EXPECT_EQ(water.mOutline.count, 3 + c.mExtra) << c.mLength;
        ASSERT_EQ(water.mSections.count, 1) << c.mLength;
        EXPECT_EQ(water.mSections.data[0]->mPointCount, c.mExtra + 2) << c.mLength;
        if (c.mExtra == 3)
        {
            EXPECT_FLOAT_EQ(water.mOutline.data[2].mX, c.mLength * 0.5f);
        }
    }
    EXPECT_EQ(Water::ClampRight({3, 4}), VectorF(511.99f, 4));
    Water water;
    EXPECT_FALSE(water.InsertPoint(-1, {}));
    EXPECT_FALSE(water.InsertPoint(1, {}));
    EXPECT_TRUE(water.InsertPoint(0, {1, 1}));
}

}  // namespace
}  // namespace SLV::test
