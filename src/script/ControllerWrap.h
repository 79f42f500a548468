// A script's handle to a player (Lua class "Controller"): a value that
// names the controller and is checked on every use (script/handles/).
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct ControllerWrap : CountedHandle<ControllerWrap>
{
    ControllerWrap() = default;
    ControllerWrap(int32_t id, Scene* scene, uint64_t serial) : mId(id), mScene(scene), mSerial(serial) {}

    int32_t mId = -1;         // the object's slot in its list's id table
    Scene* mScene = nullptr;  // the owning scene; null for a handle of no object
    uint64_t mSerial = 0;     // the object's serial: a slot now holding another object is no match
};

}  // namespace SLV
