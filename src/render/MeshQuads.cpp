// Quads and rectangles: sprites, icons, picture previews, bars.
#include <utility>

#include "foundation/Angle.h"
#include "foundation/Strings.h"
#include "foundation/VectorStream.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

const VectorF StandardUVs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The frame UV rectangle in vertex order, so the picture stands upright.
void FrameUVs(const Texture& texture, VectorF out[4])
{
    // V runs against Y here: vertex 0, at the rectangle's mP1, takes the V of the frame's mP2.
    const RectF frame = texture.GetFrameUV(0, 0, 1, 1);
    out[0] = {frame.mP1.mX, frame.mP2.mY};
    out[1] = frame.mP2;
    out[2] = {frame.mP2.mX, frame.mP1.mY};
    out[3] = frame.mP1;
}

// Walks round the outline with X changing first: (0, 0)-(4, 2) gives (0, 0), (4, 0), (4, 2), (0,
// 2). StandardUVs has the same order, and the partial quads rely on it when they pick vertices by
// index.
void StandardCorners(const RectF& rect, VectorF out[4])
{
    out[0] = rect.mP1;
    out[1] = {rect.mP2.mX, rect.mP1.mY};
    out[2] = rect.mP2;
    out[3] = {rect.mP1.mX, rect.mP2.mY};
}

// Turns the corners about the rectangle's centre: x' = cx + cos dx - sin dy, y' = cy + sin dx + cos dy.
void WorldCorners(const RectF& rect, const Angle& rotation, VectorF out[4])
{
    const VectorF c = (rect.mP1 + rect.mP2) * 0.5f;
    // After mP1 it is Y that changes first, the opposite way round from StandardCorners.
    // SetTransposedQuad gets its swapped axes from this order.
    const VectorF corners[4] = {rect.mP1, {rect.mP1.mX, rect.mP2.mY}, rect.mP2, {rect.mP2.mX, rect.mP1.mY}};
    for (int i = 0; i < 4; ++i)
    {
        const VectorF d = corners[i] - c;
        out[i] = {c.mX + rotation.mCosAngle * d.mX - rotation.mSinAngle * d.mY,
                  c.mY + rotation.mSinAngle * d.mX + rotation.mCosAngle * d.mY};
    }
}

// Pulls each UV half a texel inwards, so that filtering at the border does not reach past the
// outermost texels. For 64 x 32 that is 1/128 in U and 1/64 in V. The signs expect the order of
// StandardUVs.
void Inset(BasicArray<VectorF>& uvs, const VectorF& size)
{
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones, before the divisions.
    if (uvs.count != 4 || !(size.mX > 0.0f) || !(size.mY > 0.0f))
        return;
    const float du = 0.5f / size.mX;
    const float dv = 0.5f / size.mY;
    uvs.data[0] += VectorF(du, dv);
    uvs.data[1] += VectorF(-du, dv);
    uvs.data[2] += VectorF(-du, -dv);
    uvs.data[3] += VectorF(du, -dv);
}

}  // namespace

// The common base of the other quad setters, which change its vertices or UVs afterwards. Without
// a texture the UVs are the plain unit square, whatever useFrameUVs says.
bool Mesh::SetQuad(Texture* texture, const RectF& rect, const ColorRGBA& color, bool useFrameUVs, bool flipped)
{
    BeginShape(4, 2);
    VectorF corners[4];
    StandardCorners(rect, corners);
    if (flipped)
    {
        // Only the corners trade places in Y. The UVs are still added in their usual order, so the
        // picture turns upside down inside the same rectangle.
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    VectorF uvs[4];
    // The loop below reads uvs under this same condition, so the array stays unfilled in the other
    // cases.
    if (texture && useFrameUVs)
        FrameUVs(*texture, uvs);
    for (int i = 0; i < 4; ++i)
    {
        mVertices.AddAligned(corners[i]);
        mColors.Add(color);
        mUVs.AddAligned(!texture ? StandardUVs[i] : useFrameUVs ? uvs[i] : texture->mUVCorners[i]);
    }
    AppendQuadTriangles(0);
    FinishSingleRange();
    SetTexture(texture);
    mWrapU = mWrapV = 0;
    mBlendMode = 0;
    return true;
}

// The rectangle keeps its full width and only the UVs of its mP2.mX side move, so part of the
// picture is stretched across it. With U from 0 to 1 and a fraction of 0.25, that side gets U
// 0.25.
bool Mesh::SetQuadPartial(Texture* texture, const RectF& rect, const ColorRGBA& color, float fraction)
{
    SetQuad(texture, rect, color, false, false);
    const float u0 = mUVs.data[0].mX;
    const float u1 = mUVs.data[1].mX;
    const float u = u0 + (u1 - u0) * fraction;
    mUVs.data[1].mX = u;
    mUVs.data[2].mX = u;
    return true;
}

// Vertices and UVs are cut by the same fraction, so the picture is cropped and not squeezed. The
// side at rect.mP1.mY stays put: for Y from 10 to 50 and a fraction of 0.25, the other side moves
// to 20.
bool Mesh::SetQuadPartialHeight(Texture* texture, const RectF& rect, const ColorRGBA& color, float fraction)
{
    SetQuad(texture, rect, color, true, false);
    if (mVertices.count < 4 || mUVs.count < 4)
        return true;
    // Vertices 1 and 2 are the two ends of one upright side, so their Y values span the height.
    const float y1 = mVertices.data[1].mY;
    const float y2 = mVertices.data[2].mY;
    mVertices.data[2].mY = y1 + (y2 - y1) * fraction;
    mVertices.data[3].mY = mVertices.data[2].mY;
    const float v1 = mUVs.data[1].mY;
    const float v2 = mUVs.data[2].mY;
    mUVs.data[2].mY = v1 + (v2 - v1) * fraction;
    mUVs.data[3].mY = mUVs.data[2].mY;
    return true;
}

bool Mesh::SetQuadInset(Texture* texture, const RectF& rect, const ColorRGBA& color)
{
    SetQuad(texture, rect, color, false, false);
    // The size is read from mTexture, so SetQuad must have set it first. With no texture the UVs
    // stay at the full unit square.
    if (mTexture)
        Inset(mUVs, mTexture->GetGPUSizeF());
    return true;
}

// Takes the texel size from the caller instead of a texture: a size of 256 x 128 gives U from
// 1/512 to 511/512.
bool Mesh::SetQuadInsetForSize(const VectorI& size, const RectF& rect, const ColorRGBA& color)
{
    SetQuad(nullptr, rect, color, false, false);
    Inset(mUVs, size.GetVectorF());
    return true;
}

bool Mesh::SetQuadFromWideFile(const std::u16string& fileName, const RectF& rect, const ColorRGBA& color)
{
    // The current texture is handed over with the request and replaced by the answer. Without a
    // manager the mesh keeps the texture it has.
    if (gTextureMan)
        mTexture = gTextureMan->AcquireTexture(fileName, mTexture);
    return SetQuad(mTexture, rect, color, false, false);
}

bool Mesh::SetQuadFromFile(const std::string& fileName, const RectF& rect, const ColorRGBA& color)
{
    return SetQuadFromWideFile(StringToWString(fileName), rect, color);
}

// Turns the rectangle about its own centre, unlike SetRotatedQuad.
bool Mesh::SetRotatedRect(Texture* texture, const RectF& rect, const ColorRGBA& color, float angle)
{
    BeginShape(4, 2);
    VectorF corners[4];
    StandardCorners(rect, corners);
    for (const VectorF& corner : corners)
        mVertices.AddAligned(corner);
    // With no angle the corners keep their exact values, free of rounding from the shift to the
    // origin and back.
    if (angle != 0.0f)
    {
        const VectorF center = rect.GetCenter();
        // RotateTranslate turns about the origin, so the centre is moved there first and given
        // back as the translation.
        ActiveVectorStream->SubVector(center, mVertices.data, 4);
        ActiveVectorStream->RotateTranslate(mVertices.data, 4, Angle::FromRadians(angle), center);
    }
    for (int i = 0; i < 4; ++i)
    {
        mColors.Add(color);
        mUVs.AddAligned(texture ? texture->mUVCorners[i] : StandardUVs[i]);
    }
    AppendQuadTriangles(0);
    FinishCells(128.0f);
    SetTexture(texture);
    mWrapU = mWrapV = 0;
    mBlendMode = 0;
    return true;
}

bool Mesh::SetRect(Texture* texture, const RectF& rect, const ColorRGBA& color)
{
    return SetRotatedRect(texture, rect, color, 0.0f);
}

bool Mesh::SetRectFromWideFile(const std::u16string& fileName, const RectF& rect, const ColorRGBA& color)
{
    if (gTextureMan)
        mTexture = gTextureMan->AcquireTexture(fileName, mTexture);
    return SetRect(mTexture, rect, color);
}

bool Mesh::SetRectFromFile(const std::string& fileName, const RectF& rect, const ColorRGBA& color)
{
    return SetRectFromWideFile(StringToWString(fileName), rect, color);
}

// The turn is about the origin of rect's coordinates, and offset is where that origin lands. A
// rect of (-8, -8)-(8, 8) therefore spins about its middle, while (0, 0)-(16, 16) swings about a
// corner.
bool Mesh::SetRotatedQuad(Texture* texture, const RectF& rect, const VectorF& offset, float angle,
                          const ColorRGBA& color)
{
    // The frame UVs need a texture. Leaving before BeginShape keeps the mesh's earlier shape.
    if (!texture)
        return false;
    BeginShape(4, 2);
    VectorF corners[4];
    StandardCorners(rect, corners);
    for (const VectorF& corner : corners)
        mVertices.AddAligned(corner);
    ActiveVectorStream->RotateTranslate(mVertices.data, 4, Angle::FromRadians(angle), offset);
    VectorF uvs[4];
    FrameUVs(*texture, uvs);
    for (int i = 0; i < 4; ++i)
    {
        mColors.Add(color);
        mUVs.AddAligned(uvs[i]);
    }
    AppendQuadTriangles(0);
    FinishSingleRange();
    SetTexture(texture);
    mWrapU = mWrapV = 0;
    mBlendMode = 0;
    return true;
}

bool Mesh::SetColorQuad(const RectF& rect, const ColorRGBA& color)
{
    BeginShape(4, 2);
    VectorF corners[4];
    StandardCorners(rect, corners);
    for (int i = 0; i < 4; ++i)
    {
        mVertices.AddAligned(corners[i]);
        mUVs.AddAligned(StandardUVs[i]);
        mColors.Add(color);
    }
    AppendQuadTriangles(0);
    FinishSingleRange();
    mWrapU = mWrapV = 0;
    mBlendMode = 0;
    return true;
}

// UVs come from the turned corners, at 1024 units to one texture width: x = 1536 gives U 1.5. The
// pattern is therefore fixed to the coordinates, continues across neighbouring quads and does not
// turn with the rectangle.
bool Mesh::SetWorldTexturedQuad(const RectF& rect, const Angle& rotation)
{
    BeginShape(4, 2);
    VectorF corners[4];
    WorldCorners(rect, rotation, corners);
    for (const VectorF& corner : corners)
    {
        mVertices.AddAligned(corner);
        mUVs.AddAligned(corner * (1.0f / 1024.0f));
        mColors.Add(OpaqueWhite);
    }
    AppendQuadTriangles(0);
    FinishSingleRange();
    mWrapU = mWrapV = 0;
    mBlendMode = 19;
    return true;
}

// The corner order of WorldCorners meets StandardUVs here: vertex 1, at (mP1.mX, mP2.mY) before
// turning, gets UV (1, 0). U thus runs along the rectangle's Y side and V along its X side.
bool Mesh::SetTransposedQuad(const RectF& rect, const Angle& rotation)
{
    BeginShape(4, 2);
    VectorF corners[4];
    WorldCorners(rect, rotation, corners);
    for (int i = 0; i < 4; ++i)
    {
        mVertices.AddAligned(corners[i]);
        mUVs.AddAligned(StandardUVs[i]);
        mColors.Add(OpaqueWhite);
    }
    AppendQuadTriangles(0);
    FinishSingleRange();
    mWrapU = mWrapV = 0;
    mBlendMode = 20;
    return true;
}

}  // namespace SLV
