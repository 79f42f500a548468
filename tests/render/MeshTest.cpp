// The mesh record: filling, copying, geometry and the culling cells.
#include <cmath>
#include <vector>

#include "MeshFixtures.h"
#include "geometry/TOQuad.h"
#include "render/gl/GLMesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"

namespace SLV::test {

namespace {

// Small triangles, one centred on each point of a grid with the given spacing.
void FillGrid(Mesh& mesh, float width, float height, float spacing)
{
    for (float y = spacing / 2; y < height; y += spacing)
        for (float x = spacing / 2; x < width; x += spacing)
        {
            // Taken before the three vertices are added, so it is the index of the first of them:
            // with one triangle already stored, v is 3.
            const int32_t v = mesh.mVertices.count;
            mesh.mVertices.AddAligned({x - 1, y - 1});
            mesh.mVertices.AddAligned({x + 1, y - 1});
            mesh.mVertices.AddAligned({x, y + 1});
            mesh.mTriangles.Add({v, v + 1, v + 2});
        }
}

// The mean of the corners lies at the given point, but the middle of the bounding box is half a
// unit higher, since y runs from -1 to +2. In x both agree, and the box reaches one unit to each
// side.
void AddTriangleAt(Mesh& mesh, VectorF center)
{
    const int32_t v = mesh.mVertices.count;
    mesh.mVertices.AddAligned(center + VectorF(-1, -1));
    mesh.mVertices.AddAligned(center + VectorF(1, -1));
    mesh.mVertices.AddAligned(center + VectorF(0, 2));
    mesh.mTriangles.Add({v, v + 1, v + 2});
}

// Middle of the triangle's bounding box, not the mean of its corners. For a triangle from FillGrid
// this gives back the grid point itself.
VectorF Center(const Mesh& mesh, const MeshTriangle& t)
{
    const VectorF* v = mesh.mVertices.data;
    VectorF lo(std::min({v[t.mA].mX, v[t.mB].mX, v[t.mC].mX}), std::min({v[t.mA].mY, v[t.mB].mY, v[t.mC].mY}));
    VectorF hi(std::max({v[t.mA].mX, v[t.mB].mX, v[t.mC].mX}), std::max({v[t.mA].mY, v[t.mB].mY, v[t.mC].mY}));
    return (lo + hi) * 0.5f;
}

// The mesh's own triangle array is passed twice, as input and as output, so a successful build
// reorders it in place. A test that needs the old order must copy it first.
bool Build(Mesh& mesh, float cellSize, const RectF& bounds)
{
    return MeshCells::Build(&mesh.mRanges, cellSize, bounds, &mesh.mVertices, &mesh.mTriangles, &mesh.mTriangles);
}

TEST(MeshCellsTest, GridFollowsTheBoundsCappedAtTenByTen)
{
    struct Case
    {
        float mWidth, mHeight, mCellSize;
        int mColumns, mRows;
    };
    // The bounds are divided by the cell size, rounded down and held between 1 and 10; the cells
    // then stretch to fill the bounds. 1000 / 128 is 7.8, giving 7 columns, while 100 / 128 gives
    // 0, which is raised to 1.
    const Case cases[] = {
        {1000, 300, 128, 7, 2},     // 142.9 x 150 cells
        {5000, 5000, 128, 10, 10},  // capped: cells of 500
        {100, 100, 128, 1, 1},      // smaller than a cell: one range
        {400, 100, 100, 4, 1},
    };
    for (const Case& c : cases)
    {
        Mesh mesh;
        // A spacing of 25 puts triangles into every cell of these cases. Empty cells are dropped,
        // so only then does the range count equal columns times rows, and only then can r be
        // turned back into a column and a row.
        FillGrid(mesh, c.mWidth, c.mHeight, 25);
        const int triangles = mesh.mTriangles.count;
        const RectF bounds(0, 0, c.mWidth, c.mHeight);
        std::vector<VectorF> centers;
        for (int i = 0; i < triangles; ++i)
            centers.push_back(Center(mesh, mesh.mTriangles.data[i]));

        ASSERT_TRUE(Build(mesh, c.mCellSize, bounds)) << c.mWidth;
        ASSERT_EQ(mesh.mRanges.count, c.mColumns * c.mRows) << c.mWidth << " x " << c.mHeight;
        ASSERT_EQ(mesh.mTriangles.count, triangles);
        const float cellW = c.mWidth / float(c.mColumns);
        const float cellH = c.mHeight / float(c.mRows);
        // Ranges must follow one another without gap or overlap, and the last must end at the
        // triangle count; otherwise triangles would be lost or belong to two cells.
        int next = 0;
        for (int r = 0; r < mesh.mRanges.count; ++r)
        {
            const MeshRange& range = mesh.mRanges.data[r];
            EXPECT_EQ(range.mFirst, next);
            EXPECT_EQ(range.mFill, 0);
            next += range.mCount;
            const int column = r % c.mColumns;
            const int row = r / c.mColumns;
            for (int i = range.mFirst; i < range.mFirst + range.mCount; ++i)
            {
                const VectorF center = Center(mesh, mesh.mTriangles.data[i]);
                EXPECT_EQ(int(center.mX / cellW), column);
                EXPECT_EQ(int(center.mY / cellH), row);
            }
            // A cell's bounds hold its grid rectangle and every triangle in it.
            EXPECT_LE(range.mBounds.mP1.mX, float(column) * cellW + 1e-3f);
            EXPECT_GE(range.mBounds.mP2.mX, float(column + 1) * cellW - 1e-3f);
        }
        EXPECT_EQ(next, triangles);
    }
}

TEST(MeshCellsTest, CellsKeepSourceOrderAndTrianglesOnTheFarEdgeStayInTheirRow)
{
    Mesh mesh;
    AddTriangleAt(mesh, {10, 200});    // cell (0, 1)
    // 1000 / 142.86 is column 7, one past the last, so it has to be held at 6. Unclamped, the cell
    // index 0 * 7 + 7 would be that of cell (0, 1), a row too far up.
    AddTriangleAt(mesh, {1000, 10});   // centre exactly on the right edge: cell (6, 0)
    AddTriangleAt(mesh, {10, 10});     // cell (0, 0)
    AddTriangleAt(mesh, {20, 20});     // cell (0, 0), after the one above
    // Copied because the build rewrites the array. The mA values 0, 3, 6 and 9 identify the
    // triangles; afterwards they must read 6, 9, 3, 0.
    const MeshTriangle source[4] = {mesh.mTriangles.data[0], mesh.mTriangles.data[1], mesh.mTriangles.data[2],
                                    mesh.mTriangles.data[3]};
    ASSERT_TRUE(Build(mesh, 128, RectF(0, 0, 1000, 300)));
    ASSERT_EQ(mesh.mRanges.count, 3);
    // Cell order: (0, 0), (6, 0), then (0, 1).
    EXPECT_EQ(mesh.mRanges.data[0].mCount, 2);
    EXPECT_EQ(mesh.mTriangles.data[0].mA, source[2].mA);
    EXPECT_EQ(mesh.mTriangles.data[1].mA, source[3].mA);
    EXPECT_EQ(mesh.mTriangles.data[2].mA, source[1].mA);
    EXPECT_EQ(mesh.mTriangles.data[3].mA, source[0].mA);
    // The edge cell's bounds grew with its triangle beyond the grid.
    EXPECT_NEAR(mesh.mRanges.data[1].mBounds.mP1.mX, 6 * 1000.0f / 7, 1e-3f);
    EXPECT_EQ(mesh.mRanges.data[1].mBounds.mP2.mX, 1001.0f);
}

TEST(MeshCellsTest, RefusedAndSingleRangeCases)
{
    Mesh mesh;
    FillGrid(mesh, 500, 500, 50);
    const int triangles = mesh.mTriangles.count;

    // A leftover range is put in so that the count of zero proves that a refused build clears the
    // ranges instead of leaving them as they were.
    mesh.mRanges.Add({});
    EXPECT_FALSE(Build(mesh, 128, RectF(0, 0, 500, 0)));   // zero height
    EXPECT_EQ(mesh.mRanges.count, 0);

    ASSERT_TRUE(Build(mesh, 0, RectF(0, 0, 500, 500)));
    ASSERT_EQ(mesh.mRanges.count, 1);
    EXPECT_EQ(mesh.mRanges.data[0].mCount, triangles);

    // Everything in one corner: the empty cells are dropped.
    Mesh corner;
    AddTriangleAt(corner, {5, 5});
    AddTriangleAt(corner, {9, 9});
    // The grid has 7 x 7 cells here, and both triangles fall into the one at the origin, so one
    // range is left out of 49.
    ASSERT_TRUE(Build(corner, 128, RectF(0, 0, 1000, 1000)));
    ASSERT_EQ(corner.mRanges.count, 1);
    EXPECT_EQ(corner.mRanges.data[0].mCount, 2);

    // A triangle naming a vertex that does not exist refuses the build.
    corner.mTriangles.Add({0, 1, 99});
    EXPECT_FALSE(Build(corner, 128, RectF(0, 0, 1000, 1000)));
    EXPECT_EQ(corner.mRanges.count, 0);
}

TEST_F(MeshTest, SetVerticesRefusesTooFewColoursAndKeepsTheOldGeometry)
{
    Mesh mesh;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    for (int i = 0; i < 10; ++i)
        points.Add({float(i), float(2 * i)});
    for (int i = 0; i < 12; ++i)
        colors.Add(ColorRGBA(uint8_t(i), 0, 0, 255));

    ASSERT_TRUE(mesh.SetVertices(points, colors, PrimitiveLines));
    EXPECT_EQ(mesh.mVertices.count, 10);
    EXPECT_EQ(mesh.mColors.count, 12);
    EXPECT_EQ(mesh.mBounds, RectF(0, 0, 9, 18));
    EXPECT_TRUE(mesh.mVerticesChanged && mesh.mTrianglesChanged);

    // Nine colours are now too few for ten points. The first point changes as well, so the check
    // of vertex 0 would reveal a copy made before the refusal.
    colors.count = 9;
    points.data[0] = {-50, -50};
    EXPECT_FALSE(mesh.SetVertices(points, colors, PrimitiveTriangles));
    EXPECT_EQ(mesh.mPrimitive, PrimitiveLines);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(0, 0));
    EXPECT_EQ(mesh.mColors.count, 12);

    BasicArray<VectorF> none;
    EXPECT_FALSE(mesh.SetVerticesWithColor(none, PrimitiveLines, ColorRGBA(1, 2, 3, 4)));
    ASSERT_TRUE(mesh.SetVerticesWithColor(points, PrimitiveLines, ColorRGBA(1, 2, 3, 4)));
    EXPECT_EQ(mesh.mColors.count, 0);
    EXPECT_EQ(mesh.mColor, ColorRGBA(1, 2, 3, 4));
}

TEST_F(MeshTest, CopyFromTakesTheDrawingStateButNotTheGPULink)
{
    Texture* texture = MakeTexture({8, 8});
    Mesh source;
    source.SetQuad(texture, RectF(0, 0, 4, 4), ColorRGBA(9, 9, 9, 9), false, false);
    source.mColor = ColorRGBA(10, 20, 30, 40);
    source.mBlendMode = 7;
    source.mOwnerValue = 3;
    Mesh target;
    GLMeshHandle handle;
    target.mGLMeshHandle = &handle;
    target.CopyFrom(source);

    EXPECT_EQ(target.mColor, source.mColor);
    EXPECT_EQ(target.mBlendMode, 7);
    EXPECT_EQ(target.mOwnerValue, 3);
    EXPECT_EQ(target.mTexture, texture);
    EXPECT_EQ(texture->mRefCount, 3);   // the test, source and target
    ASSERT_EQ(target.mRanges.count, 1);
    EXPECT_EQ(target.mRanges.data[0].mCount, 2);
    EXPECT_EQ(target.mVertices.count, 4);
    EXPECT_EQ(target.mVertices.capacity, source.mVertices.capacity);
    EXPECT_EQ(target.mGLMeshHandle, &handle);
    target.CopyFrom(target);   // onto itself: nothing is lost
    EXPECT_EQ(target.mVertices.count, 4);
    // Locals are destroyed in reverse order, so the handle goes before the target. Unlinking it
    // keeps the mesh from being destroyed with a pointer to a dead object.
    target.mGLMeshHandle = nullptr;
}

TEST_F(MeshTest, ThreeDimensionalFormsSwitchOnlyOnce)
{
    Mesh mesh;
    mesh.SetColorQuad(RectF(0, 0, 2, 2), ColorRGBA(1, 1, 1, 1));
    mesh.To3D(5);
    ASSERT_TRUE(mesh.mUse3D);
    ASSERT_EQ(mesh.mVertices3D.count, 4);
    EXPECT_EQ(mesh.mVertices3D.data[2].mZ, 5);
    mesh.To3D(9);   // already 3D: the z given is ignored
    EXPECT_EQ(mesh.mVertices3D.data[2].mZ, 5);
    // While mUse3D is set the 3D array is the one in use, so To2D has to carry its x and y back:
    // the 7 written here reaches mVertices and z is dropped.
    mesh.mVertices3D.data[0].mX = 7;
    mesh.To2D();
    EXPECT_FALSE(mesh.mUse3D);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(7, 0));
    EXPECT_EQ(mesh.mVertices3D.count, 4);   // kept

    // A depth reaches every vertex whether the mesh was flat or not, and clearing keeps the positions.
    mesh.SetDepth(-0.5f);
    EXPECT_TRUE(mesh.mUse3D);
    // The mesh is 3D by now, a state in which To3D ignores its argument; SetDepth must still
    // overwrite z in all four vertices.
    mesh.SetDepth(-0.75f);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.mVertices3D.data[i].mZ, -0.75f) << i;
    mesh.ClearDepth();
    EXPECT_FALSE(mesh.mUse3D);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(7, 0));
}

TEST_F(MeshTest, AppendRaisesTheAppendedIndices)
{
    Mesh quad;
    quad.SetColorQuad(RectF(0, 0, 1, 1), ColorRGBA(1, 2, 3, 4));
    Mesh mesh;
    // Six vertices without triangles make the offset 6, so the quad's {0, 1, 2} and {2, 3, 0} must
    // become {6, 7, 8} and {8, 9, 6}.
    for (int i = 0; i < 6; ++i)
        mesh.mVertices.AddAligned({float(i), 0});
    mesh.Append(quad);
    ASSERT_EQ(mesh.mVertices.count, 10);
    ASSERT_EQ(mesh.mTriangles.count, 2);
    EXPECT_EQ(mesh.mTriangles.data[0].mA, 6);
    EXPECT_EQ(mesh.mTriangles.data[0].mC, 8);
    EXPECT_EQ(mesh.mTriangles.data[1].mA, 8);
    EXPECT_EQ(mesh.mTriangles.data[1].mB, 9);
    EXPECT_EQ(mesh.mTriangles.data[1].mC, 6);

    // Onto itself: the appended copy reads the arrays as they were.
    quad.Append(quad);
    ASSERT_EQ(quad.mVertices.count, 8);
    ASSERT_EQ(quad.mTriangles.count, 4);
    // Vertex 6 is a copy of vertex 2, four places on, and the last triangle starts at 2 + 4 = 6.
    EXPECT_EQ(quad.mVertices.data[6], VectorF(1, 1));
    EXPECT_EQ(quad.mTriangles.data[3].mA, 6);
    EXPECT_EQ(quad.mColors.count, 8);
}

TEST_F(MeshTest, PixelsGoToTheTextureOnlyWhenThereAreEnough)
{
    Mesh mesh;
    // A 64 x 32 texture needs 2048 bytes, one per pixel, so this is one short. The call creates
    // the texture even though it then fails.
    mesh.mPixels.SetSize(2047, 2047);
    EXPECT_FALSE(mesh.HandPixelsToTexture({64, 32}));
    EXPECT_EQ(mesh.mPixels.count, 2047);
    ASSERT_NE(mesh.mTexture, nullptr);   // the new texture stays
    EXPECT_TRUE(mesh.mTexture->mOneChannel);

    mesh.mPixels.SetSize(2048, 2048);
    mesh.mPixels.data[5] = 77;
    // Remembered to show that the buffers change hands without copying: the texture ends up with
    // this very array, and the mesh with the one the texture had.
    uint8_t* given = mesh.mPixels.data;
    ASSERT_TRUE(mesh.HandPixelsToTexture({64, 32}));
    EXPECT_EQ(mesh.mTexture->mBytePixels.data, given);
    EXPECT_EQ(mesh.mTexture->mBytePixels.data[5], 77);
    EXPECT_TRUE(mesh.mTexture->mGPUStale);
    EXPECT_EQ(mesh.mPixels.count, 2048);   // the texture's zeroed buffer came back
    EXPECT_NE(mesh.mPixels.data, given);
    EXPECT_EQ(mTextures->mDynamicTextures.count, 1);   // the first texture was released

    // Two negative sides multiply to +2048, which the pixel count would satisfy, so the product
    // alone can't decide the refusal.
    EXPECT_FALSE(mesh.HandPixelsToTexture({-64, -32}));
}

TEST_F(MeshTest, GeometryOperations)
{
    Mesh mesh;
    mesh.SetRect(nullptr, RectF(0, 0, 200, 100), ColorRGBA(1, 1, 1, 1));
    mesh.Translate({10, 20});
    EXPECT_EQ(mesh.mBounds, RectF(10, 20, 210, 120));
    ASSERT_EQ(mesh.mRanges.count, 1);
    EXPECT_EQ(mesh.mRanges.data[0].mBounds, RectF(10, 20, 210, 120));
    EXPECT_TRUE(mesh.AreTrianglesCounterClockwise());
    EXPECT_FALSE(mesh.AreTrianglesClockwise());

    // Across the y axis (angle 0), then across the x axis (a quarter turn).
    Mesh point;
    point.mVertices.AddAligned({2, 1});
    // The angle gives the direction in which points are flipped, not that of the mirror line: 0
    // reverses x and a quarter turn reverses y.
    point.Mirror({0, 0}, 0);
    EXPECT_TRUE(Near(point.mVertices.data[0], {-2, 1}));
    point.Mirror({0, 0}, 1.5707964f);
    EXPECT_TRUE(Near(point.mVertices.data[0], {-2, -1}));
    // The line now passes through y = 5. The point at y = -1 is 6 below it and lands 6 above, at
    // 11.
    point.Mirror({0, 5}, 1.5707964f);
    EXPECT_TRUE(Near(point.mVertices.data[0], {-2, 11}));

    // One reversed triangle is enough to make the answer false for the whole mesh. Without
    // triangles both questions are answered with true, as nothing contradicts either.
    mesh.mTriangles.data[0] = {0, 2, 1};
    EXPECT_FALSE(mesh.AreTrianglesCounterClockwise());
    Mesh empty;
    EXPECT_TRUE(empty.AreTrianglesClockwise() && empty.AreTrianglesCounterClockwise());
    EXPECT_FALSE(empty.ComputeBounds());
    EXPECT_FALSE(empty.SetAllVertexColors(ColorRGBA(1, 1, 1, 1)));
}

TEST_F(MeshTest, DeformByGridMovesEveryVertexToItsCell)
{
    TOQuad grid;
    // The edges run round the square, each starting at the corner where the one before ended. A 2
    // x 2 grid has points 0 to 2 in each direction, 5 units apart, so {1, 2} is (5, 10) and 3 lies
    // outside.
    grid.mEdges[0] = {{0, 0}, {10, 0}, {}, {}};
    grid.mEdges[1] = {{10, 0}, {10, 10}, {}, {}};
    grid.mEdges[2] = {{10, 10}, {0, 10}, {}, {}};
    grid.mEdges[3] = {{0, 10}, {0, 0}, {}, {}};
    grid.SetGridSize(2, 2);
    Mesh mesh;
    for (int i = 0; i < 3; ++i)
        mesh.mVertices.AddAligned({-1, -1});
    BasicArray<VectorI> cells;
    cells.Add({0, 0});
    cells.Add({1, 2});
    cells.Add({3, 0});   // outside the grid: stays
    ASSERT_TRUE(mesh.DeformByGrid(&grid, cells));
    EXPECT_TRUE(Near(mesh.mVertices.data[0], {0, 0}));
    EXPECT_TRUE(Near(mesh.mVertices.data[1], {5, 10}));
    EXPECT_EQ(mesh.mVertices.data[2], VectorF(-1, -1));
    cells.count = 2;
    EXPECT_FALSE(mesh.DeformByGrid(&grid, cells));
    EXPECT_FALSE(mesh.DeformByGrid(nullptr, cells));
}

TEST_F(MeshTest, FreeAndResetLetGoOfTheTextureAndTheGPURecord)
{
    Renderer renderer;
    Texture* texture = MakeTexture({4, 4});
    Mesh mesh;
    mesh.SetQuad(texture, RectF(0, 0, 1, 1), ColorRGBA(1, 1, 1, 1), false, false);
    mesh.mBlendMode = 4;
    EXPECT_EQ(texture->mRefCount, 2);
    // Reset gives up the texture reference and the geometry but keeps settings such as the blend
    // mode, so the mesh can be filled again for the same use.
    mesh.Reset();
    EXPECT_EQ(texture->mRefCount, 1);
    EXPECT_EQ(mesh.mVertices.count, 0);
    EXPECT_EQ(mesh.mBlendMode, 4);   // the drawing state stays

    mesh.SetTexture(texture);
    GLMeshHandle* handle = renderer.Records().CreateGLMesh();
    mesh.mGLMeshHandle = handle;
    mesh.Free();
    EXPECT_EQ(texture->mRefCount, 1);
    EXPECT_EQ(mesh.mTexture, nullptr);
    EXPECT_EQ(mesh.mGLMeshHandle, nullptr);
    // Free unlinks the record and marks it as released; the handle itself still exists afterwards
    // and can be read.
    EXPECT_EQ(handle->mReleased, 1);
}

}  // namespace

}  // namespace SLV::test
