// A script's handle to an MO: its id and the scene that owns it, checked on
// every use.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;

struct MOWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
};

}  // namespace SLV
