/*
 * Turns an install state into its log name.
 */
#include "script/WorkshopItem.h"

namespace SLV {

const char* WorkshopItemStateName(int32_t state)
{
    // Indexed by state, so the order must follow WorkshopItemState.
    static const char* const Names[] = {"None", "Not installed", "Installed OK", "Installed but outdated",
                                        "Downloading"};
    return state >= 0 && state < 5 ? Names[state] : "?";
}

}  // namespace SLV
