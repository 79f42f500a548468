/*
 * Wraps the members of Assembly in free functions, so that a caller can work with nothing but a
 * pointer. Many of them accept null and answer with a neutral value, while those that return a
 * reference, and a few others, use the pointer directly and need a real assembly. References lead
 * straight to the assembly's own fields, so writing through them changes it. The pair lookup turns
 * two assemblies into one byte of a table, which is how bounce and fly-out state is reached.
 */
#include "physics/AssemblyLinks.h"

#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"

#include <new>

namespace SLV {

VectorF GetAssemblyApproxPos(const Assembly* assembly)
{
    // Only the cache changes.
    return const_cast<Assembly*>(assembly)->GetApproxPos();
}

// The reference is valid only as long as the assembly exists; the same holds for the other Ref
// functions below.
int32_t& AssemblyWorldGridRef(Assembly* assembly)
{
    return assembly->mWorldGridRef;
}

int32_t& AssemblyWorldGridFragment(Assembly* assembly)
{
    return assembly->mWorldGridFragment;
}

// Gives null when memory runs out instead of throwing, so the caller must test the result. Objects
// made here are released with DestroyAssemblyObject.
Assembly* CreateAssemblyObject()
{
    return new (std::nothrow) Assembly();
}

void DestroyAssemblyObject(Assembly* assembly)
{
    delete assembly;
}

int32_t& AssemblyIDRef(Assembly* assembly)
{
    return assembly->mID;
}

int32_t& AssemblyPairIndexRef(Assembly* assembly)
{
    return assembly->mPairIndex;
}

bool& AssemblyActiveRef(Assembly* assembly)
{
    return assembly->mActive;
}

void AddAssemblyReport(Assembly* assembly, const std::string& text)
{
    if (assembly)
        assembly->AddReport(text);
}

std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

// No assembly counts as unoccupied.
bool IsAssemblyUnoccupied(Assembly* assembly)
{
    return !assembly || assembly->IsUnoccupied();
}

bool AssemblyHasTag(const Assembly* assembly, const char* tag)
{
    return assembly && assembly->HasTag(tag);
}

// There is no substitute name for null, so the assembly must exist.
const std::string& GetAssemblyName(const Assembly* assembly)
{
    return assembly->GetName();
}

// Returns 0 for an MO that isn't found and for a null assembly, which is also the index of the
// first MO. The result alone can't tell these cases apart.
int32_t GetAssemblyMOIndex(const Assembly* assembly, const MO* mo)
{
    if (!assembly)
        return 0;
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        if (assembly->mMOs.data[i] == mo)
            return i;
    return 0;
}

float GetAssemblyMass(const Assembly* assembly)
{
    return assembly ? assembly->GetMass() : 0.0f;
}

// Scripts get -1 when there is no assembly.
int32_t GetAssemblyIDForScript(const Assembly* assembly)
{
    return assembly ? assembly->mID : -1;
}

Controller* GetAssemblyController(Assembly* assembly)
{
    return assembly ? assembly->mController : nullptr;
}

uint8_t* GetAssemblyPairEntry(const Assembly* a, const Assembly* b, int kind)
{
    if (!a || !b)
        return nullptr;
    // Ordering the two indexes makes (a, b) and (b, a) share one byte. With pair indexes 5 and 2
    // and a shift of 4, the offset is (2 << 4) + 5 = 37.
    const int32_t low = a->mPairIndex < b->mPairIndex ? a->mPairIndex : b->mPairIndex;
    const int32_t high = a->mPairIndex < b->mPairIndex ? b->mPairIndex : a->mPairIndex;
    // As low is never above high, testing low against 0 and high against the row count covers both
    // indexes.
    if (low < 0 || high >= a->mPairRowCount || a->mPairShift < 0 || a->mPairShift > 15)
        return nullptr;
    // Kind 0 is the bounce table, 1 the fly-out links, and every other value the touched marks.
    // All are reached through a, whose shift and row count apply to the pair.
    uint8_t* table = kind == 0 ? a->mBouncePairs : kind == 1 ? a->mFlyOutPairs : a->mFlyOutTouched;
    return table ? table + (low << a->mPairShift) + high : nullptr;
}

MO* AssemblyRayCastMO(Assembly* assembly, VectorF from, VectorF to)
{
    RadarSignal hit;
    if (!assembly || !assembly->CastRay(from, to, true, true, assembly, hit))
        return nullptr;
    // A ray can hit something that isn't an MO; the ID is then negative and the result null.
    return hit.mMOID >= 0 ? FindSceneMO(hit.mScene, hit.mMOID) : nullptr;
}

// Copies the four mount flags between the caller and the blueprint: into the entry when toEntry is
// true, out of it otherwise. When it returns false, neither side has changed.
bool ExchangeBlueprintJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry)
{
    if (!assembly)
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    // The joint's runtime ID is first turned into an index in the blueprint, as the two needn't be
    // equal.
    BlueprintJoint* entry = blueprint.GetJointEntry(blueprint.FindJointIndexByRuntimeIndex(jointID));
    if (!entry)
        return false;
    if (toEntry)
    {
        entry->mMountJoint = flags.mMountJoint;
        entry->mAutoMountToObjects = flags.mAutoMountToObjects;
        entry->mAutoMountToTerrain = flags.mAutoMountToTerrain;
        entry->mInvoluntary = flags.mInvoluntary;
    }
    else
    {
        flags.mMountJoint = entry->mMountJoint;
        flags.mAutoMountToObjects = entry->mAutoMountToObjects;
        flags.mAutoMountToTerrain = entry->mAutoMountToTerrain;
        flags.mInvoluntary = entry->mInvoluntary;
    }
    return true;
}

void UpdateAssemblyFlyOutAssemblies(Assembly* assembly)
{
    assembly->UpdateFlyOutAssemblies();
}

void ClearAssemblyFlyOutPairs(Assembly* assembly)
{
    assembly->ClearFlyOutPairs();
}

BasicArray<PS*>& AssemblyPSs(Assembly* assembly)
{
    return assembly->mPSs;
}

void RunAssemblyBuildScript(Assembly* assembly, int32_t frame)
{
    if (assembly)
        assembly->RunBuildScript(frame);
}

void RunAssemblyUpdateScripts(Assembly* assembly, int32_t frame)
{
    if (assembly)
        assembly->RunUpdateScripts(frame);
}

// Answers from mBeingConstructed; false for null.
bool IsAssemblyAtomizing(const Assembly* assembly)
{
    return assembly && assembly->mBeingConstructed;
}

// Only drops the flag; no new position is worked out here.
void InvalidateAssemblyApproxPos(Assembly* assembly)
{
    if (assembly)
        assembly->mApproxPosValid = false;
}

void ReplaceAssemblyMO(Assembly* assembly, MO* broken, MO* first, MO* second)
{
    if (!assembly)
        return;
    // The broken MO leaves the assembly before its two replacements join.
    assembly->RemoveMO(broken);
    assembly->AddMO(first);
    assembly->AddMO(second);
}

MO* GetAssemblyMasterMO(const Assembly* assembly)
{
    return assembly ? assembly->mMasterMO : nullptr;
}

MO* GetAssemblyFirstMO(const Assembly* assembly)
{
    // An assembly without MOs gives null, just like a null assembly.
    return assembly && assembly->mMOs.count > 0 ? assembly->mMOs.data[0] : nullptr;
}

// Null counts as not dead, so false doesn't prove that the assembly exists.
bool IsAssemblyDead(const Assembly* assembly)
{
    return assembly && assembly->mDead;
}

}  // namespace SLV
