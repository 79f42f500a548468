// What scripts keep of the scene's constructs and blueprint-record lists. A
// construct is named by its slot and serial and checked on every use, so a
// kept value of a deleted construct takes the dead path instead of reading
// freed memory; a record list lives as long as its scene. A single record is
// a checked reference (CheckedRef<BPAddedToControllerInfo>).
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

ConstructWrap HandleOfConstruct(const Construct* construct);
// The construct, or null after the dead path.
Construct* Get(const ConstructWrap& handle);
// The list the value names; null without a scene.
DefaultMan<BPAddedToControllerInfo>* Get(const BPListWrap& handle);

}  // namespace SLV
