// Which triangles of a picture's cell grid show anything.
//
// A picture cut into columns x rows cells, each split along the diagonal from
// (k, j) to (k + 1, j + 1) into two halves: half 0 towards (k, j + 1), half 1
// towards (k + 1, j). A mask marks the halves whose part of the picture is
// fully transparent as dropped. Masks cost a scan of the picture, so each
// texture keeps the ones it built for its whole life, one per grid and kind,
// searched from the newest.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class Picture;

// No mask is built for more cells than this.
constexpr int32_t MaxTriangleMaskCells = 65536;

struct TriangleMask
{
    // 1 = dropped, 0 = visible; cell by cell (rows outer), half 0 then half 1.
    BasicArray<uint8_t> mHalves;
    VectorI mGridSize;
    bool mFull = false;
    int32_t mDroppedCount = 0;
    int32_t mTriangleCount = 0;
    // Grid vertices used by at least one visible half.
    int32_t mVertexCount = 0;
    // Per half: its number among the visible halves, -1 when dropped.
    BasicArray<int32_t> mHalfToTriangle;

    // Every half visible.
    bool BuildFull(VectorI grid);
    // From the alpha of an RGBA block: stored is storedSize pixels, and area
    // pixel (x, y) is stored pixel (x, y) + offset (outside it: transparent).
    // A half with any non-zero alpha in its cell, widened by 2 pixels before
    // and 3 after, is visible, so the grid never cuts off a picture's edge.
    bool BuildFromAlpha(const uint8_t* stored, VectorI storedSize, VectorI offset, VectorI areaSize, VectorI grid);
};

// Pixels a point of an opaque core keeps from any pixel that is not fully
// opaque: enough for the filtered read of the picture itself, and enough for
// the next smaller mip level too.
constexpr int32_t OpaqueCoreCloseMargin = 1;
constexpr int32_t OpaqueCoreMipMargin = 6;

// The part of a picture that hides whatever was drawn under it: a convex
// polygon, in fractions of the area (x to the right, y down the stored rows),
// inside the picture's fully opaque pixels by a margin. Empty when the
// picture has no such part.
struct OpaqueCore
{
    BasicArray<VectorF> mPoints;
    bool mBuilt = false;

    // As TriangleMask::BuildFromAlpha; a null block is a picture without alpha.
    bool Build(const uint8_t* stored, VectorI storedSize, VectorI offset, VectorI areaSize, int32_t margin);
};

class TextureMaskCache : public DefaultMan<TriangleMask>
{
public:
    // The masks and the opaque core.
    void DeleteAll();
    // The opaque cores of the picture part area, built on the first call.
    void BuildOpaqueCores(Picture* picture, const RectI& area);
    // A core as built, with the close or the mip margin; empty before BuildOpaqueCores.
    const OpaqueCore& BuiltOpaqueCore(bool mipMargin) const { return mipMargin ? mMipCore : mCloseCore; }
    // The mask of every visible half; false for a non-positive or oversized grid.
    bool GetFullMask(VectorI grid, TriangleMask*& out);
    // The alpha mask of the picture part area (full picture pixels); a picture
    // without alpha gets the full mask.
    bool GetAlphaMask(VectorI grid, TriangleMask*& out, Picture* picture, const RectI& area);
    bool RemoveAt(int32_t index) { return Delete(index); }
    // Bytes held: the arrays' capacities and a fixed 72 per mask.
    int32_t GetMemoryUse() const;

private:
    OpaqueCore mCloseCore;
    OpaqueCore mMipCore;
};

}  // namespace SLV
