// One drop zone of the drag overlay: what it accepts, where it lies and what
// a drop on it does. Pages declare theirs in page pixels; the overlay shifts
// them by the window's position.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Rect.h"

namespace SLV {

struct DropTargetRect
{
    // The file kind the zone accepts; 0: drawn, never chosen.
    int32_t mKind = 0;
    // y up; mP1 holds the smaller x and y.
    RectF mRect;
    // Shown beside the cursor while the zone is chosen.
    std::string mLabel;
    // Lua run in the current scene when files are dropped on the zone.
    std::string mScript;
    bool mShowBorder = false;
    // The zone's page takes the drop itself; the game runs no script.
    bool mPageHandlesDrop = false;

    // Fills the record; the rectangle's corners are ordered per axis.
    void Set(int32_t kind, const std::string& label, const std::string& script, const RectF& rect, bool showBorder,
             bool pageHandlesDrop);
};

}  // namespace SLV
