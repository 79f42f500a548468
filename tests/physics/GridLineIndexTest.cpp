#include "physics/grid/GridLineIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace SLV {
namespace {

// The lines of an object's chain, first to last, checking the back links.
std::vector<int32_t> ChainOf(const GridLineIndex& index, int32_t object)
{
    std::vector<int32_t> lines;
    int32_t previous = -1;
    for (int32_t line = index.mObjects.data[object].mFirstLine; line >= 0; line = index.mLines.data[line].mNext)
    {
        EXPECT_EQ(index.mLines.data[line].mPrev, previous);
        lines.push_back(line);
        previous = line;
    }
    return lines;
}

// The lines listed in a cell, head first, checking the back links.
std::vector<int32_t> CellLines(const GridLineIndex& index, int32_t cell)
{
    std::vector<int32_t> lines;
    int32_t previous = -1;
    for (int32_t e = index.mCellHeads[cell]; e >= 0; e = index.mCellEntries.data[e].mNext)
    {
        EXPECT_EQ(index.mCellEntries.data[e].mPrev, previous);
        EXPECT_EQ(index.mCellEntries.data[e].mCell, cell);
        lines.push_back(index.mCellEntries.data[e].mLine);
        previous = e;
    }
    return lines;
}

TEST(GridLineIndex, InitRefusesFewerThanTwoCellsAndSizesThePools)
{
    GridLineIndex index;
    EXPECT_FALSE(index.Init(1, 10, 5, 5, 5));
    EXPECT_EQ(index.mCellHeads.count, 0);
    ASSERT_TRUE(index.Init(16, 10, 5, 5, 5));
    EXPECT_EQ(index.mCellHeads.count, 16);
    EXPECT_EQ(index.mCellEntries.count, GridLineIndex::InitialRecords);
    EXPECT_EQ(index.mLines.count, GridLineIndex::InitialRecords);
    EXPECT_EQ(index.mObjects.count, 10);
    EXPECT_EQ(index.mFreeObject, 0);
    EXPECT_EQ(index.mFirstObject, -1);
}

TEST(GridLineIndex, ObjectPoolGrowsBeforeItsLastRecord)
{
    GridLineIndex index;
    // 1024 records at first, doubling up to the step of 1500, then the step.
    ASSERT_TRUE(index.Init(16, 40000, 100000, 100000, 1500));
    int dummy;
    for (int i = 0; i < 1023; ++i)
        ASSERT_EQ(index.AddObject(&dummy), i);
    EXPECT_EQ(index.mObjects.count, 1024);
    EXPECT_EQ(index.AddObject(&dummy), 1023);
    EXPECT_EQ(index.mObjects.count, 2048);
    for (int i = 1024; i < 2048; ++i)
        ASSERT_EQ(index.AddObject(&dummy), i);
    EXPECT_EQ(index.mObjects.count, 3548);
    EXPECT_EQ(index.mUsedObjects, 2048);
    EXPECT_EQ(index.mFirstObject, 2047);

    // Removal from the middle and from the head keeps the object list linked.
    EXPECT_TRUE(index.RemoveObject(1000));
    EXPECT_TRUE(index.RemoveObject(2047));
    EXPECT_EQ(index.mFirstObject, 2046);
    int32_t count = 0;
    for (int32_t k = index.mFirstObject; k >= 0; k = index.mObjects.data[k].mNext)
        ++count;
    EXPECT_EQ(count, 2046);
    EXPECT_EQ(index.AddObject(&dummy), 2047);  // last freed first
    EXPECT_EQ(index.AddObject(&dummy), 1000);
    EXPECT_FALSE(index.RemoveObject(-1));
}

TEST(GridLineIndex, LinesChainNewestFirstAndFreeAsAWhole)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(16, 4, 10, 10, 4));
    int dummy;
    const int32_t object = index.AddObject(&dummy);
    EXPECT_EQ(index.AllocLines(object, 0), -1);
    EXPECT_EQ(index.FreeLines(object), false);
    EXPECT_EQ(index.mUsedLines, 0);

    const int32_t first = index.AllocLines(object, 3);
    const int32_t second = index.AllocLines(object, 3);
    EXPECT_EQ(index.mObjects.data[object].mLineCount, 6);
    EXPECT_EQ(index.mUsedLines, 6);
    EXPECT_EQ(ChainOf(index, object), (std::vector<int32_t>{second, second + 1, second + 2, first, first + 1, first + 2}));

    index.AddCellEntry(first, 3);
    index.AddCellEntry(second, 3);
    EXPECT_EQ(index.mUsedCellEntries, 2);
    EXPECT_TRUE(index.FreeLines(object));
    EXPECT_EQ(index.mUsedLines, 0);
    EXPECT_EQ(index.mUsedCellEntries, 0);
    EXPECT_EQ(index.mCellHeads[3], -1);
    EXPECT_EQ(index.mObjects.data[object].mFirstLine, -1);
    EXPECT_EQ(index.AllocLines(object, 2), second);  // the freed chain is reused from its start
}

TEST(GridLineIndex, LinePoolGrowsForALargeRequest)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(16, 4, 10, 10, 4));
    int dummy;
    const int32_t object = index.AddObject(&dummy);
    ASSERT_GE(index.AllocLines(object, 199990), 0);
    const int32_t more = index.AllocLines(object, 50);
    ASSERT_GE(more, 0);
    EXPECT_EQ(index.mLines.count, GridLineIndex::InitialRecords + 199990);
    EXPECT_EQ(int32_t(ChainOf(index, object).size()), 200040);
}

TEST(GridLineIndex, RemovingCellEntriesKeepsEveryCellListLinked)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(16, 4, 10, 10, 4));
    int dummy;
    const int32_t a = index.AddObject(&dummy);
    const int32_t b = index.AddObject(&dummy);
    const int32_t c = index.AddObject(&dummy);
    const int32_t lineA = index.AllocLines(a, 1);
    const int32_t lineB = index.AllocLines(b, 1);
    const int32_t lineC = index.AllocLines(c, 1);
    EXPECT_EQ(index.AddCellEntry(lineA, -1), -1);
    for (int32_t line : {lineA, lineB, lineC})
        for (int32_t cell : {2, 5})
            EXPECT_EQ(index.AddCellEntry(line, cell), 1);
    EXPECT_EQ(CellLines(index, 2), (std::vector<int32_t>{lineC, lineB, lineA}));

    // A middle entry: its neighbours are joined.
    EXPECT_TRUE(index.RemoveCellEntries(b));
    EXPECT_EQ(CellLines(index, 2), (std::vector<int32_t>{lineC, lineA}));
    EXPECT_EQ(CellLines(index, 5), (std::vector<int32_t>{lineC, lineA}));
    // The head: its next becomes the head.
    EXPECT_TRUE(index.RemoveCellEntries(c));
    EXPECT_EQ(CellLines(index, 2), (std::vector<int32_t>{lineA}));
    EXPECT_EQ(index.mUsedCellEntries, 2);
    EXPECT_EQ(index.mLines.data[lineC].mFirstEntry, -1);
    // Freed entries are reused and the lists stay whole.
    index.AddCellEntry(lineB, 2);
    EXPECT_EQ(CellLines(index, 2), (std::vector<int32_t>{lineB, lineA}));
    EXPECT_FALSE(index.RemoveCellEntries(-1));
}

// The cells each line is listed in, by its own chain of entries.
std::vector<std::vector<int32_t>> CellsOfLines(const GridLineIndex& index, const std::vector<int32_t>& lines)
{
    std::vector<std::vector<int32_t>> cells;
    for (int32_t line : lines)
    {
        cells.emplace_back();
        for (int32_t e = index.mLines.data[line].mFirstEntry; e >= 0; e = index.mCellEntries.data[e].mNextOfLine)
        {
            EXPECT_EQ(index.mCellEntries.data[e].mLine, line);
            cells.back().push_back(index.mCellEntries.data[e].mCell);
        }
    }
    return cells;
}

// Objects taken out and entered again, as every step re-indexes the moving
// MOs, scatter the chains; compacting keeps every chain's order and each
// line's cells and lays each chain in consecutive records, and the index
// goes on working from there.
TEST(GridLineIndex, CompactingKeepsEachChainsOrderInConsecutiveRecords)
{
    GridLineIndex index;
    // 64 x 64 cells with the summary, so that cells fall in several head tiles.
    ASSERT_TRUE(index.Init(64 * 64, 16, 100, 100, 16, 6));
    int dummy;
    std::vector<int32_t> objects, lines;
    for (int i = 0; i < 8; ++i)
    {
        objects.push_back(index.AddObject(&dummy));
        const int32_t first = index.AllocLines(objects.back(), 3);
        for (int32_t k = 0; k < 3; ++k)
            lines.push_back(first + k);
    }
    auto enter = [&](int32_t object, int32_t shift) {
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t cell : {5, 6, 70 + shift, 1000 + object * 3 + k})
                ASSERT_EQ(index.AddCellEntry(lines[size_t(object * 3 + k)], cell), 1);
    };
    for (int32_t object : objects)
        enter(object, 0);
    for (int32_t round = 1; round < 4; ++round)
        for (int32_t object : {6, 1, 3, 0, 7})
        {
            ASSERT_TRUE(index.RemoveCellEntries(objects[size_t(object)]));
            enter(object, round);
        }
    const std::vector<int32_t> cells = {5, 6, 70, 71, 72, 73, 1000, 1010, 1023};
    std::vector<std::vector<int32_t>> before;
    for (int32_t cell : cells)
        before.push_back(CellLines(index, cell));
    const auto lineCellsBefore = CellsOfLines(index, lines);
    const int32_t used = index.mUsedCellEntries;

    ASSERT_TRUE(index.CompactEntries());
    EXPECT_EQ(index.mUsedCellEntries, used);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_EQ(CellLines(index, cells[i]), before[i]) << "cell " << cells[i];
        for (int32_t e = index.mCellHeads[cells[i]]; e >= 0 && index.mCellEntries.data[e].mNext >= 0;
             e = index.mCellEntries.data[e].mNext)
            EXPECT_EQ(index.mCellEntries.data[e].mNext, e + 1) << "cell " << cells[i];
    }
    EXPECT_EQ(CellsOfLines(index, lines), lineCellsBefore);
    for (int32_t e = 0; e < used; ++e)
        EXPECT_GE(index.mCellEntries.data[e].mLine, 0) << "entry " << e;

    // Taking out, entering again and growing the pool work on the laid-out records.
    ASSERT_TRUE(index.RemoveCellEntries(objects[2]));
    enter(2, 9);
    EXPECT_EQ(CellLines(index, 5).front(), lines[8]);
    EXPECT_EQ(CellLines(index, 5).size(), before[0].size());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(index.AddCellEntry(lines[0], 2000 + (i & 7)), 1);
    EXPECT_EQ(index.mUsedCellEntries, used + 2000);
    ASSERT_TRUE(index.CompactEntries());
    EXPECT_EQ(CellLines(index, 2003).size(), 250u);
    for (int32_t object : objects)
        ASSERT_TRUE(index.RemoveCellEntries(object));
    EXPECT_EQ(index.mUsedCellEntries, 0);
    for (int32_t cell : cells)
        EXPECT_EQ(index.mCellHeads[cell], -1);
    // Nothing to lay out.
    EXPECT_FALSE(index.CompactEntries());
}

// The re-index of a list of objects against its plain form (each object taken
// out and entered again in turn, then compacted): the same lines in every
// cell in the same order, round after round of small moves, with the list
// changed, an unlisted object's entries in the same cells and changes made
// between the rounds.
TEST(GridLineIndex, ReindexingAListLeavesTheChainsOfEnteringEachObjectInTurn)
{
    constexpr int32_t Shift = 6, Objects = 10, Lines = 3;
    GridLineIndex plain, listed;
    int dummy;
    std::vector<std::vector<int32_t>> lines(Objects);
    for (GridLineIndex* index : {&plain, &listed})
    {
        ASSERT_TRUE(index->Init(64 * 64, 16, 64, 64, 16, Shift));
        for (int32_t o = 0; o < Objects; ++o)
        {
            ASSERT_EQ(index->AddObject(&dummy), o);
            ASSERT_GE(index->AllocLines(o, Lines), 0);
        }
    }
    for (int32_t o = 0; o < Objects; ++o)
        for (int32_t line = plain.mObjects.data[o].mFirstLine; line >= 0; line = plain.mLines.data[line].mNext)
            lines[size_t(o)].push_back(line);
    // Each line over one or two cells of a 6 x 6 corner, so that chains are long.
    std::vector<GridLineIndex::CellRect> rects(Objects * Lines);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (GridLineIndex::CellRect& r : rects)
    {
        r.x1 = int32_t(next(5));
        r.y1 = int32_t(next(5));
        r.x2 = r.x1 + int32_t(next(2));
        r.y2 = r.y1 + int32_t(next(2));
    }
    auto enter = [&](GridLineIndex& index, int32_t o) {
        for (int32_t k = 0; k < Lines; ++k)
        {
            const GridLineIndex::CellRect& r = rects[size_t(o * Lines + k)];
            for (int32_t x = r.x1; x <= r.x2; ++x)
                for (int32_t y = r.y1; y <= r.y2; ++y)
                    ASSERT_EQ(index.AddCellEntry(lines[size_t(o)][size_t(k)], x + (y << Shift)), 1);
        }
    };
    // Objects 8 and 9 are never listed: their entries stay behind the listed ones.
    for (int32_t o = 0; o < Objects; ++o)
    {
        enter(plain, o);
        enter(listed, o);
    }
    std::vector<int32_t> list = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<GridLineIndex::CellRect> lineRects(size_t(plain.mLines.count));
    for (int32_t round = 0; round < 60; ++round)
    {
        // Now and then a line shifts by a cell, or grows or shrinks by one.
        for (GridLineIndex::CellRect& r : rects)
            if (next(4) == 0)
            {
                const int32_t dx = int32_t(next(3)) - 1, dy = int32_t(next(3)) - 1;
                r.x1 = std::max(0, r.x1 + dx);
                r.y1 = std::max(0, r.y1 + dy);
                r.x2 = std::max(r.x1, r.x2 + dx + int32_t(next(2)) - int32_t(next(2)));
                r.y2 = std::max(r.y1, r.y2 + dy);
            }
        if (round == 20)
            list = {7, 0, 1, 2, 3, 4, 5, 6};
        if (round == 30)
            list.pop_back();
        if (round == 35)
            list.push_back(6);
        if (round == 45)
            for (GridLineIndex* index : {&plain, &listed})
            {
                ASSERT_TRUE(index->RemoveCellEntries(9));
                enter(*index, 9);
            }
        for (int32_t o : list)
        {
            ASSERT_TRUE(plain.RemoveCellEntries(o));
            enter(plain, o);
            plain.ReleaseEmptiedTiles();
            for (int32_t k = 0; k < Lines; ++k)
                lineRects[size_t(lines[size_t(o)][size_t(k)])] = rects[size_t(o * Lines + k)];
        }
        plain.CompactEntries();
        listed.ReindexObjects(list.data(), int32_t(list.size()), lineRects.data(), Shift);
        ASSERT_EQ(listed.mUsedCellEntries, plain.mUsedCellEntries) << "round " << round;
        for (int32_t cell = 0; cell < 64 * 64; ++cell)
            ASSERT_EQ(CellLines(listed, cell), CellLines(plain, cell)) << "round " << round << ", cell " << cell;
        for (int32_t w = 0; w < plain.mSummaryBits.count; ++w)
            ASSERT_EQ(listed.mSummaryBits.data[w], plain.mSummaryBits.data[w]) << "round " << round;
    }
}

TEST(GridLineIndex, CellEntryPoolGrowsByItsStep)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(4, 4, 1000, 10, 4));
    int dummy;
    const int32_t object = index.AddObject(&dummy);
    const int32_t line = index.AllocLines(object, 1);
    for (int i = 0; i < 200000; ++i)
        ASSERT_EQ(index.AddCellEntry(line, i & 3), 1);
    EXPECT_EQ(index.mCellEntries.count, GridLineIndex::InitialRecords + 199 * 1000);
    EXPECT_TRUE(index.RemoveCellEntries(object));
    EXPECT_EQ(index.mUsedCellEntries, 0);
    for (int32_t cell = 0; cell < 4; ++cell)
        EXPECT_EQ(index.mCellHeads[cell], -1);
}

TEST(GridLineIndex, MarksGrowWithTheIndexAndRestartAtOneClearedAfterTheLargestStamp)
{
    GridLineMarks marks;
    const int32_t first = marks.Next(10);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(marks.First(9, first));
    EXPECT_FALSE(marks.First(9, first));
    const int32_t second = marks.Next(200000);
    ASSERT_EQ(marks.mMarks.size(), 200000u);
    EXPECT_TRUE(marks.First(9, second));
    EXPECT_TRUE(marks.First(199999, second));
    marks.mMarks[7] = INT32_MAX;
    marks.mStamp = INT32_MAX - 1;
    EXPECT_EQ(marks.Next(10), INT32_MAX);
    EXPECT_FALSE(marks.First(7, INT32_MAX));
    EXPECT_EQ(marks.Next(10), 1);
    EXPECT_EQ(marks.mMarks.size(), 200000u);
    for (size_t i = 0; i < marks.mMarks.size(); ++i)
        ASSERT_EQ(marks.mMarks[i], 0) << i;
    EXPECT_TRUE(marks.First(9, 1));
    EXPECT_EQ(marks.Next(10), 2);
}

}  // namespace
}  // namespace SLV

namespace SLV {
namespace {

// A 64 x 64 grid: the summary must follow every entry added and removed, or
// queries over "empty" squares would miss real lines.
TEST(GridLineIndex, SummaryFollowsEntriesOfSquaresOfCells)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(64 * 64, 4, 10, 10, 4, 6));
    int owner;
    const int32_t a = index.AddObject(&owner);
    const int32_t b = index.AddObject(&owner);
    const int32_t lineA = index.AllocLines(a, 1);
    const int32_t lineB = index.AllocLines(b, 1);
    const auto cell = [](int32_t x, int32_t y) { return x + (y << 6); };
    EXPECT_FALSE(index.MayHaveEntries(0, 0, 63, 63));
    ASSERT_EQ(index.AddCellEntry(lineA, cell(9, 17)), 1);
    ASSERT_EQ(index.AddCellEntry(lineB, cell(15, 23)), 1);  // the same 8 x 8 square
    const struct
    {
        int32_t x1, y1, x2, y2;
        bool may;
    } cases[] = {
        {9, 17, 9, 17, true}, {8, 16, 8, 16, true},   {0, 0, 7, 63, false},
        {0, 0, 8, 16, true},  {16, 16, 63, 63, false}, {0, 24, 63, 63, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.MayHaveEntries(c.x1, c.y1, c.x2, c.y2), c.may) << c.x1 << "," << c.y1;
    // The square stays marked until its last entry goes.
    index.RemoveCellEntries(a);
    EXPECT_TRUE(index.MayHaveEntries(9, 17, 9, 17));
    index.RemoveObject(b);
    EXPECT_FALSE(index.MayHaveEntries(0, 0, 63, 63));
    // A grid that is not square keeps no summary and never rules a cell out.
    GridLineIndex plain;
    ASSERT_TRUE(plain.Init(16, 4, 10, 10, 4));
    EXPECT_TRUE(plain.MayHaveEntries(0, 0, 3, 3));
}

// Re-indexing takes an object's lines out and enters them again: a head tile
// emptied on the way stays made until the lines are back, and is given back
// only if it is still empty then (a tile given back with an entry in it would
// lose that entry to the shared empty block).
TEST(GridLineIndex, HeadTilesEmptiedByARemovalAreReleasedOnlyIfStillEmpty)
{
    GridLineIndex index;
    ASSERT_TRUE(index.Init(64 * 64, 4, 10, 10, 4, 6));
    int owner;
    const int32_t a = index.AddObject(&owner);
    const int32_t b = index.AddObject(&owner);
    const int32_t lineA = index.AllocLines(a, 1);
    const int32_t lineB = index.AllocLines(b, 1);
    const auto cell = [](int32_t x, int32_t y) { return x + (y << 6); };
    const int32_t tileA = index.mCellHeads.TileOf(cell(9, 17));
    const int32_t tileB = index.mCellHeads.TileOf(cell(40, 40));
    ASSERT_EQ(index.AddCellEntry(lineA, cell(9, 17)), 1);
    ASSERT_EQ(index.AddCellEntry(lineB, cell(40, 40)), 1);

    // Back into the same tile: it is kept and holds the line.
    ASSERT_TRUE(index.RemoveCellEntries(a));
    EXPECT_TRUE(index.mCellHeads.IsMade(tileA));
    EXPECT_TRUE(CellLines(index, cell(9, 17)).empty());
    ASSERT_EQ(index.AddCellEntry(lineA, cell(9, 18)), 1);
    index.ReleaseEmptiedTiles();
    EXPECT_TRUE(index.mCellHeads.IsMade(tileA));
    EXPECT_EQ(CellLines(index, cell(9, 18)), std::vector<int32_t>{lineA});

    // Into the other object's tile: the one left empty goes.
    ASSERT_TRUE(index.RemoveCellEntries(a));
    ASSERT_EQ(index.AddCellEntry(lineA, cell(40, 41)), 1);
    index.ReleaseEmptiedTiles();
    EXPECT_FALSE(index.mCellHeads.IsMade(tileA));
    EXPECT_TRUE(index.mCellHeads.IsMade(tileB));
    EXPECT_EQ(index.mCellHeads.MadeTiles(), 1);
    EXPECT_TRUE(CellLines(index, cell(9, 18)).empty());
    EXPECT_EQ(CellLines(index, cell(40, 41)), std::vector<int32_t>{lineA});
    EXPECT_EQ(CellLines(index, cell(40, 40)), std::vector<int32_t>{lineB});
    EXPECT_FALSE(index.MayHaveEntries(0, 0, 31, 31));

    // Freeing the lines gives their emptied tiles back at once.
    ASSERT_TRUE(index.FreeLines(a));
    ASSERT_TRUE(index.FreeLines(b));
    EXPECT_EQ(index.mCellHeads.MadeTiles(), 0);
}

}  // namespace
}  // namespace SLV
