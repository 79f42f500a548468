// The "Assembly" methods of its life state: dead, hidden, active, marked for
// destruction, broken off, and its zone names and team tag.
#include <string>

#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "physics/MO.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

using namespace assemblybind;
// False covers both a dead assembly and a handle whose assembly is gone.
bool IsAlive(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a && !a->mDead;
}
// Takes no flag, so a script cannot revive an assembly through it; SetDeadWithoutAdjustments can
// clear the flag.
void SetDead(const AssemblyWrap& h)
{
    if (Assembly* a = Get(h))
        a->SetDead(true);
}
// Only the flag; a living assembly that dies this way still splits.
void SetDeadWithoutAdjustments(const AssemblyWrap& h, bool dead)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    // The old value must be read before the write, because only the change from living to dead
    // splits. Setting true twice splits once, and setting false just clears the flag. The split
    // comes after the write, so it already finds the assembly marked dead.
    const bool was = a->mDead;
    a->mDead = dead;
    if (!was && dead && a->mScene)
        OwnerOf<SceneContent>(a->mScene)->SplitDisconnectedAssembly(a);
}
void DeleteHiddenMOs(const AssemblyWrap& h)
{
    // Leaves a request on the assembly; no MO is deleted during this call.
    if (Assembly* a = Get(h))
        a->mDeleteHiddenMOsPending = true;
}
void SetStayActive(const AssemblyWrap& h, float seconds)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    // The value is stored whatever its sign, but only a positive one wakes an inactive assembly: 5
    // stores 5 and wakes it, while 0 stores 0 and does not put an active one to sleep.
    a->mStayActive = seconds;
    if (seconds > 0.0f && !a->mActive && a->mScene)
        OwnerOf<SceneServices>(a->mScene)->SetAssemblyActive(a, true);
}
// An inactive world assembly is woken so that the pass over active
// assemblies destroys it; the blueprint editor's only takes the mark.
void DestroyAssembly(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    // The mark goes on before the waking, so the assembly already carries it when it becomes
    // active. Nothing is deleted by this line.
    a->mToDestroy = true;
    if (!a->mActive && !a->mSecondaryList && a->mScene)
        OwnerOf<SceneServices>(a->mScene)->SetAssemblyActive(a, true);
}
// The tag is set through the assembly's method, unlike the zone names, which are written straight
// to their fields.
void SetTeamTag(const AssemblyWrap& h, const std::string& tag)
{
    if (Assembly* a = Get(h))
        a->SetTeamTag(tag);
}

// Hide and UnHide run only on a real change, so repeating SetHidden(true) does nothing. The
// script's own "Hide" and "UnHide" are bound to the methods without this check.
void SetAssemblyHidden(const AssemblyWrap& h, bool hidden)
{
    Assembly* a = Get(h);
    if (!a || a->mHidden == hidden)
        return;
    if (hidden)
        a->Hide();
    else
        a->UnHide();
}
// Tests one approximate position, so an assembly that straddles the zone's edge counts as wholly
// in or out. Without a scene the answer is false.
bool IsInsideZone(const AssemblyWrap& h, const std::string& zone)
{
    Assembly* a = Get(h);
    return a && a->mScene && OwnerOf<SceneFields>(a->mScene)->IsInsideZone(a->GetApproxPos(), zone);
}
// Handles of the MOs it broke off that the scene still has.
object BrokenOffMOs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    BasicArray<MO*> list;
    // The assembly keeps ids, not pointers, so an MO deleted since it broke off is passed over and
    // the result can be shorter than mBrokenOffMOs.
    for (int32_t i = 0; i < a->mBrokenOffMOs.count; ++i)
        if (MO* mo = ListsOf(CoreOf(a->mScene))->mMOs.GetMOByID(a->mBrokenOffMOs.data[i]))
            list.Add(mo);
    return Table(state, *a, list);
}
// Serves the script's call with two arguments, which gives the switch and the value together; the
// next function serves the call with the switch alone.
void SetBrokenOffFriction2(const AssemblyWrap& h, bool on, float value)
{
    if (Assembly* a = Get(h))
        a->mBlueprint.SetBrokenOffMOsFriction(on, value);
}
void SetBrokenOffFriction1(const AssemblyWrap& h, bool on)
{
    if (Assembly* a = Get(h))
        a->mBlueprint.SetBrokenOffMOsFriction(on);
}
bool BrokenOffFriction(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a && a->mBlueprint.GetBrokenOffMOsFriction();
}
// Passes the value without touching the switch in this call.
void SetBrokenOffFrictionValue(const AssemblyWrap& h, float value)
{
    if (Assembly* a = Get(h))
        a->mBlueprint.SetBrokenOffMOsFrictionValue(value);
}
// A dead handle gives 0, which a script cannot tell from a stored value of 0.
float BrokenOffFrictionValue(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.GetBrokenOffMOsFrictionValue() : 0.0f;
}

}  // namespace

// SetDeadWithoutAdjustments is registered under two spellings that share one function; scripts may
// call either, so both names have to stay.
void AddAssemblyLifeStateMethods(AssemblyClass& assembly)
{
    assembly.def("IsDead", &Read<bool, &Assembly::mDead>)
        .def("IsAlive", &IsAlive)
        .def("SetDead", &SetDead)
        .def("SetDeadWithoutAdjustments", &SetDeadWithoutAdjustments)
        .def("SetDeadWithouthAdjustments", &SetDeadWithoutAdjustments)
        .def("GetDeleteHiddenMOsWhenDead", &Read<bool, &Assembly::mDeleteHiddenMOsWhenDead>)
        .def("SetDeleteHiddenMOsWhenDead", &Write<bool, &Assembly::mDeleteHiddenMOsWhenDead>)
        .def("DeleteHiddenMOs", &DeleteHiddenMOs)
        .def("GetHidden", &Read<bool, &Assembly::mHidden>)
        .def("SetHidden", &SetAssemblyHidden)
        .def("Hide", &Do<&A::Hide>)
        .def("UnHide", &Do<&A::UnHide>);
}

// SetBrokenOffMOsFriction appears twice as overloads, and luabind chooses by argument count:
// (true, 0.5) reaches the first and (true) the second.
void AddAssemblyBrokenOffMethods(AssemblyClass& assembly)
{
    assembly.def("IsBrokenOff", &Read<bool, &Assembly::mBrokenOff>)
        .def("SetIsBrokenOff", &Write<bool, &Assembly::mBrokenOff>)
        .def("GetBrokenOffMOs", &BrokenOffMOs)
        .def("SetBrokenOffMOsFriction", &SetBrokenOffFriction2)
        .def("SetBrokenOffMOsFriction", &SetBrokenOffFriction1)
        .def("GetBrokenOffMOsFriction", &BrokenOffFriction)
        .def("SetBrokenOffMOsFrictionValue", &SetBrokenOffFrictionValue)
        .def("GetBrokenOffMOsFrictionValue", &BrokenOffFrictionValue);
}

// The home zone and the private zone are one field under two names: after SetHomeZone("A"),
// GetPrivateZone gives "A" as well, and the later of two writes wins. IsActive has no setter
// beside it; in this family SetStayActive with a positive time is what wakes an assembly.
void AddAssemblyZoneMethods(AssemblyClass& assembly)
{
    assembly.def("GetPrivateZone", &Read<std::string, &Assembly::mPrivateZone>)
        .def("SetPrivateZone", &Write<std::string, &Assembly::mPrivateZone>)
        .def("GetHomeZone", &Read<std::string, &Assembly::mPrivateZone>)
        .def("SetHomeZone", &Write<std::string, &Assembly::mPrivateZone>)
        .def("GetGuardZone", &Read<std::string, &Assembly::mGuardZone>)
        .def("SetGuardZone", &Write<std::string, &Assembly::mGuardZone>)
        .def("GetAttackZone", &Read<std::string, &Assembly::mAttackZone>)
        .def("SetAttackZone", &Write<std::string, &Assembly::mAttackZone>)
        .def("GetTeamTag", &Read<std::string, &Assembly::mTeamTag>)
        .def("SetTeamTag", &SetTeamTag)
        .def("IsInsideZone", &IsInsideZone)
        .def("IsActive", &Read<bool, &Assembly::mActive>)
        .def("GetStayActive", &Read<float, &Assembly::mStayActive>)
        .def("SetStayActive", &SetStayActive);
}

void AddAssemblyDestroyMethods(AssemblyClass& assembly)
{
    assembly.def("DestroyAssembly", &DestroyAssembly);
}

}  // namespace SLV
