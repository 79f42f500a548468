/*
 * Works out which parts of a picture need drawing and which are fully opaque. A TriangleMask cuts
 * an area into grid cells of two triangles and drops the triangles without a visible pixel, while
 * an OpaqueCore is a convex polygon that stays inside the opaque part. TextureMaskCache builds
 * both on first request from the picture's pixels and keeps them, masks by grid size and kind,
 * cores once for two margins. Later requests do not compare the picture or the area again, so
 * DeleteAll must be called when either changes.
 */
#include "render/TextureMaskCache.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/Geometry.h"

#include "render/Picture.h"

namespace SLV {

namespace {

// The product is taken in 64 bits, so a huge grid cannot wrap around and pass. The builders
// multiply in 32 bits and rely on this check.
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

// Reads alpha in coordinates of the area, while the stored pixels may cover only part of it;
// mOffset converts between them. A position outside the stored rectangle counts as transparent.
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
    // Point (k, j) is a corner of up to six halves: both of cell (k - 1, j - 1), both of cell (k,
    // j), half 0 of the cell above and half 1 of the cell to the left. One visible half is enough,
    // and a shared corner counts once. A 1 by 1 grid with only half 0 visible gives 3.
    for (int32_t j = 0; j <= rows; ++j)
        for (int32_t k = 0; k <= columns; ++k)
            if (visible(k - 1, j - 1, 0) || visible(k - 1, j - 1, 1) || visible(k, j - 1, 0) || visible(k - 1, j, 1) ||
                visible(k, j, 0) || visible(k, j, 1))
                ++count;
    return count;
}

constexpr int32_t OpaqueCoreRays = 32;
constexpr int64_t OpaqueCoreMaxPixels = int64_t(2048) * 2048;

// Per pixel of the area: every pixel within m of it (a square)
// is fully opaque; outside the area counts as transparent.
std::vector<uint8_t> DeepOpaque(const uint8_t* stored, VectorI storedSize, VectorI offset, VectorI areaSize,
                                int32_t m)
{
    const int32_t w = areaSize.mX, h = areaSize.mY;
    // Without stored pixels the whole area stays opaque, and only the erosion below takes away its
    // border.
    std::vector<uint8_t> opaque(size_t(w) * size_t(h), 1);
    if (stored)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                const int32_t sx = x + offset.mX, sy = y + offset.mY;
                const bool in = sx >= 0 && sy >= 0 && sx < storedSize.mX && sy < storedSize.mY;
                opaque[size_t(y) * w + x] =
                    in && stored[(size_t(sy) * size_t(storedSize.mX) + size_t(sx)) * 4 + 3] == 255 ? 1 : 0;
            }
    // A run of opaque pixels keeps those at least m from both of its ends.
    auto erode = [m](uint8_t* line, int32_t n, int32_t step) {
        int32_t start = 0;
        // The extra step i == n closes a run that reaches the end of the line. With m = 1 a run
        // over 2..6 keeps 3..5. Only entries behind i are cleared, so the scan is not disturbed.
        for (int32_t i = 0; i <= n; ++i)
            if (i == n || !line[size_t(i) * step])
            {
                for (int32_t k = start; k < i; ++k)
                    if (k - start < m || i - 1 - k < m)
                        line[size_t(k) * step] = 0;
                start = i + 1;
            }
    };
    for (int32_t y = 0; y < h; ++y)
        erode(opaque.data() + size_t(y) * w, w, 1);
    // The columns work on the result of the rows, so a pixel survives only if the whole square
    // around it is opaque. Two line passes replace a search of that square for each pixel.
    for (int32_t x = 0; x < w; ++x)
        erode(opaque.data() + x, h, w);
    return opaque;
}

// Every pixel whose centre lies in the convex polygon is deep in the opaque part.
bool PolygonDeep(const std::vector<uint8_t>& deep, int32_t w, int32_t h, const VectorF* points, int32_t n)
{
    const VectorF range = GetPointsYRange(points, n);
    for (int32_t y = std::max(0, int32_t(std::floor(range.mX))); y < h && float(y) <= range.mY; ++y)
    {
        float x0 = 0.0f, x1 = 0.0f;
        if (!ConvexPolygonSpanAtY(points, n, float(y) + 0.5f, x0, x1))
            continue;
        // The first column is the one whose centre is not left of x0: for 2.3 it is 2 (centre
        // 2.5), for 2.6 it is 3. A column past the right edge fails the test before deep is read.
        for (int32_t x = std::max(0, int32_t(std::ceil(x0 - 0.5f))); float(x) + 0.5f <= x1; ++x)
            if (x >= w || !deep[size_t(y) * w + x])
                return false;
    }
    return true;
}

// The convex hull of points in place (Andrew's chain), counter-clockwise; its size.
int32_t ConvexHull(VectorF* points, int32_t n)
{
    // The chain needs the points ordered from left to right, with ties ordered by y.
    std::sort(points, points + n,
              [](const VectorF& a, const VectorF& b) { return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY); });
    if (n < 3)
        return n;
    std::vector<VectorF> hull(size_t(2 * n));
    auto cross = [](const VectorF& o, const VectorF& a, const VectorF& b) {
        return (a.mX - o.mX) * (b.mY - o.mY) - (a.mY - o.mY) * (b.mX - o.mX);
    };
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        // Zero is popped too, which removes duplicates and points in the middle of a straight
        // edge.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The way back starts at n - 2 because the last point is already in the hull. The bound lower
    // keeps this pass from popping points of the first chain.
    for (int32_t i = n - 2, lower = k + 1; i >= 0; --i)
    {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The second chain ends on the starting point again, so the last entry is left out. If all
    // points are equal, 2 remain, and Build turns that down.
    std::copy(hull.begin(), hull.begin() + (k - 1), points);
    return k - 1;
}

}  // namespace

// False means only that the points could not be allocated. True with no points means the area has
// no usable core, and mBuilt keeps that answer from being worked out again.
bool OpaqueCore::Build(const uint8_t* stored, VectorI storedSize, VectorI offset, VectorI areaSize, int32_t margin)
{
    mBuilt = true;
    mPoints.count = 0;
    const int32_t w = areaSize.mX, h = areaSize.mY;
    // A margin on both sides must leave more than 2 pixels: with margin 4 a side of 10 is refused
    // and 11 is tried. The pixel limit bounds the time and memory of the passes below.
    if (w <= 2 * margin + 2 || h <= 2 * margin + 2 || int64_t(w) * h > OpaqueCoreMaxPixels)
        return true;
    if (stored && (storedSize.mX <= 0 || storedSize.mY <= 0))
        return true;
    const std::vector<uint8_t> deep = DeepOpaque(stored, storedSize, offset, areaSize, margin);
    // From the deep pixel farthest from the rest (chessboard distance, two
    // sweeps), as far as the deep part reaches in each direction.
    std::vector<int32_t> distance(deep.size());
    // w + h is more than any real distance in the area, so it serves as "not known yet" for deep
    // pixels.
    for (size_t i = 0; i < deep.size(); ++i)
        distance[i] = deep[i] ? w + h : 0;
    auto relax = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
        const int32_t nx = x + dx, ny = y + dy;
        // Outside the area the distance is 0, just as for a pixel that is not deep, so the centre
        // is kept away from the border too.
        const int32_t other = nx < 0 || ny < 0 || nx >= w || ny >= h ? 0 : distance[size_t(ny) * w + nx];
        int32_t& d = distance[size_t(y) * w + x];
        d = std::min(d, other + 1);
    };
    // This sweep looks at neighbours already visited, to the left and above; the second goes
    // backwards and looks at the other four. Both are needed before a distance is final.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (deep[size_t(y) * w + x])
                for (const VectorI d : {VectorI(-1, 0), VectorI(-1, -1), VectorI(0, -1), VectorI(1, -1)})
                    relax(x, y, d.mX, d.mY);
    int32_t best = -1;
    size_t bestAt = 0;
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = w - 1; x >= 0; --x)
            if (deep[size_t(y) * w + x])
            {
                for (const VectorI d : {VectorI(1, 0), VectorI(1, 1), VectorI(0, 1), VectorI(-1, 1)})
                    relax(x, y, d.mX, d.mY);
                // Distances are final only in this second sweep, so the maximum is taken here.
                // Among equals the last one visited wins, the topmost and then the leftmost.
                if (distance[size_t(y) * w + x] >= best)
                {
                    best = distance[size_t(y) * w + x];
                    bestAt = size_t(y) * w + x;
                }
            }
    if (best < 0)
        return true;
    // Turns the index back into the middle of a pixel: with w = 100, index 250 is (50.5, 2.5).
    const VectorF centre(float(bestAt % size_t(w)) + 0.5f, float(bestAt / size_t(w)) + 0.5f);
    auto deepAt = [&](VectorF p) {
        const int32_t x = int32_t(std::floor(p.mX)), y = int32_t(std::floor(p.mY));
        return x >= 0 && y >= 0 && x < w && y < h && deep[size_t(y) * w + x];
    };
    if (!deepAt(centre))
        return true;
    VectorF points[OpaqueCoreRays];
    float reach = 0.0f;
    for (int32_t i = 0; i < OpaqueCoreRays; ++i)
    {
        const float a = 6.2831853f * float(i) / float(OpaqueCoreRays);
        const VectorF d(std::cos(a), std::sin(a));
        float r = 0.0f;
        // Walks outward in half-pixel steps and keeps the last position that was still deep. The
        // limit w + h ends the loop in any case.
        while (r < float(w + h) && deepAt(centre + d * (r + 0.5f)))
            r += 0.5f;
        points[i] = centre + d * r;
        reach = std::max(reach, r);
    }
    const int32_t count = ConvexHull(points, OpaqueCoreRays);
    // Fewer than 3 points enclose no area, and a reach below 2 pixels is too small to be of use.
    if (count < 3 || reach < 2.0f)
        return true;
    // The hull may reach past a hollow of the part: the largest scale that fits.
    VectorF scaled[OpaqueCoreRays];
    auto scale = [&](float s) {
        for (int32_t i = 0; i < count; ++i)
            scaled[i] = centre + (points[i] - centre) * s;
    };
    float fits = 0.0f;
    scale(1.0f);
    if (PolygonDeep(deep, w, h, scaled, count))
        fits = 1.0f;
    else
    {
        // Halves the interval 8 times, to within 1/256 of the full size. fits only takes scales
        // that passed the test, so it stays 0 when none did. If scales up to 0.6 fit, the tries
        // run 0.5 yes, 0.75 no, 0.625 no, 0.5625 yes.
        float lo = 0.0f, hi = 1.0f;
        for (int32_t step = 0; step < 8; ++step)
        {
            const float mid = 0.5f * (lo + hi);
            scale(mid);
            if (PolygonDeep(deep, w, h, scaled, count))
                fits = lo = mid;
            else
                hi = mid;
        }
    }
    if (fits <= 0.0f)
        return true;
    // Pulled in by half a pixel's diagonal, a point's own pixel has its centre
    // in the checked polygon: its filtered read stays on deep pixels.
    scale(fits);
    float nearest = 1e30f;
    for (int32_t i = 0; i < count; ++i)
    {
        const VectorF a = scaled[i], b = scaled[(i + 1) % count];
        const VectorF e = b - a;
        const float length = e.GetLength();
        // The cross product divided by the edge length is the distance from the centre to the
        // edge's line. Edges of no length are skipped, as they would divide by zero.
        if (length > 0.0f)
            nearest = std::min(nearest, std::fabs(e.mX * (centre.mY - a.mY) - e.mY * (centre.mX - a.mX)) / length);
    }
    // 0.75 is a little more than half a pixel's diagonal, about 0.707. With the nearest edge 3
    // pixels away the factor is 0.75 and that edge moves in to 2.25; farther edges move by more.
    // At 0.75 pixels or less nothing is left, and the core stays empty.
    const float pull = 1.0f - 0.75f / nearest;
    if (!(pull > 0.0f))
        return true;
    // scale starts from the unscaled points each time, so both factors have to be multiplied.
    scale(fits * pull);
    if (!mPoints.SetSize(count, count))
        return false;
    // Stored as fractions of the area, so the polygon does not depend on the size in pixels.
    for (int32_t i = 0; i < count; ++i)
        mPoints.data[i] = VectorF(scaled[i].mX / float(w), scaled[i].mY / float(h));
    return true;
}

bool TriangleMask::BuildFull(VectorI grid)
{
    if (!GridFits(grid))
        return false;
    // Each cell has two halves, all visible here: a 4 by 3 grid gives 24 triangles on 5 * 4 = 20
    // vertices.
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
    // Missing pixels are refused only when a size promises some. An empty stored size is valid and
    // makes each half transparent.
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
            // The window reaches a few pixels past the cell, so a visible pixel just outside still
            // keeps the triangle. With w = 100 and 4 columns, cell 1 looks at 23..53 instead of
            // 25..50, and cell 3 is cut off at 99. ClampBound also turns the limit -1 of an empty
            // side into 0.
            const int32_t x0 = ClampBound(int32_t(float(k) * cw) - 2, w - 1);
            const int32_t x1 = ClampBound(int32_t(float(k + 1) * cw) + 3, w - 1);
            const int32_t y0 = ClampBound(int32_t(float(j) * ch) - 2, h - 1);
            const int32_t y1 = ClampBound(int32_t(float(j + 1) * ch) + 3, h - 1);
            // Column of the diagonal in row y.
            auto diagonal = [&](int32_t y) {
                // Must not be called when y0 == y1, as it would divide by zero; the spans below
                // take the whole row in that case.
                return int32_t(std::lround(float(y - y0) / float(y1 - y0) * float(x1 - x0) + float(x0)));
            };
            // Half 0 spans from the left edge to the diagonal, half 1 from the diagonal to the
            // right edge, and the diagonal's pixel belongs to both. For columns 23..53 and rows
            // 0..30, row 15 splits at 38.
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
                // Visible halves are numbered without gaps in grid order and dropped ones get -1:
                // visible, dropped, visible becomes 0, -1, 1.
                if (visible[half])
                    mHalfToTriangle.data[index] = mTriangleCount++;
                else
                {
                    mHalfToTriangle.data[index] = -1;
                    ++mDroppedCount;
                }
            }
        }
    // Needs the finished mHalves, so it follows the loops.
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
        // A mask that failed to build must not stay, or the next request would find it by its
        // grid.
        RemoveAt(count - 1);
        return false;
    }
    // The cache keeps ownership, so the pointer is valid only until DeleteAll.
    out = mask;
    return true;
}

bool TextureMaskCache::GetAlphaMask(VectorI grid, TriangleMask*& out, Picture* picture, const RectI& area)
{
    if (!picture)
        return false;
    // A picture that failed to load is not tried again here; UnloadTextureFile clears that mark.
    if (!picture->IsLoaded() && !picture->mLoadFailed)
        picture->EnsureLoaded();
    if (!picture->IsLoaded())
        return false;
    // Without alpha both in memory and in the file no triangle can be dropped, so the full mask
    // does.
    if (picture->mChannels != 4 || picture->mFileChannels != 4)
        return GetFullMask(grid, out);
    if (!GridFits(grid))
        return false;
    // Only the grid is compared. A request with another area gets the mask built for the first
    // one.
    for (int32_t i = count - 1; i >= 0; --i)
        if (!data[i]->mFull && data[i]->mGridSize == grid)
        {
            out = data[i];
            return true;
        }
    const VectorI stored = picture->mStoredSize;
    // The buffer must hold 4 bytes for each stored pixel, since the builder reads it without
    // further checks.
    if (picture->mPixels.count == 0 || int64_t(stored.mX) * stored.mY * 4 > picture->mPixels.count)
        return false;
    TriangleMask* mask = AddNew();
    if (!mask)
        return false;
    // The offset leads from area to stored coordinates: if the area starts at 0 and the stored
    // bounds at 10, it is -10, and area column 10 reads stored column 0.
    if (!mask->BuildFromAlpha(picture->mPixels.data, stored, area.mP1 - picture->mBounds.mP1, area.GetSize(), grid))
    {
        RemoveAt(count - 1);
        return false;
    }
    out = mask;
    return true;
}

void TextureMaskCache::DeleteAll()
{
    DefaultMan<TriangleMask>::DeleteAll();
    // The cores come from the same pixels as the masks. Clearing mBuilt lets BuildOpaqueCores work
    // them out anew.
    for (OpaqueCore* core : {&mCloseCore, &mMipCore})
    {
        core->mPoints.Free();
        core->mBuilt = false;
    }
}

void TextureMaskCache::BuildOpaqueCores(Picture* picture, const RectI& area)
{
    // Both cores are built in the same call, so the state of one stands for both.
    if (mCloseCore.mBuilt || !picture)
        return;
    if (!picture->IsLoaded() && !picture->mLoadFailed)
        picture->EnsureLoaded();
    // Returns without setting mBuilt, so a later call tries again once the picture is there.
    if (!picture->IsLoaded())
        return;
    const bool alpha = picture->mChannels == 4 && picture->mFileChannels == 4;
    const VectorI stored = picture->mStoredSize;
    if (alpha && (picture->mPixels.count == 0 || int64_t(stored.mX) * stored.mY * 4 > picture->mPixels.count))
        return;
    // Null tells Build that the whole area is opaque, which is the case for a picture without
    // alpha.
    const uint8_t* pixels = alpha ? picture->mPixels.data : nullptr;
    const VectorI offset = area.mP1 - picture->mBounds.mP1;
    const std::pair<OpaqueCore*, int32_t> cores[] = {{&mCloseCore, OpaqueCoreCloseMargin},
                                                     {&mMipCore, OpaqueCoreMipMargin}};
    for (auto [core, margin] : cores)
        if (!core->Build(pixels, stored, offset, area.GetSize(), margin))
        {
            // After a failed allocation the core is left empty but marked as built, so the work is
            // not repeated on each call.
            core->mPoints.Free();
            core->mBuilt = true;
        }
}

int32_t TextureMaskCache::GetMemoryUse() const
{
    int64_t total = 0;
    // A half takes one byte for its flag and four for its triangle index. Capacities are counted
    // rather than counts, as they show what is really allocated.
    for (int32_t i = 0; i < count; ++i)
        total += int64_t(data[i]->mHalves.capacity) + 4 * int64_t(data[i]->mHalfToTriangle.capacity) + 72;
    total += int64_t(sizeof(VectorF)) * (mCloseCore.mPoints.capacity + mMipCore.mPoints.capacity);
    // Summed in 64 bits and capped, so a very large cache reports INT32_MAX instead of a negative
    // number.
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace SLV
