// A script's handle to a joint: its id, its scene and whether it lives in the
// scene's blueprint-editor joint list, checked on every use.
#pragma once

#include <cstdint>

namespace SLV {

class Joint;
class Scene;

struct JointWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
    bool mSecondList = false;

    // The joint, or null; a handle with a scene whose joint is gone reports
    // "attempt to dereference a nil Joint object".
    Joint* Get() const;
    // Equal only when both name a live object with one id and list.
    bool operator==(const JointWrap& other) const;
};

}  // namespace SLV
