// What a terrain object builds from its picture and quad: the cell grid, the
// main mesh over the quad, the world outline and the parallax fill. The cell
// arrays and the scratch outline keep their capacity, so rebuilding a grid of
// an unchanged size allocates nothing.
#include "world/TO.h"

#include <algorithm>
#include <cmath>

#include "foundation/Geometry.h"
#include "foundation/LibraryItem.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "geometry/Polygon.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/TextureMaskCache.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// One picture pixel is 1/45 world unit.
constexpr float PixelsPerUnit = 45.0f;

// Sets the count without giving up room: passing the larger of count and capacity means a smaller
// grid keeps the buffer of a bigger one.
template <typename T>
bool SizeFor(BasicArray<T>& array, int32_t count)
{
    return array.SetSize(count, std::max(count, array.capacity));
}

// The bounds of the scene library item a scene texture shows; -200..200 when none.
RectF GetSceneBounds(const SceneWorldLinkCalls& calls, const Texture& texture)
{
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    const bool workshop = texture.mFullName.rfind(u"..\\Scenes\\Workshop\\", 0) == 0;
    const LibraryItem* item = calls.FindSceneLibraryItem(workshop, GetFileNamePartW(texture.mFullName));
    return item ? item->bounds : RectF(-200, -200, 200, 200);
}

}  // namespace

// Takes one of three ways after the textures are acquired: a scene texture by name, a ring, or a
// plain picture. In each the order matters: quad and grid size feed the mesh, the mesh feeds the
// outline, and the outline feeds the parallax fill. Without a main texture it returns false before
// any geometry is rebuilt.
bool TO::SetTexture(const std::u16string& path, bool resetQuad)
{
    if (!gTextureMan)
        return false;
    mTexture = gTextureMan->AcquireTexture(path, mTexture);
    AcquireParalTexture();
    if (!mTexture)
        return false;
    const VectorF size = mTexture->GetSizeF();
    if (!mSceneTextureName.empty())
    {
        // The reset quad starts at the origin and has the picture's own size: 90 x 45 pixels give
        // 2 x 1 units.
        if (resetQuad)
        {
            mFlipped = false;
            mQuad.SetRect(RectF(VectorF(), size / PixelsPerUnit));
        }
        mGridSize = ComputeGridSize();
        mQuad.SetGridSize(mGridSize.mX, mGridSize.mY);
        if (mTexture->IsSceneTexture())
        {
            // The library bounds replace the quad but are moved onto its old centre, so the object
            // stays in place. Inside a scene they shrink to a hundredth: the fallback of -200..200
            // becomes 4 units wide.
            const VectorF center = mQuad.GetCenter();
            RectF bounds = GetSceneBounds(*this, *mTexture);
            if (mScene)
                bounds = RectF(bounds.mP1 * 0.01f, bounds.mP2 * 0.01f);
            bounds.Move(center - bounds.GetCenter());
            mQuad.SetRect(bounds);
        }
        BuildMesh(false);
        // Set before UpdateShape, because TraceOutline passes these parameters on when it asks the
        // texture for its shape.
        mOutline.mParams.mMinAlpha = 0;
        UpdateShape(false);
        UpdateParalTexMesh(true);
    }
    else if (mRingPolygon)
    {
        mGridSize = {1, 1};
        // For a ring the mesh comes first and the quad is then fitted to its bounds, the reverse
        // of the other two cases.
        mMainMesh.SetTexturedRing(mTexture, mQuad.GetCenter(), mRingRadius, mRingSegments, mRingThickness);
        RefileInTree();
        mMainMesh.mLodBias = mTextureBlur;
        mQuad.SetRect(mMainMesh.mBounds);
        mQuad.SetGridSize(1, 1);
        UpdateShape(false);
        mFlipped = false;
    }
    else
    {
        if (resetQuad)
        {
            mFlipped = false;
            mQuad.SetRect(RectF(VectorF(), size / PixelsPerUnit));
        }
        mGridSize = ComputeGridSize();
        BuildCellsForGrid(mGridSize);
        if (mQuad.mColumns != mGridSize.mX || mQuad.mRows != mGridSize.mY)
            mQuad.SetGridSize(mGridSize.mX, mGridSize.mY);
        BuildMesh(true);
        mOutline.mParams.mMinAlpha = mVectorBorderMinAlpha;
        UpdateShape(false);
        UpdateParalTexMesh(true);
    }
    MarkEditorMeshes();
    MarkLinesChanged();
    return true;
}

// Keeps the quad and flip as they are. The cell arrays are freed once the mesh and outline stand;
// a later TraceOutline gets them back through EnsureCells.
bool TO::ReloadTexture()
{
    const bool ok = SetTexture(ResolveTexturePath(), false);
    mVertexGridIndices.Free();
    mVertexTexCoords.Free();
    mTriangles.Free();
    mHalfTable.Free();
    return ok;
}

void TO::AcquireParalTexture()
{
    mParalTexture = gTextureMan ? gTextureMan->AcquireTextureUtf8(mParalTexFileName, mParalTexture) : nullptr;
    if (mParalTexture)
    {
        const VectorF size = mParalTexture->GetSizeF();
        // Fraction of the picture that one world unit covers: 90 pixels across give 45 / 90 = 0.5.
        // An empty side gives 0 instead of a division by zero.
        mParalTexUVScale = {size.mX > 0.0f ? PixelsPerUnit / size.mX : 0.0f,
                            size.mY > 0.0f ? PixelsPerUnit / size.mY : 0.0f};
    }
}

// A flat quad needs few cells, one per 10 units and at least 1: lengths of 35 and 8 give 3 x 1. A
// bent one gets 0.75 cells per unit of the longer of two edges, at least 2, so edges of 8 and 6
// give 6. Both stop at 100 a side.
VectorI TO::ComputeGridSize() const
{
    VectorF lengths;
    if (mQuad.IsParallelogram(&lengths))
        return {std::clamp(int32_t(lengths.mX * 0.1f), 1, 100), std::clamp(int32_t(lengths.mY * 0.1f), 1, 100)};
    const BezierCurve* e = mQuad.mEdges;
    const float across = std::max(e[0].GetLength(), e[2].GetLength()) * 0.75f;
    const float down = std::max(e[1].GetLength(), e[3].GetLength()) * 0.75f;
    // A NaN length falls to the minimum.
    auto clampCount = [](float v) { return v >= 2.0f ? int32_t(std::min(v, 100.0f)) : 2; };
    return {clampCount(across), clampCount(down)};
}

// The alpha mask leaves out cells by what the picture shows there, which holds only while the
// picture lies over the grid exactly once. With another wrap the full mask is used.
bool TO::BuildCellsForGrid(VectorI grid)
{
    if (!mTexture)
        return false;
    TriangleMask* mask = nullptr;
    const bool found = mTextureWrap == VectorF(1.0f, 1.0f)
                           ? mTexture->mMaskCache.GetAlphaMask(grid, mask, mTexture->mPicture, mTexture->mSourceRect)
                           : mTexture->mMaskCache.GetFullMask(grid, mask);
    // The drawing asks for the opaque core each frame, when the picture may be gone.
    if (found && mTextureWrap == VectorF(1.0f, 1.0f))
        mTexture->mMaskCache.BuildOpaqueCores(mTexture->mPicture, mTexture->mSourceRect);
    return found && BuildCells(*mask);
}

// Finds the linear map from texture coordinates to world places, checks it against the mesh, then
// sends the picture's opaque polygon through it. On false, out holds no points and there is no
// core to use.
bool TO::GetOpaqueCore(BasicArray<VectorF>& out, float windowPerUnit) const
{
    out.count = 0;
    const Texture* t = mTexture;
    if (!t || mRingPolygon || mParalTex || mTextureWrap != VectorF(1.0f, 1.0f) || t->mDynamic || t->mPaintable ||
        t->mEditOps.count > 0 || t->mUploadOption != 0 || t->IsSceneTexture())
        return false;
    const Mesh& mesh = mMainMesh;
    const int32_t n = mesh.mVertices.count;
    if (mesh.mUVs.count != n || mesh.mTriangles.count <= 0 || mesh.mTexture != t ||
        !mQuad.IsParallelogram())
        return false;
    // Texture place to world: linear over a flat quad, taken from one triangle.
    const MeshTriangle& tri = mesh.mTriangles.data[0];
    // The indices are checked before use. Passing also proves n is at least 1, which the samples
    // at n / 2 and n - 1 rely on.
    if (tri.mA < 0 || tri.mB < 0 || tri.mC < 0 || tri.mA >= n || tri.mB >= n || tri.mC >= n)
        return false;
    const VectorF t0 = mesh.mUVs.data[tri.mA];
    const VectorF du = mesh.mUVs.data[tri.mB] - t0;
    const VectorF dv = mesh.mUVs.data[tri.mC] - t0;
    const float det = du.mX * dv.mY - du.mY * dv.mX;
    // Zero means the three texture coordinates lie on one line, so the map can't be solved.
    if (det == 0.0f)
        return false;
    const VectorF w0 = mesh.mVertices.data[tri.mA];
    const VectorF wu = mesh.mVertices.data[tri.mB] - w0;
    const VectorF wv = mesh.mVertices.data[tri.mC] - w0;
    // World per texture unit along u and along v.
    const VectorF eu = (wu * dv.mY - wv * du.mY) / det;
    // Both vectors solve eu * du.mX + ev * du.mY = wu and the same pair for dv and wv. With du =
    // (1, 0) and dv = (0, 1) the determinant is 1, and eu and ev are simply wu and wv.
    const VectorF ev = (wv * du.mX - wu * dv.mX) / det;
    auto toWorld = [&](VectorF uv) { return w0 + eu * (uv.mX - t0.mX) + ev * (uv.mY - t0.mY); };
    const VectorF across = eu * t->mUVSize.mX, down = ev * t->mUVSize.mY;
    const float lx = across.GetLength(), ly = down.GetLength();
    // Written as a negated test so that a NaN length is refused too; the test on spanned below
    // does the same.
    if (!(lx > 0.0f && ly > 0.0f))
        return false;
    // The first, middle and last vertex must land where the map says, or the quad isn't linear
    // enough. The tolerance follows the size: for 10 x 10 units it is 0.002.
    for (const int32_t i : {0, n / 2, n - 1})
        if ((toWorld(mesh.mUVs.data[i]) - mesh.mVertices.data[i]).GetLength() > 1e-4f * (lx + ly))
            return false;
    // Picture pixels a window pixel spans, with the blur's bias: at most half
    // keeps GL on the picture itself; a little above one reads the next mip
    // level too.
    const VectorF pixels = t->GetSizeF();
    // The more tightly squeezed axis decides. A 450-pixel picture over 10 units at 90 window
    // pixels per unit spans 45 / 90 = 0.5 with no blur, which still takes the first kind of core;
    // above 0.5 and up to 1.4 takes the other.
    const float spanned = std::max(pixels.mX / lx, pixels.mY / ly) / windowPerUnit * std::exp2(mesh.mLodBias);
    if (!(spanned <= 1.4f))
        return false;
    const OpaqueCore& core = t->mMaskCache.BuiltOpaqueCore(!(spanned <= 0.5f));
    if (core.mPoints.count < 3)
        return false;
    // The core is in fractions of the part the mesh spans from the texture's UV origin.
    if (!out.SetSize(core.mPoints.count, std::max(out.capacity, core.mPoints.count)))
        return false;
    for (int32_t i = 0; i < core.mPoints.count; ++i)
        out.data[i] = toWorld(t->mUVOrigin + core.mPoints.data[i] * t->mUVSize);
    return true;
}

// Splits each cell along the diagonal from (k, j) to (k + 1, j + 1) and adds the halves whose mask
// entry is 0. Corners get a vertex number on first use, so a corner that no kept half touches
// makes no vertex.
bool TO::BuildCells(const TriangleMask& mask)
{
    const VectorI grid = mask.mGridSize;
    const int32_t halves = 2 * grid.mX * grid.mY;
    // A mask whose tables don't match its own grid is refused before any array is touched.
    if (grid.mX <= 0 || grid.mY <= 0 || mask.mHalves.count != halves || mask.mHalfToTriangle.count != halves)
        return false;
    const int32_t vertexNumbers = (grid.mX + 1) * (grid.mY + 1);
    // The room for all of the mask's vertices and triangles is reserved here, with the counts left
    // at 0 for the Add calls below.
    if (!SizeFor(mVertexNumbers, vertexNumbers) || !SizeFor(mVertexGridIndices, 0) ||
        !mVertexGridIndices.SetSize(0, std::max(mask.mVertexCount, mVertexGridIndices.capacity)) ||
        !mVertexTexCoords.SetSize(0, std::max(mask.mVertexCount, mVertexTexCoords.capacity)) ||
        !mTriangles.SetSize(0, std::max(mask.mTriangleCount, mTriangles.capacity)) || !SizeFor(mHalfTable, halves))
        return false;
    // -1 marks a corner that has no vertex yet. Corners are numbered by row: with 4 cells across,
    // corner (2, 1) is entry 2 + 1 * 5 = 7.
    std::fill(mVertexNumbers.data, mVertexNumbers.data + vertexNumbers, -1);
    std::copy(mask.mHalfToTriangle.data, mask.mHalfToTriangle.data + halves, mHalfTable.data);
    // Vertex places are kept in picture pixels: 200 pixels over 4 cells give 50 a cell, so corner
    // 2 lies at 100.
    const VectorF pixelsPerCell = (mTexture ? mTexture->GetSizeF() : VectorF(1, 1)) / grid.GetVectorF();
    auto vertex = [&](int32_t k, int32_t j) {
        int32_t& number = mVertexNumbers.data[k + j * (grid.mX + 1)];
        if (number < 0)
        {
            number = mVertexGridIndices.count;
            mVertexGridIndices.Add({k, j});
            mVertexTexCoords.Add(VectorF(float(k), float(j)) * pixelsPerCell);
        }
        return number;
    };
    // The half table was copied from the mask, not made here, so this walk must add triangles in
    // the order the mask numbered them: row by row, first half before second.
    for (int32_t j = 0; j < grid.mY; ++j)
        for (int32_t k = 0; k < grid.mX; ++k)
        {
            const int32_t cell = (k + grid.mX * j) * 2;
            if (mask.mHalves.data[cell] == 0)
            {
                const int32_t a = vertex(k, j), b = vertex(k + 1, j + 1), c = vertex(k, j + 1);
                mTriangles.Add({a, b, c});
            }
            if (mask.mHalves.data[cell + 1] == 0)
            {
                const int32_t a = vertex(k, j), b = vertex(k + 1, j), c = vertex(k + 1, j + 1);
                mTriangles.Add({a, b, c});
            }
        }
    return true;
}

// Refills the cells from the full mask if any of the four arrays is empty. It doesn't compare them
// with mGridSize, so a caller that changed the grid must empty them first, as BuildMesh does.
void TO::EnsureCells()
{
    if (!mTexture || (mVertexGridIndices.count > 0 && mVertexTexCoords.count > 0 && mTriangles.count > 0 &&
                      mHalfTable.count > 0))
        return;
    TriangleMask* mask = nullptr;
    if (mTexture->mMaskCache.GetFullMask(mGridSize, mask))
        BuildCells(*mask);
}

bool TO::BuildMesh(bool wholeTexture)
{
    // Only the counts drop to 0, which makes EnsureCells rebuild for the present grid while the
    // buffers stay.
    mVertexGridIndices.count = mVertexTexCoords.count = mTriangles.count = mHalfTable.count = 0;
    EnsureCells();
    if (!mMainMesh.SetGridDeformedTexture(&mQuad, mTexture, mGridSize, mVertexGridIndices, mTriangles, mTextureWrap,
                                          wholeTexture))
        return false;
    mMainMesh.mLodBias = mTextureBlur;
    // The object's rectangle comes from the mesh bounds, so it is refiled after the mesh is built.
    RefileInTree();
    return true;
}

// Traces the picture's outline only where it is needed: when forced, for a parallax fill, outside
// a scene, or on the main layer. Other objects, and rings even when forced, get the rectangle of
// the mesh bounds.
bool TO::UpdateShape(bool force)
{
    bool traced = false;
    bool ok = true;
    if (!mRingPolygon)
    {
        const SceneCore* core = GetSceneCore(mScene);
        const Layer* layer = core ? ListsOf(core)->mLayers.GetLayer(mLayer) : nullptr;
        if (force || mParalTex || !mScene || (layer && layer->mIsMainLayer))
        {
            ok = TraceOutline();
            traced = true;
        }
    }
    if (!traced)
    {
        mOutline.SetRect(mMainMesh.mBounds);
        mOutlineBounds = mMainMesh.mBounds;
        return true;
    }
    mOutline.mReversed = 0;
    // A mirrored quad turns the direction of the mapped points around; reversing the list turns it
    // back, and the list is then closed again.
    if (mFlipped)
    {
        std::reverse(mOutline.mPoints.data, mOutline.mPoints.data + mOutline.mPoints.count);
        mOutline.CloseList();
    }
    mOutlineBounds = mOutline.GetBounds();
    return ok;
}

bool TO::TraceOutline()
{
    // UpdateShape never traces a ring, so this call can't come back here.
    if (mRingPolygon)
    {
        UpdateShape(false);
        return true;
    }
    if (!mTexture)
        return false;
    const PictureShape* shape = mTexture->GetShape(&mOutline.mParams);
    if (!shape)
        return false;
    // The mapping needs the cells, which are empty after ReloadTexture. Their vertex numbers must
    // match those of the mesh, since both are handed over together.
    EnsureCells();
    if (!PictureShape::MapThroughGrid(mTraceScratch, *shape, mGridSize, mTexture->GetSizeF(), mTriangles, mHalfTable,
                                      mVertexTexCoords, mMainMesh.mVertices))
        return false;
    // The outline changes only when every point mapped.
    mOutline.mPoints.Swap(mTraceScratch.mPoints);
    mOutline.mCenter = mTraceScratch.mCenter;
    return true;
}

// Fills the outline with a polygon mesh, so the outline must be up to date. A failure is
// remembered and later calls don't try the polygon again until one passes force, as SetTexture
// does.
void TO::UpdateParalTexMesh(bool force)
{
    if (!mParalTex)
        return;
    if (force)
        mParalMeshFailed = false;
    if (!mParalPolygon)
        mParalPolygon = new Polygon();
    uint8_t error = 0;
    // Fewer than 3 points enclose nothing. Without a parallax picture the fill shows the main
    // texture.
    if (!mParalMeshFailed && mOutline.mPoints.count >= 3 && mParalPolygon->Create(mOutline.mPoints, 30.0f, error, true) &&
        mParalMesh.SetFromPolygon(*mParalPolygon, mParalTexture ? mParalTexture : mTexture))
    {
        mParalMesh.SetSingleRange();
        mParalMesh.mLodBias = mTextureBlur;
        return;
    }
    // Emptied so that a fill made from an earlier outline doesn't stay on show.
    mParalMesh.Reset();
    mParalMeshFailed = true;
}

void TO::RefileInTree()
{
    // The layer drawing culls by this tree, so a stale rectangle hides the object.
    SceneCore* core = GetSceneCore(mScene);
    Layer* layer = core ? ListsOf(core)->mLayers.GetLayer(mLayer) : nullptr;
    if (layer)
        layer->mTOTree.Update(this);
}

RectF TO::GetTreeRect() const
{
    if (!mParalTex)
        return mMainMesh.mBounds;
    // BuildMesh refiles the object before the parallax mesh is rebuilt; the fixed square doesn't
    // depend on that mesh, so it can't be out of date.
    return mScene ? RectF(0, 0, 1024, 1024) : mParalMesh.mBounds;
}

// Adds two triangles per cell, so a cell of 1 x 1 counts 0.5 + 0.5. Absolute values keep mirrored
// or folded cells from cancelling others, and a cell with a missing corner is left out.
float TO::GetQuadArea()
{
    float area = 0.0f;
    for (int32_t j = 0; j < mGridSize.mY; ++j)
        for (int32_t k = 0; k < mGridSize.mX; ++k)
        {
            VectorF p00, p10, p11, p01;
            if (!mQuad.GetGridPoint({k, j}, p00) || !mQuad.GetGridPoint({k + 1, j}, p10) ||
                !mQuad.GetGridPoint({k + 1, j + 1}, p11) || !mQuad.GetGridPoint({k, j + 1}, p01))
                continue;
            area += std::fabs((p11 - p00).GetCrossProduct(p01 - p00)) * 0.5f;
            area += std::fabs((p10 - p00).GetCrossProduct(p11 - p00)) * 0.5f;
        }
    return area;
}

// Picture pixels per world unit along one side: 450 x 450 pixels over an area of 100 give 45. It
// is 0 for a parallax fill, no texture or an empty quad.
float TO::GetTexelDensity()
{
    if (mParalTex || !mMainMesh.mTexture)
        return 0.0f;
    const float area = GetQuadArea();
    const VectorF size = mMainMesh.mTexture->GetSizeF();
    return area > 0.0f ? std::sqrt(size.mX * size.mY / area) : 0.0f;
}

bool TO::IsPointInside(const VectorF& point) const
{
    // An outline of at least 3 points decides alone; the mesh triangles are asked only when there
    // is none.
    if (mOutline.mPoints.count > 2)
        return IsPointInsidePoints(point, mOutline.mPoints.data, mOutline.mPoints.count);
    if (!mMainMesh.mBounds.Contains(point))
        return false;
    const Mesh& m = mMainMesh;
    for (int32_t i = 0; i < m.mTriangles.count; ++i)
    {
        const IndexTriangle& t = m.mTriangles.data[i];
        if (t.mA >= 0 && t.mB >= 0 && t.mC >= 0 && t.mA < m.mVertices.count && t.mB < m.mVertices.count &&
            t.mC < m.mVertices.count &&
            IsPointInTriangle(m.mVertices.data[t.mA], m.mVertices.data[t.mB], m.mVertices.data[t.mC], point))
            return true;
    }
    return false;
}

// Both the factor and the scale divide, so neither may be 0: 0.5 with factor 2 and scale 1 gives
// 0.25.
VectorF TO::GetParalTexScaleFactor(float factor) const
{
    return {mParalTexUVScale.mX / (factor * mParalTexScale.mX), mParalTexUVScale.mY / (factor * mParalTexScale.mY)};
}

}  // namespace SLV
