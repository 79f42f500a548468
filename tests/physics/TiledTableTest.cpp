#include "physics/grid/TiledTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

// The cells a row-order visit reports, in its order.
std::vector<int32_t> Visited(const TiledTable<int32_t>& table, bool descending)
{
    std::vector<int32_t> cells;
    table.VisitMadeInRowOrder(descending, [&](int32_t cell, int32_t) { cells.push_back(cell); });
    return cells;
}

TEST(TiledTable, ReadsEmptyUntilWrittenAndVisitsMadeTilesInRowOrder)
{
    // 29 rows of 64 cells and a last row of 40: the last tile row is cut short.
    TiledTable<int32_t> table;
    ASSERT_TRUE(table.Init(64 * 29 + 40, 6, -1));
    EXPECT_EQ(table.MadeTiles(), 0);
    const int64_t emptyBytes = table.Bytes();
    for (int32_t cell : {0, 63, 64 * 29 + 39, 777})
        EXPECT_EQ(table[cell], -1) << cell;
    EXPECT_TRUE(Visited(table, false).empty());

    // Two cells of one tile, one of another in the last partial tile row.
    const int32_t written[] = {64 * 2 + 3, 64 * 7 + 5, 64 * 29 + 39};
    for (int32_t cell : written)
        table.At(cell) = cell;
    EXPECT_EQ(table.MadeTiles(), 2);
    EXPECT_GT(table.Bytes(), emptyBytes);
    for (int32_t cell : written)
        EXPECT_EQ(table[cell], cell);
    EXPECT_EQ(table[64 * 2 + 4], -1);

    // Every cell of a made tile inside the table, ascending or descending as a dense scan would.
    const std::vector<int32_t> up = Visited(table, false), down = Visited(table, true);
    ASSERT_EQ(up.size(), size_t(64 + 8 * 6));  // rows 24 to 29 of the second tile lie in the table
    ASSERT_EQ(down.size(), up.size());
    for (size_t i = 0; i < up.size(); ++i)
    {
        EXPECT_LT(up[i], table.count);
        if (i > 0)
        {
            EXPECT_GT(up[i], up[i - 1]);
        }
        EXPECT_EQ(down[i], up[up.size() - 1 - i]);
    }

    // A reset forgets the tiles and keeps their storage.
    const int64_t filledBytes = table.Bytes();
    ASSERT_TRUE(table.Reset(-1));
    EXPECT_EQ(table.MadeTiles(), 0);
    EXPECT_EQ(table.Bytes(), filledBytes);
    for (int32_t cell : written)
        EXPECT_EQ(table[cell], -1);
    EXPECT_TRUE(Visited(table, false).empty());
}

// Entries that keep moving over the grid must stop taking memory: a released
// tile's block serves the next tile made, and no visit or reset sees it again.
TEST(TiledTable, ReleasedTilesLendTheirBlocksToTheNextTilesMade)
{
    TiledTable<int32_t> table;
    ASSERT_TRUE(table.Init(256 * 256, 8, -1));
    auto tiles = [&] {
        std::vector<int32_t> made;
        table.VisitMadeTiles([&](int32_t tile) { made.push_back(tile); });
        return made;
    };
    for (int32_t x = 0; x < 64; x += 8)
        table.At(x) = 1;
    const int64_t bytes = table.Bytes();
    // Each step: a tile empties and is released, and one further on is made.
    for (int32_t step = 0; step < 200; ++step)
    {
        const int32_t from = (step % 32) * 8, to = ((step + 8) % 32) * 8;
        table.At(from) = -1;
        table.Release(table.TileOf(from));
        table.At(to + 256 * 8) = 2;
        table.At(to + 256 * 8) = -1;
        table.Release(table.TileOf(to + 256 * 8));
        table.At(to) = 1;
        ASSERT_EQ(table.MadeTiles(), 8) << step;
    }
    EXPECT_EQ(table.Bytes(), bytes);
    EXPECT_EQ(tiles().size(), 8u);
    for (int32_t tile : tiles())
        EXPECT_LT(tile, 32) << "only the first tile row holds values";
    // A reused block starts empty, and released tiles read empty.
    for (int32_t cell = 0; cell < 256 * 16; ++cell)
        ASSERT_EQ(table[cell], cell < 256 && cell % 8 == 0 && table.IsMade(table.TileOf(cell)) ? 1 : -1) << cell;
    EXPECT_EQ(Visited(table, false).size(), size_t(8 * 64));

    // Releasing twice or a tile never made changes nothing; a reset drops the free blocks.
    table.Release(table.TileOf(256 * 200));
    table.Release(table.TileOf(0));
    const int32_t made = table.MadeTiles();
    ASSERT_TRUE(table.Reset(-1));
    EXPECT_EQ(table.MadeTiles(), 0);
    EXPECT_EQ(made, 8);
    for (int32_t x = 0; x < 256; x += 8)
        table.At(x + 256 * 100) = 3;
    EXPECT_EQ(table.MadeTiles(), 32);
    EXPECT_EQ(tiles().size(), 32u);
    EXPECT_EQ(table[256 * 100 + 8], 3);
    EXPECT_EQ(table[0], -1);
}

}  // namespace
}  // namespace SLV
