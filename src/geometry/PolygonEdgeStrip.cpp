// The drawing mesh of a polygon: its points and triangles, and one outer
// vertex per outline point with two triangles per outline edge. The strip is
// built once; afterwards only its colours are refreshed when heat changed.
#include <cstring>

#include "geometry/Polygon.h"

namespace SLV {

namespace {

constexpr uint32_t PackedWhite = 0xFFFFFFFFu;
// Alpha is the top byte; clearing it turns PackedWhite into 0x00FFFFFF, white but invisible.
constexpr uint32_t AlphaMask = 0xFF000000u;

}  // namespace

// Rewrites both colour arrays of an existing mesh and leaves its vertices and triangles alone. If
// the array sizes no longer match the polygon, it returns without writing.
void Polygon::RefreshStripColours()
{
    const int points = mPoints.count;
    const int n = mOutlineCount;
    const int total = points + n;
    if (mMeshHeatColours.count != total || mMeshColours.count != total)
        return;
    if (mPointHeatColours.count >= points && mPointHeatColours.count > 0)
        std::memcpy(mMeshHeatColours.data, mPointHeatColours.data, size_t(points) * sizeof(uint32_t));
    else
        std::memset(mMeshHeatColours.data, 255, size_t(points) * sizeof(uint32_t));
    // Outer vertex j sits at points + j and takes the heat colour of outline point j, so this has
    // to follow the fill above.
    for (int j = 0; j < n; ++j)
        mMeshHeatColours.data[points + j] = mMeshHeatColours.data[j];
    for (int i = 0; i < total; ++i)
        mMeshColours.data[i] = PackedWhite;
    // A point beyond the end of the flag array counts as flagged.
    auto flag = [this](int i) { return i < mPointFlags.count ? mPointFlags.data[i] : uint8_t(255); };
    for (int j = 0; j < n; ++j)
    {
        const int prev = j > 0 ? j - 1 : n - 1, next = j + 1 < n ? j + 1 : 0;
        // One unflagged point also clears the rim of both its neighbours, matching the choice
        // BuildEdgeStrip makes for the offsets.
        if (!flag(j) || !flag(prev) || !flag(next))
            mMeshColours.data[points + j] &= ~AlphaMask;
    }
}

// Builds the mesh once, then only recolours it until something clears mEdgeStripBuilt, as
// SolveDeformation and Mirror do. Vertices 0 to points - 1 are the polygon's own, so its triangles
// are copied with unchanged indices; the n outer vertices follow.
void Polygon::BuildEdgeStrip()
{
    const int n = mOutlineCount;
    const int points = mPoints.count;
    if (n < 3 || points < n)
        return;
    if (mEdgeStripBuilt)
    {
        if (!mEdgeStripColoursValid)
        {
            RefreshStripColours();
            mEdgeStripColoursValid = 1;
        }
        return;
    }
    const int total = points + n;
    const bool hasTex = mTexCoords.count >= points;
    mMeshVertices.SetSizeAligned(total, total);
    std::memcpy(static_cast<void*>(mMeshVertices.data), mPoints.data, size_t(points) * sizeof(VectorF));
    mMeshTexCoords.SetSizeAligned(total, total);
    if (hasTex)
        std::memcpy(static_cast<void*>(mMeshTexCoords.data), mTexCoords.data, size_t(points) * sizeof(VectorF));
    else
        std::memset(static_cast<void*>(mMeshTexCoords.data), 0, size_t(points) * sizeof(VectorF));
    // Reserves exactly the two triangles per outline edge that the loop below adds.
    mMeshTriangles.SetSize(mTriangles.count, mTriangles.count + 2 * n);
    if (mTriangles.count > 0)
        std::memcpy(static_cast<void*>(mMeshTriangles.data), mTriangles.data,
                    size_t(mTriangles.count) * sizeof(PolygonTriangle));
    mMeshHeatColours.SetSize(total, total);
    if (mPointHeatColours.count >= points && mPointHeatColours.count > 0)
        std::memcpy(mMeshHeatColours.data, mPointHeatColours.data, size_t(points) * sizeof(uint32_t));
    else
        std::memset(mMeshHeatColours.data, 0, size_t(points) * sizeof(uint32_t));
    mMeshColours.SetSize(total, total);
    for (int i = 0; i < total; ++i)
        mMeshColours.data[i] = PackedWhite;

    auto flag = [this](int i) { return i < mPointFlags.count ? mPointFlags.data[i] : uint8_t(255); };
    for (int j = 0; j < n; ++j)
    {
        const int prev = j > 0 ? j - 1 : n - 1, next = j + 1 < n ? j + 1 : 0;
        const VectorF& a = mPoints.data[prev];
        const VectorF& b = mPoints.data[next];
        // The line from the previous to the next point, turned a quarter so that it faces outwards
        // on a counter-clockwise outline. On the square (0,0), (1,0), (1,1), (0,1), point 1 gets g
        // = (1,-1), and half of that leads away from the corner. The rim therefore widens with the
        // spacing of the neighbours.
        const VectorF g(b.mY - a.mY, a.mX - b.mX);
        VectorF offset;
        if (flag(j) && flag(prev) && flag(next))
            offset = g * 0.5f;
        else
        {
            // A crack point: a thin, clear rim instead of a wide faded one.
            offset = g.IsZero() ? VectorF(0.035f, 0.0f) : g.GetNormalizedTo(0.035f);
            mMeshColours.data[points + j] &= ~AlphaMask;
        }
        mMeshVertices.data[points + j] = mPoints.data[j] + offset;
        // Scaled like the points in SetTextureMapping, so the texture runs on across the rim.
        // Mirror negates x but leaves texture coordinates as they were, hence the changed sign for
        // a mirrored polygon.
        const float texX = offset.mX * mTexScale.mX;
        mMeshTexCoords.data[points + j] =
            mMeshTexCoords.data[j] + VectorF(mMirrored ? -texX : texX, offset.mY * mTexScale.mY);
        mMeshHeatColours.data[points + j] = mMeshHeatColours.data[j];
        // The two triangles fill the quad between an outline edge and its outer copy. With 6
        // points and n = 4, the closing edge j = 3 gives (3, 0, 9) and (0, 6, 9).
        mMeshTriangles.Add({j, next, points + j});
        mMeshTriangles.Add({next, points + next, points + j});
    }
    mEdgeStripBuilt = 1;
}

}  // namespace SLV
