/*
 * Checks the geometry and colours of the meshes that the world grid builds to draw its own state.
 * Each case writes terrain, cell marks, heat or zone lists straight into the shared grid, calls a
 * build method and reads the result from a fixed slot of mDebugMeshes. Line meshes are read two
 * vertices at a time and quad meshes four at a time, so the expected counts also pin down how many
 * items were drawn. A refused build returns false and leaves its slot as it was. Because the grid
 * is shared between cases, the fixture frees every mesh before its texture managers go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../render/PictureFixtures.h"
#include "common/SharedWorldGrid.h"
#include "common/ShippedData.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "world/TO.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// The program's grid, freshly cleared, with the texture managers around it so
// that the field meshes load the shipped white picture.
class GridDebugMeshTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        test::InstallShippedData({"Textures/Lights/frag_white.png"});
        mGrid = &SharedWorldGrid();
    }
    // The grid outlives the case, so its meshes are emptied while the manager that owns their
    // textures still exists. The base class therefore tears down last.
    void TearDown() override
    {
        // The meshes hold textures of this case's manager.
        for (Mesh& mesh : mGrid->mDebugMeshes)
            mesh.Free();
        TextureFolderTest::TearDown();
    }

    // Registers an outline that belongs to no TO and returns its object index. The order matters:
    // the object gives the index, the lines are stored under it, and only then can they be indexed
    // by cell. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    int32_t AddTerrain(const std::vector<VectorF>& points)
    {
        const int32_t k = mGrid->mTerrainLines.AddObject(nullptr);
        EXPECT_TRUE(mGrid->RegisterTerrainLines(k, points.data(), int32_t(points.size())));
        EXPECT_TRUE(mGrid->IndexTerrainObjectLines(k));
        return k;
    }

    // The quad of a field mesh whose first corner is the fragment's lower-left corner; -1 when none.
    static int32_t QuadAt(const Mesh& mesh, float x, float y)
    {
        // Steps over whole quads and returns the index of a vertex, not of a quad. Exact
        // comparison works because fragment corners are whole numbers.
        for (int32_t v = 0; v + 3 < mesh.mVertices.count; v += 4)
            if (mesh.mVertices.data[v] == VectorF(x, y))
                return v;
        return -1;
    }

    // The assertion ends only this helper, so the calling test carries on after a missing texture.
    static void ExpectFieldTexture(const Mesh& mesh)
    {
        ASSERT_NE(mesh.mTexture, nullptr) << "the shipped white picture did not load";
        // The texture keeps its name relative to the Textures folder and with a backslash, unlike
        // the path it was installed from.
        EXPECT_EQ(mesh.mTexture->mFileName, u"Lights\\frag_white.png");
    }

    WorldGrid* mGrid = nullptr;
};

// Passed to BuildZonesMesh, which uses it to tell which listed objects count as active zones.
bool IsActive(const TO* object)
{
    return object->mActiveZone;
}

TEST_F(GridDebugMeshTest, TerrainLinesCarryTheirNormalTicks)
{
    // Counter-clockwise unit square at (10, 20): normals point outwards.
    AddTerrain({{10, 20}, {11, 20}, {11, 21}, {10, 21}});
    ASSERT_TRUE(mGrid->BuildTerrainLinesMesh());
    const Mesh& mesh = mGrid->mDebugMeshes[0];
    EXPECT_EQ(mesh.mPrimitive, PrimitiveLines);
    // Four lines with four vertices each: start and end of the line, then the middle of the line
    // and the tip of its normal tick, half a unit away.
    ASSERT_EQ(mesh.mVertices.count, 16);
    ASSERT_EQ(mesh.mColors.count, 16);
    // The lines may come in any order, so the bottom one is looked up by its ends. Its outward
    // normal points down, which puts the tick's tip at (10.5, 19.5).
    bool bottomSeen = false;
    for (int32_t v = 0; v < 16; v += 4)
    {
        const VectorF* p = mesh.mVertices.data + v;
        const ColorRGBA* c = mesh.mColors.data + v;
        EXPECT_EQ(c[0], ColorRGBA(255, 255, 255, 255));
        EXPECT_EQ(c[1], ColorRGBA(100, 100, 255, 255));
        EXPECT_EQ(c[2], ColorRGBA(55, 155, 55, 255));
        EXPECT_EQ(c[3], ColorRGBA(55, 155, 55, 55));
        EXPECT_EQ(p[2], (p[0] + p[1]) * 0.5f);
        EXPECT_NEAR((p[3] - p[2]).GetLength(), 0.5f, 1e-6f);
        if (p[0] == VectorF(10, 20) && p[1] == VectorF(11, 20))
        {
            bottomSeen = true;
            EXPECT_NEAR(p[3].mX, 10.5f, 1e-6f);
            EXPECT_NEAR(p[3].mY, 19.5f, 1e-6f);
        }
    }
    EXPECT_TRUE(bottomSeen);
}

TEST_F(GridDebugMeshTest, SolidCellsMarkSolidAndListedCellsLastFirst)
{
    // Cells are 0.25 wide, so column 40 and row 8 give the corner (10, 2).
    const int32_t solid = 40 + (8 << mGrid->mCellShift);   // corner (10, 2)
    const int32_t listed = 41 + (8 << mGrid->mCellShift);  // corner (10.25, 2)
    // A cell can be marked solid through a head of -2 or hold a list of objects. One of each is
    // set up here, as the two are drawn in different colours.
    mGrid->mTerrainObjectsPerCell.MarkHead(solid, -2);
    mGrid->mTerrainObjectsPerCell.PushFront(listed);
    ASSERT_TRUE(mGrid->BuildSolidCellsMesh());
    const Mesh& mesh = mGrid->mDebugMeshes[1];
    ASSERT_EQ(mesh.mVertices.count, 8);
    const VectorF* p = mesh.mVertices.data;
    // The later cell comes first.
    EXPECT_NEAR(p[0].mX, 10.30f, 1e-5f);
    // Each quad is drawn 0.05 smaller on every side: the cell from (10.25, 2) to (10.5, 2.25)
    // becomes (10.30, 2.05) to (10.45, 2.20). Vertex 1 is the corner opposite vertex 0 here,
    // whereas in the field meshes it is vertex 2.
    EXPECT_NEAR(p[0].mY, 2.05f, 1e-5f);
    EXPECT_NEAR(p[1].mX, 10.45f, 1e-5f);
    EXPECT_NEAR(p[1].mY, 2.20f, 1e-5f);
    EXPECT_NEAR(p[2].mY, 2.20f, 1e-5f);
    EXPECT_NEAR(p[3].mY, 2.05f, 1e-5f);
    EXPECT_NEAR(p[4].mX, 10.05f, 1e-5f);
    for (int32_t v = 0; v < 4; ++v)
    {
        // The first four vertices belong to the listed cell, drawn in faint yellow, and the next
        // four to the solid cell, drawn in opaque white.
        EXPECT_EQ(mesh.mColors.data[v], ColorRGBA(255, 255, 0, 80));
        EXPECT_EQ(mesh.mColors.data[4 + v], ColorRGBA(255, 255, 255, 255));
    }
}

TEST_F(GridDebugMeshTest, TerrainBuildersWaitForTheTerrainIndexAndACellSize)
{
    AddTerrain({{10, 20}, {11, 20}, {11, 21}, {10, 21}});
    // Emptied first, so that a count of zero below proves the refused calls built nothing.
    mGrid->mDebugMeshes[0].Free();
    mGrid->mTerrainIndexReady = false;
    EXPECT_FALSE(mGrid->BuildTerrainLinesMesh());
    EXPECT_FALSE(mGrid->BuildSolidCellsMesh());
    EXPECT_EQ(mGrid->mDebugMeshes[0].mVertices.count, 0);
    // Set back so that the refusals below can come only from the cell size of zero.
    mGrid->mTerrainIndexReady = true;

    mGrid->mCellSize = 0.0f;
    EXPECT_FALSE(mGrid->BuildTerrainLinesMesh());
    EXPECT_FALSE(mGrid->BuildSolidCellsMesh());
    EXPECT_FALSE(mGrid->BuildCellLinesMesh());
    EXPECT_FALSE(mGrid->BuildGuideLineMeshes());
    mGrid->mCellSize = 0.25f;
    EXPECT_EQ(mGrid->mDebugMeshes[0].mVertices.count, 0);
    EXPECT_EQ(mGrid->mDebugMeshes[2].mVertices.count, 0);
}

TEST_F(GridDebugMeshTest, CellLinesHaveEveryFourthLineYellow)
{
    ASSERT_TRUE(mGrid->BuildCellLinesMesh());
    const Mesh& mesh = mGrid->mDebugMeshes[2];
    // A width of 1024 at 0.25 per cell gives 4096 cells and so 4097 lines each way. The horizontal
    // lines come first, so vertical line k starts at vertex 2 * (4097 + k).
    ASSERT_EQ(mesh.mVertices.count, 2 * (4097 + 4097));
    const ColorRGBA yellow(255, 255, 0, 80), faint(255, 255, 255, 50);
    // Samples both ends and the lines around a fourth one. Every fourth line lies on a whole unit,
    // as 4 * 0.25 = 1.
    for (int32_t k : {0, 1, 3, 4, 4096})
    {
        const ColorRGBA expected = k % 4 == 0 ? yellow : faint;
        const VectorF* h = mesh.mVertices.data + 2 * k;
        const VectorF* v = mesh.mVertices.data + 2 * (4097 + k);
        EXPECT_EQ(h[0], VectorF(0.0f, 0.25f * float(k))) << k;
        EXPECT_EQ(h[1], VectorF(1024.0f, 0.25f * float(k))) << k;
        EXPECT_EQ(v[0], VectorF(0.25f * float(k), 0.0f)) << k;
        EXPECT_EQ(v[1], VectorF(0.25f * float(k), 1024.0f)) << k;
        EXPECT_EQ(mesh.mColors.data[2 * k], expected) << k;
        EXPECT_EQ(mesh.mColors.data[2 * (4097 + k) + 1], expected) << k;
    }
}

TEST_F(GridDebugMeshTest, GuideMeshesHoldTheirStepsAndClosingEdges)
{
    ASSERT_TRUE(mGrid->BuildGuideLineMeshes());
    // Lines start at 0 and stop at the last multiple within 1024: step 5 ends at 1020, which makes
    // 1020 / 5 + 1 = 205. Only step 1 lands exactly on 1024, so the other steps need two more
    // lines to close the far sides.
    const struct
    {
        float step;
        int32_t linesPerDirection;
        bool edges;
    } cases[] = {{1, 1025, false}, {5, 205, true}, {25, 41, true}, {100, 11, true}};
    for (int32_t m = 0; m < 4; ++m)
    {
        const auto& c = cases[m];
        const Mesh& mesh = mGrid->mDebugMeshes[6 + m];
        const int32_t lines = 2 * c.linesPerDirection + (c.edges ? 2 : 0);
        EXPECT_EQ(mesh.mPrimitive, PrimitiveLines) << c.step;
        EXPECT_EQ(mesh.mTexture, nullptr) << c.step;
        ASSERT_EQ(mesh.mVertices.count, 2 * lines) << c.step;
        const VectorF* p = mesh.mVertices.data;
        const int32_t last = c.linesPerDirection - 1;
        EXPECT_EQ(p[2 * last], VectorF(0.0f, c.step * float(last))) << c.step;
        EXPECT_EQ(p[2 * (c.linesPerDirection + last) + 1], VectorF(c.step * float(last), 1024.0f)) << c.step;
        if (c.edges)
        {
            // The closing lines are the last four vertices, first the one along y = 1024 and then
            // the one along x = 1024.
            EXPECT_EQ(p[2 * lines - 4], VectorF(0.0f, 1024.0f)) << c.step;
            EXPECT_EQ(p[2 * lines - 2], VectorF(1024.0f, 0.0f)) << c.step;
            EXPECT_EQ(p[2 * lines - 1], VectorF(1024.0f, 1024.0f)) << c.step;
        }
        for (int32_t v = 0; v < mesh.mColors.count; ++v)
            ASSERT_EQ(mesh.mColors.data[v], ColorRGBA(255, 255, 255, 50)) << c.step;
    }
}

TEST_F(GridDebugMeshTest, RadialGuideHoldsItsCirclesAndWideBounds)
{
    ASSERT_TRUE(mGrid->BuildGravityCircleMesh());
    const Mesh& mesh = mGrid->mDebugMeshes[3];
    // 36 spoke points, a 3-segment circle for radius 0, 5r segments for r = 10 .. 510, two far points.
    int32_t segments = 3;
    // Adds 5 * (10 + 20 + ... + 510) = 66300 to the 3 above, so with two vertices per segment the
    // mesh holds 36 + 132606 + 2 = 132644.
    for (int32_t r = 10; r <= 510; r += 10)
        segments += 5 * r;
    ASSERT_EQ(mesh.mVertices.count, 36 + 2 * segments + 2);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(512.0f, 0.0f));
    // Vertex 9 is a quarter turn from vertex 0, which fits 36 points ten degrees apart at radius
    // 512 around the origin.
    EXPECT_NEAR(mesh.mVertices.data[9].mX, 0.0f, 1e-3f);
    EXPECT_NEAR(mesh.mVertices.data[9].mY, 512.0f, 1e-3f);
    EXPECT_EQ(mesh.mBounds.mP1, VectorF(-100000.0f, -100000.0f));
    EXPECT_EQ(mesh.mBounds.mP2, VectorF(100000.0f, 100000.0f));
}

TEST_F(GridDebugMeshTest, HeatingQuadsAreRedOrBlueWithAlphaByHeat)
{
    // The sign picks red or blue, and the alphas fit 30 + 1000 * |heat| capped at 190: 0.05 gives
    // 80, -0.1 gives 130, and both -1 and infinity reach the cap.
    const struct
    {
        int32_t column, row;
        float heat;
        ColorRGBA color;
    } cases[] = {
        {3, 2, 0.05f, {255, 0, 0, 80}},
        {4, 2, -1.0f, {0, 0, 255, 190}},
        {5, 7, 0.0001f, {255, 0, 0, 30}},
        {6, 7, -0.1f, {0, 0, 255, 130}},
        {7, 7, INFINITY, {255, 0, 0, 190}},
    };
    for (const auto& c : cases)
        mGrid->mHeatingField.At(c.column + (c.row << mGrid->mFragmentShift)).mHeat = c.heat;
    ASSERT_TRUE(mGrid->BuildHeatingMesh());
    const Mesh& mesh = mGrid->mDebugMeshes[4];
    ExpectFieldTexture(mesh);
    // Only fragments that hold heat get a quad, so five entries make twenty vertices.
    ASSERT_EQ(mesh.mVertices.count, 4 * 5);
    for (const auto& c : cases)
    {
        const int32_t v = QuadAt(mesh, float(c.column), float(c.row));
        ASSERT_GE(v, 0) << c.heat;
        EXPECT_EQ(mesh.mVertices.data[v + 2], VectorF(float(c.column + 1), float(c.row + 1))) << c.heat;
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(mesh.mColors.data[v + i], c.color) << c.heat;
    }

    // Heat entered by a terrain outline over one fragment, and an empty field after a reset.
    mGrid->ResetHeatingField(1.0f, -1.0f);
    BasicArray<VectorF> outline;
    for (const VectorF& p : {VectorF(20.1f, 30.1f), VectorF(20.9f, 30.1f), VectorF(20.9f, 30.9f), VectorF(20.1f, 30.9f)})
        outline.Add(p);
    mGrid->AddTerrainHeat(outline, 0.05f, -1.0f, 1.0f);
    ASSERT_TRUE(mGrid->BuildHeatingMesh());
    // One quad shows that the five earlier ones went with the reset and that a rebuild replaces
    // the mesh. The outline stays within the fragment whose corner is (20, 30).
    ASSERT_EQ(mesh.mVertices.count, 4);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(20.0f, 30.0f));
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(255, 0, 0, 80));

    mGrid->mEnabled = false;
    EXPECT_FALSE(mGrid->BuildHeatingMesh());
    EXPECT_FALSE(mGrid->BuildZonesMesh(IsActive));
    // The refused build did not clear the mesh, which still holds the quad built before.
    EXPECT_EQ(mesh.mVertices.count, 4);
}

TEST_F(GridDebugMeshTest, ZoneQuadsCountActiveZoneObjects)
{
    // Sized once up front, because the grid stores pointers to the elements and a growing vector
    // would move them.
    std::vector<TO> objects(6);
    objects[0].mActiveZone = false;
    for (int32_t i = 1; i < 6; ++i)
        objects[i].mActiveZone = true;
    // Fragment column -> objects listed there.
    const struct
    {
        int32_t column;
        std::vector<int32_t> listed;
        ColorRGBA color;
    } cases[] = {
        {10, {0}, {255, 255, 255, 80}},
        {11, {1}, {0, 255, 0, 50}},
        {12, {0, 1, 2}, {0, 255, 0, 100}},
        {13, {1, 2, 3}, {0, 255, 0, 150}},
        {14, {1, 2, 3, 4}, {0, 255, 0, 200}},
        {15, {1, 2, 3, 4, 5, 0}, {0, 255, 0, 200}},
    };
    const int32_t row = 40;
    for (const auto& c : cases)
        for (int32_t o : c.listed)
        {
            const int32_t node = mGrid->mFragmentZones.PushFront(c.column + (row << mGrid->mFragmentShift));
            ASSERT_GE(node, 0);
            // The object pointers live in an array parallel to the list's nodes. Adding a node can
            // enlarge the node storage, so this array is brought to the same room before the new
            // index is written.
            const int32_t room = mGrid->mFragmentZones.NodeRoom();
            mGrid->mZoneTerrainObjects.SetSize(room, room);
            mGrid->mZoneTerrainObjects.data[node] = &objects[o];
        }
    ASSERT_TRUE(mGrid->BuildZonesMesh(IsActive));
    const Mesh& mesh = mGrid->mDebugMeshes[5];
    ExpectFieldTexture(mesh);
    // One quad for each fragment, however many objects it lists.
    ASSERT_EQ(mesh.mVertices.count, 4 * 6);
    for (const auto& c : cases)
    {
        const int32_t v = QuadAt(mesh, float(c.column), float(row));
        ASSERT_GE(v, 0) << c.column;
        EXPECT_EQ(mesh.mVertices.data[v + 2], VectorF(float(c.column + 1), float(row + 1))) << c.column;
        EXPECT_EQ(mesh.mColors.data[v], c.color) << c.column;
    }
}

}  // namespace
}  // namespace SLV
