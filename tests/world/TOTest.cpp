/*
 * Checks how a terrain object derives its shape from a picture and keeps it current. Most tests
 * write a generated PNG, load it through SetTexture and compare the quad, grid, mesh and outline
 * with numbers worked out from the pixel size, 45 pixels to a unit. They then move, scale, flip,
 * drag or copy the object and check that its geometry follows. Changed outlines reach the world
 * grid in a separate step, UpdateChangedTOLines, which goes with the mLinesChanged flag. The last
 * test needs no picture and steps the frame counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TOFixtures.h"
#include "common/SharedOwners.h"
#include "common/SharedWorldGrid.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "world/SceneCore.h"
#include "world/SceneLists.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV::test {
namespace {

// The tolerance applies to each axis on its own, not to the distance. A NaN coordinate fails the
// comparison. Checks on traced outlines pass 0.05, since tracing is less exact than moving quad
// corners.
bool Near(const VectorF& a, const VectorF& b, float tolerance = 1e-3f)
{
    return std::fabs(a.mX - b.mX) <= tolerance && std::fabs(a.mY - b.mY) <= tolerance;
}

// 1800 x 450: opaque in columns 0-299 and at the bottom-right pixel.
std::string PartPng()
{
    std::vector<uint8_t> pixels(size_t(1800) * 450 * 4, 0);
    // Byte 3 of each four-byte pixel is its alpha. The colour bytes stay 0, so the shape lies in
    // the alpha channel alone.
    auto set = [&](int x, int y) { pixels[(size_t(y) * 1800 + size_t(x)) * 4 + 3] = 255; };
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 300; ++x)
            set(x, y);
    set(1799, 449);
    return WorldPng(1800, 450, pixels);
}

// 180 x 180 L shape: the left third and the top third opaque.
std::string LPng()
{
    // At 45 pixels to a unit this is 4 x 4 units. The L has six corners, which lets a test tell
    // its traced outline from the four-point mesh rectangle.
    std::vector<uint8_t> pixels(size_t(180) * 180 * 4, 0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 180; ++x)
            if (x < 60 || y < 60)
                pixels[(size_t(y) * 180 + size_t(x)) * 4 + 3] = 255;
    return WorldPng(180, 180, pixels);
}

class TOGeometryTest : public TOTest
{
protected:
    // A terrain object outside any scene showing the file.
    std::unique_ptr<TO> Make(const std::string& file, const std::string& png)
    {
        Write(file, png);
        auto object = std::make_unique<TO>();
        object->mTextureFileName = Name(file);
        // EXPECT is used because ASSERT needs a function returning void. A failed load is
        // therefore reported, but the object is still returned to the test.
        EXPECT_TRUE(object->SetTexture(object->ResolveTexturePath(), true)) << file;
        return object;
    }
};

TEST_F(TOGeometryTest, AFreshPictureGetsItsSizeOverFortyFiveAndAGridFromIt)
{
    auto object = Make("wide.png", BoxPng(900, 450, 0, 0, 900, 450));
    // 900 / 45 = 20 and 450 / 45 = 10. Corner 2 lies diagonally opposite corner 0, which is at the
    // origin.
    EXPECT_TRUE(Near(object->mQuad.GetCorner(2), {20, 10}));
    EXPECT_EQ(object->mGridSize, VectorI(2, 1));
    EXPECT_EQ(object->mQuad.mColumns, 2);
    EXPECT_EQ(object->mQuad.mRows, 1);
    // Two cells by one need (2 + 1) * (1 + 1) = 6 vertices, and two triangles per cell make 4.
    EXPECT_EQ(object->mMainMesh.mVertices.count, 6);
    EXPECT_EQ(object->mMainMesh.mTriangles.count, 4);
    // Traced outline of an opaque picture: its rectangle in the world.
    ASSERT_GE(object->mOutline.mPoints.count, 3);
    EXPECT_TRUE(Near(object->mOutlineBounds.mP1, {0, 0}, 0.05f)) << object->mOutlineBounds;
    EXPECT_TRUE(Near(object->mOutlineBounds.mP2, {20, 10}, 0.05f)) << object->mOutlineBounds;
    EXPECT_TRUE(object->IsPointInside({10, 5}));
    EXPECT_FALSE(object->IsPointInside({25, 5}));
    EXPECT_NEAR(object->GetQuadArea(), 200.0f, 0.01f);
}

TEST_F(TOGeometryTest, GridSizesFollowTheQuad)
{
    TO object;
    // A 20 x 10 quad gets 2 x 1 cells, so 2000 units at that density would be 200 columns. The
    // count is capped at 100, and the small quad below shows the lower bound of 1.
    object.mQuad.SetRect(RectF(0, 0, 2000, 10));
    EXPECT_EQ(object.ComputeGridSize(), VectorI(100, 1));
    object.mQuad.SetRect(RectF(0, 0, 3, 3));
    EXPECT_EQ(object.ComputeGridSize(), VectorI(1, 1));
    // Warped: edges measured along their curves, at least 2 cells.
    object.mQuad.SetRect(RectF(0, 0, 2, 1));
    object.mQuad.mEdges[0].mStartHandle = {0.2f, -0.3f};
    EXPECT_EQ(object.ComputeGridSize().mX, 2);
    object.mQuad.SetRect(RectF(0, 0, 40, 8));
    object.mQuad.mEdges[1].mStartHandle = {1, 1};
    // Warped quads get a much finer grid: 30 x 6 here, where the straight 40 x 10 quad of another
    // test gets 4 x 1.
    EXPECT_EQ(object.ComputeGridSize(), VectorI(30, 6));
}

TEST_F(TOGeometryTest, TransparentAreasKeepTheFullMeshAndLeaveTheirMaskCached)
{
    // Opaque in the left sixth and one far corner pixel (which keeps the
    // picture's size): the alpha mask drops cells, the mesh does not.
    auto object = Make("part.png", PartPng());
    const VectorI grid = object->mGridSize;
    ASSERT_EQ(grid, VectorI(4, 1));
    // The 4 x 1 grid gives 5 * 2 = 10 vertices and 8 triangles, the count for a mesh with no cell
    // left out.
    EXPECT_EQ(object->mMainMesh.mVertices.count, (grid.mX + 1) * (grid.mY + 1));
    EXPECT_EQ(object->mMainMesh.mTriangles.count, 2 * grid.mX * grid.mY);
    const TextureMaskCache& cache = object->mTexture->mMaskCache;
    bool alphaFound = false;
    // A cell is 1800 / 4 = 450 pixels wide. The opaque columns lie in the first cell and the lone
    // pixel in the last, so the two middle cells are empty and the alpha mask must hold fewer than
    // 8 triangles.
    for (int i = 0; i < cache.count; ++i)
        if (!cache.data[i]->mFull && cache.data[i]->mGridSize == grid)
        {
            alphaFound = true;
            EXPECT_LT(cache.data[i]->mTriangleCount, 2 * grid.mX * grid.mY);
        }
    EXPECT_TRUE(alphaFound);
    // The traced outline covers the opaque part only.
    EXPECT_LT(object->mOutlineBounds.mP2.mX, 10.0f) << object->mOutlineBounds;
    // The opaque columns end at 300 / 45, about 6.7 units. The limit of 10 above therefore also
    // shows that the lone pixel near x 40 stays out of the outline.
    EXPECT_NEAR(object->mOutlineBounds.mP1.mX, 0.0f, 0.1f) << object->mOutlineBounds;

    // With a texture wrap the full mask is asked for instead.
    auto wrapped = Make("wrap.png", PartPng());
    const int before = wrapped->mTexture->mMaskCache.count;
    wrapped->SetTextureWrap({2, 1});
    const TextureMaskCache& wrappedCache = wrapped->mTexture->mMaskCache;
    // This reads the end of the cache, so it relies on the mask asked for last being the last
    // entry.
    EXPECT_TRUE(wrappedCache.data[wrappedCache.count - 1]->mFull);
    EXPECT_GE(wrappedCache.count, before);
}

TEST_F(TOGeometryTest, EmptyMovesAndScalesDoNothingAndRealOnesMoveTheOutline)
{
    auto object = Make("box.png", BoxPng(90, 90, 0, 0, 90, 90));
    // Cleared by hand, so that a raised flag can only come from the calls below.
    object->mLinesChanged = false;
    object->Move({0, 0});
    object->Scale({1, 1});
    // One negative factor refuses the whole call. Had the 2 still been applied in y, corner 0
    // would have left the origin.
    object->Scale({-1, 2});
    EXPECT_FALSE(object->mLinesChanged);
    EXPECT_TRUE(Near(object->mQuad.GetCorner(0), {0, 0}));
    object->Move({5, 1});
    EXPECT_TRUE(object->mLinesChanged);
    EXPECT_TRUE(Near(object->mOutlineBounds.mP1, {5, 1}, 0.05f)) << object->mOutlineBounds;
    EXPECT_TRUE(Near(object->mMainMesh.mBounds.mP2, {7, 3})) << object->mMainMesh.mBounds;
    // Scaling keeps the centre. The square from (5, 1) to (7, 3) has its centre at (6, 2), so
    // doubling it gives (4, 0) to (8, 4).
    object->Scale({2, 2});
    EXPECT_TRUE(Near(object->mMainMesh.mBounds.mP1, {4, 0})) << object->mMainMesh.mBounds;
    // Flipping twice about the same axis restores the quad and the flag.
    object->FlipX({3, 3}, 0.3f);
    EXPECT_TRUE(object->mFlipped);
    object->FlipX({3, 3}, 0.3f);
    EXPECT_FALSE(object->mFlipped);
    EXPECT_TRUE(Near(object->mQuad.GetCorner(0), {4, 0}));
}

TEST_F(TOGeometryTest, MovesAndTracesOfAnUnchangedGridAllocateNothing)
{
    auto object = Make("steady.png", PartPng());
    // These calls let the arrays reach their working size before counting starts. Without them the
    // first growth could be counted as a cost of the steady state.
    object->Move({1, 0});
    object->Move({1, 0});
    object->BuildMesh(true);
    auto arrayCalls = [&] {
        return mLogger->items[183].Int() + mLogger->items[184].Int() + mLogger->items[185].Int();
    };
    // Zeroed after loading and warming up, so the sum covers the loops alone. It is not zeroed
    // again between them, so the second check covers both.
    for (int slot : {183, 184, 185})
        mLogger->items[slot].Int() = 0;
    for (int i = 0; i < 10; ++i)
        object->Move({0.5f, 0.25f});
    EXPECT_EQ(arrayCalls(), 0) << "moves";
    for (int i = 0; i < 10; ++i)
        object->TraceOutline();
    EXPECT_EQ(arrayCalls(), 0) << "traces";
}

TEST_F(TOGeometryTest, ParallaxLayersShowTheMeshRectangleUntilSelected)
{
    Write("blob.png", LPng());
    OwnScene holder = MakeScene();
    SceneCore& scene = CoreOf(*holder);
    ListsOf(scene).mLayers.mLayers.AddNew()->SetParallaxFactor(0.5f);  // layer -1
    ListsOf(scene).mLayers.mLayers.AddNew();                           // layer 0
    // The first entry added becomes layer -1 and the second layer 0. The object must be given its
    // layer before SetTexture, because the outline is checked straight after that call.
    ListsOf(scene).mLayers.mLowest = -1;
    TO* object = OwnerOf<SceneTerrain>(*holder).AddTO();
    object->mLayer = -1;
    object->mTextureFileName = Name("blob.png");
    ASSERT_TRUE(object->SetTexture(object->ResolveTexturePath(), true));
    EXPECT_EQ(object->mOutline.mPoints.count, 4);
    EXPECT_EQ(object->mOutlineBounds, object->mMainMesh.mBounds);
    // Setting the field rebuilds nothing by itself. The Move that follows brings in the traced
    // outline.
    object->mSelected = true;
    object->Move({1, 0});
    EXPECT_GE(object->mOutline.mPoints.count, 5);
    EXPECT_TRUE(Near(object->mOutlineBounds.mP1, {1, 0}, 0.05f)) << object->mOutlineBounds;
}

// Every transform refiles the object in its layer's tree, which the layer
// drawing culls by: a query of the new place finds it, of the old place not.
TEST_F(TOGeometryTest, TransformsRefileTheObjectInItsLayersTree)
{
    Write("tree.png", BoxPng(90, 90, 0, 0, 90, 90));  // 2 x 2 units at the origin
    struct Case
    {
        const char* name;
        void (*apply)(TO&);
        RectF newPlace;  // a spot only the transformed object covers
    };
    // The angle is a half turn about (-50, 0), which sends x to -100 - x and y to -y, so the
    // square lands on x -102 to -100 and y -2 to 0. The flip mirrors about x = 100, giving x 198
    // to 200. Each probe lies inside the new square and clear of the old one.
    const Case cases[] = {
        {"move", [](TO& t) { t.Move({300, 200}); }, RectF(301, 201, 301.5f, 201.5f)},
        {"scale", [](TO& t) { t.ScaleAbout({20, 20}, {-10, -10}); }, RectF(200, 200, 201, 201)},
        {"rotate", [](TO& t) { t.RotateAround({-50, 0}, 3.14159265f); }, RectF(-101, -1, -100.5f, -0.5f)},
        {"flip", [](TO& t) { t.FlipX({100, 0}, 0.0f); }, RectF(198.5f, 0.5f, 199, 1)},
    };
    for (const Case& c : cases)
    {
        OwnScene holder = MakeScene();
        SceneCore& scene = CoreOf(*holder);
        Layer* layer = ListsOf(scene).mLayers.mLayers.AddNew();
        TO* object = OwnerOf<SceneTerrain>(*holder).AddTO();
        object->mTextureFileName = Name("tree.png");
        ASSERT_TRUE(object->SetTexture(object->ResolveTexturePath(), true)) << c.name;
        ASSERT_TRUE(ListsOf(scene).mLayers.AddTO(object)) << c.name;
        BasicArray<TO*> found;
        // Shows that the object was filed at the old place to begin with. Without this, finding
        // nothing there after the transform would prove nothing.
        ASSERT_EQ(layer->QueryTOs(found, RectF(0.5f, 0.5f, 1, 1)), 1) << c.name;
        c.apply(*object);
        EXPECT_EQ(layer->QueryTOs(found, c.newPlace), 1) << c.name;
        EXPECT_EQ(layer->QueryTOs(found, RectF(0.5f, 0.5f, 1, 1)), 0) << c.name;
    }
}

TEST_F(TOGeometryTest, RingModeOffKeepsTheCentre)
{
    auto object = Make("ring.png", BoxPng(90, 90, 0, 0, 90, 90));
    // Puts the centre at (101, 51), away from the origin, so that a quad rebuilt at the origin
    // would be noticed.
    object->Move({100, 50});
    const VectorF centre = object->mQuad.GetCenter();
    object->SetRingPolygon(true);
    EXPECT_TRUE(object->IsRing());
    EXPECT_EQ(object->mGridSize, VectorI(1, 1));
    object->SetRingPolygon(false);
    EXPECT_FALSE(object->IsRing());
    EXPECT_TRUE(Near(object->mQuad.GetCenter(), centre)) << object->mQuad.GetCenter();
}

TEST_F(TOGeometryTest, AFoldingDragIsRefusedAndChangesNothing)
{
    auto object = Make("fold.png", BoxPng(900, 450, 0, 0, 900, 450));
    const RectF bounds = object->mMainMesh.mBounds;
    object->mSelectedGrip = 9;   // corner 1 at (20, 0)
    // The argument is an offset: corner 1 would go to (18, 1), while -30 would take it to x -10,
    // beyond the left side at x 0.
    EXPECT_TRUE(object->TestDragGrip({-2, 1}));
    // Dragged past the opposite side, the patch folds over itself.
    EXPECT_FALSE(object->TestDragGrip({-30, 0}));
    // Even the accepted drag has moved nothing: TestDragGrip only answers whether the drag is
    // possible. The bounds are compared exactly for that reason.
    EXPECT_EQ(object->mMainMesh.mBounds, bounds);
    EXPECT_TRUE(Near(object->mQuad.GetCorner(1), {20, 0}));
    object->SetRingPolygon(true);
    // The same offset was accepted before ring mode was switched on.
    EXPECT_FALSE(object->TestDragGrip({-2, 1}));
}

TEST_F(TOGeometryTest, CopyFromMovesTheCopyAndSameQuadsNeedThreeCorners)
{
    auto object = Make("copy.png", BoxPng(90, 90, 0, 0, 90, 90));
    object->mSlippery = 0.25f;
    object->mZoneText = "hello";
    TO copy;
    ASSERT_TRUE(copy.CopyFrom(*object, {5, 0}));
    EXPECT_EQ(copy.mSlippery, 0.25f);
    EXPECT_EQ(copy.mZoneText, "hello");
    EXPECT_EQ(copy.mTextureFileName, object->mTextureFileName);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(copy.mQuad.GetCorner(i), object->mQuad.GetCorner(i) + VectorF(5, 0))) << i;
    EXPECT_TRUE(Near(copy.mMainMesh.mBounds.mP1, object->mMainMesh.mBounds.mP1 + VectorF(5, 0)));

    TO a, b;
    a.mQuad.SetRect(RectF(0, 0, 4, 4));
    b.mQuad.SetRect(RectF(0, 0, 4, 4));
    // One dragged corner leaves three in common, which still counts as the same quad. The second
    // drag leaves two, which does not.
    b.mQuad.DragGrip(10, {1, 1});
    EXPECT_TRUE(a.IsSameQuad(b));
    b.mQuad.DragGrip(11, {1, 1});
    EXPECT_FALSE(a.IsSameQuad(b));
}

TEST_F(TOGeometryTest, TheSceneEntersTracedOutlinesAsTerrainLines)
{
    WorldGrid& grid = SharedWorldGrid();
    OwnScene scene = MakeScene();
    SceneTerrain& terrain = OwnerOf<SceneTerrain>(*scene);
    terrain.mWorldGrid = &grid;
    Write("ground.png", BoxPng(450, 90, 0, 0, 450, 90));
    TO* object = terrain.AddTO();
    object->mTextureFileName = Name("ground.png");
    ASSERT_TRUE(object->SetTexture(object->ResolveTexturePath(), true));
    // The picture is 10 x 2 units, so it now spans (100, 100) to (110, 102).
    object->Move({100, 100});
    ASSERT_TRUE(object->mLinesChanged);
    terrain.UpdateChangedTOLines();
    EXPECT_FALSE(object->mLinesChanged);
    ASSERT_GE(object->mGridIndex, 0);
    VectorF hit;
    TerrainLine* line = nullptr;
    // The ray runs along x 105 from y 90 to 110 and must report the edge it meets first, at y 100,
    // not the one at 102.
    ASSERT_TRUE(grid.RayCast({105, 90}, {105, 110}, &hit, nullptr, &line, nullptr, nullptr, nullptr, false));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->mOwner, object);
    EXPECT_NEAR(hit.mY, 100.0f, 0.05f);
    // Moved away, the lines follow.
    object->Move({0, 50});
    // The edge is now at y 150. The grid takes over the new lines in this call, so the old ray
    // must miss and one from 140 to 160 must hit.
    terrain.UpdateChangedTOLines();
    EXPECT_FALSE(grid.RayCast({105, 90}, {105, 110}, &hit, nullptr, &line, nullptr, nullptr, nullptr, false));
    EXPECT_TRUE(grid.RayCast({105, 140}, {105, 160}, &hit, nullptr, &line, nullptr, nullptr, nullptr, false));
    terrain.DeleteTO(0);
}

TEST(TOFrameCounterTest, CountersRunToTheirLimitsAndFlashesLead)
{
    TO object;
    // A new object already rests at its limits: counters starting at 0 would show 5 after these
    // steps.
    for (int i = 0; i < 5; ++i)
        object.AdvanceFrameCounters();
    EXPECT_EQ(object.mChangeFrames, 30);
    EXPECT_EQ(object.mFlashFrames, 30);
    object.mFlashFrames = 0;
    object.mChangeFrames = 30;
    // The change counter drops from 30 to 1 on the first step, because it follows the flash
    // counter while that one is running.
    for (int i = 1; i < 30; ++i)
    {
        object.AdvanceFrameCounters();
        EXPECT_EQ(object.mFlashFrames, i);
        EXPECT_EQ(object.mChangeFrames, i);
    }
    object.AdvanceFrameCounters();
    EXPECT_EQ(object.mFlashFrames, 30);
    object.AdvanceFrameCounters();
    EXPECT_EQ(object.mChangeFrames, 30);
    // Lowering the limit pulls a counter that is already past it down on the next step.
    object.mChangeFramesLimit = 10;
    object.AdvanceFrameCounters();
    EXPECT_EQ(object.mChangeFrames, 10);

    // The terrain is built on the core, so the core is declared first and destroyed last.
    SceneCore core;
    SceneTerrain terrain(core);
    TO* a = terrain.AddTO();
    a->mFlashFrames = 3;
    terrain.AdvanceTOFrameCounters();
    EXPECT_EQ(a->mFlashFrames, 4);
    EXPECT_EQ(a->mChangeFrames, 4);
}

}  // namespace
}  // namespace SLV::test
