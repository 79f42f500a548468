// What the physics and the world grid read and write of an assembly.
// Assemblies live in assembly/, above this folder: a table of hooks that
// assembly/ fills in when the first scene or assembly is made, replaceable
// in a test; the physics calls the small functions below.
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

// Each hook takes the assembly it asks about; the functions below go on
// alone for a null one, so a live assembly means the table is set.
struct AssemblyLinks
{
    VectorF (*approxPos)(const Assembly* assembly) = nullptr;
    int32_t& (*worldGridRef)(Assembly* assembly) = nullptr;
    int32_t& (*worldGridFragment)(Assembly* assembly) = nullptr;
    Assembly* (*createObject)() = nullptr;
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
extern AssemblyLinks gAssemblyLinks;

inline VectorF GetAssemblyApproxPos(const Assembly* assembly)
{
    return gAssemblyLinks.approxPos(assembly);
}
// The assembly's node in the grid's block lists and the block it is listed under.
inline int32_t& AssemblyWorldGridRef(Assembly* assembly)
{
    return gAssemblyLinks.worldGridRef(assembly);
}
inline int32_t& AssemblyWorldGridFragment(Assembly* assembly)
{
    return gAssemblyLinks.worldGridFragment(assembly);
}

// The assembly list makes and destroys assemblies and keeps their ids here;
// without the table set it makes none.
inline Assembly* CreateAssemblyObject()
{
    return gAssemblyLinks.createObject ? gAssemblyLinks.createObject() : nullptr;
}
inline void DestroyAssemblyObject(Assembly* assembly)
{
    if (assembly)
        gAssemblyLinks.destroyObject(assembly);
}
inline int32_t& AssemblyIDRef(Assembly* assembly)
{
    return gAssemblyLinks.idRef(assembly);
}
// The handle index scripts name the assembly by.
inline int32_t GetAssemblyIDForScript(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.idForScript(assembly) : -1;
}
inline int32_t& AssemblyPairIndexRef(Assembly* assembly)
{
    return gAssemblyLinks.pairIndexRef(assembly);
}
inline bool& AssemblyActiveRef(Assembly* assembly)
{
    return gAssemblyLinks.activeRef(assembly);
}

// The report text of an assembly (joint break reports); nothing for null.
inline void AddAssemblyReport(Assembly* assembly, const std::string& text)
{
    if (assembly)
        gAssemblyLinks.addReport(assembly, text);
}
// The mount flags a blueprint's joint entry shares with its joint's record.
struct JointMountFlags
{
    bool mMountJoint = false;
    bool mAutoMountToObjects = false;
    bool mAutoMountToTerrain = false;
    bool mInvoluntary = false;
};
// Finds the joint entry of the assembly's blueprint built as that joint id and
// writes the flags into it (toEntry) or reads them from it; false without one.
inline bool ExchangeBlueprintJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry)
{
    return assembly ? gAssemblyLinks.exchangeJointMountFlags(assembly, jointID, flags, toEntry) : false;
}
// Old records name sound files under this prefix; "" for null.
inline std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.legacyPathPrefix(assembly) : std::string();
}
// Tests whether an MO of that assembly may block a query: no robot, animal or played character.
inline bool IsAssemblyUnoccupied(Assembly* assembly)
{
    return assembly ? gAssemblyLinks.isUnoccupied(assembly) : true;
}
// Structures never fade in or out.
inline bool AssemblyHasTag(const Assembly* assembly, const char* tag)
{
    return assembly ? gAssemblyLinks.hasTag(assembly, tag) : false;
}
inline const std::string& GetAssemblyName(const Assembly* assembly)
{
    return gAssemblyLinks.name(assembly);
}
// The MO's place among the assembly's MOs; 0 without an assembly or when it is not listed.
inline int32_t GetAssemblyMOIndex(const Assembly* assembly, const MO* mo)
{
    return assembly ? gAssemblyLinks.moIndex(assembly, mo) : 0;
}
inline float GetAssemblyMass(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.mass(assembly) : 0.0f;
}
inline Controller* GetAssemblyController(Assembly* assembly)
{
    return assembly ? gAssemblyLinks.controllerOf(assembly) : nullptr;
}
// The assembly pair matrices: the entry of two assemblies, or null when either
// index lies outside them. Kinds: 0 bounce, 1 overlap, 2 touched.
inline uint8_t* GetAssemblyPairEntry(const Assembly* a, const Assembly* b, int kind)
{
    return a && b ? gAssemblyLinks.pairEntry(a, b, kind) : nullptr;
}
// The MO met first by a ray through the world grid that ignores the assembly's own MOs; null for none.
inline MO* AssemblyRayCastMO(Assembly* assembly, VectorF from, VectorF to)
{
    return assembly ? gAssemblyLinks.rayCastMO(assembly, from, to) : nullptr;
}
// The fly-out link upkeep after each step (see Assembly::UpdateFlyOutAssemblies).
inline void UpdateAssemblyFlyOutAssemblies(Assembly* assembly)
{
    gAssemblyLinks.updateFlyOutAssemblies(assembly);
}
inline void ClearAssemblyFlyOutPairs(Assembly* assembly)
{
    gAssemblyLinks.clearFlyOutPairs(assembly);
}
// The assembly's root particle systems.
inline BasicArray<PS*>& AssemblyPSs(Assembly* assembly)
{
    return gAssemblyLinks.particleSystems(assembly);
}
// The scene's step: the Build hook of an assembly built in the previous
// step, the Assembled and Update hooks of an active one, and the position
// cache that is renewed once per step.
inline void RunAssemblyBuildScript(Assembly* assembly, int32_t frame)
{
    if (assembly)
        gAssemblyLinks.runBuildScript(assembly, frame);
}
inline void RunAssemblyUpdateScripts(Assembly* assembly, int32_t frame)
{
    if (assembly)
        gAssemblyLinks.runUpdateScripts(assembly, frame);
}
inline bool IsAssemblyAtomizing(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.isAtomizing(assembly) : false;
}
inline void InvalidateAssemblyApproxPos(Assembly* assembly)
{
    if (assembly)
        gAssemblyLinks.invalidateApproxPos(assembly);
}
// The pieces of a broken MO take its place in the assembly.
inline void ReplaceAssemblyMO(Assembly* assembly, MO* broken, MO* first, MO* second)
{
    if (assembly)
        gAssemblyLinks.replaceMO(assembly, broken, first, second);
}
inline MO* GetAssemblyMasterMO(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.masterMO(assembly) : nullptr;
}
// The assembly's first MO, which its own rays pass through; null for none.
inline MO* GetAssemblyFirstMO(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.firstMO(assembly) : nullptr;
}
inline bool IsAssemblyDead(const Assembly* assembly)
{
    return assembly ? gAssemblyLinks.isDead(assembly) : false;
}

}  // namespace SLV
