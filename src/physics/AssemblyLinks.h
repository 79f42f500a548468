// What the physics and the world grid read and write of an assembly, which
// lives in assembly/, above this folder; part of the physics' set of one
// scene (physics/PhysicsLinks.h).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class MO;
class PS;
class Scene;
struct JointMountFlags;
struct PhysicsLinks;

// Each hook takes the assembly it asks about; the functions below go on
// alone for a null one, so a live assembly means the table is set.
struct AssemblyLinks
{
    VectorF (*approxPos)(const Assembly* assembly) = nullptr;
    int32_t& (*worldGridRef)(Assembly* assembly) = nullptr;
    int32_t& (*worldGridFragment)(Assembly* assembly) = nullptr;
    // A new assembly that asks through the given set.
    Assembly* (*createObject)(const PhysicsLinks* links) = nullptr;
    void (*destroyObject)(Assembly* assembly) = nullptr;
    int32_t& (*idRef)(Assembly* assembly) = nullptr;
    int32_t (*idForScript)(const Assembly* assembly) = nullptr;
    int32_t& (*pairIndexRef)(Assembly* assembly) = nullptr;
    bool& (*activeRef)(Assembly* assembly) = nullptr;
    void (*addReport)(Assembly* assembly, const std::string& text) = nullptr;
    bool (*exchangeJointMountFlags)(Assembly* assembly, int32_t jointID, JointMountFlags& flags,
                                    bool toEntry) = nullptr;
    std::string (*legacyPathPrefix)(const Assembly* assembly) = nullptr;
    bool (*isUnoccupied)(Assembly* assembly) = nullptr;
    bool (*hasTag)(const Assembly* assembly, const char* tag) = nullptr;
    const std::string& (*name)(const Assembly* assembly) = nullptr;
    int32_t (*moIndex)(const Assembly* assembly, const MO* mo) = nullptr;
    float (*mass)(const Assembly* assembly) = nullptr;
    Controller* (*controllerOf)(Assembly* assembly) = nullptr;
    uint8_t* (*pairEntry)(const Assembly* a, const Assembly* b, int kind) = nullptr;
    MO* (*rayCastMO)(Assembly* assembly, VectorF from, VectorF to) = nullptr;
    void (*updateFlyOutAssemblies)(Assembly* assembly) = nullptr;
    void (*clearFlyOutPairs)(Assembly* assembly) = nullptr;
    BasicArray<PS*>& (*particleSystems)(Assembly* assembly) = nullptr;
    void (*runBuildScript)(Assembly* assembly, int32_t frame) = nullptr;
    void (*runUpdateScripts)(Assembly* assembly, int32_t frame) = nullptr;
    bool (*isAtomizing)(const Assembly* assembly) = nullptr;
    void (*invalidateApproxPos)(Assembly* assembly) = nullptr;
    void (*replaceMO)(Assembly* assembly, MO* broken, MO* first, MO* second) = nullptr;
    MO* (*masterMO)(const Assembly* assembly) = nullptr;
    MO* (*firstMO)(const Assembly* assembly) = nullptr;
    bool (*isDead)(const Assembly* assembly) = nullptr;
};

// The mount flags a blueprint's joint entry shares with its joint's record.
struct JointMountFlags
{
    bool mMountJoint = false;
    bool mAutoMountToObjects = false;
    bool mAutoMountToTerrain = false;
    bool mInvoluntary = false;
};

}  // namespace SLV
