// The scene's script timers: creation, destruction and the per-step advance
// over the timers the scene's own scripts made, in creation order. The lists
// themselves are the core's (mTimers, mBlueprintEditTimers); the update order is ours.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

struct SceneCore;
struct SceneStep;
struct SceneLists;
struct BlueprintEditLists;
struct Timer;

class SceneTimers
{
public:
    explicit SceneTimers(SceneCore& core);

    // A new timer of mTimers whose id joins the update order; null when none.
    Timer* CreateTimer();
    Timer* CreateTimer(float limit);  // sets the limit only; it does not apply
    Timer* CreateTimer(float time, float limit);
    Timer* CreateTimer(float time, float limit, bool paused, bool looping);
    // Null does nothing; a timer of the blueprint editor leaves its own list.
    void DestroyTimer(Timer* timer);
    // Advances the scene's script timers by one physics step.
    void UpdateTimers();
    // Empties both lists and the update order; ids start again at 0.
    void ClearTimers();

    BasicArray<int32_t> mTimerIDs;  // the scene scripts' timers in update order

private:
    SceneStep& mStep;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
};

}  // namespace SLV
