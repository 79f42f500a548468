// A script's handle to a joint (Lua class "Joint"): a value that names the
// joint and is checked on every use (script/handles/), never a pointer to it.
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct JointWrap : CountedHandle<JointWrap>
{
    JointWrap() = default;
    JointWrap(int32_t id, Scene* scene, bool blueprintEdit, uint64_t serial) : mId(id), mScene(scene), mBlueprintEdit(blueprintEdit), mSerial(serial) {}

    int32_t mId = -1;         // the object's slot in its list's id table
    Scene* mScene = nullptr;  // the owning scene; null for a handle of no object
    bool mBlueprintEdit = false;  // in the scene's blueprint-editor list, not the world's
    uint64_t mSerial = 0;     // the object's serial: a slot now holding another object is no match
};

}  // namespace SLV
