// Bitmap-font text. The font picture is a grid of 16 x 6 cells of 40 pixels,
// each glyph in the lower-left 32 x 32 pixels of its cell; glyph g sits in
// column g mod 16 and row g div 16, rows counted from the top. Text is one
// line of squares with no kerning: the pen moves right by the size.
#include "render/Mesh.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

constexpr int FontColumns = 16;
constexpr int FontRows = 6;
constexpr float CellPixels = 40.0f;
constexpr float GlyphPixels = 32.0f;

// Outline copies, one unit off whatever the size, drawn under the character.
const VectorF OutlineOffsets[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

}  // namespace

int GetFontGlyph(uint8_t byte)
{
    // Byte 127 would be glyph 96, the first cell of a seventh row the picture
    // does not have: it has no glyph, like the control bytes.
    if (byte < 32 || byte > 126)
        return 0;
    const int glyph = int(byte) - 31;
    return glyph < FontColumns * FontRows ? glyph : 0;
}

bool Mesh::UseDefaultFont()
{
    bool looked = false;
    if (!mTexture && gTextureMan)
        mTexture = gTextureMan->AcquireTextureOnce(u"Fonts\\FontWhite32.png", mTexture, &looked);
    if (!mTexture)
    {
        // Said when the file was tried, not for every text of every frame.
        if (looked)
        {
            const std::u16string path = u"DATA:Textures\\Fonts\\FontWhite32.png";
            const std::string problem = FileProblem(path);
            ReportFileProblem(path, "Font picture " + WStringToString(path) + " " +
                                        (problem.empty() ? "cannot be read as a picture" : problem) +
                                        ": no text is drawn");
        }
        return false;
    }
    mBlendMode = 0;
    mPrimitive = PrimitiveTriangles;
    ClearGeometry();
    mVertices.growStep = 0;
    mColors.growStep = 0;
    mUVs.growStep = 0;
    mTriangles.growStep = 0;
    mUse3D = false;
    return true;
}

void Mesh::AppendTextSquare(int glyph, const VectorF& pen, float size, const ColorRGBA& color)
{
    const VectorF pixels = mTexture->GetSizeF();
    const VectorF uvSize = mTexture->mUVSize;
    const float perU = uvSize.mX / pixels.mX;
    const float perV = uvSize.mY / pixels.mY;
    const float uLeft = float(glyph % FontColumns) * CellPixels * perU;
    const float vBottom = float(FontRows - 1 - glyph / FontColumns) * CellPixels * perV;
    const float uSize = GlyphPixels * perU;
    const float vSize = GlyphPixels * perV;

    const int32_t v = mVertices.count;
    mVertices.AddAligned(pen);
    mVertices.AddAligned({pen.mX + size, pen.mY});
    mVertices.AddAligned({pen.mX + size, pen.mY + size});
    mVertices.AddAligned({pen.mX, pen.mY + size});
    mUVs.AddAligned({uLeft, vBottom});
    mUVs.AddAligned({uLeft + uSize, vBottom});
    mUVs.AddAligned({uLeft + uSize, vBottom + vSize});
    mUVs.AddAligned({uLeft, vBottom + vSize});
    for (int i = 0; i < 4; ++i)
        mColors.Add(color);
    AppendQuadTriangles(v);
}

void Mesh::AddGlyphs(const std::string& text, VectorF& pen, float size, const ColorRGBA& color,
                     const ColorRGBA* outlineColor)
{
    for (char c : text)
    {
        const uint8_t byte = uint8_t(c);
        if (byte == ' ')
        {
            pen.mX += size;
            continue;
        }
        const int glyph = GetFontGlyph(byte);
        if (glyph == 0)
            continue;
        // Triangles draw in order: the outline copies first, the character on top.
        if (outlineColor)
            for (const VectorF& offset : OutlineOffsets)
                AppendTextSquare(glyph, pen + offset, size, *outlineColor);
        AppendTextSquare(glyph, pen, size, color);
        pen.mX += size;
    }
    FinishSingleRange();
}

bool Mesh::AddText(const std::string& text, VectorF& pen, float size, const ColorRGBA& color)
{
    if (!mTexture)
        return false;
    AddGlyphs(text, pen, size, color, nullptr);
    return true;
}

bool Mesh::AddTextAt(const std::string& text, VectorF position, float size, const ColorRGBA& color)
{
    return AddText(text, position, size, color);
}

bool Mesh::AddOutlinedText(const std::string& text, VectorF& pen, float size, const ColorRGBA& textColor,
                           const ColorRGBA& outlineColor)
{
    if (!mTexture)
        return false;
    AddGlyphs(text, pen, size, textColor, &outlineColor);
    return true;
}

bool Mesh::AddOutlinedTextAt(const std::string& text, VectorF position, float size, const ColorRGBA& textColor,
                             const ColorRGBA& outlineColor)
{
    return AddOutlinedText(text, position, size, textColor, outlineColor);
}

bool Mesh::AddTextInRect(const std::string& text, VectorF position, float size, const ColorRGBA& textColor,
                         bool centerX, bool centerY, const ColorRGBA& outlineColor, const RectF* rect)
{
    const float width = float(text.size()) * size;
    if (centerX)
        position.mX -= width / 2.0f;
    if (centerY)
        position.mY -= size / 2.0f;
    if (rect)
    {
        // The left and bottom edges win for texts that do not fit.
        if (position.mX + width > rect->mP2.mX)
            position.mX -= position.mX + width - rect->mP2.mX;
        if (position.mX < rect->mP1.mX)
            position.mX = rect->mP1.mX;
        if (position.mY + size > rect->mP2.mY)
            position.mY -= position.mY + size - rect->mP2.mY;
        if (position.mY < rect->mP1.mY)
            position.mY = rect->mP1.mY;
    }
    return AddOutlinedText(text, position, size, textColor, outlineColor);
}

bool Mesh::SetOutlinedText(const std::string& text, const VectorF& position, const ColorRGBA& textColor,
                           const ColorRGBA& outlineColor)
{
    if (!UseDefaultFont())
        return false;
    if (text.empty())
        return true;
    return AddOutlinedTextAt(text, position, 8.0f, textColor, outlineColor);
}

}  // namespace SLV
