/*
 * Gives the physics code its access to assemblies through a table of function pointers.
 * LinkAssembliesToPhysics fills the table with the small adapters above it, which pass on to an
 * assembly's fields and methods. Some adapters answer a null assembly with a neutral value, while
 * those that return a reference need a real one. The pair lookup finds a byte in tables that are
 * indexed by the assemblies' pair indices.
 */
#include "assembly/AssemblyPhysicsLinks.h"

#include "assembly/Assembly.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

#include <new>

namespace SLV {

namespace {

VectorF ApproxPos(const Assembly* assembly)
{
    // Only the cache changes.
    return const_cast<Assembly*>(assembly)->GetApproxPos();
}

// Returns the field itself, so the physics code can write it through the reference. The assembly
// must not be null.
int32_t& WorldGridRef(Assembly* assembly)
{
    return assembly->mWorldGridRef;
}

int32_t& WorldGridFragment(Assembly* assembly)
{
    return assembly->mWorldGridFragment;
}

Assembly* CreateObject(const PhysicsLinks* links)
{
    // A failed allocation gives null instead of an exception, and the links are set just on
    // success. Callers have to check the result.
    Assembly* assembly = new (std::nothrow) Assembly();
    if (assembly)
        assembly->mLinks = links;
    return assembly;
}

// Counterpart of CreateObject; deleting null does nothing.
void DestroyObject(Assembly* assembly)
{
    delete assembly;
}

int32_t& IDRef(Assembly* assembly)
{
    return assembly->mID;
}

int32_t& PairIndexRef(Assembly* assembly)
{
    return assembly->mPairIndex;
}

bool& ActiveRef(Assembly* assembly)
{
    return assembly->mActive;
}

void AddReport(Assembly* assembly, const std::string& text)
{
    if (assembly)
        assembly->AddReport(text);
}

std::string LegacyPathPrefix(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

// No assembly means nobody on board, so null gives true, unlike the other yes-or-no adapters here.
bool IsUnoccupied(Assembly* assembly)
{
    return !assembly || assembly->IsUnoccupied();
}

bool HasTag(const Assembly* assembly, const char* tag)
{
    return assembly && assembly->HasTag(tag);
}

// Hands out a reference and so has no empty name to offer for null; the caller must pass an
// assembly.
const std::string& AssemblyName(const Assembly* assembly)
{
    return assembly->GetName();
}

// A null assembly or an MO that isn't listed gives 0, the same as the first MO.
int32_t MOIndex(const Assembly* assembly, const MO* mo)
{
    if (!assembly)
        return 0;
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        if (assembly->mMOs.data[i] == mo)
            return i;
    return 0;
}

float Mass(const Assembly* assembly)
{
    return assembly ? assembly->GetMass() : 0.0f;
}

// Null becomes -1, which keeps it apart from an assembly whose ID is 0.
int32_t IDForScript(const Assembly* assembly)
{
    return assembly ? assembly->mID : -1;
}

Controller* ControllerOf(Assembly* assembly)
{
    return assembly ? assembly->mController : nullptr;
}

MO* RayCastMO(Assembly* assembly, VectorF from, VectorF to)
{
    RadarSignal hit;
    if (!assembly || !assembly->CastRay(from, to, true, true, assembly, hit))
        return nullptr;
    // The ray reports an MO by ID, so the ID has to be looked up in the scene that was hit. A
    // negative ID skips the lookup and gives null.
    SceneCore* core = hit.mMOID >= 0 ? assembly->GetSceneCore(hit.mScene) : nullptr;
    return core ? ListsOf(core)->mMOs.GetMOByID(hit.mMOID) : nullptr;
}

bool ExchangeJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry)
{
    if (!assembly)
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    // Goes from the live joint's ID to its blueprint index and then to the entry. If there is no
    // entry, flags stays untouched and the result is false.
    BlueprintJoint* entry = blueprint.GetJointEntry(blueprint.FindJointIndexByRuntimeIndex(jointID));
    if (!entry)
        return false;
    // One function copies both ways, so a new mount flag has to be added to both branches.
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

void UpdateFlyOutAssemblies(Assembly* assembly)
{
    assembly->UpdateFlyOutAssemblies();
}

void ClearFlyOutPairs(Assembly* assembly)
{
    assembly->ClearFlyOutPairs();
}

BasicArray<PS*>& ParticleSystems(Assembly* assembly)
{
    return assembly->mPSs;
}

void RunBuildScript(Assembly* assembly, int32_t frame)
{
    if (assembly)
        assembly->RunBuildScript(frame);
}

void RunUpdateScripts(Assembly* assembly, int32_t frame)
{
    if (assembly)
        assembly->RunUpdateScripts(frame);
}

// Reports mBeingConstructed, whatever the name suggests.
bool IsAtomizing(const Assembly* assembly)
{
    return assembly && assembly->mBeingConstructed;
}

// Just drops the cached position's validity; nothing is worked out here.
void InvalidateApproxPos(Assembly* assembly)
{
    if (assembly)
        assembly->mApproxPosValid = false;
}

// Swaps a broken MO for its two pieces. The assembly's own remove and add calls are used, not
// direct edits of mMOs.
void ReplaceMO(Assembly* assembly, MO* broken, MO* first, MO* second)
{
    if (!assembly)
        return;
    assembly->RemoveMO(broken);
    assembly->AddMO(first);
    assembly->AddMO(second);
}

MO* MasterMO(const Assembly* assembly)
{
    return assembly ? assembly->mMasterMO : nullptr;
}

MO* FirstMO(const Assembly* assembly)
{
    return assembly && assembly->mMOs.count > 0 ? assembly->mMOs.data[0] : nullptr;
}

bool IsDead(const Assembly* assembly)
{
    return assembly && assembly->mDead;
}

}  // namespace

// Finds the byte for two assemblies, or null if either is missing, an index is out of range or the
// table isn't there. Limits and tables are read from a, so b must use the same ones.
uint8_t* AssemblyPairEntry(const Assembly* a, const Assembly* b, int kind)
{
    if (!a || !b)
        return nullptr;
    // Sorting the indices makes (a, b) and (b, a) share one byte.
    const int32_t low = a->mPairIndex < b->mPairIndex ? a->mPairIndex : b->mPairIndex;
    const int32_t high = a->mPairIndex < b->mPairIndex ? b->mPairIndex : a->mPairIndex;
    if (low < 0 || high >= a->mPairRowCount || a->mPairShift < 0 || a->mPairShift > 15)
        return nullptr;
    uint8_t* table = kind == 0 ? a->mBouncePairs : kind == 1 ? a->mFlyOutPairs : a->mFlyOutTouched;
    // Each row is 1 << mPairShift bytes long: with a shift of 4, indices 3 and 5 give 3 * 16 + 5 =
    // 53. The row length must be at least mPairRowCount, or rows would overlap.
    return table ? table + (low << a->mPairShift) + high : nullptr;
}

// Sets the table's entries one by one; an adapter added above can't be reached by the physics code
// until it is assigned here.
void LinkAssembliesToPhysics(AssemblyLinks& links)
{
    links.approxPos = ApproxPos;
    links.worldGridRef = WorldGridRef;
    links.worldGridFragment = WorldGridFragment;
    links.createObject = CreateObject;
    links.destroyObject = DestroyObject;
    links.idRef = IDRef;
    links.idForScript = IDForScript;
    links.pairIndexRef = PairIndexRef;
    links.activeRef = ActiveRef;
    links.addReport = AddReport;
    links.exchangeJointMountFlags = ExchangeJointMountFlags;
    links.legacyPathPrefix = LegacyPathPrefix;
    links.isUnoccupied = IsUnoccupied;
    links.hasTag = HasTag;
    links.name = AssemblyName;
    links.moIndex = MOIndex;
    links.mass = Mass;
    links.controllerOf = ControllerOf;
    links.pairEntry = AssemblyPairEntry;
    links.rayCastMO = RayCastMO;
    links.updateFlyOutAssemblies = UpdateFlyOutAssemblies;
    links.clearFlyOutPairs = ClearFlyOutPairs;
    links.particleSystems = ParticleSystems;
    links.runBuildScript = RunBuildScript;
    links.runUpdateScripts = RunUpdateScripts;
    links.isAtomizing = IsAtomizing;
    links.invalidateApproxPos = InvalidateApproxPos;
    links.replaceMO = ReplaceMO;
    links.masterMO = MasterMO;
    links.firstMO = FirstMO;
    links.isDead = IsDead;
}

}  // namespace SLV
