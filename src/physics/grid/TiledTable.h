// One value per cell of a grid of 2^rowShift columns, stored in tiles of
// 8 x 8 cells that are made when a value is first written into them. Every
// tile nobody wrote to shares block 0, which holds the empty value, so a read
// is two loads and needs no test, and memory follows what the table holds.
// Resetting touches only the tiles that were made; their storage is kept for
// the next fill. An owner that knows a tile went back to empty releases it,
// and the next tile made takes its block, so entries that keep moving over
// the grid (the MO lines) stop taking memory once the most they covered is held. A dense array was rejected: its 16.7 million cells cost
// 64 MiB apiece and a second to fill and clear, though nearly all stay empty.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

template <typename T>
class TiledTable
{
public:
    static constexpr int32_t TileShift = 3;
    static constexpr int32_t TileSide = 1 << TileShift;
    static constexpr int32_t TileCells = TileSide * TileSide;

    // cells cells in rows of 2^rowShift (one row when rowShift is 0), all empty;
    // frees what an earlier fill made.
    bool Init(int32_t cells, int32_t rowShift, const T& empty)
    {
        if (cells < 1)
            return false;
        if (rowShift <= 0)
            while (int64_t(1) << rowShift < cells)
                ++rowShift;
        mRowShift = rowShift;
        mMask = (1 << rowShift) - 1;
        const int32_t rows = int32_t((int64_t(cells) + mMask) >> rowShift);
        mTileRowShift = rowShift > TileShift ? rowShift - TileShift : 0;
        const int32_t tileRows = (rows + TileSide - 1) >> TileShift;
        const int32_t tiles = tileRows << mTileRowShift;
        mValues.Free();
        mBlockTiles.Free();
        mDirectory.Free();
        mRowTiles.Free();
        if (!mDirectory.SetSize(tiles, tiles) || !mRowTiles.SetSize(tileRows, tileRows))
            return false;
        for (int32_t i = 0; i < tiles; ++i)
            mDirectory.data[i] = 0;
        for (int32_t i = 0; i < tileRows; ++i)
            mRowTiles.data[i] = 0;
        count = cells;
        mMaxBlocks = tiles + 1;
        return Reset(empty);
    }

    // Every cell empty again; only made tiles are touched.
    bool Reset(const T& empty)
    {
        for (int32_t b = 1; b < mBlockTiles.count; ++b)
            if (mBlockTiles.data[b] >= 0)
                mDirectory.data[mBlockTiles.data[b]] = 0;
        for (int32_t i = 0; i < mRowTiles.count; ++i)
            mRowTiles.data[i] = 0;
        mFreeBlock = -1;
        mFreeBlocks = 0;
        mEmpty = empty;
        if (!mBlockTiles.SetSize(1, mBlockTiles.capacity > 16 ? mBlockTiles.capacity : 16) ||
            !mValues.SetSize(TileCells, mValues.capacity > TileCells ? mValues.capacity : TileCells))
            return false;
        mBlockTiles.data[0] = -1;
        for (int32_t i = 0; i < TileCells; ++i)
            mValues.data[i] = empty;
        return true;
    }

    int32_t TileOf(int32_t cell) const
    {
        return ((cell & mMask) >> TileShift) | ((cell >> (mRowShift + TileShift)) << mTileRowShift);
    }
    // The cell at offset (0..63, x fastest) of a tile.
    int32_t CellOf(int32_t tile, int32_t offset) const
    {
        const int32_t x = ((tile & ((1 << mTileRowShift) - 1)) << TileShift) | (offset & (TileSide - 1));
        const int32_t y = ((tile >> mTileRowShift) << TileShift) | (offset >> TileShift);
        return x | (y << mRowShift);
    }
    static int32_t OffsetIn(int32_t x, int32_t y) { return (x & (TileSide - 1)) | ((y & (TileSide - 1)) << TileShift); }
    int32_t OffsetOf(int32_t cell) const { return OffsetIn(cell & mMask, cell >> mRowShift); }

    [[gnu::always_inline]] const T& operator[](int32_t cell) const
    {
        return mValues.data[(mDirectory.data[TileOf(cell)] << (2 * TileShift)) | OffsetOf(cell)];
    }
    // The cell for writing: its tile is made first. Valid until the next tile is made.
    T& At(int32_t cell) { return TileValues(TileOf(cell))[OffsetOf(cell)]; }
    bool IsMade(int32_t tile) const { return mDirectory.data[tile] != 0; }

    // The 64 values of a tile for writing, made on first use. A made tile is
    // the common case (lines re-entered where they were) and stays inline.
    T* TileValues(int32_t tile)
    {
        const int32_t block = mDirectory.data[tile];
        if (block != 0) [[likely]]
            return mValues.data + int64_t(block) * TileCells;
        return MakeTile(tile);
    }
    // Gives a made tile's block back for the next tile made; every one of its
    // cells must hold the empty value, as reads fall back to block 0.
    void Release(int32_t tile)
    {
        const int32_t block = mDirectory.data[tile];
        if (block == 0)
            return;
        mDirectory.data[tile] = 0;
        --mRowTiles.data[tile >> mTileRowShift];
        mBlockTiles.data[block] = FreeLink(mFreeBlock);
        mFreeBlock = block;
        ++mFreeBlocks;
    }
    const T* TileValuesIfMade(int32_t tile) const
    {
        const int32_t block = mDirectory.data[tile];
        return block == 0 ? nullptr : mValues.data + int64_t(block) * TileCells;
    }

    // Calls f(cell, value) for every cell of a made tile, row by row, x fastest,
    // from the first cell on or (descending) from the last cell back.
    template <typename F>
    void VisitMadeInRowOrder(bool descending, F&& f) const
    {
        const int32_t tileRows = mRowTiles.count;
        const int32_t tilesPerRow = 1 << mTileRowShift;
        const int32_t width = mMask + 1;
        for (int32_t r = 0; r < tileRows; ++r)
        {
            const int32_t tr = descending ? tileRows - 1 - r : r;
            if (mRowTiles.data[tr] == 0)
                continue;
            for (int32_t dy = 0; dy < TileSide; ++dy)
            {
                const int32_t y = (tr << TileShift) + (descending ? TileSide - 1 - dy : dy);
                for (int32_t t = 0; t < tilesPerRow; ++t)
                {
                    const int32_t tc = descending ? tilesPerRow - 1 - t : t;
                    const T* values = TileValuesIfMade((tr << mTileRowShift) | tc);
                    if (!values)
                        continue;
                    for (int32_t dx = 0; dx < TileSide && dx < width; ++dx)
                    {
                        const int32_t x = (tc << TileShift) + (descending ? TileSide - 1 - dx : dx);
                        const int64_t cell = int64_t(x) + (int64_t(y) << mRowShift);
                        if (x < width && cell < count)
                            f(int32_t(cell), values[OffsetIn(x, y)]);
                    }
                }
            }
        }
    }

    // Calls f(tile) for every made tile.
    template <typename F>
    void VisitMadeTiles(F&& f) const
    {
        for (int32_t b = 1; b < mBlockTiles.count; ++b)
            if (mBlockTiles.data[b] >= 0)
                f(mBlockTiles.data[b]);
    }

    int64_t Bytes() const
    {
        return int64_t(mValues.capacity) * int64_t(sizeof(T)) + int64_t(mDirectory.capacity) * 4 +
               int64_t(mBlockTiles.capacity) * 4 + int64_t(mRowTiles.capacity) * 4;
    }
    int32_t MadeTiles() const { return mBlockTiles.count - 1 - mFreeBlocks; }
    const T& Empty() const { return mEmpty; }

    int32_t count = 0;  // cells

private:
    // Makes a tile from a released block, else the next one; kept out of the reads' way.
    [[gnu::noinline]] T* MakeTile(int32_t tile)
    {
        int32_t block = 0;
        if (mFreeBlock > 0)
        {
            block = mFreeBlock;
            mFreeBlock = FreeLink(mBlockTiles.data[block]);
            --mFreeBlocks;
            mBlockTiles.data[block] = tile;
            T* values = mValues.data + int64_t(block) * TileCells;
            for (int32_t i = 0; i < TileCells; ++i)
                values[i] = mEmpty;
            mDirectory.data[tile] = block;
            ++mRowTiles.data[tile >> mTileRowShift];
        }
        else
        {
            block = mBlockTiles.count;
            if (block >= mMaxBlocks)
                return mValues.data;  // cannot happen: every tile has room
            if (mValues.capacity < (block + 1) * TileCells)
            {
                // Doubling, but never past the dense size.
                int64_t blocks = int64_t(mValues.capacity) / TileCells * 2;
                if (blocks < block + 1)
                    blocks = block + 1;
                if (blocks > mMaxBlocks)
                    blocks = mMaxBlocks;
                if (!mValues.SetSize(mValues.count, int32_t(blocks * TileCells)))
                    return mValues.data;
            }
            mValues.SetSize((block + 1) * TileCells, mValues.capacity);
            mBlockTiles.Add(tile);
            T* values = mValues.data + int64_t(block) * TileCells;
            for (int32_t i = 0; i < TileCells; ++i)
                values[i] = mEmpty;
            mDirectory.data[tile] = block;
            ++mRowTiles.data[tile >> mTileRowShift];
        }
        return mValues.data + int64_t(block) * TileCells;
    }

    // A released block's entry in mBlockTiles: below 0, so visits skip it, and
    // its own inverse. -1 ends the chain as block numbers start at 1.
    static int32_t FreeLink(int32_t block) { return -2 - block; }

    int32_t mRowShift = 0;
    int32_t mMask = 0;
    int32_t mTileRowShift = 0;
    int32_t mMaxBlocks = 1;
    int32_t mFreeBlock = -1;  // first released block, chained through mBlockTiles
    int32_t mFreeBlocks = 0;
    T mEmpty{};
    BasicArray<int32_t> mDirectory;   // block of each tile, 0 = not made
    BasicArray<T> mValues;            // 64 values per block; block 0 stays empty
    BasicArray<int32_t> mBlockTiles;  // tile of each block; a released one holds FreeLink(next released)
    BasicArray<int32_t> mRowTiles;    // made tiles per row of tiles
};

}  // namespace SLV
