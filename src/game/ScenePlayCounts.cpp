/*
 * Counts plays by scene name; a name not seen before starts at 0, so its first play returns 1.
 */
#include "game/ScenePlayCounts.h"

namespace SLV {

int32_t ScenePlayCounts::Count(const std::string& name)
{
    if (name.empty())
        return -1;
    return ++mPlays[name];
}

}  // namespace SLV
