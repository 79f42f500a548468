#include "render/TextureMaskCache.h"

#include <algorithm>
#include <cmath>

#include "render/Picture.h"

namespace SLV {

namespace {

bool GridFits(VectorI grid)
{
    return grid.mX > 0 && grid.mY > 0 && int64_t(grid.mX) * grid.mY <= MaxTriangleMaskCells;
}

// A pixel bound kept inside 0..limit; small values (and an empty side) go to 0.
int32_t ClampBound(int32_t value, int32_t limit)
{
    if (std::min(value, limit) < 1)
        return 0;
    return value > limit ? limit : value;
}

struct AlphaArea
{
    const uint8_t* mStored;
    VectorI mStoredSize;
    VectorI mOffset;

    bool IsVisible(int32_t x, int32_t y) const
    {
        const int32_t sx = x + mOffset.mX;
        const int32_t sy = y + mOffset.mY;
        if (sx < 0 || sy < 0 || sx >= mStoredSize.mX || sy >= mStoredSize.mY)
            return false;
        return mStored[(size_t(sy) * size_t(mStoredSize.mX) + size_t(sx)) * 4 + 3] != 0;
    }

    // Rows y0..y1, each from its first to its last column; stops at the first visible pixel.
    template <typename Columns>
    bool AnyVisible(int32_t y0, int32_t y1, Columns columns) const
    {
        for (int32_t y = y0; y <= y1; ++y)
        {
            int32_t first, last;
            columns(y, first, last);
            for (int32_t x = first; x <= last; ++x)
                if (IsVisible(x, y))
                    return true;
        }
        return false;
    }
};

// The vertices of the visible halves.
int32_t CountVertices(const TriangleMask& mask)
{
    const int32_t columns = mask.mGridSize.mX;
    const int32_t rows = mask.mGridSize.mY;
    auto visible = [&](int32_t k, int32_t j, int32_t half) {
        if (k < 0 || j < 0 || k >= columns || j >= rows)
            return false;
        return mask.mHalves.data[(k + columns * j) * 2 + half] == 0;
    };
    int32_t count = 0;
    for (int32_t j = 0; j <= rows; ++j)
        for (int32_t k = 0; k <= columns; ++k)
            if (visible(k - 1, j - 1, 0) || visible(k - 1, j - 1, 1) || visible(k, j - 1, 0) || visible(k - 1, j, 1) ||
                visible(k, j, 0) || visible(k, j, 1))
                ++count;
    return count;
}

}  // namespace

bool TriangleMask::BuildFull(VectorI grid)
{
    if (!GridFits(grid))
        return false;
    const int32_t halves = 2 * grid.mX * grid.mY;
    if (!mHalves.SetSize(halves, halves) || !mHalfToTriangle.SetSize(halves, halves))
        return false;
    mGridSize = grid;
    mFull = true;
    mDroppedCount = 0;
    mTriangleCount = halves;
    for (int32_t i = 0; i < halves; ++i)
    {
        mHalves.data[i] = 0;
        mHalfToTriangle.data[i] = i;
    }
    mVertexCount = (grid.mX + 1) * (grid.mY + 1);
    return true;
}

bool TriangleMask::BuildFromAlpha(const uint8_t* stored, VectorI storedSize, VectorI offset, VectorI areaSize,
                                  VectorI grid)
{
    if (!GridFits(grid) || (!stored && storedSize.mX > 0 && storedSize.mY > 0))
        return false;
    const int32_t halves = 2 * grid.mX * grid.mY;
    if (!mHalves.SetSize(halves, halves) || !mHalfToTriangle.SetSize(halves, halves))
        return false;
    mGridSize = grid;
    mFull = false;
    mDroppedCount = 0;
    mTriangleCount = 0;
    const AlphaArea area{stored, stored ? storedSize : VectorI(), offset};
    const int32_t w = areaSize.mX;
    const int32_t h = areaSize.mY;
    const float cw = float(w) / float(grid.mX);
    const float ch = float(h) / float(grid.mY);
    for (int32_t j = 0; j < grid.mY; ++j)
        for (int32_t k = 0; k < grid.mX; ++k)
        {
            const int32_t x0 = ClampBound(int32_t(float(k) * cw) - 2, w - 1);
            const int32_t x1 = ClampBound(int32_t(float(k + 1) * cw) + 3, w - 1);
            const int32_t y0 = ClampBound(int32_t(float(j) * ch) - 2, h - 1);
            const int32_t y1 = ClampBound(int32_t(float(j + 1) * ch) + 3, h - 1);
            // Column of the diagonal in row y.
            auto diagonal = [&](int32_t y) {
                return int32_t(std::lround(float(y - y0) / float(y1 - y0) * float(x1 - x0) + float(x0)));
            };
            const bool visible[2] = {
                area.AnyVisible(y0, y1,
                                [&](int32_t y, int32_t& first, int32_t& last) {
                                    first = x0;
                                    last = y0 == y1 ? x1 : diagonal(y);
                                }),
                area.AnyVisible(y0, y1, [&](int32_t y, int32_t& first, int32_t& last) {
                    first = y0 == y1 ? x0 : diagonal(y);
                    last = x1;
                })};
            for (int32_t half = 0; half < 2; ++half)
            {
                const int32_t index = (k + grid.mX * j) * 2 + half;
                mHalves.data[index] = visible[half] ? 0 : 1;
                if (visible[half])
                    mHalfToTriangle.data[index] = mTriangleCount++;
                else
                {
                    mHalfToTriangle.data[index] = -1;
                    ++mDroppedCount;
                }
            }
        }
    mVertexCount = CountVertices(*this);
    return true;
}

bool TextureMaskCache::GetFullMask(VectorI grid, TriangleMask*& out)
{
    if (!GridFits(grid))
        return false;
    for (int32_t i = count - 1; i >= 0; --i)
        if (data[i]->mFull && data[i]->mGridSize == grid)
        {
            out = data[i];
            return true;
        }
    TriangleMask* mask = AddNew();
    if (!mask)
        return false;
    if (!mask->BuildFull(grid))
    {
        RemoveAt(count - 1);
        return false;
    }
    out = mask;
    return true;
}

bool TextureMaskCache::GetAlphaMask(VectorI grid, TriangleMask*& out, Picture* picture, const RectI& area)
{
    if (!picture)
        return false;
    if (!picture->IsLoaded() && !picture->mLoadFailed)
        picture->EnsureLoaded();
    if (!picture->IsLoaded())
        return false;
    if (picture->mChannels != 4 || picture->mFileChannels != 4)
        return GetFullMask(grid, out);
    if (!GridFits(grid))
        return false;
    for (int32_t i = count - 1; i >= 0; --i)
        if (!data[i]->mFull && data[i]->mGridSize == grid)
        {
            out = data[i];
            return true;
        }
    const VectorI stored = picture->mStoredSize;
    if (picture->mPixels.count == 0 || int64_t(stored.mX) * stored.mY * 4 > picture->mPixels.count)
        return false;
    TriangleMask* mask = AddNew();
    if (!mask)
        return false;
    if (!mask->BuildFromAlpha(picture->mPixels.data, stored, area.mP1 - picture->mBounds.mP1, area.GetSize(), grid))
    {
        RemoveAt(count - 1);
        return false;
    }
    out = mask;
    return true;
}

int32_t TextureMaskCache::GetMemoryUse() const
{
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += int64_t(data[i]->mHalves.capacity) + 4 * int64_t(data[i]->mHalfToTriangle.capacity) + 72;
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace SLV
