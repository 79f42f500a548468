/*
 * Fills, edits and releases a mesh's arrays on the CPU and records in two changed flags what the
 * renderer has to copy again. The Set functions replace the geometry whole, while BeginQuads with
 * AddQuad, and ResetLines with AddLine, empty the arrays first and then append to them. Bounds and
 * ranges are derived data: the shape endings compute the bounds first, because the ranges are
 * built from them. The texture is a counted reference, taken and released through gTextureMan
 * while that exists.
 */
#include "render/Mesh.h"

#include <climits>

#include "foundation/Angle.h"
#include "foundation/Strings.h"
#include "foundation/VectorStream.h"
#include "geometry/TOQuad.h"
#include "render/gl/GLMesh.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

class Renderer;
extern Renderer* gRenderer;

using detail::CopyArrayExact;
using detail::CopyElements;
using detail::EmptyWithCapacity;
using detail::FreeArray;

namespace {

// Guards vertex reads by index: with 4 vertices, {2, 3, 0} passes and {2, 3, 4} does not.
bool TriangleIsValid(const MeshTriangle& t, int vertexCount)
{
    return t.mA >= 0 && t.mB >= 0 && t.mC >= 0 && t.mA < vertexCount && t.mB < vertexCount && t.mC < vertexCount;
}

// Gives twice the triangle's area, positive when a, b, c run counter-clockwise with y up: (0,0),
// (1,0), (0,1) gives 1, and swapping two corners gives -1.
float SignedArea(const VectorF& a, const VectorF& b, const VectorF& c)
{
    return a.mX * b.mY - a.mY * b.mX + b.mX * c.mY - c.mX * b.mY + a.mY * c.mX - a.mX * c.mY;
}

void GrowBoxTo(RectF& box, const VectorF& p)
{
    if (p.mX < box.mP1.mX)
        box.mP1.mX = p.mX;
    if (p.mY < box.mP1.mY)
        box.mP1.mY = p.mY;
    if (p.mX > box.mP2.mX)
        box.mP2.mX = p.mX;
    if (p.mY > box.mP2.mY)
        box.mP2.mY = p.mY;
}

}  // namespace

Mesh::Mesh() = default;

Mesh::~Mesh()
{
    Free();
}

void Mesh::ReleaseTexture()
{
    // Without a manager there is nobody to count the reference down, so the pointer is only
    // dropped.
    if (mTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mTexture);
    mTexture = nullptr;
}

// Gives back the arrays' memory too, where Reset keeps it for refilling. Texture and handle end
// null, so a later call, such as the destructor's, does not release them a second time.
void Mesh::Free()
{
    ReleaseTexture();
    // The handle belongs to the renderer; once it is gone so are its handles.
    if (mGLMeshHandle && gRenderer)
        mGLMeshHandle->mReleased = 1;
    mGLMeshHandle = nullptr;
    mPixels.Free();
    mRanges.Free();
    mTriangles.Free();
    mUVs.FreeAligned();
    mColors2.Free();
    mColors.Free();
    mVertices3D.Free();
    mVertices.FreeAligned();
}

// Only the counts drop to zero, so refilling up to the old capacity needs no allocation. mPixels
// is not geometry and stays.
void Mesh::ClearGeometry()
{
    mVertices.count = 0;
    mVertices3D.count = 0;
    mColors.count = 0;
    mColors2.count = 0;
    mUVs.count = 0;
    mTriangles.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    mBounds.SetZero();
    mRanges.count = 0;
}

void Mesh::Reset()
{
    ClearGeometry();
    ReleaseTexture();
}

// mGLMeshHandle is deliberately not copied: each mesh has its own GPU record, and the two flags
// set at the end get this mesh's record filled from the copied arrays. The texture goes through
// SetTexture so that the copy holds a reference of its own.
void Mesh::CopyFrom(const Mesh& other)
{
    mPrimitive = other.mPrimitive;
    CopyArrayExact(mVertices, other.mVertices, true);
    CopyArrayExact(mVertices3D, other.mVertices3D, false);
    CopyArrayExact(mColors, other.mColors, false);
    CopyArrayExact(mColors2, other.mColors2, false);
    CopyArrayExact(mUVs, other.mUVs, true);
    CopyArrayExact(mTriangles, other.mTriangles, false);
    CopyArrayExact(mRanges, other.mRanges, false);
    CopyArrayExact(mPixels, other.mPixels, false);
    mUse3D = other.mUse3D;
    mBrightness = other.mBrightness;
    SetTexture(other.mTexture);
    mWrapU = other.mWrapU;
    mWrapV = other.mWrapV;
    mLodBias = other.mLodBias;
    mBlendMode = other.mBlendMode;
    mColor = other.mColor;
    mBounds = other.mBounds;
    mParallaxed = other.mParallaxed;
    mParallaxShift = other.mParallaxShift;
    mParallaxScale = other.mParallaxScale;
    mBufferUsage = other.mBufferUsage;
    mOwnerValue = other.mOwnerValue;
    mVerticesChanged = true;
    mTrianglesChanged = true;
}

bool Mesh::SetVertices(const BasicArray<VectorF>& points, const BasicArray<ColorRGBA>& colors, int32_t primitive)
{
    // Checked before anything changes, so a refused call leaves the mesh as it was. Surplus
    // colours are accepted, and so are two empty arrays, which ResetLines relies on.
    if (colors.count < points.count)
        return false;
    mPrimitive = primitive;
    mBlendMode = 0;
    mColor = OpaqueWhite;
    ReleaseTexture();
    mWrapU = mWrapV = 1;
    // A 2D mesh never draws from the old 3D positions, whose count no longer matches the colours.
    mUse3D = false;
    CopyElements(mVertices, points, true);
    CopyElements(mColors, colors, false);
    mColors2.Free();
    mUVs.FreeAligned();
    mTriangles.Free();
    // With no points mBounds keeps its former value.
    if (mVertices.count > 0)
        ComputeBounds();
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

bool Mesh::SetVerticesWithColor(const BasicArray<VectorF>& points, int32_t primitive, const ColorRGBA& color)
{
    if (points.count <= 0)
        return false;
    mPrimitive = primitive;
    mBlendMode = 0;
    // The vertex colours are freed further down, so this single colour stands for the whole mesh.
    mColor = color;
    ReleaseTexture();
    mWrapU = mWrapV = 1;
    mUse3D = false;
    CopyElements(mVertices, points, true);
    mColors.Free();
    mColors2.Free();
    mUVs.FreeAligned();
    mTriangles.Free();
    ComputeBounds();
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

// Positions move to mVertices3D and the flat ones are freed. mBounds keeps its former value, as
// ComputeBounds reads flat vertices only.
bool Mesh::SetVertices3D(const BasicArray<Vector3F>& points, const BasicArray<ColorRGBA>& colors, int32_t primitive)
{
    if (colors.count < points.count)
        return false;
    mPrimitive = primitive;
    mUse3D = true;
    mBlendMode = 0;
    mColor = ColorRGBA(255, 255, 255, 0);
    ReleaseTexture();
    mWrapU = mWrapV = 1;
    mVertices.FreeAligned();
    CopyElements(mVertices3D, points, false);
    CopyElements(mColors, colors, false);
    mColors2.Free();
    mUVs.FreeAligned();
    mTriangles.Free();
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

void Mesh::ResetLines()
{
    BasicArray<VectorF> noPoints;
    BasicArray<ColorRGBA> noColors;
    // Two empty arrays pass the count check, so this call clears texture, UVs, triangles and
    // ranges and switches to line segments; the lines below then reserve room for 16 vertices, or
    // 8 lines.
    SetVertices(noPoints, noColors, PrimitiveLines);
    mVertices.growStep = 0;
    mVertices.SetSizeAligned(0, 16);
    mColors.growStep = 0;
    mColors.SetSize(0, 16);
    mColors2.Free();
}

// Each segment adds two vertices and two colours, which keeps both arrays in step. Bounds are not
// updated here, so a caller that needs them runs ComputeBounds after the last line.
void Mesh::AddLine(const VectorF& a, const VectorF& b, const ColorRGBA& color)
{
    mVertices.AddAligned(a);
    mVertices.AddAligned(b);
    mColors.Add(color);
    mColors.Add(color);
    mVerticesChanged = true;
}

bool Mesh::SetAllVertexColors(const ColorRGBA& color)
{
    // The count follows whichever position array is in use, so that there is one colour per drawn
    // vertex.
    const int n = mUse3D ? mVertices3D.count : mVertices.count;
    if (n <= 0)
        return false;
    if (!detail::SizeTo(mColors, n, false))
        return false;
    for (int i = 0; i < n; ++i)
        mColors.data[i] = color;
    mVerticesChanged = true;
    return true;
}

// Must run before the AddQuad calls, because the texture set here decides whether they add UVs.
// Room is reserved at 4 vertices and 2 triangles per quad: 10 quads take 40 and 20.
void Mesh::BeginQuads(Texture* texture, int32_t quads)
{
    if (quads < 0)
        quads = 0;
    // Keeps 4 * quads within 32 bits: the largest count, 536870911, gives 2147483644.
    if (quads > INT32_MAX / 4)
        quads = INT32_MAX / 4;
    mVertices.SetSizeAligned(0, 4 * quads);
    mColors.SetSize(0, 4 * quads);
    mUVs.SetSizeAligned(0, 4 * quads);
    mTriangles.SetSize(0, 2 * quads);
    mColors2.Free();
    SetTexture(texture);
    mWrapU = mWrapV = 0;
    mBlendMode = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
}

// v is the quad's first vertex, with the corners stored in order around it; the cut runs from v to
// v + 2. For v = 4 the triangles are {4, 5, 6} and {6, 7, 4}.
void Mesh::AppendQuadTriangles(int32_t v)
{
    mTriangles.Add({v, v + 1, v + 2});
    mTriangles.Add({v + 2, v + 3, v});
}

void Mesh::AddQuad(const RectF& rect, const ColorRGBA& color)
{
    AddQuadEdges(rect.mP1.mX, rect.mP2.mX, rect.mP1.mY, rect.mP2.mY, color);
}

void Mesh::AddQuadEdges(float left, float right, float bottom, float top, const ColorRGBA& color)
{
    // Taken before the corners are added, so it is the index of the first of them.
    const int32_t v = mVertices.count;
    mVertices.AddAligned({left, bottom});
    mVertices.AddAligned({right, bottom});
    mVertices.AddAligned({right, top});
    mVertices.AddAligned({left, top});
    for (int i = 0; i < 4; ++i)
        mColors.Add(color);
    // The corner order above has to match that of mUVCorners. Without a texture no UVs are added.
    if (mTexture)
        for (int i = 0; i < 4; ++i)
            mUVs.AddAligned(mTexture->mUVCorners[i]);
    AppendQuadTriangles(v);
}

namespace {

// Room for n more elements in one step: the larger of the needed size and capacity plus grow step.
template <typename T>
bool MakeRoomFor(BasicArray<T>& array, int n, bool aligned)
{
    const int64_t needed = int64_t(array.count) + n;
    if (needed <= array.capacity)
        return true;
    // With capacity 100 full and a grow step of 50, adding 10 elements gives 150 and adding 80
    // gives 180. The sums are 64-bit so that the limit check below sees the true size.
    int64_t capacity = int64_t(array.capacity) + array.growStep;
    if (capacity < needed)
        capacity = needed;
    if (capacity > INT32_MAX)
        return false;
    return aligned ? array.SetSizeAligned(array.count, int(capacity)) : array.SetSize(array.count, int(capacity));
}

// Reads src after growing dst, so appending an array to itself works.
template <typename T>
void AppendElements(BasicArray<T>& dst, const BasicArray<T>& src, bool aligned)
{
    const int n = src.count;
    if (n <= 0 || !MakeRoomFor(dst, n, aligned))
        return;
    std::memcpy(static_cast<void*>(dst.data + dst.count), src.data, size_t(n) * sizeof(T));
    dst.count += n;
}

}  // namespace

void Mesh::Append(const Mesh& other)
{
    // The vertex count before appending is the shift for the new triangles: with 4 vertices
    // present, {0, 1, 2} becomes {4, 5, 6}. The triangle count is also read early, so a mesh
    // appended to itself repeats only its original triangles.
    const int32_t base = mVertices.count;
    const int n = other.mTriangles.count;
    AppendElements(mVertices, other.mVertices, true);
    AppendElements(mColors, other.mColors, false);
    AppendElements(mUVs, other.mUVs, true);
    if (n <= 0 || !MakeRoomFor(mTriangles, n, false))
        return;
    // Fetched only after MakeRoomFor, which may move the buffer that both pointers share in a
    // self-append.
    const MeshTriangle* source = other.mTriangles.data;
    MeshTriangle* target = mTriangles.data + mTriangles.count;
    for (int i = 0; i < n; ++i)
        target[i] = {source[i].mA + base, source[i].mB + base, source[i].mC + base};
    mTriangles.count += n;
}

void Mesh::SetTexture(Texture* texture)
{
    if (gTextureMan)
        mTexture = gTextureMan->AddRef(texture, mTexture);
    else
        mTexture = texture;
}

Texture* Mesh::SetTextureByName(const std::string& name)
{
    // A null result here leaves the current texture in place.
    if (!gTextureMan)
        return nullptr;
    mTexture = gTextureMan->AcquireTexture(StringToWString(name), mTexture);
    return mTexture;
}

bool Mesh::HandPixelsToTexture(const VectorI& size)
{
    // A size without pixels would leave a texture whose GPU size no buffer can fill.
    if (!gTextureMan || size.mX <= 0 || size.mY <= 0)
        return false;
    Texture* texture = gTextureMan->CreateTexture(size, true, false, 0);
    if (!texture)
        return false;
    SetTexture(texture);
    if (mTexture != texture || !texture->mDynamic || !texture->mOneChannel)
        return false;
    // The buffer must cover the texture's GPU size, not the size asked for: 256 x 128 needs 32768
    // bytes. When this check fails, mPixels is untouched but the mesh already holds the new
    // texture.
    const int64_t needed = int64_t(texture->mGPUSize.mX) * texture->mGPUSize.mY;
    if (texture->mGPUSize.mX <= 0 || texture->mGPUSize.mY <= 0 || mPixels.count < needed)
        return false;
    detail::SwapStorage(mPixels, texture->mBytePixels);
    texture->mGPUStale = 1;
    return true;
}

// Covers the flat vertices only. An empty mesh answers false and keeps its old bounds.
bool Mesh::ComputeBounds()
{
    if (mVertices.count <= 0)
        return false;
    ActiveVectorStream->GetBounds(mVertices.data, mVertices.count, &mBounds.mP1, &mBounds.mP2);
    return true;
}

void Mesh::Translate(const VectorF& offset)
{
    ActiveVectorStream->AddVector(offset, mVertices.data, mVertices.count);
    if (mVertices.count > 0)
        ComputeBounds();
    // Runs after ComputeBounds, because empty ranges take over mBounds.
    RecomputeRangeBounds();
    mVerticesChanged = true;
}

void Mesh::Mirror(const VectorF& pivot, float angle)
{
    if (mUse3D)
        return;
    const int n = mVertices.count;
    const Angle turn = Angle::FromRadians(angle);
    // Negating only the sine gives the opposite turn. Turned back, the mirror line is the y axis,
    // so negating x does the mirroring; then the points return. With pivot (10, 0) and angle 0, x
    // = 13 goes to 3, -3 and finally 7.
    const Angle back(-turn.mSinAngle, turn.mCosAngle);
    ActiveVectorStream->SubVector(pivot, mVertices.data, n);
    ActiveVectorStream->Rotate(mVertices.data, n, back);
    for (int i = 0; i < n; ++i)
        mVertices.data[i].mX = -mVertices.data[i].mX;
    ActiveVectorStream->RotateTranslate(mVertices.data, n, turn, pivot);
    ComputeBounds();
}

bool Mesh::DeformByGrid(TOQuad* grid, const BasicArray<VectorI>& cells)
{
    if (!grid || cells.count != mVertices.count)
        return false;
    for (int i = 0; i < cells.count; ++i)
    {
        VectorF point;
        // Cells pair with vertices by index; a vertex whose cell has no grid point stays where it
        // is.
        if (grid->GetGridPoint(cells.data[i], point))
            mVertices.data[i] = point;
    }
    mVerticesChanged = true;
    RecomputeRangeBounds();
    ComputeBounds();
    return true;
}

void Mesh::To3D(float z)
{
    if (mUse3D)
        return;
    const int n = mVertices.count;
    if (!detail::SizeTo(mVertices3D, n, false))
        return;
    for (int i = 0; i < n; ++i)
        mVertices3D.data[i] = {mVertices.data[i].mX, mVertices.data[i].mY, z};
    // Switched only once the 3D array is filled, so a failed allocation leaves a usable flat mesh.
    mUse3D = true;
    mVerticesChanged = true;
}

void Mesh::SetDepth(float z)
{
    if (!mUse3D)
    {
        To3D(z);
        return;
    }
    for (int i = 0; i < mVertices3D.count; ++i)
        mVertices3D.data[i].mZ = z;
    mVerticesChanged = true;
}

// Drops z and takes x and y from the 3D positions, so edits made while in 3D carry over. If the
// flat array cannot be sized, the mesh stays 3D.
void Mesh::To2D()
{
    if (!mUse3D)
        return;
    const int n = mVertices3D.count;
    if (!detail::SizeTo(mVertices, n, true))
        return;
    for (int i = 0; i < n; ++i)
        mVertices.data[i] = {mVertices3D.data[i].mX, mVertices3D.data[i].mY};
    mUse3D = false;
    mVerticesChanged = true;
}

// Passes unless a valid triangle has positive area: broken indices and zero-area triangles are
// ignored, and a mesh without triangles answers true.
bool Mesh::AreTrianglesClockwise() const
{
    for (int i = 0; i < mTriangles.count; ++i)
    {
        const MeshTriangle& t = mTriangles.data[i];
        if (TriangleIsValid(t, mVertices.count) &&
            SignedArea(mVertices.data[t.mA], mVertices.data[t.mB], mVertices.data[t.mC]) > 0.0f)
            return false;
    }
    return true;
}

// Stricter than the clockwise test, and not its opposite: an invalid or zero-area triangle fails
// here. Without triangles both answer true.
bool Mesh::AreTrianglesCounterClockwise() const
{
    for (int i = 0; i < mTriangles.count; ++i)
    {
        const MeshTriangle& t = mTriangles.data[i];
        if (!TriangleIsValid(t, mVertices.count) ||
            !(SignedArea(mVertices.data[t.mA], mVertices.data[t.mB], mVertices.data[t.mC]) > 0.0f))
            return false;
    }
    return true;
}

// Copies the bounds and the triangle count as they are now, so both must be final before the call.
void Mesh::SetSingleRange()
{
    mRanges.SetSize(0, mRanges.capacity > 1 ? mRanges.capacity : 1);
    mRanges.Add({mBounds, 0, mTriangles.count, 0});
}

void Mesh::RecomputeRangeBounds()
{
    const int vertexCount = mVertices.count;
    for (int r = mRanges.count - 1; r >= 0; --r)
    {
        MeshRange& range = mRanges.data[r];
        if (range.mCount <= 0)
        {
            range.mBounds = mBounds;
            continue;
        }
        // A range left over from other triangles only reads what exists.
        const int64_t end = int64_t(range.mFirst) + range.mCount;
        // Such a range keeps its old box. The 64-bit end stops mFirst + mCount from wrapping past
        // this check.
        if (range.mFirst < 0 || end > mTriangles.count)
            continue;
        bool started = false;
        for (int i = range.mFirst; i < end; ++i)
        {
            const MeshTriangle& t = mTriangles.data[i];
            if (!TriangleIsValid(t, vertexCount))
                continue;
            if (!started)
            {
                // Starts from a single point, since growing the old box could never shrink it.
                // Corners (2,1), (5,1), (2,4) give (2,1) to (5,4). A range without a valid
                // triangle keeps its old box.
                range.mBounds = RectF(mVertices.data[t.mA], mVertices.data[t.mA]);
                started = true;
            }
            GrowBoxTo(range.mBounds, mVertices.data[t.mA]);
            GrowBoxTo(range.mBounds, mVertices.data[t.mB]);
            GrowBoxTo(range.mBounds, mVertices.data[t.mC]);
        }
    }
}

void Mesh::Compact()
{
    mVertices.SetSizeAligned(mVertices.count, mVertices.count);
    mColors.SetSize(mColors.count, mColors.count);
    mUVs.SetSizeAligned(mUVs.count, mUVs.count);
    mTriangles.SetSize(mTriangles.count, mTriangles.count);
    if (mVertices.count > 0)
        ComputeBounds();
    // The triangle array is both source and target, so its order changes, and triangle numbers
    // noted earlier no longer hold.
    MeshCells::Build(&mRanges, 128.0f, mBounds, &mVertices, &mTriangles, &mTriangles);
}

// Builder endings shared by the shape files.

void Mesh::BeginShape(int vertices, int triangles)
{
    EmptyWithCapacity(mVertices, vertices, true);
    EmptyWithCapacity(mUVs, vertices, true);
    EmptyWithCapacity(mColors, vertices, false);
    EmptyWithCapacity(mTriangles, triangles, false);
    // Second colours left from the former contents would not match the new vertices.
    mColors2.Free();
}

// Call it after the last triangle is added, since the range records the count at this moment.
void Mesh::FinishSingleRange()
{
    if (mVertices.count > 0)
        ComputeBounds();
    SetSingleRange();
    mVerticesChanged = true;
    mTrianglesChanged = true;
}

// Reorders the triangles by cell, unlike FinishSingleRange, which keeps the order they were added
// in.
void Mesh::FinishCells(float cellSize)
{
    if (mVertices.count > 0)
        ComputeBounds();
    MeshCells::Build(&mRanges, cellSize, mBounds, &mVertices, &mTriangles, &mTriangles);
    mVerticesChanged = true;
    mTrianglesChanged = true;
}

}  // namespace SLV
