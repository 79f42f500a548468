// A script's handle to a scene timer: its id, its owning scene and whether it
// lives in the blueprint editor's list; checked on every use, so a destroyed
// timer gives null instead of freed memory.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;
struct Timer;

struct TimerWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
    bool mSecondList = false;

    // The timer, or null after reporting "attempt to dereference a nil Timer object".
    Timer* Get() const;
};

}  // namespace SLV
