// The script's handle to the current scene (Lua class "Scene", global
// "scene"): an empty value. Every call takes the game's current scene at
// the moment of the call, so the same value always means whichever scene
// is current; without one the calls do nothing. Its copies are counted as
// every handle's are (the global "scene" is one).
#pragma once

#include <iosfwd>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct SceneWrap : CountedHandle<SceneWrap>
{
    // The game's current scene; null without game or scene.
    static Scene* GetScene();
    // Equal whenever a current scene exists.
    bool operator==(const SceneWrap&) const { return GetScene() != nullptr; }
};

// "Scene, file name: <name>; current frame: <frame>"; empty without a current scene.
std::ostream& operator<<(std::ostream& out, const SceneWrap& scene);

}  // namespace SLV
