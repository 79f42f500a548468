// Scripts' handles to an assembly's radars (Lua classes "Radar" and
// "RadarMan"): values that name the radar, or the assembly whose radars they
// are, and are checked on every use (script/handles/).
#pragma once

#include <cstdint>

#include "script/CountedHandle.h"

namespace SLV {

class Scene;

struct RadarWrap : CountedHandle<RadarWrap>
{
    RadarWrap() = default;
    RadarWrap(int32_t id, Scene* scene, uint64_t ownerSerial) : mId(id), mScene(scene), mOwnerSerial(ownerSerial) {}

    int32_t mId = -1;         // the radar's slot in the scene's radar list
    Scene* mScene = nullptr;  // the owning scene; null for a handle of no radar
    // The owner assembly's serial: the radar list starts its ids over after a
    // clear, so a slot alone could name another assembly's radar.
    uint64_t mOwnerSerial = 0;
};

struct RadarManWrap : CountedHandle<RadarManWrap>
{
    RadarManWrap() = default;
    RadarManWrap(int32_t assemblyId, Scene* scene, bool blueprintEdit, uint64_t serial)
        : mAssemblyId(assemblyId), mScene(scene), mBlueprintEdit(blueprintEdit), mSerial(serial)
    {
    }

    int32_t mAssemblyId = -1;  // the owner assembly's slot in its list's id table
    Scene* mScene = nullptr;
    bool mBlueprintEdit = false;  // the owner is in the blueprint editor's list
    uint64_t mSerial = 0;         // the owner assembly's serial
};

}  // namespace SLV
