// Grids, rings, bent terrain pictures and the edit-window frame: the builders
// that reserve their final sizes up front because their meshes are large.
#include <algorithm>
#include <cmath>

#include "foundation/VectorStream.h"
#include "geometry/TOQuad.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

namespace {

// Sizes and radii come from scene files too: a grid or ring beyond this many
// vertices is refused rather than allocated.
constexpr int64_t MaxShapeVertices = int64_t(1) << 22;

}  // namespace

bool Mesh::SetGridQuads(const VectorI& textureSize, const VectorI& usedSize, const VectorI& size,
                        const VectorI& offset, int cellSize)
{
    if (size.mX <= 0 || size.mY <= 0 || cellSize <= 0)
        return false;
    // Whole cells are counted and then stretched to fill the size: 1000 with a cell size of 300
    // gives 3 columns of about 333. A side shorter than one cell still gets one.
    const int columns = size.mX / cellSize > 1 ? size.mX / cellSize : 1;
    const int rows = size.mY / cellSize > 1 ? size.mY / cellSize : 1;
    // Multiplied in 64 bits so that a huge grid is caught by the limit instead of wrapping. Below
    // the limit, the int sizes passed to BeginShape fit.
    const int64_t vertexCount = int64_t(columns + 1) * (rows + 1);
    if (vertexCount > MaxShapeVertices)
        return false;
    const int n = columns + 1;
    BeginShape(int(vertexCount), 2 * columns * rows);
    // Share of the texture that holds the picture. Both sides of textureSize are divisors here and
    // have to be non-zero.
    const VectorF used(float(usedSize.mX) / float(textureSize.mX), float(usedSize.mY) / float(textureSize.mY));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
        {
            const float fx = float(i) / float(columns);
            const float fy = float(j) / float(rows);
            // Rows run downwards from the offset while v falls from used.mY to 0, so the top row
            // of vertices takes the highest v.
            mVertices.AddAligned(VectorF(fx * float(size.mX), -fy * float(size.mY)) + offset.GetVectorF());
            mUVs.AddAligned({fx * used.mX, (1.0f - fy) * used.mY});
            mColors.Add(OpaqueWhite);
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            // o is the cell's top left vertex and o + n the one below it. With 3 columns n is 4,
            // so the second cell of the first row has o = 1 and gives (1, 6, 5) and (1, 2, 6).
            const int o = j * n + i;
            mTriangles.Add({o, o + n + 1, o + n});
            mTriangles.Add({o, o + 1, o + n + 1});
        }
    mPrimitive = PrimitiveTriangles;
    return true;
}

bool Mesh::SetViewGrid(const VectorI& textureSize, const VectorI& usedSize, const VectorI& size, const VectorI& offset)
{
    // Large cells keep the vertex count low: a view of 5000 by 3000 becomes 2 by 1 cells with 6
    // vertices. A refused grid returns before FinishCells and the wrap and blend settings.
    if (!SetGridQuads(textureSize, usedSize, size, offset, 2048))
        return false;
    FinishCells(128.0f);
    mWrapU = mWrapV = 1;
    mBlendMode = 0;
    return true;
}

bool Mesh::SetTexturedRing(Texture* texture, const VectorF& center, float radius, int repeats, float widthFraction)
{
    if (!texture)
        return false;
    const float band = radius * widthFraction;
    // The band gets one step per 20 units of width and the circle one per 2 units of radius, with
    // minimums of 2 and 32. Radius 200 with a fraction of 0.25 gives a band of 50, hence 2 radial
    // and 100 angular steps, or 3 * 101 = 303 vertices.
    const int64_t d = std::max<int64_t>(2, TruncateToInt(band * 0.05f));
    const int64_t g = std::max<int64_t>(32, TruncateToInt(radius * 0.5f));
    if ((d + 1) * (g + 1) > MaxShapeVertices)
        return false;
    // Narrowed to int after the limit has been checked, so the products below cannot overflow.
    const int radial = int(d);
    const int angular = int(g);

    BeginShape((radial + 1) * (angular + 1), 2 * angular * radial);
    SetTexture(texture);
    const float vTop = texture->mUVCorners[2].mY;
    const float sourceHeight = texture->GetSizeF().mY;
    for (int i = 0; i <= radial; ++i)
    {
        const float f = float(i) / float(radial);
        // Circles run from the outer edge, i = 0, to the inner one, with v falling from vTop to 0.
        const float r = radius - band * f;
        float v = (1.0f - f) * vTop;
        // Keeps the outer edge off the picture's last row of texels.
        if (sourceHeight > 0.0f && 1.0f - vTop / sourceHeight < v)
            v = 1.0f - vTop / sourceHeight;
        // Index of this circle's first vertex, which the seam copies below.
        const int first = mVertices.count;
        for (int k = 0; k <= angular; ++k)
        {
            // Starts straight up, at (0, r), and turns counter-clockwise where y points up.
            const float a = float(k) * 6.2831855f / float(angular);
            // The seam's two vertices are the same point, so the ring closes exactly.
            const VectorF p = k == angular ? mVertices.data[first] : VectorF(-r * std::sin(a), r * std::cos(a));
            mVertices.AddAligned(p);
            // The seam needs a second vertex at the same place because u is 0 at the first and
            // repeats at the last; sharing one would squeeze the whole picture back into the final
            // step.
            mUVs.AddAligned({float(k) * float(repeats) / float(angular), v});
            mColors.Add(mColor);
        }
    }
    // Positions are built around the origin and moved to the center together, after the seam
    // copies were made, so both seam vertices shift alike.
    ActiveVectorStream->AddVector(center, mVertices.data, mVertices.count);
    for (int i = 0; i < radial; ++i)
        for (int k = 0; k < angular; ++k)
        {
            // v lies on the outer circle, and v + angular + 1 is the vertex at the same angle on
            // the next circle inwards.
            const int v = i * (angular + 1) + k;
            mTriangles.Add({v, v + angular + 1, v + angular + 2});
            mTriangles.Add({v, v + angular + 2, v + 1});
        }
    mWrapU = 0;
    mWrapV = 1;
    FinishSingleRange();
    return true;
}

// Makes one vertex for each entry of cells, lets DeformByGrid place them, and takes texture
// coordinates from the undeformed cell positions, so the picture bends with the grid. gridSize has
// to match the grid's own columns and rows.
bool Mesh::SetGridDeformedTexture(TOQuad* grid, Texture* texture, const VectorI& gridSize,
                                  const BasicArray<VectorI>& cells, const BasicArray<MeshTriangle>& triangles,
                                  const VectorF& uvScale, bool wholeTexture)
{
    if (!texture || !grid || gridSize.mX <= 0 || gridSize.mY <= 0 || gridSize.mX != grid->mColumns ||
        gridSize.mY != grid->mRows)
        return false;
    // The triangles index the cells; one outside them would make the GPU read past the vertices.
    for (int i = 0; i < triangles.count; ++i)
    {
        const MeshTriangle& t = triangles.data[i];
        if (t.mA < 0 || t.mB < 0 || t.mC < 0 || t.mA >= cells.count || t.mB >= cells.count || t.mC >= cells.count)
            return false;
    }
    const int n = cells.count;
    const int before = mVertices.count;
    if (!detail::SizeTo(mVertices, n, true))
        return false;
    // Gives entries beyond the former count a defined value before DeformByGrid runs.
    for (int i = before; i < n; ++i)
        mVertices.data[i] = VectorF();
    mUse3D = false;
    DeformByGrid(grid, cells);
    // Order matters: the bounds come from the deformed vertices, and Build cuts those bounds into
    // cells of about 100 units while it writes the sorted triangles into mTriangles.
    ComputeBounds();
    mPrimitive = PrimitiveTriangles;
    MeshCells::Build(&mRanges, 100.0f, mBounds, &mVertices, &triangles, &mTriangles);
    mVerticesChanged = true;
    mTrianglesChanged = true;
    SetTexture(texture);
    mColors.Free();
    mColors2.Free();

    if (!detail::SizeTo(mUVs, n, true))
        return false;
    const VectorF grid1 = gridSize.GetVectorF();
    const VectorF origin = texture->mUVOrigin;
    const VectorF uvSize = texture->mUVSize;
    const VectorF fullSize = texture->mPictureFullSize.GetVectorF();
    const VectorF boundsMin = texture->mPictureBounds.mP1.GetVectorF();
    const VectorF boundsSize = texture->mPictureBounds.GetSize().GetVectorF();
    for (int i = 0; i < n; ++i)
    {
        const VectorF c = cells.data[i].GetVectorF();
        // With wholeTexture, cell positions map linearly onto the texture's rectangle: in a 4 by 4
        // grid, cell (2, 1) lands half of uvSize across and a quarter of it along v from the
        // origin. The other case also takes in the picture's bounds within its full size.
        mUVs.data[i] = wholeTexture ? origin + c * uvSize / grid1
                                    : origin - boundsMin / fullSize + c * (uvSize / grid1) * (fullSize / boundsSize);
    }
    if (uvScale == VectorF(1.0f, 1.0f))
        mWrapU = 1;
    else
    {
        mWrapU = mWrapV = 0;
        // Scaling comes last and covers the finished coordinates, so the origin is scaled with
        // them.
        ActiveVectorStream->MulVector(uvScale, mUVs.data, n);
    }
    return true;
}

namespace {

// Corners of a rectangle in the frame's y-down space, in vertex order.
struct FrameQuad
{
    VectorF mCorners[4];
    // Pixel positions in the skin, paired by index with mCorners.
    VectorF mPixels[4];
};

FrameQuad Quad(VectorF a, VectorF b, VectorF c, VectorF d, VectorF pa, VectorF pb, VectorF pc, VectorF pd)
{
    return {{a, b, c, d}, {pa, pb, pc, pd}};
}

}  // namespace

// The content area spans (0, 0) to (w, h) and the frame lies around it: 5 units on the sides and
// bottom, and on top either 5 or a title bar of 28.
bool Mesh::SetWindowFrame(Texture* skin, const VectorI& size, bool titleBar, bool secondButton, bool firstButton,
                          const ColorRGBA& color)
{
    if (!skin)
        return false;
    const float w = float(size.mX);
    const float h = float(size.mY);
    using V = VectorF;
    // Room for the fullest case: 3 top pieces, 5 for the sides and bottom, and 3 buttons. A piece
    // added to the frame needs this size raised.
    FrameQuad pieces[11];
    int count = 0;
    if (titleBar)
    {
        pieces[count++] = Quad(V(-5, -28), V(0, -28), V(0, 0), V(-5, 0), V(0, 0), V(5, 0), V(5, 18), V(0, 18));
        pieces[count++] = Quad(V(0, -28), V(w, -28), V(w, 0), V(0, 0), V(5, 0), V(14, 0), V(14, 18), V(5, 18));
        pieces[count++] =
            Quad(V(w, -28), V(w + 5, -28), V(w + 5, 0), V(w, 0), V(14, 0), V(19, 0), V(19, 18), V(14, 18));
    }
    else
    {
        // Without a title bar the top reuses the skin pixels of the bottom edge, with y running
        // from 5 to 0 so that they appear upside down.
        pieces[count++] = Quad(V(-5, -5), V(0, -5), V(0, 0), V(-5, 0), V(30, 5), V(35, 5), V(35, 0), V(30, 0));
        pieces[count++] = Quad(V(0, -5), V(w, -5), V(w, 0), V(0, 0), V(41, 5), V(49, 5), V(49, 0), V(41, 0));
        pieces[count++] = Quad(V(w, -5), V(w + 5, -5), V(w + 5, 0), V(w, 0), V(34, 5), V(39, 5), V(39, 0), V(34, 0));
    }
    // Sides are single quads: a strip 17 pixels high is stretched over the full height h, while
    // the corners keep their 5 by 5 size.
    pieces[count++] = Quad(V(-5, 0), V(0, 0), V(0, h), V(-5, h), V(20, 0), V(25, 0), V(25, 17), V(20, 17));
    pieces[count++] = Quad(V(w, 0), V(w + 5, 0), V(w + 5, h), V(w, h), V(24, 0), V(29, 0), V(29, 17), V(24, 17));
    pieces[count++] = Quad(V(-5, h), V(0, h), V(0, h + 5), V(-5, h + 5), V(30, 0), V(35, 0), V(35, 5), V(30, 5));
    pieces[count++] = Quad(V(0, h), V(w, h), V(w, h + 5), V(0, h + 5), V(41, 0), V(49, 0), V(49, 5), V(41, 5));
    pieces[count++] =
        Quad(V(w, h), V(w + 5, h), V(w + 5, h + 5), V(w, h + 5), V(34, 0), V(39, 0), V(39, 5), V(34, 5));
    // Pieces before this index take the frame colour; buttons come after it and stay white, so the
    // skin's button colours are not tinted.
    const int frameCount = count;
    if (titleBar)
    {
        // Button places are fixed from the right edge, so leaving out one does not move the
        // others. The last button needs no flag and comes with the title bar.
        if (firstButton)
            pieces[count++] = Quad(V(w - 69, -25), V(w - 47, -25), V(w - 47, -4), V(w - 69, -4), V(86, 1),
                                   V(100, 1), V(100, 15), V(86, 15));
        if (secondButton)
            pieces[count++] = Quad(V(w - 45, -25), V(w - 23, -25), V(w - 23, -4), V(w - 45, -4), V(70, 1),
                                   V(84, 1), V(84, 15), V(70, 15));
        pieces[count++] =
            Quad(V(w - 22, -25), V(w, -25), V(w, -4), V(w - 22, -4), V(53, 1), V(68, 1), V(68, 15), V(53, 15));
    }

    // Four vertices and two triangles per piece: 44 and 22 with a title bar and both optional
    // buttons.
    BeginShape(4 * count, 2 * count);
    for (int q = 0; q < count; ++q)
    {
        const int32_t v = mVertices.count;
        const ColorRGBA& c = q < frameCount ? color : OpaqueWhite;
        for (int i = 0; i < 4; ++i)
        {
            const VectorF& p = pieces[q].mCorners[i];
            // The layout above has y pointing down; negating it turns the title bar's top at -28
            // into +28.
            mVertices.AddAligned({p.mX, -p.mY});
            mUVs.AddAligned(skin->PixelToUV(pieces[q].mPixels[i].mX, pieces[q].mPixels[i].mY));
            mColors.Add(c);
        }
        // v was taken before the four vertices were added, so it is the index of the piece's first
        // corner.
        AppendQuadTriangles(v);
    }
    FinishCells(128.0f);
    SetTexture(skin);
    mWrapU = mWrapV = 1;
    mBlendMode = 0;
    return true;
}

}  // namespace SLV
