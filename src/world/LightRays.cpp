// Ray lights: the ray table, its cast through the world grid along the
// scene's precomputed ray cell lists, and the fan mesh built from the cast.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/Pi.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "world/Light.h"
#include "world/RayGridTable.h"

namespace SLV {

namespace {

constexpr float MaxRayRadius = 50.0f;

// Brings an index on the circle of n rays into [0, n). The % operator keeps the sign of its left
// side, hence the correction: -1 of 1024 becomes 1023.
int32_t WrapRayIndex(int32_t i, int32_t n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

// One bit per cell of a light's square: does any line enter the cell. Nearly
// every cell a ray crosses is empty, and one bit test is far cheaper than a
// look into both tiled head tables. Rows are PackedRow bits wide, the centre
// cell at column PackedReach, so that a packed cell's offset is its bit's;
// the columns beyond the square are set, which sends their cells to the full test.
struct CellOccupancy
{
    static constexpr int32_t RowWords = PackedRow / 64;
    BasicArray<uint64_t> mBits{64};
    int32_t mX0 = 0;
    int32_t mY0 = 0;
    int32_t mSide = 0;
};

// Kept from one cast to the next so that its bit buffer is reused; each thread has its own, so
// casts on different threads do not share bits.
thread_local CellOccupancy tOccupancy;

// Sets bits [from, to) of a row.
void SetRowBits(uint64_t* row, int32_t from, int32_t to)
{
    for (int32_t k = from; k < to;)
    {
        const int32_t word = k >> 6;
        const int32_t end = std::min(to, (word + 1) << 6);
        const int32_t width = end - k;
        // A full word needs its own case because shifting a 64-bit value by 64 is undefined.
        // Setting [60, 70) takes two rounds: bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
        const uint64_t mask = width == 64 ? ~uint64_t(0) : ((uint64_t(1) << width) - 1) << (k & 63);
        row[word] |= mask;
        k = end;
    }
}

// False when the square leaves the grid or is wider than a row: the caller
// then tests each cell in full.
bool FillOccupancy(const TiledTable<int32_t>& terrain, const TiledTable<int32_t>& mos, int32_t width,
                   int32_t height, int32_t shift, int32_t cx, int32_t cy, int32_t half, CellOccupancy& o)
{
    constexpr int32_t RowWords = CellOccupancy::RowWords;
    o.mX0 = cx - half;
    o.mY0 = cy - half;
    o.mSide = 2 * half + 1;
    if (half >= PackedReach || o.mX0 < 0 || o.mY0 < 0 || o.mX0 + o.mSide > width || o.mY0 + o.mSide > height)
        return false;
    const int32_t words = RowWords * o.mSide;
    if (!o.mBits.SetSize(words, std::max(o.mBits.capacity, words)))
        return false;
    // The square is centred in the packed row, so its first column lies this many bits in. The
    // columns on both sides of it are set in the blank row that each row starts from.
    const int32_t firstColumn = PackedReach - half;
    uint64_t blank[RowWords] = {};
    SetRowBits(blank, 0, firstColumn);
    SetRowBits(blank, firstColumn + o.mSide, PackedRow);
    constexpr int32_t TileSide = TiledTable<int32_t>::TileSide;
    // A tile row's heads lie side by side; a tile not made reads as empty.
    int32_t terrainBlank[TileSide];
    int32_t mosBlank[TileSide];
    std::fill(terrainBlank, terrainBlank + TileSide, terrain.Empty());
    std::fill(mosBlank, mosBlank + TileSide, mos.Empty());
    // When both tables read as empty where no tile was made, a stretch with neither tile can be
    // skipped without looking at its cells.
    const bool blanksEmpty = terrain.Empty() < 0 && mos.Empty() < 0;
    const int32_t xEnd = o.mX0 + o.mSide;
    for (int32_t r = 0; r < o.mSide; ++r)
    {
        const int32_t gy = o.mY0 + r;
        uint64_t* row = o.mBits.data + int64_t(r) * RowWords;
        std::memcpy(row, blank, sizeof(blank));
        const int32_t rowStart = TiledTable<int32_t>::OffsetIn(0, gy);
        for (int32_t gx = o.mX0; gx < xEnd;)
        {
            // Rounds down to the tile's first column, so the first tile of a row may begin to the
            // left of the square.
            const int32_t tileX = gx & ~(TileSide - 1);
            const int32_t tileEnd = std::min(tileX + TileSide, xEnd);
            const int32_t cell = gx + (gy << shift);
            const int32_t* t = terrain.TileValuesIfMade(terrain.TileOf(cell));
            const int32_t* m = mos.TileValuesIfMade(mos.TileOf(cell));
            if (t || m || !blanksEmpty)
            {
                const int32_t* heads = t ? t + rowStart : terrainBlank;
                const int32_t* moHeads = m ? m + rowStart : mosBlank;
                // One bit per tile column, cut down below to the part inside the square: with gx 3
                // columns into the tile and tileEnd 8 columns in, only bits 3 to 7 survive. The
                // shifts need TileSide to stay below 32.
                uint32_t mask = 0;
                for (int32_t j = 0; j < TileSide; ++j)
                    mask |= uint32_t(heads[j] >= 0 || moHeads[j] >= 0) << j;
                // Only the tile's columns inside the square.
                mask &= ((1u << (tileEnd - tileX)) - 1) & ~((1u << (gx - tileX)) - 1);
                if (mask)
                {
                    const int32_t k = tileX - o.mX0 + firstColumn;
                    row[k >> 6] |= uint64_t(mask) << (k & 63);
                    // The bits that run on into the next word are the square's own,
                    // so they never reach past the row.
                    const uint64_t spill = (k & 63) > 64 - TileSide ? uint64_t(mask) >> (64 - (k & 63)) : 0;
                    if (spill)
                        row[(k >> 6) + 1] |= spill;
                }
            }
            gx = tileEnd;
        }
    }
    return true;
}

}  // namespace

// Rebuilds the table of ray directions, and only when the ray count, the radius or the falloff
// differs from the last build. A rebuild sets mChanged, which makes the next CastRays do its work.
// A spot light gets 1024 rays, another light 256, and CastRays accepts only a cell table of the
// same count.
void Light::PrepareRays()
{
    if (mRadius > MaxRayRadius)
    {
        mRadius = MaxRayRadius;
        // The squared radius must follow the clamp, since CastRays compares draw ends against it.
        mRadiusSq = MaxRayRadius * MaxRayRadius;
    }
    const int32_t n = mSpotLight ? 1024 : 256;
    if (mRays.count == n && mRaysCount == n && mRaysRadius == mRadius && mRaysTOFalloff == mRayLightTOFalloff)
        return;
    mChanged = true;
    mCellSize = 0.25f;
    mCellsPerUnit = 4.0f;
    mUVScale = 1.1f / mRadius;
    mRaysCount = n;
    mRaysRadius = mRadius;
    mRaysTOFalloff = mRayLightTOFalloff;
    if (mRays.count != n)
    {
        mRays.SetSize(n, n);
        std::memset(static_cast<void*>(mRays.data), 0, sizeof(LightRay) * size_t(n));
    }
    for (int32_t i = 0; i < n; ++i)
    {
        LightRay& ray = mRays.data[i];
        // Rays are spaced evenly from the positive x axis: of 256 rays, ray 64 points along
        // positive y. The ends are relative to the light, so moving it does not call for a new
        // table.
        const float a = 2.0f * Pi * float(i) / float(n);
        ray.mEnd = VectorF(mRadius * std::cos(a), mRadius * std::sin(a));
        ray.mHit = ray.mEnd;
        // A vector along the ray whose length is the falloff distance; CastRays adds it to the hit
        // point.
        ray.mFalloff = ray.mEnd * (mRayLightTOFalloff / mRadius);
    }
}

// Gives the rays of the cone as a range on the circle, with end exclusive and both wrapped, so end
// may be smaller than start. With 1024 rays, an angle of 1 and a cone of 1 radian, the cone begins
// at 0.5 radian, or ray 81, and spans 162 steps. The mesh range is then 81 up to 244, and the cast
// range 80 up to 244.
void Light::GetSpotRange(bool forCast, int32_t& start, int32_t& end) const
{
    const int32_t n = mRays.count;
    const float cone = mSpotLightConeAngle;
    const float a0 = mSpotLightAngle - cone / 2.0f;
    const float perRadian = float(n) / (2.0f * Pi);
    // The cast takes in one ray before the cone: each fan wedge joins a ray to its predecessor.
    start = forCast ? WrapRayIndex(-1 - int32_t(-a0 * perRadian), n) : WrapRayIndex(int32_t(a0 * perRadian), n);
    const int32_t k = -int32_t(-cone * perRadian);
    const int32_t e = WrapRayIndex(start + k, n);
    end = forCast ? e + 2 : e + 1;
    // A cone wider than pi that reaches round to its start takes every ray but one;
    // counted in whole turns, so a full circle does too.
    if (cone > Pi && k >= n - (forCast ? 2 : 1))
        end = start - 1;
    end = WrapRayIndex(end, n);
}

// Finds where each ray is stopped, walking its precomputed cells outwards from the light.
// Neighbouring rays share most of their cells, so each ray hands the next the place of its first
// occupied cell, and the next skips the shared cells before it. The rays must therefore be cast in
// order round the circle. PrepareRays has to have filled the ray table first, and BuildRayMesh
// turns the result into triangles.
void Light::CastRays(WorldGrid* grid, const RayGridTable* table1024, const RayGridTable* table256)
{
    if (!mRayLight || mRays.count == 0 || !mChanged || !(mRadius > 0.0f) || !table1024 || !table256 || !grid)
        return;
    const int32_t n = mRays.count;
    const RayGridTable* table = n == 1024 ? table1024 : n == 256 ? table256 : nullptr;
    if (!table || table->mCount != n)
        return;
    // Cleared only after the checks above, so a cast turned away for want of a grid or a fitting
    // table is tried again on the next call.
    mChanged = false;
    mMeshChanged = true;
    mCellsSearched = 0;

    int32_t start = 0;
    int32_t end = 0;
    if (mSpotLight)
    {
        if (mSpotLightConeAngle < 0.0f)
            mSpotLightConeAngle = 0.0f;
        GetSpotRange(true, start, end);
    }

    const VectorF position = mPosition;
    // Cells are a quarter of a unit wide. The conversion truncates towards zero, so negative
    // positions are moved down one cell: -0.1 gives -0.4, truncates to 0 and ends as cell -1
    // instead of sharing cell 0.
    int32_t cx = int32_t(position.mX * 4.0f);
    int32_t cy = int32_t(position.mY * 4.0f);
    if (position.mX < 0.0f)
        --cx;
    if (position.mY < 0.0f)
        --cy;
    // The light's radius in the unit of the cells' mFraction, where about 4096 stands for
    // MaxRayRadius. A radius of 25 gives about 2048, so about half of a ray's cell list is walked.
    const int32_t fullRange = int32_t(mRadius * 81.92f);
    const TiledTable<int32_t>& terrainHeads = grid->mTerrainLines.mCellHeads;
    const TiledTable<int32_t>& moHeads = grid->mMOLines.mCellHeads;
    // Both head tables must cover the whole grid before they may be read by cell index. If they do
    // not, examine ends each ray at its first cell and the ray keeps its full length.
    const bool indexed = terrainHeads.count >= grid->mCellCount && moHeads.count >= grid->mCellCount;
    const int32_t width = grid->mCellsX;
    const int32_t height = grid->mCellsY;
    const int32_t shift = grid->mCellShift;

    // The rays stay within their radius, a few cells of rounding aside; any
    // cell beyond the square is tested in full.
    CellOccupancy& occupancy = tOccupancy;
    const bool bitsReady = indexed && FillOccupancy(terrainHeads, moHeads, width, height, shift, cx, cy,
                                                    int32_t(std::ceil(mRadius * 4.0f)) + 8, occupancy);
    const uint64_t* bits = occupancy.mBits.data;
    const int32_t side = occupancy.mSide;
    const int32_t half = side / 2;
    constexpr int32_t RowWords = CellOccupancy::RowWords;
    // Bit of the centre cell, and the bits the square's rows hold.
    const int32_t centreBit = half * PackedRow + PackedReach;
    // Offsets are compared as unsigned numbers, so a cell above the square, whose offset is
    // negative, turns into a huge value and fails the same single test as one below it.
    const uint32_t squareBits = uint32_t(side * PackedRow);
    const bool packed = bitsReady && table->mPacked;

    int32_t previous = 0;  // first occupied place of the previous ray
    int32_t searched = 0;
    int32_t i = start;
    // The test comes last because a light that is not a spot has start and end both 0 and still
    // needs all its rays cast.
    do
    {
        LightRay& ray = mRays.data[i];
        const RayGridRay& cells = table->mRays[i];
        const RectF segment(position, position + ray.mEnd);
        // Place of the first occupied cell this ray meets, or -1 while none has been met. It
        // becomes previous for the next ray.
        int32_t blocked = -1;
        bool hit = false;
        bool stopped = false;
        // Looks at one cell; true when the walk ends there.
        auto examine = [&](const RayGridCell& cell) __attribute__((always_inline)) {
            const int32_t gx = cx + cell.mX;
            const int32_t gy = cy + cell.mY;
            const uint32_t ox = uint32_t(cell.mX + half);
            const uint32_t oy = uint32_t(cell.mY + half);
            // Negative offsets wrap to large unsigned values, so one comparison per axis covers
            // both edges of the square.
            if (bitsReady && ox < uint32_t(side) && oy < uint32_t(side))
            {
                const uint32_t column = uint32_t(cell.mX + PackedReach);
                if (!((bits[int64_t(oy) * RowWords + (column >> 6)] >> (column & 63)) & 1))
                    return false;
            }
            else
            {
                // A cell outside the grid ends the walk without a hit, so the ray is drawn to its
                // full length.
                if (gx < 0 || gy < 0 || gx >= width || gy >= height || !indexed)
                {
                    blocked = fullRange;
                    stopped = true;
                    return true;
                }
                const int32_t index = gx + (gy << shift);
                if (terrainHeads[index] < 0 && moHeads[index] < 0)
                    return false;
            }
            const int32_t index = gx + (gy << shift);
            // Recorded even if nothing in the cell stops this ray: the lines there may still stop
            // the next one, which must not skip the cell.
            if (blocked < 0)
                blocked = cell.mFraction;
            VectorF point;
            float t = 1.0f;
            bool isMO = false;
            if (!grid->FindLightBlockInCell(segment, index, &point, &t, &isMO))
                return false;
            // Hits are stored relative to the light, as mEnd is.
            ray.mHit = point - position;
            ray.mHitT = t;
            ray.mHitMO = isMO;
            hit = true;
            return true;
        };
        // A packed cell whose bit is clear is empty; any other is examined in full.
        auto empty = [&](uint32_t cell) __attribute__((always_inline)) {
            // A cell outside the square gives a bit past squareBits and is not called empty, so it
            // goes on to examine and its full test.
            const uint32_t bit = uint32_t(centreBit + PackedCellOffset(cell));
            return bit < squareBits && !((bits[bit >> 6] >> (bit & 63)) & 1);
        };
        const int32_t length = cells.mCells.count;
        // The list is made for the longest ray, so only the share within this light's radius is
        // walked: 200 cells at a range of 2048 give 100.
        const int32_t last = std::min(length, int32_t((int64_t(length) * fullRange) >> 12));
        // Cells before the previous ray's first occupied one that this ray shares
        // with it are known to be empty: only the new ones need a look.
        if (packed)
        {
            const uint32_t* newCells = cells.mPackedNewCells.data;
            for (int32_t k = 0; k < cells.mPackedNewCells.count; ++k)
            {
                ++searched;
                const uint32_t cell = newCells[k];
                // Cells at or beyond the previous ray's first occupied place are left to the
                // second walk. For the first ray previous is 0, so this loop ends at once and the
                // second walk starts at the first cell.
                if (int32_t(cell & PackedFractionMask) >= previous ||
                    (!empty(cell) && examine(UnpackRayGridCell(cell))))
                    break;
            }
            if (!hit && !stopped)
            {
                const uint32_t* all = cells.mPackedCells.data;
                // Turns the previous ray's place into an index in this ray's list and backs up
                // five cells, as the two lists need not match cell for cell. With 200 cells and a
                // previous place of 1024, the index is 50 and the walk starts at 45.
                const int32_t first = std::max(0, int32_t((int64_t(length) * previous) >> 12) - 5);
                for (int32_t k = first; k < last; ++k)
                {
                    ++searched;
                    if (!empty(all[k]) && examine(UnpackRayGridCell(all[k])))
                        break;
                }
            }
        }
        else
        {
            // The same two walks as above on unpacked cells, for when the occupancy bits or the
            // packed lists cannot be used.
            for (int32_t k = 0; k < cells.mNewCells.count; ++k)
            {
                ++searched;
                const RayGridCell& cell = cells.mNewCells.data[k];
                if (cell.mFraction >= previous || examine(cell))
                    break;
            }
            if (!hit && !stopped)
            {
                const int32_t first = std::max(0, int32_t((int64_t(length) * previous) >> 12) - 5);
                for (int32_t k = first; k < last; ++k)
                {
                    ++searched;
                    if (examine(cells.mCells.data[k]))
                        break;
                }
            }
        }
        if (!hit)
        {
            ray.mHit = ray.mEnd;
            ray.mHitT = 1.0f;
            ray.mHitMO = false;
            // No occupied cell was met at all, so the next ray may skip every shared cell within
            // the radius. If one was met but did not stop the ray, its place is kept.
            if (blocked < 0)
                blocked = fullRange;
        }
        previous = blocked;
        i = i + 1 < n ? i + 1 : 0;
    } while (i != end);
    mCellsSearched = searched;

    // Light runs on past the hit by the falloff, or by half of it into an MO. With radius 10,
    // falloff 2 and a hit at 0.5, the texture coordinate of the draw end is 0.7, or 0.6 for an MO.
    // A hit at 0.9 would reach 11 units, so the draw end becomes the ray's end and the coordinate
    // 1.
    const float falloffU = mRayLightTOFalloff / mRadius;
    for (int32_t k = 0; k < n; ++k)
    {
        LightRay& ray = mRays.data[k];
        ray.mDrawEnd = ray.mHit + (ray.mHitMO ? ray.mFalloff * 0.5f : ray.mFalloff);
        if (ray.mDrawEnd.mX * ray.mDrawEnd.mX + ray.mDrawEnd.mY * ray.mDrawEnd.mY > mRadiusSq)
        {
            ray.mDrawEnd = ray.mEnd;
            ray.mDrawEndU = 1.0f;
        }
        else
            ray.mDrawEndU = ray.mHitT + (ray.mHitMO ? falloffU * 0.5f : falloffU);
    }
}

// Builds a fan from the last cast: per ray, one lit triangle from the light to the hits of the ray
// and its predecessor, and a two-triangle strip from those hits to the draw ends, where the alpha
// falls to 0. It does nothing until a cast or a change of the linked MO's fade marks the mesh as
// changed.
void Light::BuildRayMesh()
{
    if (!mTexture || mRays.count == 0)
        return;
    const float fade = mLinkedMO ? mLinkedMO->GetFadeAlpha() : 1.0f;
    if (fade != mLastFadeAlpha)
    {
        mLastFadeAlpha = fade;
        mMeshChanged = true;
    }
    if (!mMeshChanged)
        return;
    mMeshChanged = false;

    const int32_t n = mRays.count;
    int32_t start = 0;
    int32_t end = 0;
    int32_t used = n;
    if (mSpotLight)
    {
        GetSpotRange(false, start, end);
        // The range may wrap, as from ray 1000 to 40 of 1024, which is 64 rays. A difference of 0
        // stands for the whole circle.
        used = WrapRayIndex(end - start, n);
        if (used == 0)
            used = n;
    }
    Mesh& mesh = mRayMesh;
    // One shared centre and six vertices per ray: 163 rays make 979 vertices and 489 triangles.
    const int32_t vertices = 1 + 6 * used;
    const int32_t triangles = 3 * used;
    // Sized once and written in place: the fan is rebuilt whenever the light moves.
    if (!mesh.mVertices.SetSizeAligned(vertices, std::max(mesh.mVertices.capacity, vertices)) ||
        !mesh.mUVs.SetSizeAligned(vertices, std::max(mesh.mUVs.capacity, vertices)) ||
        !mesh.mColors.SetSize(vertices, std::max(mesh.mColors.capacity, vertices)) ||
        !mesh.mTriangles.SetSize(triangles, std::max(mesh.mTriangles.capacity, triangles)))
    {
        // If any array cannot grow, all four are emptied, so that no vertices are left with
        // colours or indices of another size.
        mesh.mVertices.SetSizeAligned(0, mesh.mVertices.capacity);
        mesh.mUVs.SetSizeAligned(0, mesh.mUVs.capacity);
        mesh.mColors.SetSize(0, mesh.mColors.capacity);
        mesh.mTriangles.SetSize(0, mesh.mTriangles.capacity);
        mesh.mVerticesChanged = mesh.mTrianglesChanged = true;
        return;
    }
    VectorF* vertex = mesh.mVertices.data;
    VectorF* uvs = mesh.mUVs.data;
    ColorRGBA* colors = mesh.mColors.data;
    auto* triangle = mesh.mTriangles.data;

    ColorRGBAF strip = mColorF;
    strip.mAlpha *= mFlashIntensity * fade;
    const ColorRGBA color = strip.GetColorRGBA();
    // The outer edge keeps the light's red, green and blue, so the strip fades in alpha alone and
    // does not shift in colour.
    const ColorRGBA clear(color.mRed, color.mGreen, color.mBlue, 0);
    vertex[0] = VectorF();
    colors[0] = color;
    uvs[0] = mSpotLight ? VectorF(0.0f, 0.5f) : VectorF();

    // Puts each hit exactly on its ray's line. This needs a pass of its own because a wedge also
    // reads its predecessor, and in a full circle ray 0 reads the last ray.
    for (int32_t j = 0, i = start; j < used; ++j, i = i + 1 < n ? i + 1 : 0)
        mRays.data[i].mHit = mRays.data[i].mEnd * mRays.data[i].mHitT;
    // A single ray would otherwise divide by zero.
    const float span = used > 1 ? float(used - 1) : 1.0f;
    for (int32_t j = 0, i = start; j < used; ++j, i = i + 1 < n ? i + 1 : 0)
    {
        const LightRay& ray = mRays.data[i];
        const LightRay& before = mRays.data[i > 0 ? i - 1 : n - 1];
        // Position across the cone, from -0.5 at the first ray to 0.5 at the last: with 163 rays,
        // -81 / 162 and 81 / 162. The predecessor lies one step lower.
        const float s = (float(j) - float(used - 1) / 2.0f) / span;
        const float sBefore = s - 1.0f / span;
        // The texture is spread as a wedge: at the light, where u is 0, all rays meet at the
        // middle, 0.5, and at u = 1 they cover 0 to 1.
        auto uv = [&](float u, float across) { return VectorF(u, 0.5f + u * across); };
        const int32_t k = 1 + 6 * j;
        vertex[k] = before.mHit;
        vertex[k + 1] = ray.mHit;
        vertex[k + 2] = ray.mHit;
        vertex[k + 3] = before.mHit;
        vertex[k + 4] = ray.mDrawEnd;
        vertex[k + 5] = before.mDrawEnd;
        colors[k] = colors[k + 1] = colors[k + 2] = colors[k + 3] = color;
        colors[k + 4] = colors[k + 5] = clear;
        uvs[k] = uv(before.mHitT, sBefore);
        uvs[k + 1] = uv(ray.mHitT, s);
        uvs[k + 2] = uv(ray.mHitT, s);
        uvs[k + 3] = uv(before.mHitT, sBefore);
        uvs[k + 4] = uv(ray.mDrawEndU, s);
        uvs[k + 5] = uv(before.mDrawEndU, sBefore);
        // The hits are stored twice, so the strip has its own inner pair, q and q + 1, with the
        // outer pair q + 2 and q + 3.
        const int32_t q = k + 2;
        triangle[3 * j] = {0, k, k + 1};
        triangle[3 * j + 1] = {q, q + 1, q + 3};
        triangle[3 * j + 2] = {q, q + 3, q + 2};
    }

    const VectorF frameSize = mTexture->mUVSize;
    if (mSpotLight)
        for (int32_t v = 0; v < mesh.mUVs.count; ++v)
            mesh.mUVs.data[v] = mesh.mUVs.data[v] * frameSize;
    else
    {
        // For a round light the wedge coordinates are replaced by a flat projection: a vertex one
        // radius to the right lands half a frame to the right of the texture's centre. It relies
        // on the vertices still being relative to the light, so the position is added only
        // afterwards.
        const VectorF scale = frameSize * (0.5f / mRadius);
        for (int32_t v = 0; v < mesh.mUVs.count; ++v)
            mesh.mUVs.data[v] = mesh.mVertices.data[v] * scale + mTexture->mUVCenter;
    }
    for (int32_t v = 0; v < mesh.mVertices.count; ++v)
        mesh.mVertices.data[v] += mPosition;

    if (mesh.mVertices.count > 0 && mesh.mVertices.count == mesh.mColors.count &&
        mesh.mVertices.count == mesh.mUVs.count && mesh.mTriangles.count > 0)
    {
        mesh.mPrimitive = PrimitiveTriangles;
        mesh.SetTexture(mTexture);
        mesh.ComputeBounds();
        mesh.SetSingleRange();
        mesh.mVerticesChanged = true;
        mesh.mTrianglesChanged = true;
    }

    if (mLightGlow == 0)
        return;
    // The glow is the same fan, fainter by the glow strength.
    Mesh& glow = mRayGlowMesh;
    // Resizes the target without ever lowering its capacity, then copies the elements as raw
    // bytes.
    auto copy = [](auto& to, const auto& from, bool aligned) {
        const int32_t capacity = std::max(to.capacity, from.count);
        if (aligned)
            to.SetSizeAligned(from.count, capacity);
        else
            to.SetSize(from.count, capacity);
        if (from.count > 0)
            std::memcpy(static_cast<void*>(to.data), from.data, sizeof(*from.data) * size_t(from.count));
    };
    copy(glow.mVertices, mesh.mVertices, true);
    copy(glow.mUVs, mesh.mUVs, true);
    copy(glow.mColors, mesh.mColors, false);
    copy(glow.mTriangles, mesh.mTriangles, false);
    glow.mPrimitive = PrimitiveTriangles;
    glow.SetTexture(mTexture);
    glow.mBounds = mesh.mBounds;
    glow.SetSingleRange();
    glow.mVerticesChanged = true;
    glow.mTrianglesChanged = true;
    const int32_t g = fade == 1.0f ? mLightGlow : int32_t(std::lround(float(mLightGlow) * fade));
    // The strength counts in 256ths: at full fade, an alpha of 200 with a glow of 128 becomes 100.
    // The product is formed as a 32-bit integer, as it would not fit in a byte.
    for (int32_t v = 0; v < glow.mColors.count; ++v)
        glow.mColors.data[v].mAlpha = uint8_t(int32_t(glow.mColors.data[v].mAlpha) * g / 256);
}

// Draws two lines per cast ray: white from the light to the hit, and yellow from the hit to the
// draw end, fading out. It takes the cast's range, so a spot light also shows the extra ray before
// its cone.
void Light::BuildRayDebugMesh()
{
    const int32_t n = mRays.count;
    if (n == 0)
        return;
    int32_t start = 0;
    int32_t end = 0;
    if (mSpotLight)
        GetSpotRange(true, start, end);
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    const ColorRGBA white(255, 255, 255, 255);
    int32_t i = start;
    do
    {
        const LightRay& ray = mRays.data[i];
        points.Add(mPosition);
        points.Add(mPosition + ray.mHit);
        colors.Add(white);
        colors.Add(white);
        points.Add(mPosition + ray.mDrawEnd);
        points.Add(mPosition + ray.mHit);
        colors.Add(ColorRGBA(255, 255, 55, 0));
        colors.Add(ColorRGBA(255, 255, 55, 255));
        i = i + 1 < n ? i + 1 : 0;
    } while (i != end);
    mRayDebugMesh.SetVertices(points, colors, PrimitiveLines);
}

}  // namespace SLV
