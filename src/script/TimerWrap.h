// A script's handle to a scene timer (Lua class "Timer"): a value that
// names the timer and is checked on every use (script/handles/).
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct TimerWrap : CountedHandle<TimerWrap>
{
    TimerWrap() = default;
    TimerWrap(int32_t id, Scene* scene, bool blueprintEdit, uint64_t serial) : mId(id), mScene(scene), mBlueprintEdit(blueprintEdit), mSerial(serial) {}

    int32_t mId = -1;         // the object's slot in its list's id table
    Scene* mScene = nullptr;  // the owning scene; null for a handle of no object
    bool mBlueprintEdit = false;  // in the blueprint editor's timer list
    uint64_t mSerial = 0;     // the object's serial: a slot now holding another object is no match
};

}  // namespace SLV
