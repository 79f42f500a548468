/*
 * Indexes the lines of objects by grid cell in three record pools addressed by number. An object
 * owns a chain of lines, and a line has an entry for each cell it was put in; an entry sits in two
 * chains at once, its cell's and its line's. Objects are added first, then lines, then entries.
 * ReindexObjects enters a list of objects anew by their lines' rectangles, and moves just the
 * changed lines while mChanges shows the index untouched since its last call.
 */
#include "physics/grid/GridLineIndex.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace SLV {

namespace {

// Appends max(n, 2) records whose links continue the free chain of the old
// records (the last free record points one past the old end, so a free head
// may be that end: a record freed in front of it links no record there).
template <typename T, typename Fill>
bool GrowPool(BasicArray<T>& pool, int32_t& freeHead, int32_t n, Fill fill)
{
    if (n < 2)
        n = 2;
    const int32_t old = pool.count;
    if (int64_t(old) + n > INT32_MAX - 1)
        return false;
    const int32_t size = old + n;
    if (!pool.SetSize(size, size > pool.capacity ? size : pool.capacity))
        return false;
    // With 4 old records and n of 4, records 4 to 7 get mNext 5 to 8, and 8 is where the next
    // growth starts.
    for (int32_t k = old; k < size; ++k)
    {
        pool.data[k].mPrev = k - 1;
        pool.data[k].mNext = k + 1;
        fill(pool.data[k]);
    }
    // A head of -1 becomes the first record; a head equal to the old end needs no change, as it
    // now names a real record.
    if (freeHead == -1)
        freeHead = 0;
    return true;
}

}  // namespace

bool GridLineIndex::Init(int32_t cells, int32_t initialObjects, int32_t cellEntryStep, int32_t lineStep,
                         int32_t objectStep, int32_t rowShift)
{
    if (cells < 2)
        return false;
    mRowShift = mSummaryRowShift = 0;
    mSummaryCounts.Free();
    mSummaryBits.Free();
    mEmptiedSquares.Free();
    // The summary needs a square grid of 2^rowShift cells a side, so a rowShift of 8 calls for
    // 65536 cells. Other grids, or a failed allocation, go on without it.
    if (rowShift > SummaryShift && rowShift < 16 && int64_t(1) << (2 * rowShift) == cells)
    {
        const int32_t squares = 1 << (2 * (rowShift - SummaryShift));
        const int32_t words = (squares + 63) / 64;
        if (mSummaryCounts.SetSize(squares, squares) && mSummaryBits.SetSize(words, words))
        {
            for (int32_t i = 0; i < squares; ++i)
                mSummaryCounts.data[i] = 0;
            for (int32_t i = 0; i < words; ++i)
                mSummaryBits.data[i] = 0;
            mRowShift = rowShift;
            mSummaryRowShift = rowShift - SummaryShift;
            mEmptiedSquares.SetSize(0, EmptiedRoom);
        }
    }
    mCellEntryStep = cellEntryStep;
    mLineStep = lineStep;
    mObjectStep = objectStep;
    mInitialObjects = initialObjects;
    mCellEntries.Free();
    mLines.Free();
    mObjects.Free();
    if (!mCellHeads.Init(cells, rowShift, -1))
        return false;
    Reset();
    return true;
}

void GridLineIndex::Reset()
{
    // A summary square is one tile of the head table: only made tiles can count entries.
    if (mSummaryRowShift > 0)
        mCellHeads.VisitMadeTiles([this](int32_t s) {
            mSummaryCounts.data[s] = 0;
            // Clearing the whole word also drops the bits of neighbouring squares, which is right
            // because every count goes to zero here.
            mSummaryBits.data[s >> 6] = 0;
        });
    mCellHeads.Reset(-1);
    // Makes the next ReindexObjects rebuild in full instead of comparing with chains that are
    // gone.
    ++mChanges;
    mEmptiedSquares.SetSize(0, mEmptiedSquares.capacity);
    mUsedCellEntries = mUsedLines = mUsedObjects = 0;
    mFreeCellEntry = mFreeLine = mFirstObject = mFreeObject = -1;
    mCellEntries.SetSize(0, mCellEntries.capacity);
    mLines.SetSize(0, mLines.capacity);
    mObjects.SetSize(0, mObjects.capacity);
    GrowCellEntries(InitialRecords);
    GrowLines(InitialRecords);
    GrowObjects(mInitialObjects < InitialRecords ? mInitialObjects : InitialRecords);
}

int32_t GridLineIndex::GrowthOf(int32_t count, int32_t step)
{
    // Doubling up to the step keeps a small scene small; past it, the step.
    const int32_t doubled = count > 2 ? count : 2;
    // With a step of 2000, counts of 1000 and 5000 grow by 1000 and 2000; a step of 2 or less sets
    // no limit.
    return step > 2 && doubled > step ? step : doubled;
}

bool GridLineIndex::GrowCellEntries(int32_t n)
{
    return GrowPool(mCellEntries, mFreeCellEntry, n, [](CellEntry& e) {
        e.mLine = -1;
        e.mNextOfLine = -1;
        e.mCell = -1;
    });
}

bool GridLineIndex::GrowLines(int32_t n)
{
    return GrowPool(mLines, mFreeLine, n, [](LineRecord& l) {
        l.mFirstEntry = -1;
    });
}

bool GridLineIndex::GrowObjects(int32_t n)
{
    return GrowPool(mObjects, mFreeObject, n, [](ObjectRecord& o) {
        o.mObject = nullptr;
        o.mFirstLine = -1;
        o.mLineCount = 0;
    });
}

int32_t GridLineIndex::AddObject(void* pointer)
{
    // Grows while one record is still free, so the free head taken below is a real record.
    if (mUsedObjects >= mObjects.count - 1 && !GrowObjects(GrowthOf(mObjects.count, mObjectStep)))
        return -1;
    const int32_t k = mFreeObject;
    ObjectRecord& record = mObjects.data[k];
    mFreeObject = record.mNext;
    record.mPrev = -1;
    record.mNext = mFirstObject;
    if (mFirstObject >= 0)
        mObjects.data[mFirstObject].mPrev = k;
    mFirstObject = k;
    record.mObject = pointer;
    record.mFirstLine = -1;
    record.mLineCount = 0;
    ++mUsedObjects;
    return k;
}

// Cuts n records off the front of the free chain and puts them before the object's older lines.
// Freed records can be scattered, so the new lines are reached through mNext from the returned
// index, not by counting up.
int32_t GridLineIndex::AllocLines(int32_t object, int32_t n)
{
    if (n <= 0 || !IsObject(object))
        return -1;
    ++mChanges;
    const int32_t lineGrowth = GrowthOf(mLines.count, mLineStep);
    // Equality grows too, so that one free record remains: with 1000 records and 990 used, 10 more
    // lines need growth.
    if (mUsedLines >= mLines.count - n && !GrowLines(n > lineGrowth ? n : lineGrowth))
        return -1;
    const int32_t first = mFreeLine;
    int32_t last = -1;
    int32_t k = first;
    for (int32_t i = 0; i < n; ++i)
    {
        LineRecord& line = mLines.data[k];
        line.mFirstEntry = -1;
        line.mPrev = last;
        last = k;
        k = line.mNext;
    }
    mFreeLine = k;
    ObjectRecord& record = mObjects.data[object];
    mLines.data[last].mNext = record.mFirstLine;
    if (record.mFirstLine >= 0)
        mLines.data[record.mFirstLine].mPrev = last;
    record.mFirstLine = first;
    record.mLineCount += n;
    mUsedLines += n;
    return first;
}

// Returns 1, not the entry's number, or -1. The entry goes to the head of the cell's chain, and
// the raised mChanges makes the next ReindexObjects start over.
int32_t GridLineIndex::AddCellEntry(int32_t line, int32_t cell)
{
    if (cell < 0 || cell >= mCellHeads.count || line < 0 || line >= mLines.count)
        return -1;
    ++mChanges;
    return LinkEntry(line, cell, -1) >= 0 ? 1 : -1;
}

// Links a free entry at the head of the cell's chain for a negative after, otherwise right behind
// that entry. It leaves mChanges alone, so MoveLine can use it without spoiling the record
// ReindexObjects compares with.
inline int32_t GridLineIndex::LinkEntry(int32_t line, int32_t cell, int32_t after)
{
    if (mUsedCellEntries >= mCellEntries.count - 1 && !GrowCellEntries(GrowthOf(mCellEntries.count, mCellEntryStep)))
        return -1;
    const int32_t k = mFreeCellEntry;
    // Growth may move the array, so references into it are taken only from here on.
    CellEntry& entry = mCellEntries.data[k];
    mFreeCellEntry = entry.mNext;
    if (after < 0)
    {
        int32_t& head = mCellHeads.At(cell);
        entry.mPrev = -1;
        entry.mNext = head;
        if (head >= 0)
            mCellEntries.data[head].mPrev = k;
        head = k;
    }
    else
    {
        CellEntry& before = mCellEntries.data[after];
        entry.mPrev = after;
        entry.mNext = before.mNext;
        if (before.mNext >= 0)
            mCellEntries.data[before.mNext].mPrev = k;
        before.mNext = k;
    }
    LineRecord& record = mLines.data[line];
    // The line's own chain is singly linked and takes the entry in front, so it runs from newest
    // to oldest.
    entry.mNextOfLine = record.mFirstEntry;
    record.mFirstEntry = k;
    entry.mLine = line;
    entry.mCell = cell;
    ++mUsedCellEntries;
    CountEntry(cell);
    return k;
}

void GridLineIndex::CountEntry(int32_t cell)
{
    if (mSummaryRowShift == 0)
        return;
    const int32_t s = SummaryOf(cell);
    // Square 70 is bit 6 of word 1.
    if (mSummaryCounts.data[s]++ == 0)
        mSummaryBits.data[s >> 6] |= uint64_t(1) << (s & 63);
}

void GridLineIndex::UncountEntry(int32_t cell)
{
    if (mSummaryRowShift == 0)
        return;
    const int32_t s = SummaryOf(cell);
    if (--mSummaryCounts.data[s] == 0)
    {
        mSummaryBits.data[s >> 6] &= ~(uint64_t(1) << (s & 63));
        // The square is the head table's tile and every head in it is empty:
        // moving lines take its block for the next square they enter, once
        // the lines taken out are back in (at once when the list is full:
        // it never grows, so taking lines out allocates nothing).
        if (mEmptiedSquares.count < mEmptiedSquares.capacity)
            mEmptiedSquares.Add(s);
        else
            mCellHeads.Release(s);
    }
}

void GridLineIndex::ReleaseEmptiedTiles()
{
    for (int32_t i = 0; i < mEmptiedSquares.count; ++i)
    {
        const int32_t s = mEmptiedSquares.data[i];
        // A listed square may have been entered again since; its count then keeps the tile, whose
        // heads are in use.
        if (mSummaryCounts.data[s] == 0)
            mCellHeads.Release(s);
    }
    mEmptiedSquares.SetSize(0, mEmptiedSquares.capacity);
}

// Frees an entry and takes it out of its cell's chain, but not out of its line's chain; a line's
// entries therefore have to go together, as in UnlinkLine.
inline void GridLineIndex::UnlinkEntry(int32_t e)
{
    CellEntry& entry = mCellEntries.data[e];
    if (mCellHeads[entry.mCell] == e)
    {
        mCellHeads.At(entry.mCell) = entry.mNext;
        if (entry.mNext >= 0)
            mCellEntries.data[entry.mNext].mPrev = -1;
    }
    else
    {
        mCellEntries.data[entry.mPrev].mNext = entry.mNext;
        if (entry.mNext >= 0)
            mCellEntries.data[entry.mNext].mPrev = entry.mPrev;
    }
    // Comes after the head is rewritten, since a full list of emptied squares makes this release
    // the tile at once.
    UncountEntry(entry.mCell);
    entry.mNext = mFreeCellEntry;
    if (mFreeCellEntry < mCellEntries.count)
        mCellEntries.data[mFreeCellEntry].mPrev = e;
    mFreeCellEntry = e;
    --mUsedCellEntries;
}

inline void GridLineIndex::UnlinkLine(LineRecord& record)
{
    for (int32_t e = record.mFirstEntry; e >= 0;)
    {
        const int32_t nextOfLine = mCellEntries.data[e].mNextOfLine;
        UnlinkEntry(e);
        e = nextOfLine;
    }
    record.mFirstEntry = -1;
}

// Takes the object out of the cells but keeps its lines, ready to be entered again. The caller
// runs ReleaseEmptiedTiles afterwards.
bool GridLineIndex::RemoveCellEntries(int32_t object)
{
    if (!IsObject(object))
        return false;
    ++mChanges;
    for (int32_t line = mObjects.data[object].mFirstLine; line >= 0; line = mLines.data[line].mNext)
        UnlinkLine(mLines.data[line]);
    return true;
}

bool GridLineIndex::FreeLines(int32_t object)
{
    if (!IsObject(object))
        return false;
    ++mChanges;
    RemoveCellEntries(object);
    ReleaseEmptiedTiles();
    ObjectRecord& record = mObjects.data[object];
    if (record.mFirstLine < 0)
        return false;
    int32_t last = record.mFirstLine;
    while (mLines.data[last].mNext >= 0)
        last = mLines.data[last].mNext;
    mLines.data[last].mNext = mFreeLine;
    if (mFreeLine < mLines.count)
        mLines.data[mFreeLine].mPrev = last;
    mFreeLine = record.mFirstLine;
    mLines.data[mFreeLine].mPrev = -1;
    mUsedLines -= record.mLineCount;
    record.mLineCount = 0;
    record.mFirstLine = -1;
    return true;
}

bool GridLineIndex::RemoveObject(int32_t object)
{
    if (!IsObject(object))
        return false;
    // The result is ignored: false here merely means there were no lines to free.
    FreeLines(object);
    ObjectRecord& record = mObjects.data[object];
    if (mFirstObject == object)
        mFirstObject = record.mNext;
    else if (record.mPrev >= 0)
        mObjects.data[record.mPrev].mNext = record.mNext;
    if (record.mNext >= 0)
        mObjects.data[record.mNext].mPrev = record.mPrev;
    record.mObject = nullptr;
    record.mPrev = -1;
    record.mNext = mFreeObject;
    if (mFreeObject < mObjects.count)
        mObjects.data[mFreeObject].mPrev = object;
    mFreeObject = object;
    --mUsedObjects;
    return true;
}

// Rewrites the entries so that each cell's chain lies in consecutive records. If the first chain
// is 7, 2, 9, it becomes 0, 1, 2, with place[7] = 0, place[2] = 1 and place[9] = 2. The order
// within chains stays, so mChanges is not raised. False means nothing was changed in the index.
bool GridLineIndex::CompactEntries()
{
    const int32_t count = mCellEntries.count;
    if (mUsedCellEntries <= 0 || mUsedCellEntries >= count)
        return false;
    if ((mCompactEntries.capacity < count && !mCompactEntries.SetSize(0, mCellEntries.capacity)) ||
        (mCompactPlaces.capacity < count && !mCompactPlaces.SetSize(0, mCellEntries.capacity)))
        return false;
    mCompactEntries.SetSize(count, mCompactEntries.capacity);
    mCompactPlaces.SetSize(count, mCompactPlaces.capacity);
    CellEntry* const to = mCompactEntries.data;
    int32_t* const place = mCompactPlaces.data;
    // Each chain into consecutive records; the heads are changed only once
    // every chain was found whole, so a broken index is left as it was.
    int32_t placed = 0;
    bool whole = true;
    mCellHeads.VisitMadeTiles([&](int32_t tile) {
        const int32_t* heads = mCellHeads.TileValuesIfMade(tile);
        for (int32_t i = 0; i < TiledTable<int32_t>::TileCells && whole; ++i)
            for (int32_t e = heads[i], previous = -1; e >= 0; e = mCellEntries.data[e].mNext)
            {
                // Entries left over once the used count is placed mean a loop or a record shared
                // by two chains; the test also ends such a walk.
                if (e >= count || placed >= mUsedCellEntries)
                {
                    whole = false;
                    break;
                }
                const int32_t next = mCellEntries.data[e].mNext;
                if (next >= 0 && next < count)
                    __builtin_prefetch(&mCellEntries.data[next]);
                CellEntry& entry = to[placed];
                entry = mCellEntries.data[e];
                entry.mPrev = previous;
                entry.mNext = next >= 0 ? placed + 1 : -1;
                place[e] = placed;
                previous = placed++;
            }
    });
    if (!whole || placed != mUsedCellEntries)
        return false;
    // mNextOfLine was copied with old numbers and can be translated only now that every entry has
    // its place.
    for (int32_t k = 0; k < placed; ++k)
        if (to[k].mNextOfLine >= 0)
            to[k].mNextOfLine = place[to[k].mNextOfLine];
    for (int32_t line = 0; line < mLines.count; ++line)
        if (mLines.data[line].mFirstEntry >= 0)
            mLines.data[line].mFirstEntry = place[mLines.data[line].mFirstEntry];
    mCellHeads.VisitMadeTiles([&](int32_t tile) {
        int32_t* heads = mCellHeads.TileValues(tile);
        for (int32_t i = 0; i < TiledTable<int32_t>::TileCells; ++i)
            if (heads[i] >= 0)
                heads[i] = place[heads[i]];
    });
    // The free chain as GrowPool lays it: each record to the next, the last one past the end.
    for (int32_t k = placed; k < count; ++k)
    {
        CellEntry& entry = to[k];
        entry.mLine = -1;
        entry.mNextOfLine = -1;
        entry.mCell = -1;
        entry.mPrev = k - 1;
        entry.mNext = k + 1;
    }
    mFreeCellEntry = placed;
    mCellEntries.Swap(mCompactEntries);
    // ReindexObjects compacts again once this passes an eighth of the entries in use, so above
    // 1000 for 8000 entries.
    mScatteredEntries = 0;
    return true;
}

// lineRects is indexed by line record, not by place in the list, and its bounds are inclusive.
// With a cellShift of 8, x 3 and y 2 is cell 515. Both paths below leave later objects of the list
// nearer the front of a cell's chain.
void GridLineIndex::ReindexObjects(const int32_t* objects, int32_t count, const CellRect* lineRects,
                                   int32_t cellShift)
{
    // The order of the objects has to match as well, because it decides the order in the chains.
    const bool sameList = mChanges == mChangesAtReindex && count == mReindexedObjects.count &&
                          mLineKeys.count == mLines.count && mLineRects.count == mLines.count &&
                          (count == 0 || std::memcmp(objects, mReindexedObjects.data, size_t(count) * 4) == 0);
    if (sameList)
    {
        // The chains are as the last list left them: only a line that left
        // a cell or entered one needs its entries moved.
        bool whole = true;
        for (int32_t i = 0; i < count; ++i)
            for (int32_t line = mObjects.data[objects[i]].mFirstLine; line >= 0; line = mLines.data[line].mNext)
                if (!(lineRects[line] == mLineRects.data[line]))
                {
                    // MoveLine stands before the && so that one failed line does not keep later
                    // ones from moving.
                    whole = MoveLine(line, mLineKeys.data[line], lineRects[line], cellShift) && whole;
                    mLineRects.data[line] = lineRects[line];
                }
        ReleaseEmptiedTiles();
        // Entries taken from the free chain lie apart from their chains; the
        // queries walk them at a miss each once there are many.
        if (mScatteredEntries > mUsedCellEntries / 8)
            CompactEntries();
        // A line the pool had no room for is missing: the next list starts over.
        mChangesAtReindex = whole ? mChanges : -1;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // AddCellEntry puts entries in front, so for objects A then B a cell they share reads B,
        // A.
        RemoveCellEntries(objects[i]);
        for (int32_t line = mObjects.data[objects[i]].mFirstLine; line >= 0; line = mLines.data[line].mNext)
        {
            const CellRect& rect = lineRects[line];
            for (int32_t x = rect.x1; x <= rect.x2; ++x)
                for (int32_t y = rect.y1; y <= rect.y2; ++y)
                    AddCellEntry(line, x + (y << cellShift));
        }
        ReleaseEmptiedTiles();
    }
    if (count > 0)
        CompactEntries();
    // The record of this list, for the next one to compare with.
    const int32_t lines = mLines.count;
    if (!mReindexedObjects.SetSize(count, count > mReindexedObjects.capacity ? count : mReindexedObjects.capacity) ||
        !mLineKeys.SetSize(lines, lines > mLineKeys.capacity ? lines : mLineKeys.capacity) ||
        !mLineRects.SetSize(lines, lines > mLineRects.capacity ? lines : mLineRects.capacity))
    {
        mChangesAtReindex = -1;
        return;
    }
    // Lines outside the list keep -1, below any real key, so a moved line goes in front of them.
    for (int32_t line = 0; line < lines; ++line)
        mLineKeys.data[line] = -1;
    for (int32_t i = 0; i < count; ++i)
    {
        mReindexedObjects.data[i] = objects[i];
        int32_t place = 0;
        for (int32_t line = mObjects.data[objects[i]].mFirstLine; line >= 0; line = mLines.data[line].mNext, ++place)
        {
            mLineKeys.data[line] = (int64_t(i) << 32) | int64_t(place);
            mLineRects.data[line] = lineRects[line];
        }
    }
    // Read after the rebuild, whose own calls raised the count.
    mChangesAtReindex = mChanges;
}

// Takes one line out of its cells and enters it again where its key belongs. In a cell with keys
// (3,0), (2,1), (1,4), a line of key (2,0) goes behind (2,1). False when the entry pool could not
// grow; the remaining cells are still tried.
bool GridLineIndex::MoveLine(int32_t line, int64_t key, const CellRect& rect, int32_t cellShift)
{
    bool whole = true;
    UnlinkLine(mLines.data[line]);
    for (int32_t x = rect.x1; x <= rect.x2; ++x)
        for (int32_t y = rect.y1; y <= rect.y2; ++y)
        {
            const int32_t cell = x + (y << cellShift);
            // AddCellEntry turns such cells down as well, so both paths agree.
            if (cell < 0 || cell >= mCellHeads.count)
                continue;
            // Later objects of the list, and this one's later lines, stay in front.
            int32_t after = -1;
            for (int32_t e = mCellHeads[cell]; e >= 0 && mLineKeys.data[mCellEntries.data[e].mLine] > key;
                 e = mCellEntries.data[e].mNext)
                after = e;
            if (LinkEntry(line, cell, after) < 0)
                whole = false;
            else
                ++mScatteredEntries;
        }
    return whole;
}

// Returns a stamp that differs from those given before, so earlier marks go stale without clearing
// the array, and makes room for at least that many lines.
int32_t GridLineMarks::Next(int32_t lines)
{
    if (int32_t(mMarks.size()) < lines)
        mMarks.resize(size_t(lines), 0);
    if (mStamp < INT32_MAX)
        return ++mStamp;
    // Stamps starting over could equal old marks, so these are wiped first; the count restarts at
    // 1 because 0 fills unused marks.
    std::fill(mMarks.begin(), mMarks.end(), 0);
    mStamp = 1;
    return 1;
}

}  // namespace SLV
