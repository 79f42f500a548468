// The scene's baked day-light animation, as far as the memory log reads it.
// The scene world subsystem adds the frames and their baking.
#pragma once

#include <string>

namespace SLV {

class DayLightAnim
{
public:
    // The statistics text headed "DAYLIGHT ANIMATION: "; returns text.
    std::string& GetStatsText(std::string& text) const;
};

}  // namespace SLV
