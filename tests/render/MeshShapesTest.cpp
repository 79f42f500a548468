// The filled shape builders: their vertex and triangle counts and layouts.
#include <vector>

#include "MeshFixtures.h"
#include "foundation/Angle.h"
#include "geometry/TOQuad.h"
#include "geometry/Polygon.h"
#include "render/Texture.h"

namespace SLV::test {

namespace {

// Copying the arrays into vectors lets one comparison check the count, the order and the exact
// values.
std::vector<VectorF> Vertices(const Mesh& mesh)
{
    return {mesh.mVertices.data, mesh.mVertices.data + mesh.mVertices.count};
}

std::vector<VectorF> UVs(const Mesh& mesh)
{
    return {mesh.mUVs.data, mesh.mUVs.data + mesh.mUVs.count};
}

const ColorRGBA White{255, 255, 255, 255};

using MeshShapesTest = MeshTest;

TEST_F(MeshShapesTest, QuadLayouts)
{
    const std::vector<VectorF> standardUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case
    {
        bool mFlipped;
        std::vector<VectorF> mVertices;
    };
    // Flipping exchanges the upper and lower vertices and leaves the UVs alone, so the picture
    // turns upside down while the bounds and triangles stay the same.
    const Case cases[] = {
        {false, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {true, {{0, 1}, {2, 1}, {2, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        Mesh mesh;
        ASSERT_TRUE(mesh.SetQuad(nullptr, RectF(0, 0, 2, 1), White, false, c.mFlipped));
        EXPECT_EQ(Vertices(mesh), c.mVertices);
        EXPECT_EQ(UVs(mesh), standardUVs);
        ASSERT_EQ(mesh.mTriangles.count, 2);
        // The two triangles share the diagonal from vertex 0 to vertex 2 and wind the same way: 0,
        // 1, 2 and 2, 3, 0.
        EXPECT_EQ(mesh.mTriangles.data[0].mA, 0);
        EXPECT_EQ(mesh.mTriangles.data[0].mC, 2);
        EXPECT_EQ(mesh.mTriangles.data[1].mA, 2);
        EXPECT_EQ(mesh.mTriangles.data[1].mB, 3);
        EXPECT_EQ(mesh.mTriangles.data[1].mC, 0);
        EXPECT_EQ(mesh.mBounds, RectF(0, 0, 2, 1));
        ASSERT_EQ(mesh.mRanges.count, 1);
        EXPECT_EQ(mesh.mRanges.data[0].mCount, 2);
        EXPECT_EQ(mesh.mWrapU, 0);
        EXPECT_TRUE(mesh.mVerticesChanged && mesh.mTrianglesChanged);
    }
}

TEST_F(MeshShapesTest, PartialAndInsetQuadsCutTheirUVs)
{
    Texture* whole = MakeTexture({64, 32});
    Mesh bar;
    bar.SetQuadPartial(whole, RectF(0, 0, 4, 4), White, 0.25f);
    // Only the picture is cut: u stops at 0.25 while the quad keeps its full width of 4, so the
    // left quarter is stretched over it.
    EXPECT_EQ(UVs(bar), (std::vector<VectorF>{{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}));
    EXPECT_EQ(Vertices(bar), (std::vector<VectorF>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));

    Mesh column;
    column.SetQuadPartialHeight(whole, RectF(0, 0, 4, 4), White, 0.5f);
    // Unlike the width version, this cuts the quad as well: half of the height 4 leaves the top
    // edge at 2, and v is cut by the same fraction, so the picture keeps its scale.
    EXPECT_EQ(Vertices(column), (std::vector<VectorF>{{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
    const RectF frame = whole->GetFrameUV(0, 0, 1, 1);
    EXPECT_TRUE(Near(column.mUVs.data[2], {frame.mP2.mX, frame.mP2.mY + (frame.mP1.mY - frame.mP2.mY) * 0.5f}));

    Mesh inset;
    inset.SetQuadInset(whole, RectF(0, 0, 4, 4), White);
    // The inset is half a texel on each side: 0.5 / 64 = 1 / 128 across and 0.5 / 32 = 1 / 64
    // down. Sampling at the border then stays within the picture.
    EXPECT_TRUE(Near(inset.mUVs.data[0], {1.0f / 128, 1.0f / 64}, 1e-7f));
    EXPECT_TRUE(Near(inset.mUVs.data[2], {1 - 1.0f / 128, 1 - 1.0f / 64}, 1e-7f));
    Mesh sized;
    sized.SetQuadInsetForSize({64, 32}, RectF(0, 0, 4, 4), White);
    // Given the same size, the version without a texture must produce identical UVs, not merely
    // close ones.
    EXPECT_EQ(UVs(sized), UVs(inset));
    EXPECT_EQ(sized.mTexture, nullptr);
}

TEST_F(MeshShapesTest, TexturedBuildersRefuseWithoutATextureAndChangeNothing)
{
    Mesh mesh;
    // The mesh starts with a known quad, so a builder that altered it before refusing would show
    // in the last check.
    mesh.SetColorQuad(RectF(0, 0, 1, 1), White);
    TOQuad grid;
    BasicArray<VectorI> cells;
    BasicArray<MeshTriangle> triangles;
    EXPECT_FALSE(mesh.SetRotatedQuad(nullptr, RectF(0, 0, 5, 5), {}, 0, White));
    EXPECT_FALSE(mesh.SetTexturedRing(nullptr, {}, 100, 1, 0.5f));
    EXPECT_FALSE(mesh.SetWindowFrame(nullptr, {100, 100}, true, true, true, White));
    EXPECT_FALSE(mesh.SetGridDeformedTexture(&grid, nullptr, {1, 1}, cells, triangles, {1, 1}, true));
    // This one takes no texture; it is refused for its zero width.
    EXPECT_FALSE(mesh.SetGridQuads({1, 1}, {1, 1}, {0, 10}, {}, 16));
    EXPECT_EQ(Vertices(mesh), (std::vector<VectorF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST_F(MeshShapesTest, RingCounts)
{
    struct Case
    {
        float mRadius;
        float mWidthFraction;
        int mRadial, mAngular;
    };
    // Angular steps here are half the radius, so 100 gives 50 and 400 gives 200, while 10 would
    // give 5 and is raised to 32. Radial steps follow the band, radius times width fraction: a
    // band of 50 gives 2 and one of 100 gives 5, and the thin band of 5 still gets 2.
    const Case cases[] = {
        {100, 0.5f, 2, 50},
        {10, 0.5f, 2, 32},     // small rings keep 32 angular steps
        {400, 0.25f, 5, 200},  // band 100: 5 radial steps
    };
    Texture* texture = MakeTexture({16, 16});
    for (const Case& c : cases)
    {
        Mesh ring;
        ring.mColor = ColorRGBA(1, 2, 3, 4);
        ASSERT_TRUE(ring.SetTexturedRing(texture, {50, 60}, c.mRadius, 3, c.mWidthFraction));
        // The seam needs its own column, because the same position carries a different u at the
        // start and the end of the ring. The first case has 3 rows of 51 vertices, 153 in all, and
        // 2 x 2 x 50 = 200 triangles.
        const int columns = c.mAngular + 1;
        EXPECT_EQ(ring.mVertices.count, (c.mRadial + 1) * columns) << c.mRadius;
        EXPECT_EQ(ring.mTriangles.count, 2 * c.mRadial * c.mAngular);
        EXPECT_EQ(ring.mUVs.count, ring.mVertices.count);
        // Outer ring first, starting straight above the centre; each ring closes on itself.
        EXPECT_TRUE(Near(ring.mVertices.data[0], {50, 60 + c.mRadius}, 1e-3f));
        // The first and last column must match exactly, or a crack could show along the seam.
        for (int i = 0; i <= c.mRadial; ++i)
            EXPECT_EQ(ring.mVertices.data[i * columns], ring.mVertices.data[i * columns + c.mAngular]);
        // The last row is the inner edge: radius 400 with a fraction of 0.25 ends at 300.
        EXPECT_TRUE(Near(ring.mVertices.data[c.mRadial * columns], {50, 60 + c.mRadius * (1 - c.mWidthFraction)},
                         1e-3f));
        // At the end of the first row u has reached 3, the repeat count passed in, so the picture
        // goes round the ring three times.
        EXPECT_EQ(ring.mUVs.data[c.mAngular].mX, 3.0f);
        EXPECT_EQ(ring.mColors.data[5], ColorRGBA(1, 2, 3, 4));
        EXPECT_EQ(ring.mWrapU, 0);
        EXPECT_EQ(ring.mWrapV, 1);
        ASSERT_EQ(ring.mRanges.count, 1);
        EXPECT_EQ(ring.mRanges.data[0].mCount, ring.mTriangles.count);
    }
    // A radius from a broken file does not ask for billions of vertices.
    Mesh huge;
    EXPECT_FALSE(huge.SetTexturedRing(texture, {}, 1e9f, 1, 0.5f));
}

TEST_F(MeshShapesTest, GridsHangDownFromTheirOffset)
{
    Mesh view;
    ASSERT_TRUE(view.SetViewGrid({2048, 1024}, {1280, 720}, {1280, 720}, {0, -63}));
    // The vertices go row by row from the top, not round the quad. The top row lies at the offset
    // -63 and the bottom one 720 lower, at -783.
    EXPECT_EQ(Vertices(view), (std::vector<VectorF>{{0, -63}, {1280, -63}, {0, -783}, {1280, -783}}));
    ASSERT_EQ(view.mTriangles.count, 2);
    // The UVs cover only the used part of the larger texture: 1280 / 2048 = 0.625 across and 720 /
    // 1024 = 0.703 up, with the greater v at the top.
    EXPECT_TRUE(Near(view.mUVs.data[0], {0, 720.0f / 1024}));
    EXPECT_TRUE(Near(view.mUVs.data[3], {1280.0f / 2048, 0}));
    EXPECT_EQ(view.mWrapU, 1);

    Mesh grid;
    ASSERT_TRUE(grid.SetGridQuads({100, 50}, {100, 50}, {100, 50}, {}, 25));
    // Cells of 25 divide 100 by 50 into 4 by 2 cells. Corners are shared between neighbours, so
    // there are 5 by 3 vertices, and two triangles per cell.
    EXPECT_EQ(grid.mVertices.count, 5 * 3);
    ASSERT_EQ(grid.mTriangles.count, 4 * 2 * 2);
    // Cell (1, 1): o = 6, n = 5.
    const MeshTriangle t = grid.mTriangles.data[2 * (1 * 4 + 1)];
    // With o as the cell's first corner and n as the vertices per row, the first triangle is o, o
    // + n + 1, o + n: 6, 12, 11.
    EXPECT_EQ(t.mA, 6);
    EXPECT_EQ(t.mB, 12);
    EXPECT_EQ(t.mC, 11);
    // A cell size of zero is refused, as it gives no finite number of cells.
    EXPECT_FALSE(grid.SetGridQuads({1, 1}, {1, 1}, {100, 50}, {}, 0));
}

TEST_F(MeshShapesTest, WindowFramePieces)
{
    Texture* skin = MakeTexture({128, 32});
    struct Case
    {
        bool mTitle, mSecond, mFirst;
        int mQuads;
    };
    // Eight quads make the plain frame. A title bar adds one, and each button adds one more, but
    // only under a title bar.
    const Case cases[] = {
        {false, true, true, 8},   // the buttons need a title bar
        {true, false, false, 9},
        {true, true, true, 11},
        {true, true, false, 10},
    };
    for (const Case& c : cases)
    {
        Mesh frame;
        ASSERT_TRUE(frame.SetWindowFrame(skin, {300, 200}, c.mTitle, c.mSecond, c.mFirst, ColorRGBA(17, 17, 17, 255)));
        EXPECT_EQ(frame.mVertices.count, 4 * c.mQuads);
        EXPECT_EQ(frame.mTriangles.count, 2 * c.mQuads);
        // Built y down, then negated: the title bar is above the content.
        EXPECT_EQ(frame.mBounds, RectF(-5, -205, 305, c.mTitle ? 28 : 5));
        int white = 0;
        for (int i = 0; i < frame.mColors.count; ++i)
            white += frame.mColors.data[i] == White ? 1 : 0;
        // The frame colour passed in is dark, so the white vertices belong to the added quads:
        // four for each quad beyond the eight.
        EXPECT_EQ(white, 4 * (c.mQuads - 8));
        EXPECT_EQ(frame.mTexture, skin);
        EXPECT_EQ(frame.mWrapU, 1);
    }
    Mesh frame;
    frame.SetWindowFrame(skin, {300, 200}, true, true, true, White);
    // The buttons come last, the close button ending at the right edge of the content.
    const VectorF* close = frame.mVertices.data + 40;
    // With all pieces on there are 11 quads, so the last one starts at vertex 4 x 10 = 40. It is
    // 22 wide and 21 high.
    EXPECT_EQ(close[0], VectorF(278, 25));
    EXPECT_EQ(close[2], VectorF(300, 4));
    EXPECT_TRUE(Near(frame.mUVs.data[40], skin->PixelToUV(53, 1)));
    // The top-left corner of the title bar takes the skin's corner square.
    EXPECT_EQ(frame.mVertices.data[0], VectorF(-5, 28));
    EXPECT_TRUE(Near(frame.mUVs.data[2], skin->PixelToUV(5, 18)));
}

TEST_F(MeshShapesTest, WorldAndTransposedQuads)
{
    Mesh world;
    // Angle takes the sine first: (0, 1) is no turn, and (1, 0) further down is a quarter turn.
    world.SetWorldTexturedQuad(RectF(1024, 0, 2048, 512), Angle(0, 1));
    EXPECT_EQ(Vertices(world), (std::vector<VectorF>{{1024, 0}, {1024, 512}, {2048, 512}, {2048, 0}}));
    // The UVs come from the world position divided by 1024, not from the quad's own corners, so
    // neighbouring quads continue the same picture: x = 2048 gives u = 2.
    EXPECT_EQ(UVs(world), (std::vector<VectorF>{{1, 0}, {1, 0.5f}, {2, 0.5f}, {2, 0}}));
    EXPECT_EQ(world.mBlendMode, 19);

    Mesh turned;
    turned.SetTransposedQuad(RectF(-2, -1, 2, 1), Angle(1, 0));   // a quarter turn
    // A quarter turn takes (x, y) to (-y, x), so the corner (-2, -1) lands on (1, -2). The next
    // vertex is the upper left corner (-2, 1), which lands on (-1, -2).
    EXPECT_TRUE(Near(turned.mVertices.data[0], {1, -2}));
    EXPECT_TRUE(Near(turned.mVertices.data[1], {-1, -2}));
    EXPECT_EQ(turned.mBlendMode, 20);

    Mesh rect;
    rect.SetRotatedRect(nullptr, RectF(0, 0, 4, 2), White, 1.5707964f);
    // This rectangle turns about its own centre (2, 1): the corner (0, 0) is (-2, -1) from it,
    // which turns to (1, -2) and ends at (3, -1). The bounds are those of the turned shape, now 2
    // wide and 4 high.
    EXPECT_TRUE(Near(rect.mVertices.data[0], {3, -1}));
    EXPECT_TRUE(Near(rect.mBounds.mP1, {1, -1}));
    EXPECT_TRUE(Near(rect.mBounds.mP2, {3, 3}));

    Texture* texture = MakeTexture({8, 8});
    Mesh own;
    own.SetRotatedQuad(texture, RectF(0, 0, 2, 1), {10, 0}, 1.5707964f, White);
    // Here the turn is about the origin and the move comes after it: (2, 0) becomes (0, 2), then
    // (10, 2).
    EXPECT_TRUE(Near(own.mVertices.data[1], {10, 2}));
    const RectF frame = texture->GetFrameUV(0, 0, 1, 1);
    EXPECT_EQ(own.mUVs.data[0], VectorF(frame.mP1.mX, frame.mP2.mY));
}

TEST_F(MeshShapesTest, GridDeformedTextureWrapsByItsUVScale)
{
    TOQuad grid;
    // Four straight edges with zero tangents form a 100 by 100 square, so grid point (1, 1) must
    // land on (100, 100).
    grid.mEdges[0] = {{0, 0}, {100, 0}, {}, {}};
    grid.mEdges[1] = {{100, 0}, {100, 100}, {}, {}};
    grid.mEdges[2] = {{100, 100}, {0, 100}, {}, {}};
    grid.mEdges[3] = {{0, 100}, {0, 0}, {}, {}};
    grid.SetGridSize(1, 1);
    Texture* texture = MakeTexture({32, 32});
    BasicArray<VectorI> cells;
    for (VectorI c : {VectorI(0, 0), VectorI(1, 0), VectorI(1, 1), VectorI(0, 1)})
        cells.Add(c);
    BasicArray<MeshTriangle> triangles;
    triangles.Add({0, 1, 2});
    triangles.Add({2, 3, 0});

    Mesh mesh;
    // Set to an unusual value beforehand to show that a UV scale of 1 leaves this wrap mode alone.
    mesh.mWrapV = 2;
    ASSERT_TRUE(mesh.SetGridDeformedTexture(&grid, texture, {1, 1}, cells, triangles, {1, 1}, true));
    EXPECT_EQ(mesh.mWrapU, 1);
    EXPECT_EQ(mesh.mWrapV, 2);
    EXPECT_TRUE(Near(mesh.mVertices.data[2], {100, 100}));
    EXPECT_EQ(UVs(mesh), (std::vector<VectorF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(mesh.mColors.count, 0);
    EXPECT_EQ(mesh.mTriangles.count, 2);

    ASSERT_TRUE(mesh.SetGridDeformedTexture(&grid, texture, {1, 1}, cells, triangles, {2, 1}, true));
    // A scale above 1 in one direction is enough to change the wrap mode of both, as the UVs now
    // run past the picture's edge.
    EXPECT_EQ(mesh.mWrapU, 0);
    EXPECT_EQ(mesh.mWrapV, 0);
    EXPECT_EQ(mesh.mUVs.data[2], VectorF(2, 1));

    // The size 2 by 1 disagrees with the 1 by 1 grid set above, and that alone makes the builder
    // refuse.
    EXPECT_FALSE(mesh.SetGridDeformedTexture(&grid, texture, {2, 1}, cells, triangles, {1, 1}, true));
    triangles.Add({0, 1, 4});   // names a fifth vertex there is no cell for
    EXPECT_FALSE(mesh.SetGridDeformedTexture(&grid, texture, {1, 1}, cells, triangles, {1, 1}, true));
    // The refused calls leave the earlier two triangles in place.
    EXPECT_EQ(mesh.mTriangles.count, 2);
}

TEST_F(MeshShapesTest, PolygonMeshes)
{
    Polygon square;
    for (VectorF p : {VectorF(0, 0), VectorF(4, 0), VectorF(4, 4), VectorF(0, 4)})
    {
        square.mPoints.Add(p);
        // A quarter of the position maps the 4 by 4 square onto the full 0 to 1 range of the
        // picture.
        square.mTexCoords.Add(p * 0.25f);
    }
    square.mTriangles.Add({0, 1, 2});
    square.mTriangles.Add({2, 3, 0});
    square.mTriangles.Add({0, 1, 7});   // from a broken file: left out

    Mesh plain;
    plain.SetFromPolygon(square, nullptr);
    EXPECT_EQ(plain.mVertices.count, 4);
    EXPECT_EQ(plain.mTriangles.count, 2);
    EXPECT_EQ(plain.mColor, ColorRGBA(255, 255, 255, 0));
    EXPECT_EQ(plain.mColors.count, 4);
    EXPECT_EQ(plain.mRanges.count, 0);

    struct Case
    {
        float mAlphaFactor;
        uint8_t mInnerAlpha;
    };
    for (const Case& c : {Case{1.0f, 255}, Case{0.5f, 127}, Case{0.0f, 0}})
    {
        Polygon body;
        body.mPoints.Assign(square.mPoints);
        body.mTexCoords.Assign(square.mTexCoords);
        body.mTriangles.Assign(square.mTriangles);
        // Drops the third triangle, so the count below consists of two valid ones and two for each
        // of the 4 outline edges.
        body.mTriangles.count = 2;
        body.mOutlineCount = 4;
        Mesh mesh;
        mesh.SetFromPolygonStrip(nullptr, body, {2, 2}, {10, 0}, 0, White, c.mAlphaFactor);
        // The points, then the outer ring; the polygon's triangles and two per edge.
        ASSERT_EQ(mesh.mVertices.count, 8);
        EXPECT_EQ(mesh.mTriangles.count, 2 + 8);
        // The point is scaled first and moved afterwards: (4, 4) x 2 + (10, 0) = (18, 8).
        EXPECT_EQ(mesh.mVertices.data[2], VectorF(18, 8));
        // The factor acts in steps of 1 / 256 and the result is rounded down: 0.5 becomes 128, and
        // (128 x 255) >> 8 = 127.
        EXPECT_EQ(mesh.mColors.data[0].mAlpha, c.mInnerAlpha);
        // Outer vertices of whole (uncracked) points are as opaque as the inner ones.
        EXPECT_EQ(mesh.mColors.data[4].mAlpha, c.mInnerAlpha);
        EXPECT_EQ(mesh.mWrapU, 2);
        EXPECT_EQ(mesh.mRanges.count, 1);
    }
    // An alpha of 200 at half strength: (128 x 200) >> 8.
    Polygon faint;
    faint.mPoints.Assign(square.mPoints);
    faint.mOutlineCount = 4;
    // The strip has to be built first, since this fills the colour array whose first entry is
    // overwritten next.
    faint.BuildEdgeStrip();
    // Alpha is the top byte of the packed colour; the mask keeps the other three bytes as they
    // are.
    faint.mMeshColours.data[0] = (faint.mMeshColours.data[0] & 0x00FFFFFFu) | (200u << 24);
    faint.mEdgeStripColoursValid = 1;
    Mesh mesh;
    mesh.SetFromPolygonStrip(nullptr, faint, {1, 1}, {}, 0, White, 0.5f);
    EXPECT_EQ(mesh.mColors.data[0].mAlpha, 100);
}

}  // namespace

}  // namespace SLV::test
