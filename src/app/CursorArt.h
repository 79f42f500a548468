// The engine's nineteen mouse cursors as text art, and their packing into the
// two bit planes that SDL takes. Art rows are 32 characters (shorter rows are
// padded with blanks): "X" black, "." white, " " transparent, "O" inverted.
#pragma once

#include <cstdint>

namespace SLV {

constexpr int CursorCount = 19;
constexpr int CursorArtSize = 32;
constexpr int CursorPlaneBytes = CursorArtSize * CursorArtSize / 8;

struct CursorArt
{
    char rows[CursorArtSize][CursorArtSize + 1];
    const char* rowPointers[CursorArtSize];
    int hotX;
    int hotY;
};

// Fills out with the art and hot spot of cursor `index` (0..18, table order).
// False for an index outside the table.
bool BuildCursorArt(int index, CursorArt& out);

// Packs 32 art rows, most significant bit first, four bytes per row.
// A null row or a row that ends early counts as blank.
void PackCursorArt(const char* const* rows, uint8_t data[CursorPlaneBytes], uint8_t mask[CursorPlaneBytes]);

// The cursor shown for an editor cursor type 0..15; -1 for any other type.
int CursorForType(int type);

}  // namespace SLV
