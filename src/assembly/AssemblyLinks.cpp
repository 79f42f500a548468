#include "physics/AssemblyLinks.h"

#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"

#include <new>

namespace SLV {

VectorF GetAssemblyApproxPos(const Assembly* assembly)
{
    return assembly->GetApproxPos();
}

int32_t& AssemblyWorldGridRef(Assembly* assembly)
{
    return assembly->mWorldGridRef;
}

int32_t& AssemblyWorldGridFragment(Assembly* assembly)
{
    return assembly->mWorldGridFragment;
}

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

bool IsAssemblyUnoccupied(Assembly* assembly)
{
    return !assembly || assembly->IsUnoccupied();
}

bool AssemblyHasTag(const Assembly* assembly, const char* tag)
{
    return assembly && assembly->HasTag(tag);
}

const std::string& GetAssemblyName(const Assembly* assembly)
{
    return assembly->mName;
}

float GetAssemblyMass(const Assembly* assembly)
{
    return assembly ? assembly->GetMass() : 0.0f;
}

Controller* GetAssemblyController(Assembly* assembly)
{
    return assembly ? assembly->mController : nullptr;
}

uint8_t* GetAssemblyPairEntry(const Assembly* a, const Assembly* b, int kind)
{
    if (!a || !b)
        return nullptr;
    const int32_t low = a->mPairIndex < b->mPairIndex ? a->mPairIndex : b->mPairIndex;
    const int32_t high = a->mPairIndex < b->mPairIndex ? b->mPairIndex : a->mPairIndex;
    if (low < 0 || high >= a->mPairRowCount || a->mPairShift < 0 || a->mPairShift > 15)
        return nullptr;
    uint8_t* table = kind == 0 ? a->mBouncePairs : kind == 1 ? a->mFlyOutPairs : a->mFlyOutTouched;
    return table ? table + (low << a->mPairShift) + high : nullptr;
}

MO* AssemblyRayCastMO(Assembly* assembly, VectorF from, VectorF to)
{
    const AssemblyRayHit* hit = Assembly::RayCast(assembly, from, to, true, true, assembly);
    return hit && hit->mMOID >= 0 ? FindSceneMO(hit->mScene, hit->mMOID) : nullptr;
}

bool ExchangeBlueprintJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry)
{
    // The assembly carries no blueprint entries yet: no entry to exchange with.
    (void)assembly;
    (void)jointID;
    (void)flags;
    (void)toEntry;
    return false;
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

bool IsAssemblyOutOfPlay(const Assembly* assembly)
{
    return assembly && assembly->mBeingConstructed;
}

void ReplaceAssemblyMO(Assembly* assembly, MO* broken, MO* first, MO* second)
{
    if (!assembly)
        return;
    BasicArray<MO*>& list = assembly->mMOs;
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == broken)
        {
            list.MoveElement(i, list.count - 1);
            --list.count;
            break;
        }
    for (MO* piece : {first, second})
        if (piece)
        {
            list.AddUnique(piece);
            piece->mAssemblyLinked = assembly;
        }
    broken->mAssemblyLinked = nullptr;
}

}  // namespace SLV
