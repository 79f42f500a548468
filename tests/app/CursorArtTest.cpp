/*
 * Checks the cursor pictures, which are drawn as rows of characters, and their packing into bit
 * planes. "X" is a black pixel, "." a white one, "O" an inverted one and a blank is transparent.
 * The first tests compare built pictures and hot spots with expected ones; the packing test uses
 * hand-made rows, and the last one checks which cursor belongs to a type.
 */
#include "app/CursorArt.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV;

namespace {

// Drops the blanks at the right, so that expected rows can be written short and an empty row
// compares equal to "".
std::string Row(const CursorArt& art, int r)
{
    std::string row = art.rows[r];
    while (!row.empty() && row.back() == ' ')
        row.pop_back();
    return row;
}

std::string Dots(int n) { return std::string(size_t(n), '.'); }

}  // namespace

TEST(CursorArt, PlainArrowOutline)
{
    CursorArt art;
    ASSERT_TRUE(BuildCursorArt(0, art));
    EXPECT_EQ(Row(art, 0), "X");
    // The right edge moves out by one pixel a row: row 4 is "X...X", and row 13 has twelve dots.
    for (int r = 1; r <= 13; ++r)
        EXPECT_EQ(Row(art, r), "X" + Dots(r - 1) + "X") << r;
    EXPECT_EQ(Row(art, 14), "X.....XXXXXXXXX");
    for (int r = 15; r <= 19; ++r)
        EXPECT_EQ(Row(art, r), "X" + Dots(19 - r) + "X") << r;
    EXPECT_EQ(Row(art, 20), "X");
    for (int r = 21; r < CursorArtSize; ++r)
        EXPECT_EQ(Row(art, r), "") << r;
}

TEST(CursorArt, MarkersLeaveTheArrowWhole)
{
    // The rows from 14 to 22 that the marked cursors share. They differ from the plain arrow,
    // whose row 14 has five dots and not seven.
    const char* const stem[] = {"X.......XXXXXXX", "X....X..X", "X...X X..X", "X..X  X..X", "X.X    X..X",
                                "XX     X..X",     "X       X..X", "        X..X", "         XX"};
    CursorArt plain;
    ASSERT_TRUE(BuildCursorArt(0, plain));
    for (int index : {9, 10, 11, 12, 13, 14, 15, 16})
    {
        CursorArt art;
        ASSERT_TRUE(BuildCursorArt(index, art));
        for (int r = 0; r < 14; ++r)
            EXPECT_EQ(Row(art, r), Row(plain, r)) << index << " row " << r;
        if (index == 14)
        {
            // The exclamation mark sits at the right edge, clear of the arrow.
            for (int r = 14; r <= 20; ++r)
                EXPECT_EQ(std::string(art.rows[r], 16), std::string(plain.rows[r], 16)) << r;
            continue;
        }
        for (int r = 14; r <= 22; ++r)
        {
            std::string expected = stem[r - 14];
            // Only as many characters as the expected row has are compared, which leaves the space
            // to its right free for the marker.
            EXPECT_EQ(std::string(art.rows[r], expected.size()), expected) << index << " row " << r;
        }
        // The marker is drawn below or beside the arrow, inside rows 20 to 31.
        for (int r = 0; r < 20; ++r)
            for (int c = 16; c < CursorArtSize; ++c)
                EXPECT_EQ(art.rows[r][c], ' ') << index << " at " << c << "," << r;
    }
}

TEST(CursorArt, HotSpotsAndContent)
{
    const int hot[CursorCount][2] = {{0, 0},   {15, 15}, {15, 15}, {5, 0}, {15, 15}, {15, 15}, {15, 15},
                                     {15, 15}, {15, 15}, {0, 0},   {0, 0}, {0, 0},   {0, 0},   {0, 0},
                                     {0, 0},   {0, 0},   {0, 0},   {0, 0}, {16, 16}};
    for (int i = 0; i < CursorCount; ++i)
    {
        CursorArt art;
        ASSERT_TRUE(BuildCursorArt(i, art));
        EXPECT_EQ(art.hotX, hot[i][0]) << i;
        EXPECT_EQ(art.hotY, hot[i][1]) << i;
        int black = 0;
        for (int r = 0; r < CursorArtSize; ++r)
            for (int c = 0; c < CursorArtSize; ++c)
            {
                // No built cursor uses inverted pixels; only the packing test below covers them.
                EXPECT_NE(art.rows[r][c], 'O') << i;
                black += art.rows[r][c] == 'X';
            }
        EXPECT_GT(black, 0) << i;
        // The row pointers lead into the same object's rows, so they are good only as long as that
        // object lives.
        EXPECT_EQ(art.rowPointers[31], art.rows[31]);
    }
    CursorArt art;
    EXPECT_FALSE(BuildCursorArt(-1, art));
    EXPECT_FALSE(BuildCursorArt(CursorCount, art));
}

TEST(CursorArt, PackingPlanes)
{
    const char* rows[CursorArtSize] = {};
    rows[0] = "X.O     X";
    rows[1] = "                               X";
    rows[2] = "X\0X";  // the row ends at its terminator
    uint8_t data[CursorPlaneBytes];
    uint8_t mask[CursorPlaneBytes];
    // Each row takes four bytes, with the leftmost pixel in the highest bit. In row 0, "X" and "O"
    // at columns 0 and 2 give the data byte 0xA0, "X" and "." at 0 and 1 the mask byte 0xC0.
    // Column 31 of row 1 is the lowest bit of byte 7.
    PackCursorArt(rows, data, mask);
    EXPECT_EQ(data[0], 0xA0);  // black and inverted pixels set the data bit
    EXPECT_EQ(mask[0], 0xC0);  // black and white pixels set the mask bit
    EXPECT_EQ(data[1], 0x80);
    EXPECT_EQ(mask[1], 0x80);
    EXPECT_EQ(data[7], 0x01);
    EXPECT_EQ(mask[7], 0x01);
    EXPECT_EQ(data[8], 0x80);
    int setBits = 0;
    for (int i = 0; i < CursorPlaneBytes; ++i)
        setBits += __builtin_popcount(data[i]) + __builtin_popcount(mask[i]);
    // Row 0 sets six bits, as its two black pixels count in both planes and the other two in one
    // each; rows 1 and 2 set two each. The exact sum shows that the null rows stay blank.
    EXPECT_EQ(setBits, 6 + 2 + 2);
}

TEST(CursorArt, TypeTable)
{
    // Cursors 1, 2 and 9 belong to no type. A type out of range gives -1, an index that
    // BuildCursorArt turns down as well.
    const int expected[16] = {0, 10, 11, 3, 4, 5, 6, 7, 8, 18, 17, 12, 13, 14, 15, 16};
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(CursorForType(t), expected[t]) << t;
    EXPECT_EQ(CursorForType(-1), -1);
    EXPECT_EQ(CursorForType(16), -1);
}
