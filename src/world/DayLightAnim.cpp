#include "world/DayLightAnim.h"

namespace SLV {

std::string& DayLightAnim::GetStatsText(std::string& text) const
{
    // No frames are baked yet, so there are no sizes to list.
    text = "DAYLIGHT ANIMATION: \r\n";
    return text;
}

}  // namespace SLV
