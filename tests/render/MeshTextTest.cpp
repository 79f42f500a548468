// Bitmap-font text meshes: squares per character, glyph cells and placement.
#include <string>
#include <vector>

#include "MeshFixtures.h"
#include "render/Texture.h"

namespace SLV::test {

namespace {

const ColorRGBA White{255, 255, 255, 255};
const ColorRGBA Black{0, 0, 0, 255};

// A font-sized dynamic texture: UVs are plain pixel fractions of 640 x 240.
class MeshTextTest : public MeshTest
{
protected:
    // The texture is set before UseDefaultFont because a mesh keeps the texture it already has.
    // The glyphs are then measured on this 640 x 240 texture and not on the shipped font, whose
    // GPU size is larger.
    void SetUp() override
    {
        MeshTest::SetUp();
        mFont = MakeTexture({640, 240});
        mMesh.SetTexture(mFont);
        ASSERT_TRUE(mMesh.UseDefaultFont());
    }

    Texture* mFont = nullptr;
    Mesh mMesh;
};

TEST_F(MeshTextTest, TwoLettersAreTwoSquaresSideBySide)
{
    VectorF pen(0, 0);
    ASSERT_TRUE(mMesh.AddText("AB", pen, 10, White));
    // Each character owns four vertices, from its lower left corner counterclockwise to the upper
    // left, so B repeats the two corners it shares with A. The pen marks the lower left corner and
    // moves right by the size.
    const std::vector<VectorF> expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}, {20, 0}, {20, 10}, {10, 10}};
    EXPECT_EQ(std::vector<VectorF>(mMesh.mVertices.data, mMesh.mVertices.data + mMesh.mVertices.count), expected);
    ASSERT_EQ(mMesh.mTriangles.count, 4);
    const int32_t indices[4][3] = {{0, 1, 2}, {2, 3, 0}, {4, 5, 6}, {6, 7, 4}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mMesh.mTriangles.data[i].mA, indices[i][0]);
        EXPECT_EQ(mMesh.mTriangles.data[i].mB, indices[i][1]);
        EXPECT_EQ(mMesh.mTriangles.data[i].mC, indices[i][2]);
    }
    EXPECT_EQ(pen, VectorF(20, 0));
    EXPECT_EQ(mMesh.mBounds, RectF(0, 0, 20, 10));
    ASSERT_EQ(mMesh.mRanges.count, 1);
    EXPECT_EQ(mMesh.mRanges.data[0].mCount, 4);
}

TEST_F(MeshTextTest, OnlyPrintableBytesDrawAndOnlySpacesMoveThePenWithoutDrawing)
{
    struct Case
    {
        std::string mText;
        int mSquares;
        float mAdvance;
    };
    const Case cases[] = {
        {"A B", 2, 30},
        {"A\nB", 2, 20},           // a line feed neither draws nor moves
        {"~", 1, 10},
        {"\x7F", 0, 0},            // past the grid's last cell
        {"\xC3\xA9", 0, 0},        // the bytes of a UTF-8 character
        {"\x01\x1F\x80\xFF", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases)
    {
        // Calling this again empties the mesh, so the vertex count below belongs to this case
        // alone.
        ASSERT_TRUE(mMesh.UseDefaultFont());
        VectorF pen(5, 7);
        mMesh.AddText(c.mText, pen, 10, White);
        EXPECT_EQ(mMesh.mVertices.count, 4 * c.mSquares) << c.mText;
        EXPECT_EQ(pen, VectorF(5 + c.mAdvance, 7)) << c.mText;
    }
}

TEST_F(MeshTextTest, GlyphCellsStayInsideTheFontGrid)
{
    struct Case
    {
        uint8_t mByte;
        int mGlyph;
    };
    // The glyph is the code minus 31 for codes 32 to 126, and 0 means there is none. 127 would
    // give 96, but the 16 x 6 cells end at 95.
    for (const Case& c : {Case{32, 1}, Case{33, 2}, Case{47, 16}, Case{65, 34}, Case{126, 95}, Case{127, 0},
                          Case{31, 0}, Case{0, 0}, Case{200, 0}, Case{255, 0}})
        EXPECT_EQ(GetFontGlyph(c.mByte), c.mGlyph) << int(c.mByte);

    // Code 126: column 15 of the last row; code 33: column 2 of the top row.
    VectorF pen;
    mMesh.AddText("~!", pen, 10, White);
    // Glyph 95 is 5 * 16 + 15, so x is 15 * 40 = 600. Glyph rows count from the top but UVs from
    // the bottom, so y is (5 - 5) * 40 = 0. The square reads 32 pixels of the 40-pixel cell, hence
    // 632 and 32. The exclamation mark, glyph 2 in row 0, starts at (80, 200).
    EXPECT_TRUE(Near(mMesh.mUVs.data[0], {600.0f / 640, 0}));
    EXPECT_TRUE(Near(mMesh.mUVs.data[2], {632.0f / 640, 32.0f / 240}));
    EXPECT_TRUE(Near(mMesh.mUVs.data[4], {80.0f / 640, 200.0f / 240}));

    // Every byte's square reads inside the picture.
    ASSERT_TRUE(mMesh.UseDefaultFont());
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    pen = {};
    mMesh.AddText(all, pen, 1, White);
    // Codes 33 to 126 make 94 squares; the space has a glyph number too but draws nothing.
    EXPECT_EQ(mMesh.mVertices.count, 4 * 94);
    for (int i = 0; i < mMesh.mUVs.count; ++i)
    {
        const VectorF uv = mMesh.mUVs.data[i];
        EXPECT_TRUE(uv.mX >= 0 && uv.mX <= 1 && uv.mY >= 0 && uv.mY <= 1) << i << ": " << uv;
    }
}

TEST_F(MeshTextTest, OutlinedCharacterIsNineSquaresWithTheCharacterOnTop)
{
    VectorF pen(3, 4);
    ASSERT_TRUE(mMesh.AddOutlinedText("A", pen, 8, White, Black));
    ASSERT_EQ(mMesh.mVertices.count, 36);
    EXPECT_EQ(mMesh.mTriangles.count, 18);
    // The eight outline copies must come before the character in the arrays, because later
    // triangles are drawn over earlier ones.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(mMesh.mColors.data[i], i < 32 ? Black : White) << i;
    EXPECT_EQ(mMesh.mVertices.data[0], VectorF(4, 4));
    EXPECT_EQ(mMesh.mVertices.data[2], VectorF(12, 12));
    EXPECT_EQ(mMesh.mVertices.data[4 * 7], VectorF(2, 3));   // the eighth copy: (-1, -1)
    EXPECT_EQ(mMesh.mVertices.data[32], VectorF(3, 4));
    EXPECT_EQ(mMesh.mTriangles.data[17].mA, 34);
    // Nine squares are added, but the pen advances only once, by 8.
    EXPECT_EQ(pen, VectorF(11, 4));
}

TEST_F(MeshTextTest, TextInARectangleIsPulledInsideLeftAndBottomFirst)
{
    struct Case
    {
        int mBytes;
        VectorF mPosition;
        bool mCenterX, mCenterY;
        VectorF mPlaced;
    };
    // Each character is 8 wide. Ten of them from 95 would end at 175, so they start at 100 - 80 =
    // 20; twenty need 160 and start at 0. Centring comes before the limits: four characters around
    // (50, 20) start at (50 - 16, 20 - 4).
    const Case cases[] = {
        {10, {95, 10}, false, false, {20, 10}},
        {20, {95, 10}, false, false, {0, 10}},     // too wide: starts at the left edge
        {2, {50, 48}, false, false, {50, 42}},     // over the top edge
        {2, {50, 0}, true, true, {42, 0}},         // centred, then held at the bottom
        {4, {50, 20}, true, true, {34, 16}},
    };
    const RectF rect(0, 0, 100, 50);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(mMesh.UseDefaultFont());
        mMesh.AddTextInRect(std::string(size_t(c.mBytes), 'x'), c.mPosition, 8, White, c.mCenterX, c.mCenterY, Black,
                            &rect);
        // The last of the nine squares of the first character is the character itself.
        EXPECT_EQ(mMesh.mVertices.data[32], c.mPlaced) << c.mBytes << " at " << c.mPosition;
    }
    ASSERT_TRUE(mMesh.UseDefaultFont());
    mMesh.AddTextInRect("x", {500, 500}, 8, White, false, false, Black, nullptr);
    EXPECT_EQ(mMesh.mVertices.data[32], VectorF(500, 500));
}

TEST_F(MeshTest, TextNeedsATextureAndTheShippedFontHasItsGrid)
{
    Mesh none;
    VectorF pen;
    EXPECT_FALSE(none.AddText("A", pen, 8, White));
    EXPECT_FALSE(none.AddOutlinedText("A", pen, 8, White, Black));

    InstallShippedData(ShippedTextures());
    Mesh text;
    // Unlike the calls above, this one fetches the font itself, and an empty text still counts as
    // success.
    ASSERT_TRUE(text.SetOutlinedText("", {0, 0}, White, Black));
    ASSERT_NE(text.mTexture, nullptr);
    EXPECT_EQ(text.mVertices.count, 0);
    // Loading trims clear borders: the font must keep its whole 640 x 240 grid.
    EXPECT_EQ(text.mTexture->GetSizeF(), VectorF(640, 240));
    EXPECT_EQ(text.mTexture->GetGPUSizeF(), VectorF(1024, 256));

    ASSERT_TRUE(text.SetOutlinedText("Hi", {0, 0}, White, Black));
    EXPECT_EQ(text.mVertices.count, 72);
    // Code 72 is glyph 41, in column 9 and row 2, and vertex 32 starts its topmost square. The
    // factors are 640 / 1024 and 240 / 256, the share of the GPU texture that the font covers.
    EXPECT_TRUE(Near(text.mUVs.data[32], {(41 % 16) * 40 * 0.625f / 640, (5 - 41 / 16) * 40 * 0.9375f / 240}));

    Mesh other;
    Texture* own = MakeTexture({8, 8});
    other.SetTexture(own);
    ASSERT_TRUE(other.UseDefaultFont());
    EXPECT_EQ(other.mTexture, own);   // a mesh keeps the texture it has
}

}  // namespace

}  // namespace SLV::test
