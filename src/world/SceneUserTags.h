// Per-scene values the user configuration keeps for scripts (a saved game's
// marker, the menu scene's mark), reached by scene name.
#pragma once

#include <string>

namespace SLV {

// The value stored for the scene and tag; "" when either is unknown.
std::string GetSceneUserTagValue(const std::string& sceneName, const std::string& tag);

}  // namespace SLV
