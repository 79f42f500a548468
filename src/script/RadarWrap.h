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
    RadarWrap(int32_t id, Scene* scene, uint64_t serial) : mID(id), mScene(scene), mSerial(serial) {}

    int32_t mID = -1;         // the radar's slot in the scene's radar list
    Scene* mScene = nullptr;  // the owning scene; null for a handle of no radar
    // The radar's serial: the radar list starts its ids over after a clear,
    // so a slot alone could name a newer radar.
    uint64_t mSerial = 0;
};

// Names the radar manager of a world assembly.
struct RadarManWrap : CountedHandle<RadarManWrap>
{
    RadarManWrap() = default;
    RadarManWrap(int32_t assemblyId, Scene* scene, uint64_t serial) : mID(assemblyId), mScene(scene), mSerial(serial) {}

    int32_t mID = -1;  // the owner assembly's id; -1 for none
    Scene* mScene = nullptr;
    uint64_t mSerial = 0;  // the owner assembly's serial
};

}  // namespace SLV
