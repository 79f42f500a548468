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

// The handle of a scripted object that is an assembly; the assembly side fills
// it in. Unset, every object gives a handle that refers to nothing.
extern AssemblyWrap (*gAssemblyHandleOf)(void* owner);

}  // namespace SLV
