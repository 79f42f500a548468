// The edits of a terrain object. Each transform marks the terrain lines
// changed, changes the quad and rebuilds through the same steps; a ring
// rebuilds from its texture so that it follows the quad's centre.
#include "world/TO.h"

#include <algorithm>

#include "foundation/Angle.h"
#include "foundation/StringArray.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

// Common tail of the transforms. With throughRefresh the grid size is worked out again, which
// scaling, remapping and grip drags need because they can change the quad's size; moves, turns and
// flips keep the size and only shift the vertices.
void TO::AfterQuadChange(bool throughRefresh)
{
    if (mRingPolygon)
    {
        // A ring is built anew by SetTexture, so the steps for the patch below do not apply.
        SetTexture(ResolveTexturePath(), false);
        return;
    }
    if (throughRefresh)
        RefreshGrid();
    else
    {
        // The cells must exist first: mVertexGridIndices says which grid point each vertex is
        // moved to.
        EnsureCells();
        mMainMesh.DeformByGrid(&mQuad, mVertexGridIndices);
        RefileInTree();
    }
    UpdateShape(mSelected);
    UpdateParalTexMesh(true);
    MarkEditorMeshes();
}

void TO::RefreshGrid()
{
    // An unchanged cell count needs only moved vertices; a different one needs new cells and so
    // the full rebuild.
    if (ComputeGridSize() == mGridSize)
    {
        EnsureCells();
        mMainMesh.DeformByGrid(&mQuad, mVertexGridIndices);
        RefileInTree();
    }
    else
        SetTexture(ResolveTexturePath(), false);
}

void TO::Move(const VectorF& v)
{
    // A zero move stops here, so it does not cause the terrain lines to be registered again.
    if (v == VectorF())
        return;
    MarkLinesChanged();
    mQuad.Translate(v);
    AfterQuadChange(false);
}

void TO::Scale(const VectorF& factors)
{
    ScaleAbout(factors, mQuad.GetCenter());
}

void TO::ScaleAbout(const VectorF& factors, const VectorF& pivot)
{
    // Written as a negated test so that NaN factors are refused along with zero and negative ones.
    // Mirroring belongs to Flip, which also keeps mFlipped in step.
    if (factors == VectorF(1.0f, 1.0f) || !(factors.mX > 0.0f && factors.mY > 0.0f))
        return;
    MarkLinesChanged();
    for (BezierCurve& e : mQuad.mEdges)
        e.Scale(factors, pivot);
    // The edges were changed directly, behind the quad's back, so it has to be marked by hand.
    mQuad.mDirty = true;
    if (mRingPolygon)
        mRingRadius *= (factors.mX + factors.mY) * 0.5f;
    AfterQuadChange(true);
}

void TO::RemapRect(const RectF& from, const RectF& to, float angle)
{
    MarkLinesChanged();
    const Angle turn = Angle::FromRadians(angle);
    for (BezierCurve& e : mQuad.mEdges)
        e.RemapRect(from, to, turn);
    mQuad.mDirty = true;
    if (mRingPolygon)
    {
        const VectorF f = from.GetSize(), t = to.GetSize();
        // Mean of the two side ratios: from 10 by 10 to 20 by 10 gives 1.5. Both sides of from are
        // divisors, so a ring needs a from without a zero side.
        mRingRadius *= (t.mY / f.mY + t.mX / f.mX) * 0.5f;
    }
    AfterQuadChange(true);
}

void TO::Rotate(float angle)
{
    MarkLinesChanged();
    // Read once before the loop; taken again between edges, the centre could shift while the quad
    // is half turned.
    const VectorF pivot = mQuad.GetCenter();
    for (BezierCurve& e : mQuad.mEdges)
        e.Rotate(angle, pivot);
    mQuad.mDirty = true;
    AfterQuadChange(false);
}

void TO::RotateAround(const VectorF& pivot, float angle)
{
    if (angle == 0.0f)
        return;
    MarkLinesChanged();
    for (BezierCurve& e : mQuad.mEdges)
        e.Rotate(angle, pivot);
    mQuad.mDirty = true;
    AfterQuadChange(false);
}

void TO::FlipX(const VectorF& pivot, float axisAngle)
{
    Flip(pivot, axisAngle, true);
}

void TO::FlipY(const VectorF& pivot, float axisAngle)
{
    Flip(pivot, axisAngle, false);
}

void TO::Flip(const VectorF& pivot, float axisAngle, bool acrossX)
{
    MarkLinesChanged();
    // Turned so that the axis lies level, mirrored, and turned back.
    const Angle turn = Angle::FromRadians(axisAngle);
    for (BezierCurve& e : mQuad.mEdges)
        e.RotateByAngle(turn, pivot);
    if (acrossX)
        mQuad.FlipX(pivot.mX);
    else
        mQuad.FlipY(pivot.mY);
    for (BezierCurve& e : mQuad.mEdges)
        e.RotateBackByAngle(turn, pivot);
    // Mirroring reverses the winding of the triangles, and KeepsWinding relies on this flag to
    // know which one is right. A second flip restores it.
    mFlipped = !mFlipped;
    AfterQuadChange(false);
}

void TO::BackupQuad()
{
    // RemapFromBackup starts from this copy each time, so the steps of one gesture do not pile up
    // on each other.
    mBackupQuad = mQuad;
    mBackupQuad.mDirty = true;
}

// Applies the deformation without checking the winding; TestRemapFromBackup answers that
// beforehand for the same arguments.
void TO::RemapFromBackup(const TOQuad& deforming, const RectF& rect)
{
    if (mRingPolygon)
        return;
    MarkLinesChanged();
    mQuad.Remap(deforming, rect, mBackupQuad);
    AfterQuadChange(true);
}

bool TO::DeformMesh(Mesh& mesh, TOQuad& quad) const
{
    // Vertices and grid indices pair up by position, so with unequal counts the mesh is left as it
    // was.
    if (mesh.mVertices.count != mVertexGridIndices.count)
        return false;
    for (int32_t i = 0; i < mesh.mVertices.count; ++i)
        quad.GetGridPoint(mVertexGridIndices.data[i], mesh.mVertices.data[i]);
    mesh.ComputeBounds();
    return true;
}

bool TO::KeepsWinding(const Mesh& mesh) const
{
    // An ordinary picture has counter-clockwise triangles, a mirrored one clockwise. A patch that
    // folds over itself turns some of them round and fails.
    return mFlipped ? mesh.AreTrianglesClockwise() : mesh.AreTrianglesCounterClockwise();
}

bool TO::TestRemapFromBackup(const TOQuad& deforming, const RectF& rect)
{
    if (mRingPolygon)
        return false;
    // The trial runs on copies of the quad and the mesh, so the object itself stays unchanged
    // whatever the answer.
    TOQuad copy(mQuad);
    copy.Remap(deforming, rect, mBackupQuad);
    Mesh mesh;
    mesh.CopyFrom(mMainMesh);
    DeformMesh(mesh, copy);
    return KeepsWinding(mesh);
}

bool TO::TestDragGrip(const VectorF& v)
{
    if (mRingPolygon)
        return false;
    TOQuad copy(mQuad);
    if (!copy.DragGrip(mSelectedGrip, v))
        return false;
    Mesh mesh;
    mesh.CopyFrom(mMainMesh);
    DeformMesh(mesh, copy);
    return KeepsWinding(mesh);
}

bool TO::DragSelectedGrip(const VectorF& v)
{
    if (!TestDragGrip(v))
        return false;
    // Marked only once the trial has passed, so a refused drag leaves no trace; the same drag is
    // then made on the real quad.
    MarkLinesChanged();
    mQuad.DragGrip(mSelectedGrip, v);
    AfterQuadChange(true);
    return true;
}

void TO::ResetQuadToTexture()
{
    mFlipped = false;
    if (mTexture)
    {
        const VectorF center = mQuad.GetCenter();
        // One world unit for 45 texture pixels: a 900 by 450 picture gives a 20 by 10 rectangle,
        // which is then centred where the quad was.
        RectF rect(VectorF(), mTexture->GetSizeF() / 45.0f);
        rect.Move(center - rect.GetCenter());
        mQuad.SetRect(rect);
    }
    SetTexture(ResolveTexturePath(), false);
    MarkLinesChanged();
}

void TO::SetFillColor(const ColorRGBA& color)
{
    mMainMesh.mColor = color;
    if (mMainMesh.mColors.count > 0)
    {
        // Vertex colours are stored apart from the mesh colour, so both are written, and the mesh
        // is flagged as changed.
        for (int32_t i = 0; i < mMainMesh.mColors.count; ++i)
            mMainMesh.mColors.data[i] = color;
        mMainMesh.mVerticesChanged = true;
    }
    mChangeFrames = 0;
}

void TO::CycleTexture(bool forward)
{
    if (!gTextureMan)
        return;
    const WStringArray& names = gTextureMan->mTextureList.files;
    const int32_t count = int32_t(names.strings.size());
    const std::u16string path = ResolveTexturePath();
    // Looks up the resolved path in the texture list; when it is not listed, nothing changes.
    for (int32_t i = 0; i < count; ++i)
        if (names.strings[size_t(i)] == path)
        {
            // Wraps at both ends. With 5 names, forward from 4 gives 0, and back from 0 gives (0 +
            // 4) % 5 = 4; adding count keeps the left side from going negative.
            const int32_t next = forward ? (i + 1) % count : (i + count - 1) % count;
            const VectorF before = mQuad.GetCenter();
            mTextureFileName = names.strings[size_t(next)];
            SetTexture(ResolveTexturePath(), true);
            // SetTexture was asked to reset the quad, so the object is brought back to its former
            // centre.
            Move(before - mQuad.GetCenter());
            return;
        }
}

void TO::SetGridSize(int32_t columns, int32_t rows)
{
    // Both limits count: 1024 by 64 is exactly 65536 cells and passes, 1024 by 65 is refused. A
    // refused size leaves the old grid.
    if (mRingPolygon || columns <= 0 || rows <= 0 || columns > MaxTOGridCount || rows > MaxTOGridCount ||
        int64_t(columns) * rows > MaxTOGridCells)
        return;
    mGridSize = {columns, rows};
    // Cells come first, then the quad's own grid, then the mesh that is built from both.
    BuildCellsForGrid(mGridSize);
    if (mQuad.mColumns != columns || mQuad.mRows != rows)
        mQuad.SetGridSize(columns, rows);
    BuildMesh(true);
    UpdateShape(mSelected);
    MarkEditorMeshes();
    MarkLinesChanged();
}

void TO::SetAutoGridSize()
{
    if (mRingPolygon)
        return;
    const VectorI grid = ComputeGridSize();
    // Goes through SetGridSize, so the computed size meets the same limits.
    SetGridSize(grid.mX, grid.mY);
}

void TO::SetTextureWrap(const VectorF& wrap)
{
    if (wrap == mTextureWrap)
        return;
    mTextureWrap = wrap;
    // For a ring the wrap is only stored; the cells are not touched.
    if (mRingPolygon)
        return;
    BuildCellsForGrid(mGridSize);
    BuildMesh(true);
}

void TO::SetParalTex(bool on)
{
    mParalTex = on;
    if (on)
    {
        // Leaving the ring mode needs the patch built again, hence the SetTexture below.
        mRingPolygon = false;
        SetTexture(ResolveTexturePath(), false);
    }
    UpdateParalTexMesh(true);
    RefileInTree();
}

void TO::SetRingPolygon(bool on)
{
    if (on == mRingPolygon)
        return;
    // Comes before the mode changes, while the outline still is that of the old shape.
    MarkLinesChanged();
    mRingPolygon = on;
    if (on)
    {
        mParalTex = false;
        SetTexture(ResolveTexturePath(), true);
        return;
    }
    const VectorF before = mQuad.GetCenter();
    SetTexture(ResolveTexturePath(), true);
    Move(before - mQuad.GetCenter());
}

void TO::SetParalTexFileName(const std::string& name)
{
    mParalTexFileName = name;
    AcquireParalTexture();
    UpdateParalTexMesh(true);
}

bool TO::BuildOutlineMesh()
{
    const int32_t n = mOutline.mPoints.count;
    if (n <= 0)
        return false;
    BasicArray<VectorF> points;
    points.SetSize(0, n + 1);
    // One point more than the outline has, with the index taken modulo n, closes the strip: three
    // points give 0, 1, 2, 0.
    for (int32_t i = 0; i <= n; ++i)
        points.Add(mOutline.mPoints.data[i % n]);
    return mOutlineMesh.SetVerticesWithColor(points, PrimitiveLineStrip, ColorRGBA(255, 255, 255, 255));
}

bool TO::BuildBoundsMesh()
{
    const RectF& b = mMainMesh.mBounds;
    BasicArray<VectorF> points;
    points.SetSize(0, 5);
    for (const VectorF& p : {b.mP1, b.GetX2Y1(), b.mP2, b.GetX1Y2(), b.mP1})
        points.Add(p);
    return mBoundsMesh.SetVerticesWithColor(points, PrimitiveLineStrip, ColorRGBA::FromUInt32(0xC8FFFFFFu));
}

void TO::BuildZoneLabel(const VectorF& point)
{
    mZoneLabelMesh.UseDefaultFont();
    // Shifts the text left by 8 units a byte of the name and up by 8: a five-letter name starts 40
    // units left of the point.
    mZoneLabelMesh.AddOutlinedTextAt(mZoneName,
                                     {point.mX - 8.0f * float(mZoneName.size()), point.mY - 8.0f}, 16.0f,
                                     ColorRGBA(255, 255, 255, 255), ColorRGBA::FromUInt32(0xFF000000u));
}

int32_t TO::GetMemoryUse() const
{
    int64_t total = 0;
    // Counts reserved capacity, not used elements, of the seven meshes only: 20 bytes a vertex
    // with UV and colour, 12 a triangle. The sum is kept in 64 bits and capped to fit the result.
    for (const Mesh* m : {&mMainMesh, &mParalMesh, &mOutlineMesh, &mBoundsMesh, &mZoneLabelMesh, &mTrianglesMesh,
                          &mBeziersMesh})
        total += int64_t(m->mVertices.capacity) * 8 + int64_t(m->mUVs.capacity) * 8 +
                 int64_t(m->mColors.capacity) * 4 + int64_t(m->mTriangles.capacity) * 12;
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace SLV
