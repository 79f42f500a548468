// A script's handle to an MO: its id, the scene that owns it and whether it
// lives in the scene's blueprint-editor MO list, checked on every use.
#pragma once

#include <cstdint>

namespace SLV {

class MO;
class Scene;

struct MOWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
    bool mSecondList = false;

    // The MO, or null; a handle with a scene whose MO is gone reports
    // "attempt to dereference a nil MO object".
    MO* Get() const;
    // Equal only when both name a live object with one id and list.
    bool operator==(const MOWrap& other) const;
};

}  // namespace SLV
