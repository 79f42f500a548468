// The class "MO": what it collided with, its links to assemblies, lights and
// joints. The tables are built anew on every call.
#include "assembly/Assembly.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/MOCalls.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

#include <luabind/adopt_policy.hpp>

namespace SLV {

namespace {

using luabind::object;

// One answer for both kinds of contact. It is registered under two script names, with and without
// "ThisFrame", which therefore always agree.
bool CollidedWithMOorTO(const MO& mo) { return mo.mCollidedWithMO || mo.mCollidedWithTO; }
// An MO without an assembly weighs in with 0, so scripts can add up the result without testing for
// a link first.
float AssemblyWeight(const MO& mo) { return mo.mAssemblyLinked ? mo.mAssemblyLinked->GetMass() : 0.0f; }

// New handles that Lua adopts, one per call; null (nil) for none.
AssemblyWrap* MOAssembly(const MOWrap& h)
{
    const MO* mo = Get(h);
    // Nil covers both a lost MO and one without an assembly.
    return AdoptOrNil(mo ? mo->mAssemblyLinked : nullptr, &HandleOfAssembly);
}
MOWrap* MOCollidedMO(const MOWrap& h)
{
    const MO* mo = Get(h);
    // The MO remembers only the ID of what it hit, so the object is looked up anew in the scene's
    // list. The scene is tested first because the list is reached through it. An ID that finds
    // nothing ends as null and so as nil.
    const MO* collided = mo && mo->mScene ? ListsOf(CoreOf(mo->mScene))->mMOs.GetMOByID(mo->mCollidedMOID) : nullptr;
    return AdoptOrNil(collided, &HandleOfMO);
}
// The other MO is taken as a pointer so that a script may pass nil, which luabind turns into null.
// Nil, a lost handle on either side and a pair that is not jointed all give false.
bool MODirectlyJointed(const MOWrap& h, const MOWrap* other, bool skipGears, bool skipMounted)
{
    const MO* mo = Get(h);
    const MO* o = other ? Find(*other) : nullptr;
    return mo && o && mo->IsDirectlyJointedToMO(o, skipGears, skipMounted);
}
// The full form, in which the script also decides on skipDead. A missing or lost partner gives
// false, as in the direct check.
bool MOSomeHowJointedAll(const MOWrap& h, const MOWrap* other, bool skipGears, bool skipMounted, bool skipDead)
{
    MO* mo = Get(h);
    const MO* o = other ? Find(*other) : nullptr;
    return mo && o && mo->IsSomeHowJointedToMO(o, skipGears, skipMounted, skipDead);
}
bool MOSomeHowJointed(const MOWrap& h, const MOWrap* other, bool skipGears, bool skipMounted)
{
    // The shorter script form fixes skipDead to true; a script that wants dead ones followed has
    // to call the five-argument form with false. Luabind tells the two apart by the number of
    // arguments.
    return MOSomeHowJointedAll(h, other, skipGears, skipMounted, true);
}

// 0 every joint, 1 mount joints, 2 mounted ones, 3 free ones.
template <int Which>
object MOJoints(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    // A lost MO, or one outside a scene, gives an empty object, while a living one without joints
    // gives an empty table. Scripts that loop over the result have to expect both.
    if (!mo || !mo->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mJoints.count; ++i)
    {
        const Joint* j = mo->mJoints.data[i];
        // Entries of the list can be null, and the filter below reads through the pointer.
        if (!j)
            continue;
        // For kinds 2 and 3 mIsMountJoint is tested first, so the mounted and free checks run on
        // mount joints only. With one plain joint and one free mount joint, kind 0 takes both,
        // kind 1 the second, kind 2 none and kind 3 the second.
        const bool take = Which == 0   ? true
                          : Which == 1 ? j->mIsMountJoint
                          : Which == 2 ? j->mIsMountJoint && IsMountJointMounted(*j)
                                       : j->mIsMountJoint && IsMountJointFree(*j);
        // The counter moves only when a joint is taken, so the keys run from 1 without gaps, as
        // ipairs and the length operator need, whatever the filter leaves out.
        if (take)
            table[++n] = HandleOfJoint(j);
    }
    return table;
}
object MOLights(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    if (!mo || !mo->mScene)
        return object();
    // Keys 1..n: an empty entry of the list is skipped.
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mLinkedLights.count; ++i)
        if (mo->mLinkedLights.data[i])
            table[++n] = LightRef(mo->mLinkedLights.data[i]);
    return table;
}
// Turns the stored IDs into handles by looking up each one in the scene's list. An ID that no
// longer finds an MO is left out and the keys close up: with IDs 7, 9 and 12, and 9 gone, the
// table holds 7 at key 1 and 12 at key 2.
object MOCollidedMOs(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    if (!mo || !mo->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedMOIDs.count; ++i)
        if (const MO* collided = ListsOf(CoreOf(mo->mScene))->mMOs.GetMOByID(mo->mCollidedMOIDs.data[i]))
            table[++n] = HandleOfMO(collided);
    return table;
}
object MOCollidedAssemblies(const MOWrap& h, lua_State* state)
{
    MO* mo = Get(h);
    if (!mo || !mo->mScene)
        return object();
    // The loop reads mCollidedAssemblyIDs as this call leaves it, so the call has to stay ahead of
    // the loop. It also changes the MO, which is why the pointer is not const here.
    mo->UpdateCollidedAssemblies();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedAssemblyIDs.count; ++i)
        if (const Assembly* a = ListsOf(CoreOf(mo->mScene))->mAssemblies.GetByID(mo->mCollidedAssemblyIDs.data[i]))
            table[++n] = HandleOfAssembly(a);
    return table;
}
object MOCollidedPSs(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    if (!mo || !mo->mScene)
        return object();
    object table = luabind::newtable(state);
    // Taken by reference, so the scene's table is not copied on each call.
    const BasicArray<PS*>& byId = ListsOf(CoreOf(mo->mScene))->mPSs.mPSTable;
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedPSIDs.count; ++i)
    {
        const int32_t id = mo->mCollidedPSIDs.data[i];
        // Here the ID is itself the index into the table, with no search. The range has to be
        // checked before the slot is read, and the slot may still be empty; in both cases the ID
        // is skipped.
        if (byId.IsValidIndex(id) && byId.data[id])
            table[++n] = HandleOfPS(byId.data[id]);
    }
    return table;
}

}  // namespace

void AddMOContactMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    // The adopt policy belongs to the two functions that return a raw pointer, GetCollidedMO and
    // GetAssemblyLinked. The functions that build tables return a luabind object, which manages
    // its own reference and needs no policy. The four joint lists are one template, so a change to
    // MOJoints affects them all.
    mo.def("GetCollidedWithMOorTO", MOCall<&CollidedWithMOorTO>)
        .def("GetCollidedWithMOorTOThisFrame", MOCall<&CollidedWithMOorTO>)
        .def("GetCollidedWithMO", MORead<&MO::mCollidedWithMO>)
        .def("GetCollidedWithTO", MORead<&MO::mCollidedWithTO>)
        .def("GetCollidedMO", &MOCollidedMO, luabind::adopt(luabind::result))
        .def("GetCollidedWithMOPoint", MORead<&MO::mCollidedWithMOPoint>)
        .def("GetPSImpulse", MORead<&MO::mPSImpulse>)
        .def("GetColImpulse", MORead<&MO::mColImpulse>)
        .def("GetTotalImpulse", MOCall<&MO::GetTotalImpulse>)
        .def("GetPSAngularImpulse", MOCall<&GetPSAngularImpulse>)
        .def("GetColAngularImpulse", MOCall<&GetColAngularImpulse>)
        .def("GetReportCollidedMOs", MORead<&MO::mReportCollidedMOs>)
        .def("SetReportCollidedMOs", MOCall<&SetReportCollidedMOs>)
        .def("GetCollidedMOs", &MOCollidedMOs)
        .def("GetCollidedAssemblies", &MOCollidedAssemblies)
        .def("GetReportCollidedPSs", MORead<&MO::mReportCollidedPSs>)
        .def("SetReportCollidedPSs", MOCall<&SetReportCollidedPSs>)
        .def("GetCollidedPSs", &MOCollidedPSs)
        .def("GetAssemblyLinked", &MOAssembly, luabind::adopt(luabind::result))
        .def("GetAssemblyLinkedName", MOCall<&MO::GetAssemblyLinkedName>)
        .def("GetAssemblyLinkedWeight", MOCall<&AssemblyWeight>)
        .def("GetLinkedLights", &MOLights)
        .def("GetLinkedJoints", &MOJoints<0>)
        .def("GetLinkedMountJoints", &MOJoints<1>)
        .def("GetLinkedMountJointsMounted", &MOJoints<2>)
        .def("GetLinkedMountJointsNotMounted", &MOJoints<3>)
        .def("IsDirectlyJointedToMO", &MODirectlyJointed)
        .def("IsSomeHowJointedToMO", &MOSomeHowJointed)
        .def("IsSomeHowJointedToMO", &MOSomeHowJointedAll)
        .def("GetJointedToWorld", MOCall<&MO::GetJointedToWorld>);
}

}  // namespace SLV
