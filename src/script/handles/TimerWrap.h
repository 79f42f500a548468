// A script's handle to a scene timer (Lua class "Timer"): a plain value that
// names the timer by its slot in the world or blueprint-editor timer list,
// checked on every use with Get (Handles.h). Lua owns the copies it gets; the
// timer stays with its list.
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct TimerWrap : CountedHandle<TimerWrap>
{
    TimerWrap() = default;
    TimerWrap(int32_t id, Scene* scene, bool blueprintEdit, uint64_t serial) : mId(id), mScene(scene), mBlueprintEdit(blueprintEdit), mSerial(serial) {}

    int32_t mId = -1;         // the timer's slot in its list's id table
    Scene* mScene = nullptr;  // whose lists are searched; null for a handle of no timer
    bool mBlueprintEdit = false;  // the blueprint editor's timer list, not the world's
    uint64_t mSerial = 0;     // the timer's serial: a slot refilled after a reset is no match
};

}  // namespace SLV
