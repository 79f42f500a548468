// A script's handle to a player: its controller id and its scene; checked on
// every use, so a deleted controller gives null instead of freed memory.
#pragma once

#include <cstdint>

namespace SLV {

class Controller;
class Scene;

struct ControllerWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;

    // The controller, or null after reporting "attempt to dereference a nil Controller object".
    Controller* Get() const;
};

}  // namespace SLV
