// A script's handle to a particle system (Lua class "PS"): a value that names
// the PS and is checked on every use (script/handles/). The list finds the PS
// by its serial, so a rebuild that renumbers the list keeps the handle on its
// own PS.
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class PSList;
class Scene;

struct PSWrap : CountedHandle<PSWrap>
{
    PSWrap() = default;
    PSWrap(int32_t id, Scene* scene, PSList* list, uint64_t serial)
        : mId(id), mScene(scene), mPSList(list), mSerial(serial)
    {
    }

    int32_t mId = -1;            // the PS's slot in the list's flat table when the handle was made
    Scene* mScene = nullptr;     // the owning scene; null for a handle of no PS
    PSList* mPSList = nullptr;   // the world or blueprint-editor list that holds it
    uint64_t mSerial = 0;
};

}  // namespace SLV
