// The part of the scene's shared data that its scripts and players run on:
// the Lua state, the players, the activity, the draw-order names and the draw
// switches. Read through RuntimeOf(core).
#pragma once

#include "foundation/StringArray.h"
#include "world/DrawOptions.h"

namespace SLV {

struct SceneCore;
class Activity;
class ControllerList;
class LuaMan;

struct SceneRuntime
{
    // The scene's own Lua state; owned, never null.
    LuaMan* mLuaMan = nullptr;
    // The players (gameplay/ControllerList.h); owned, never null.
    ControllerList* mControllers = nullptr;
    // The scene's activity (assembly/Activity.h); owned, never null.
    Activity* mActivity = nullptr;
    // The draw-order names the scene's scripts read, copied from the game's at set-up.
    StringArray mZOrderNames;
    // What the world drawing shows; the owners switch parts on and off.
    DrawOptions mDrawOptions;
};

// The part of a core; out of line, so that its readers need only this header.
SceneRuntime& RuntimeOf(SceneCore& core);
const SceneRuntime& RuntimeOf(const SceneCore& core);
SceneRuntime* RuntimeOf(SceneCore* core);
const SceneRuntime* RuntimeOf(const SceneCore* core);

}  // namespace SLV
