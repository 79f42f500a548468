// Meshes made from a polygon's arrays: terrain pictures and body drawings.
#include <cmath>
#include <cstring>

#include "foundation/Angle.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"
#include "render/Mesh.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

namespace {

static_assert(sizeof(PolygonTriangle) == sizeof(MeshTriangle));

// Polygons come from files: triangles naming points that do not exist are left out.
void CopyTriangles(BasicArray<MeshTriangle>& dst, const BasicArray<PolygonTriangle>& src, int pointCount)
{
    detail::EmptyWithCapacity(dst, src.count, false);
    for (int i = 0; i < src.count; ++i)
    {
        const PolygonTriangle& t = src.data[i];
        // Indices are signed, so both ends are tested: with 4 points, {0, 1, 3} is kept and {1, 2,
        // 4} is dropped whole. The kept triangles close up, so a triangle's number in dst may be
        // lower than in the polygon.
        if (t.mA >= 0 && t.mB >= 0 && t.mC >= 0 && t.mA < pointCount && t.mB < pointCount && t.mC < pointCount)
            dst.Add({t.mA, t.mB, t.mC});
    }
}

// The polygon keeps its colours as RGBA bytes in memory order, as ColorRGBA does.
void CopyColours(BasicArray<ColorRGBA>& dst, const BasicArray<uint32_t>& src)
{
    // The memcpy below moves whole elements, so it is only right while both types are four bytes.
    static_assert(sizeof(ColorRGBA) == sizeof(uint32_t));
    detail::SizeTo(dst, src.count, false);
    // An empty array may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (src.count > 0)
        std::memcpy(static_cast<void*>(dst.data), src.data, size_t(src.count) * sizeof(uint32_t));
}

// Plain textured triangles, clamped at the edge, with the polygon's points and
// triangles; the callers add their own UVs and colours.
void StartPolygonTriangles(Mesh& mesh, Texture* texture, const Polygon& polygon)
{
    mesh.mPrimitive = PrimitiveTriangles;
    mesh.mBlendMode = 0;
    mesh.mColor = ColorRGBA(255, 255, 255, 0);
    mesh.SetTexture(texture);
    mesh.mWrapU = mesh.mWrapV = 1;
    mesh.mUse3D = false;
    detail::CopyElements(mesh.mVertices, polygon.mPoints, true);
    CopyTriangles(mesh.mTriangles, polygon.mTriangles, polygon.mPoints.count);
}

}  // namespace

// The points keep the polygon's own coordinates, with no scale or offset.
bool Mesh::SetFromPolygon(const Polygon& polygon, Texture* texture)
{
    StartPolygonTriangles(*this, texture, polygon);
    detail::CopyElements(mUVs, polygon.mTexCoords, true);
    // One colour per vertex, so StartPolygonTriangles must have filled mVertices first.
    detail::SizeTo(mColors, mVertices.count, false);
    for (int i = 0; i < mColors.count; ++i)
        mColors.data[i] = OpaqueWhite;
    mColors2.Free();
    ComputeBounds();
    // The old culling cells name runs of triangles that have just been replaced, so they must not
    // outlive them.
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

// Scaling comes before moving, so position is not scaled: point (2, 3) with scale (2, 2) and
// position (10, 0) ends at (14, 6).
bool Mesh::SetFromPolygonWithUVs(const BasicArray<VectorF>& uvs, const BasicArray<ColorRGBA>& colors,
                                 Texture* texture, const Polygon& polygon, const VectorF& scale,
                                 const VectorF& position)
{
    StartPolygonTriangles(*this, texture, polygon);
    detail::CopyElements(mUVs, uvs, true);
    if (colors.count > 0)
        detail::CopyElements(mColors, colors, false);
    else
        mColors.count = 0;
    mColors2.Free();
    if (!(scale == VectorF(1.0f, 1.0f)))
        ActiveVectorStream->MulVector(scale, mVertices.data, mVertices.count);
    ActiveVectorStream->AddVector(position, mVertices.data, mVertices.count);
    // The bounds are taken from the vertices, so this has to follow the scaling and the move.
    ComputeBounds();
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

// The polygon is not const because its strip arrays are built here. Vertices are scaled, then
// turned about the polygon's origin, then moved to position.
bool Mesh::SetFromPolygonStrip(Texture* texture, Polygon& polygon, const VectorF& scale, const VectorF& position,
                               float angle, const ColorRGBA& color, float alphaFactor)
{
    mPrimitive = PrimitiveTriangles;
    mBlendMode = 0;
    mColor = color;
    SetTexture(texture);
    // Clamp to border: the picture does not repeat beyond the outline.
    mWrapU = mWrapV = 2;
    mUse3D = false;

    // Fills the mMesh arrays that the copies below read, so it has to run first.
    polygon.BuildEdgeStrip();
    detail::CopyElements(mVertices, polygon.mMeshVertices, true);
    CopyTriangles(mTriangles, polygon.mMeshTriangles, polygon.mMeshVertices.count);
    detail::CopyElements(mUVs, polygon.mMeshTexCoords, true);
    CopyColours(mColors, polygon.mMeshColours);
    CopyColours(mColors2, polygon.mMeshHeatColours);

    // Fades only mColors, in whole numbers: a factor of 0.5 gives f = 128, and alpha 255 becomes
    // 128 * 255 >> 8 = 127. Zero or a negative factor gives alpha 0, and 1 or more skips the loop,
    // since even f = 255 would turn 255 into 254.
    if (alphaFactor < 1.0f)
    {
        const int f = alphaFactor > 0.0f ? int(std::lround(alphaFactor * 255.0f)) : 0;
        for (int i = 0; i < mColors.count; ++i)
            mColors.data[i].mAlpha = uint8_t((f * mColors.data[i].mAlpha) >> 8);
    }
    const int n = mVertices.count;
    if (!(scale == VectorF(1.0f, 1.0f)))
        ActiveVectorStream->MulVector(scale, mVertices.data, n);
    ActiveVectorStream->RotateTranslate(mVertices.data, n, Angle::FromRadians(angle), position);
    FinishSingleRange();
    return true;
}

}  // namespace SLV
