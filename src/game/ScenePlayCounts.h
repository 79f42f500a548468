// Plays of each scene name counted since the program started; the scenes
// read their own count at every reset.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace SLV {

class ScenePlayCounts
{
public:
    // Counts a play; the plays of that name so far, -1 for an empty name (not counted).
    int32_t Count(const std::string& name);

private:
    std::map<std::string, int32_t> mPlays;
};

}  // namespace SLV
