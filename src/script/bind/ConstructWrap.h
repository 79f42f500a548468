// What scripts keep of the scene's constructs and blueprint records: values
// that name the object and are checked on every use, so a kept value of a
// deleted construct or record takes the dead path instead of reading freed
// memory.
#pragma once

#include <cstdint>

#include "foundation/DefaultMan.h"
#include "world/SceneTypes.h"

namespace SLV {

class Construct;
class Scene;

// Lua class "Construct": the construct's slot in the scene's id table and its serial.
struct ConstructWrap
{
    int32_t mId = -1;
    Scene* mScene = nullptr;
    uint64_t mSerial = 0;
};

// Lua class "BPsAddedToControllers": one of the scene's three record lists
// (0 added, 1 being scanned, 2 fully scanned).
struct BPListWrap
{
    Scene* mScene = nullptr;
    int32_t mWhich = 0;
};

// Lua class "BPAddedToControllerInfo": one record, valid while its list holds it.
struct BPRecordWrap
{
    BPListWrap mList;
    const BPAddedToControllerInfo* mRecord = nullptr;
};

ConstructWrap HandleOfConstruct(const Construct* construct);
// The construct, or null after the dead path.
Construct* Get(const ConstructWrap& handle);
// The list the value names; null without a scene.
DefaultMan<BPAddedToControllerInfo>* Get(const BPListWrap& handle);
// The record while its list still holds it, else null after the dead path.
const BPAddedToControllerInfo* Get(const BPRecordWrap& handle);

}  // namespace SLV
