/*
 * Holds the mouse cursors as text drawings and turns them into bit planes. CursorForType maps a
 * cursor type to a recipe index, BuildCursorArt stacks that recipe's drawings on a blank square
 * grid and sets the hot spot, and PackCursorArt converts the grid's rows into a data plane and a
 * mask plane. In the drawings a space leaves what is below untouched, a nullptr ends the art, and
 * the other characters get their meaning only in PackCursorArt. All tables are constant, so the
 * functions share no changing state.
 */
#include "app/CursorArt.h"

#include <cstring>

namespace SLV {

namespace {

// Rows not listed (after the nullptr) are blank.
const char* const ArrowArt[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X..........X",
    "X...........X",
    "X............X",
    "X.....XXXXXXXXX",
    "X....X",
    "X...X",
    "X..X",
    "X.X",
    "XX",
    "X",
    nullptr,
};

// The arrow with a tail, the base for most cursors that carry a marker. It ends at row 22 and
// column 14, and the markers are placed to the right of the tail or below it.
const char* const StemArrowArt[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X..........X",
    "X...........X",
    "X............X",
    "X.......XXXXXXX",
    "X....X..X",
    "X...X X..X",
    "X..X  X..X",
    "X.X    X..X",
    "XX     X..X",
    "X       X..X",
    "        X..X",
    "         XX",
    nullptr,
};

// The pipette's arrow is shorter so the pipette fits below and to its right.
const char* const ShortArrowArt[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X..........X",
    "X.....XXXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
    nullptr,
};

// Pasted at 16, 16 beside the short arrow, so its tip in the bottom left corner lands at column
// 16, row 30. The hot spot of that cursor is still the arrow's tip at 0, 0.
const char* const PipetteArt[] = {
    "           XXX",
    "          X...X",
    "          X....X",
    "        X  X...X",
    "         X.X..X",
    "        X...XX",
    "       X...X X",
    "      X...X",
    "     X...X",
    "    X...X",
    "   X...X",
    "  X...X",
    " X..X",
    "X.X",
    "X",
    nullptr,
};

// An empty string is a blank row that pushes the drawing down; it does not end the art as nullptr
// does. The drawing spans rows and columns 3 to 27, so its middle is 15, 15, the hot spot in its
// recipe. The 3 by 3 pixels around that point are blank, which keeps the target visible.
const char* const CrosshairArt[] = {
    "",
    "",
    "",
    "             XXXXX",
    "             X...X",
    "             XX.XX",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "   XXX        XXX        XXX",
    "   X.XXXXXXXXX   XXXXXXXXX.X",
    "   X.........X   X.........X",
    "   X.XXXXXXXXX   XXXXXXXXX.X",
    "   XXX        XXX        XXX",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "             XX.XX",
    "             X...X",
    "             XXXXX",
    nullptr,
};

// Seven blank rows put the beam on rows 7 to 23. Its hot spot 15, 15 is the middle of the stem, so
// adding or removing a row here means moving the hot spot too.
const char* const TextArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "            XXXXXXX",
    "            X..X..X",
    "            XXX.XXX",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "            XXX.XXX",
    "            X..X..X",
    "            XXXXXXX",
    nullptr,
};

// Hot spot 5, 0 lies on the top edge of the raised finger, which covers columns 4 to 7.
const char* const HandArt[] = {
    "    XXXX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXXX",
    "    X..X..XXXX",
    "    X..X..X..XXXX",
    "XXXXX..X..X..X..X",
    "X..XX..X..X..X..X",
    "X..XX..X..X..X..X",
    "XX..............X",
    " XX.............X",
    "  X.............X",
    "  XX............X",
    "   XX..........XX",
    "    X..........X",
    "    XX........XX",
    "     X........X",
    "     XXXXXXXXXX",
    nullptr,
};

// Symmetric about column 15 and row 15, where the two shafts cross and the hot spot lies.
const char* const MoveArt[] = {
    "",
    "",
    "",
    "              XXX",
    "             XX.XX",
    "            XX...XX",
    "           XX.....XX",
    "           X.......X",
    "           XXXX.XXXX",
    "              X.X",
    "              X.X",
    "      XXX     X.X     XXX",
    "     XX.X     X.X     X.XX",
    "    XX..X     X.X     X..XX",
    "   XX...XXXXXXX.XXXXXXX...XX",
    "   X.......................X",
    "   XX...XXXXXXX.XXXXXXX...XX",
    "    XX..X     X.X     X..XX",
    "     XX.X     X.X     X.XX",
    "      XXX     X.X     XXX",
    "              X.X",
    "              X.X",
    "           XXXX.XXXX",
    "           X.......X",
    "           XX.....XX",
    "            XX...XX",
    "             XX.XX",
    "              XXX",
    nullptr,
};

// Covers rows and columns 6 to 24, again centred on the hot spot at 15, 15.
const char* const DiagonalDownArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "      XXXXXXXXX",
    "      X.......X",
    "      X......XX",
    "      X.....XX",
    "      X....XX",
    "      X...X.XX",
    "      X..XXX.XX",
    "      X.XX XX.XX",
    "      XXX   XX.XX",
    "             XX.XX",
    "              XX.XX   XXX",
    "               XX.XX XX.X",
    "                XX.XXX..X",
    "                 XX.X...X",
    "                  XX....X",
    "                 XX.....X",
    "                XX......X",
    "                X.......X",
    "                XXXXXXXXX",
    nullptr,
};

// The left-to-right mirror image of DiagonalDownArt about column 15. A change to one drawing needs
// the same change in the other to keep them a pair.
const char* const DiagonalUpArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "                XXXXXXXXX",
    "                X.......X",
    "                XX......X",
    "                 XX.....X",
    "                  XX....X",
    "                 XX.X...X",
    "                XX.XXX..X",
    "               XX.XX XX.X",
    "              XX.XX   XXX",
    "             XX.XX",
    "      XXX   XX.XX",
    "      X.XX XX.XX",
    "      X..XXX.XX",
    "      X...X.XX",
    "      X....XX",
    "      X.....XX",
    "      X......XX",
    "      X.......X",
    "      XXXXXXXXX",
    nullptr,
};

// Rows 3 to 27 with the shaft in column 15, so the hot spot at 15, 15 is halfway between the two
// heads.
const char* const VerticalArt[] = {
    "",
    "",
    "",
    "              XXX",
    "             XX.XX",
    "            XX...XX",
    "           XX.....XX",
    "          XX.......XX",
    "          X.........X",
    "          XXXXX.XXXXX",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "              X.X",
    "          XXXXX.XXXXX",
    "          X.........X",
    "          XX.......XX",
    "           XX.....XX",
    "            XX...XX",
    "             XX.XX",
    "              XXX",
    nullptr,
};

// Ten blank rows bring the shaft to row 15, the row of the hot spot.
const char* const HorizontalArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "       XXX           XXX",
    "      XX.X           X.XX",
    "     XX..X           X..XX",
    "    XX...X           X...XX",
    "   XX....XXXXXXXXXXXXX....XX",
    "   X.......................X",
    "   XX....XXXXXXXXXXXXX....XX",
    "    XX...X           X...XX",
    "     XX..X           X..XX",
    "      XX.X           X.XX",
    "       XXX           XXX",
    nullptr,
};

// Spans rows 6 to 26, one row lower in its centre than the double arrows, which is why its recipe
// uses 16, 16. That point is a blank pixel inside the ring.
const char* const RotateArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "            XXXXXXXXX",
    "          XXX.......XXX",
    "         XX...XXXXX...XX",
    "        XX..XXX   XXX..XXXXXX",
    "        X..XX       XX..XX..X",
    "        X.XX         XX.....X",
    "        XXX         XX.....XX",
    "                    X......X",
    "                    X......X",
    "                    XXXXX..X",
    "     XXXX               XXXX",
    "     X..XXXXX",
    "     X......X",
    "     X......X",
    "    XX.....XX         XXX",
    "    X.....XX         XX.X",
    "    X..XX..XX       XX..X",
    "    XXXXXX..XXX   XXX..XX",
    "         XX...XXXXX...XX",
    "          XXX.......XXX",
    "            XXXXXXXXX",
    nullptr,
};

// Seven pixels square. Pasted at 16, 22 its centre is 19, 25, the same point as the centre of the
// plus at 15, 21 and of the minus at 15, 24, so these three cursors carry their marker in one
// place.
const char* const CrossMarker[] = {
    "XXX XXX",
    "X.XXX.X",
    "XX.X.XX",
    " XX.XX",
    "XX.X.XX",
    "X.XXX.X",
    "XXX XXX",
    nullptr,
};

// Nine pixels square, so its centre is 4 pixels right of and below the paste position.
const char* const PlusMarker[] = {
    "   XXX",
    "   X.X",
    "   X.X",
    "XXXX.XXXX",
    "X.......X",
    "XXXX.XXXX",
    "   X.X",
    "   X.X",
    "   XXX",
    nullptr,
};

// As wide as the plus but only 3 rows high. It is therefore pasted 3 rows lower than the plus to
// share its centre: row 24 against row 21.
const char* const MinusMarker[] = {
    "XXXXXXXXX",
    "X.......X",
    "XXXXXXXXX",
    nullptr,
};

// Three pixels wide and nine high. At x = 29 it fills columns 29 to 31, at x = 25 columns 25 to
// 27, clear of a plus or minus that starts at column 13 and ends at 21.
const char* const ExclamationMarker[] = {
    "XXX",
    "X.X",
    "X.X",
    "X.X",
    "X.X",
    "X.X",
    "XXX",
    "X.X",
    "XXX",
    nullptr,
};

// Seven pixels wide, and the recipes place circles 7 columns apart (3, 10, 17, 24), so neighbours
// touch without overlapping. Where a plus replaces the fourth circle it goes to 23, 23, which
// keeps the centre at 27, 27; the column it shares with the third circle is X in both wherever
// they meet.
const char* const CircleMarker[] = {
    " XXXXX",
    "XX...XX",
    "X.....X",
    "X.....X",
    "X.....X",
    "XX...XX",
    " XXXXX",
    nullptr,
};

// One drawing and the grid position of its top left character.
struct CursorLayer
{
    // Null marks an unused place in a recipe.
    const char* const* art;
    // Must not be negative: Paste cuts off what runs past the right and bottom edges but does not
    // test the left and top ones.
    int x;
    int y;
};

// The layers are pasted in order, so a later one overwrites an earlier one where it has a
// character other than a space.
struct CursorRecipe
{
    // Places not named in a recipe are zero-initialized and so have null art. The recipe with four
    // circles fills all five; a longer one needs a larger array.
    CursorLayer layers[5];
    // The hot spot is counted in grid columns and rows, not relative to a layer.
    int hotX;
    int hotY;
};

// In the order the cursors are built; markers are drawn over the blank part of the arrow.
const CursorRecipe Recipes[CursorCount] = {
    {{{ArrowArt, 0, 0}}, 0, 0},
    {{{CrosshairArt, 0, 0}}, 15, 15},
    {{{TextArt, 0, 0}}, 15, 15},
    {{{HandArt, 0, 0}}, 5, 0},
    {{{MoveArt, 0, 0}}, 15, 15},
    {{{DiagonalDownArt, 0, 0}}, 15, 15},
    {{{DiagonalUpArt, 0, 0}}, 15, 15},
    {{{VerticalArt, 0, 0}}, 15, 15},
    {{{HorizontalArt, 0, 0}}, 15, 15},
    {{{StemArrowArt, 0, 0}, {CrossMarker, 16, 22}}, 0, 0},
    {{{StemArrowArt, 0, 0}, {PlusMarker, 15, 21}}, 0, 0},
    {{{StemArrowArt, 0, 0}, {MinusMarker, 15, 24}}, 0, 0},
    {{{StemArrowArt, 0, 0}, {PlusMarker, 13, 21}, {ExclamationMarker, 25, 20}}, 0, 0},
    {{{StemArrowArt, 0, 0}, {MinusMarker, 13, 24}, {ExclamationMarker, 25, 20}}, 0, 0},
    {{{ArrowArt, 0, 0}, {ExclamationMarker, 29, 20}}, 0, 0},
    {{{StemArrowArt, 0, 0},
      {CircleMarker, 3, 24},
      {CircleMarker, 10, 24},
      {CircleMarker, 17, 24},
      {CircleMarker, 24, 24}},
     0,
     0},
    {{{StemArrowArt, 0, 0}, {CircleMarker, 3, 24}, {CircleMarker, 10, 24}, {CircleMarker, 17, 24}, {PlusMarker, 23, 23}},
     0,
     0},
    {{{ShortArrowArt, 0, 0}, {PipetteArt, 16, 16}}, 0, 0},
    {{{RotateArt, 0, 0}}, 16, 16},
};

// Indexed by cursor type, with positions in Recipes as values: type 1 gives 10, the tailed arrow
// with a plus, and type 9 gives 18, the rotation. Reordering Recipes breaks this table silently.
// No type leads to the recipes 1, 2 and 9.
const int TypeCursors[16] = {0, 10, 11, 3, 4, 5, 6, 7, 8, 18, 17, 12, 13, 14, 15, 16};

// Rows may have different lengths: each ends at its null character, and what lies beyond keeps its
// earlier content. The art pointer is tested before the grid limit, so nothing behind the closing
// nullptr is read.
void Paste(CursorArt& out, const CursorLayer& layer)
{
    for (int r = 0; layer.art[r] && layer.y + r < CursorArtSize; ++r)
        for (int c = 0; layer.art[r][c] && layer.x + c < CursorArtSize; ++c)
            if (layer.art[r][c] != ' ')
                out.rows[layer.y + r][layer.x + c] = layer.art[r][c];
}

}  // namespace

// An index outside the recipes returns false and leaves out untouched. Otherwise the whole grid is
// blanked first, so the same object can be used again for another cursor.
bool BuildCursorArt(int index, CursorArt& out)
{
    if (index < 0 || index >= CursorCount)
        return false;
    for (int r = 0; r < CursorArtSize; ++r)
    {
        std::memset(out.rows[r], ' ', CursorArtSize);
        // The terminator sits one past the last column, so each row needs CursorArtSize + 1
        // characters. Paste never writes there.
        out.rows[r][CursorArtSize] = 0;
        // These pointers lead into the same object, in the form PackCursorArt takes. A plain
        // member-by-member copy would still point at the rows of the original.
        out.rowPointers[r] = out.rows[r];
    }
    const CursorRecipe& recipe = Recipes[index];
    for (const CursorLayer& layer : recipe.layers)
        if (layer.art)
            Paste(out, layer);
    out.hotX = recipe.hotX;
    out.hotY = recipe.hotY;
    return true;
}

// Example: a first row starting with X. sets the top bit in data and the two top bits in mask, so
// the first bytes are 0x80 and 0xC0. Unlike in Paste, a null row does not end the work but only
// leaves its bits clear, so rows must have CursorArtSize entries.
void PackCursorArt(const char* const* rows, uint8_t data[CursorPlaneBytes], uint8_t mask[CursorPlaneBytes])
{
    // Both planes are cleared first because the loop below only sets bits; short rows rely on it
    // for their remaining pixels.
    std::memset(data, 0, CursorPlaneBytes);
    std::memset(mask, 0, CursorPlaneBytes);
    for (int r = 0; r < CursorArtSize; ++r)
    {
        const char* row = rows[r];
        for (int c = 0; row && c < CursorArtSize && row[c]; ++c)
        {
            // Eight pixels share a byte, with the leftmost in the highest bit. Column 10 of row 0
            // falls in byte 1 with the bit 0x80 >> 2 = 0x20.
            int byte = r * (CursorArtSize / 8) + c / 8;
            uint8_t bit = uint8_t(0x80 >> (c % 8));
            switch (row[c])
            {
            case 'X': data[byte] |= bit; mask[byte] |= bit; break;
            case '.': mask[byte] |= bit; break;
            case 'O': data[byte] |= bit; break;
            default: break;
            }
        }
    }
}

// An unknown type gives -1, which BuildCursorArt rejects, so the result can be passed on without a
// test in between.
int CursorForType(int type)
{
    return type >= 0 && type < 16 ? TypeCursors[type] : -1;
}

}  // namespace SLV
