// Which lines pass through which cell, in pools linked by int32 indices so
// that registering and moving objects allocates nothing once the pools grew.
// The geometry of a line lives with the owner, under the line's index.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/BasicArray.h"
#include "physics/grid/TiledTable.h"

namespace SLV {

class GridLineIndex
{
public:
    struct CellEntry
    {
        int32_t mLine;
        int32_t mPrev;
        int32_t mNext;        // also the free chain
        int32_t mNextOfLine;
        int32_t mCell;
    };
    // The cells x1..x2 by y1..y2 a line is entered in; empty when x1 > x2.
    struct CellRect
    {
        int32_t x1, y1, x2, y2;
        bool operator==(const CellRect&) const = default;
    };
    struct LineRecord
    {
        int32_t mPrev;
        int32_t mNext;        // also the free chain
        int32_t mFirstEntry;  // -1 when not indexed
    };
    struct ObjectRecord
    {
        void* mObject;
        int32_t mFirstLine;
        int32_t mLineCount;
        int32_t mPrev;
        int32_t mNext;        // also the free chain
    };

    // rowShift > 0 names a square grid of 2^rowShift cells per row and keeps the
    // summary of which 8 x 8 squares of cells hold any entry. The pools start
    // small and grow (doubling, then by their steps); the cell heads are tiled.
    bool Init(int32_t cells, int32_t initialObjects, int32_t cellEntryStep, int32_t lineStep, int32_t objectStep,
              int32_t rowShift = 0);
    // Empties the index as Init with the same sizes would, touching only what is in use.
    void Reset();
    bool GrowCellEntries(int32_t n);
    bool GrowLines(int32_t n);
    bool GrowObjects(int32_t n);

    int32_t AddObject(void* pointer);
    // n fresh lines put in front of the object's chain; the first of them, or -1.
    int32_t AllocLines(int32_t object, int32_t n);
    int32_t AddCellEntry(int32_t line, int32_t cell);
    // Takes the object's lines out of their cells. Head tiles left empty stay
    // made until ReleaseEmptiedTiles, so an object re-entered at once (each
    // step re-indexes every moving MO) finds its tiles still there.
    bool RemoveCellEntries(int32_t object);
    // Gives back the head tiles that RemoveCellEntries left empty and that
    // are empty still.
    void ReleaseEmptiedTiles();
    bool FreeLines(int32_t object);
    bool RemoveObject(int32_t object);
    // Lays the entries out again so that each cell's chain lies in
    // consecutive records, in the same order: entries freed and taken again
    // every step scatter a chain over the pool, and each query walking it
    // then waits on a miss per entry. Allocates only when the pool grew.
    bool CompactEntries();
    // Takes the lines of the listed objects out of their cells and enters them
    // again, each line in the cells of its rectangle (lineRects by line; cells
    // are x + (y << cellShift)). The chains come out as removing and entering each
    // object in turn would leave them: the later an object in the list, the
    // nearer its entries to the head, its later lines first, then the entries
    // of objects not listed. When the list is the last one's and nothing else
    // changed the index since, only the lines whose cells changed are moved,
    // and the chains are compacted once enough entries were placed apart.
    // Allocates only when a pool or the list grows.
    void ReindexObjects(const int32_t* objects, int32_t count, const CellRect* lineRects, int32_t cellShift);

    bool IsObject(int32_t object) const { return object >= 0 && object < mObjects.count; }
    // Bytes the pools, the head tiles and the summary hold.
    int64_t Bytes() const
    {
        return int64_t(mCellEntries.capacity + mCompactEntries.capacity) * int64_t(sizeof(CellEntry)) +
               int64_t(mCompactPlaces.capacity) * 4 +
               int64_t(mLines.capacity) * int64_t(sizeof(LineRecord)) +
               int64_t(mObjects.capacity) * int64_t(sizeof(ObjectRecord)) + mCellHeads.Bytes() +
               int64_t(mSummaryCounts.capacity) * 4 + int64_t(mSummaryBits.capacity) * 8 +
               int64_t(mEmptiedSquares.capacity) * 4;
    }

    // False only when no cell of the inclusive rectangle (x1, y1)-(x2, y2) holds an
    // entry. The summary is a few kilobytes, so a query over empty space touches
    // no cell head of the large table.
    [[gnu::always_inline]] bool MayHaveEntries(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        if (mSummaryRowShift == 0)
            return true;
        // A moving particle's rectangle nearly always lies in one square: one
        // bit, without the loop's branches.
        const int32_t sx = x1 >> SummaryShift;
        const int32_t sy = y1 >> SummaryShift;
        if (sx == x2 >> SummaryShift && sy == y2 >> SummaryShift) [[likely]]
        {
            const int32_t s = sx + (sy << mSummaryRowShift);
            return (mSummaryBits.data[s >> 6] >> (s & 63)) & 1;
        }
        for (int32_t y = y1 >> SummaryShift; y <= y2 >> SummaryShift; ++y)
            for (int32_t x = x1 >> SummaryShift; x <= x2 >> SummaryShift; ++x)
            {
                const int32_t s = x + (y << mSummaryRowShift);
                if (mSummaryBits.data[s >> 6] & (uint64_t(1) << (s & 63)))
                    return true;
            }
        return false;
    }

    // Records made at once by Init: enough for a small scene without growing.
    static constexpr int32_t InitialRecords = 1024;

    TiledTable<int32_t> mCellHeads;
    BasicArray<CellEntry> mCellEntries;
    int32_t mFreeCellEntry = -1;
    int32_t mUsedCellEntries = 0;
    BasicArray<LineRecord> mLines;
    int32_t mFreeLine = -1;
    int32_t mUsedLines = 0;
    BasicArray<ObjectRecord> mObjects;
    int32_t mFirstObject = -1;
    int32_t mFreeObject = -1;
    int32_t mUsedObjects = 0;
    int32_t mCellEntryStep = 0;
    int32_t mLineStep = 0;
    int32_t mObjectStep = 0;
    int32_t mInitialObjects = 0;

    // Squares of 2^SummaryShift cells a side: their entry counts and a bit for
    // each square whose count is not 0.
    static constexpr int32_t SummaryShift = 3;
    static_assert(SummaryShift == TiledTable<int32_t>::TileShift, "a summary square is one tile of the heads");
    int32_t mRowShift = 0;
    int32_t mSummaryRowShift = 0;  // 0: no summary
    BasicArray<int32_t> mSummaryCounts;
    BasicArray<uint64_t> mSummaryBits;
    // Squares whose count fell to 0 since the last release; a fixed room.
    static constexpr int32_t EmptiedRoom = 1024;
    BasicArray<int32_t> mEmptiedSquares;

private:
    // CompactEntries' second pool, swapped with the first, and each old
    // record's new place.
    BasicArray<CellEntry> mCompactEntries;
    BasicArray<int32_t> mCompactPlaces;
    // ReindexObjects' record of its last list: the objects in order, each
    // listed line's rectangle and its place in the chains' order (the
    // object's place in the list above its line's place in the object; -1 for
    // lines not listed), the changes count it left, and the entries it placed
    // apart from their chains' records since the last compaction.
    BasicArray<int32_t> mReindexedObjects;
    BasicArray<CellRect> mLineRects;
    BasicArray<int64_t> mLineKeys;
    int64_t mChanges = 0;
    int64_t mChangesAtReindex = -1;
    int32_t mScatteredEntries = 0;

    int32_t SummaryOf(int32_t cell) const
    {
        const int32_t x = cell & ((1 << mRowShift) - 1);
        const int32_t y = cell >> mRowShift;
        return (x >> SummaryShift) + ((y >> SummaryShift) << mSummaryRowShift);
    }
    static int32_t GrowthOf(int32_t count, int32_t step);
    // A free record linked at the head of the cell's chain, or after `after`
    // (an entry of that chain) when it is not -1; -1 when the pool cannot grow.
    [[gnu::always_inline]] inline int32_t LinkEntry(int32_t line, int32_t cell, int32_t after);
    [[gnu::always_inline]] inline void UnlinkEntry(int32_t e);
    // Takes every entry of the line out of its cell's chain.
    [[gnu::always_inline]] inline void UnlinkLine(LineRecord& record);
    // Moves a listed line's entries into the cells of rect, each put in its
    // chain before the first entry whose key is lower; false when one found
    // no room.
    bool MoveLine(int32_t line, int64_t key, const CellRect& rect, int32_t cellShift);
    void CountEntry(int32_t cell);
    void UncountEntry(int32_t cell);
};

// The lines one query has tried, so that a line entered in several cells
// of its rectangle is tried once. Each thread keeps its own: the step's
// threads query one index side by side, and marks kept in the index would
// be written by all of them.
class GridLineMarks
{
public:
    // A stamp for a new query over an index of that many lines; after the
    // largest stamp every mark is cleared and the stamps start again at 1.
    int32_t Next(int32_t lines);
    // False when the query of that stamp tried the line already; marks it.
    bool First(int32_t line, int32_t stamp)
    {
        int32_t& mark = mMarks[size_t(line)];
        if (mark == stamp)
            return false;
        mark = stamp;
        return true;
    }

    // The stamp of the query that last tried each line; grows with the index.
    std::vector<int32_t> mMarks;
    int32_t mStamp = 0;
};

}  // namespace SLV
