// A script's handle to an assembly: its id, its scene and whether it lives in
// the scene's second assembly list, checked on every use.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;

struct AssemblyWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
    bool mSecondList = false;
};

}  // namespace SLV
