// The "Assembly" methods of its life state: dead, hidden, active, marked for
// destruction, broken off, and its zone names and team tag.
#include <string>

#include "assembly/Assembly.h"
#include "gameplay/SceneServices.h"
#include "script/bind/LuaAssemblyParts.h"
#include "script/handles/Handles.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

template <typename T, T Assembly::*M>
T Read(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->*M : T();
}
template <typename T, T Assembly::*M>
void Write(const AssemblyWrap& h, T value)
{
    if (Assembly* a = Get(h))
        a->*M = value;
}

bool IsAlive(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a && !a->mDead;
}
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
    const bool was = a->mDead;
    a->mDead = dead;
    if (!was && dead && a->mScene)
        a->mScene->SplitDisconnectedAssembly(a);
}
void DeleteHiddenMOs(const AssemblyWrap& h)
{
    if (Assembly* a = Get(h))
        a->mDeleteHiddenMOsPending = true;
}
void SetStayActive(const AssemblyWrap& h, float seconds)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    a->mStayActive = seconds;
    if (seconds > 0.0f && !a->mActive && a->mScene)
        a->mScene->Services().SetAssemblyActive(a, true);
}
// An inactive world assembly is woken so that the pass over active
// assemblies destroys it; the blueprint editor's only takes the mark.
void DestroyAssembly(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    a->mToDestroy = true;
    if (!a->mActive && !a->mSecondaryList && a->mScene)
        a->mScene->Services().SetAssemblyActive(a, true);
}
void SetTeamTag(const AssemblyWrap& h, const std::string& tag)
{
    if (Assembly* a = Get(h))
        a->SetTeamTag(tag);
}

}  // namespace

void AddAssemblyLifeMethods(luabind::class_<AssemblyWrap>& assembly)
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
        .def("IsActive", &Read<bool, &Assembly::mActive>)
        .def("GetStayActive", &Read<float, &Assembly::mStayActive>)
        .def("SetStayActive", &SetStayActive)
        .def("DestroyAssembly", &DestroyAssembly)
        .def("IsBrokenOff", &Read<bool, &Assembly::mBrokenOff>)
        .def("SetIsBrokenOff", &Write<bool, &Assembly::mBrokenOff>)
        .def("SetPrivateZone", &Write<std::string, &Assembly::mPrivateZone>)
        .def("SetHomeZone", &Write<std::string, &Assembly::mPrivateZone>)
        .def("SetGuardZone", &Write<std::string, &Assembly::mGuardZone>)
        .def("SetAttackZone", &Write<std::string, &Assembly::mAttackZone>)
        .def("GetTeamTag", &Read<std::string, &Assembly::mTeamTag>)
        .def("SetTeamTag", &SetTeamTag);
}

}  // namespace SLV
