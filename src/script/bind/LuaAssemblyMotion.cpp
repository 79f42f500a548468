// The "Assembly" methods that measure it as a whole, push all its MOs at
// once, turn vectors and angles for the local gravity, and expose its
// placement, shaking, construction and Atomizer/Assembler state.
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "gameplay/ScenePlayers.h"
#include "physics/MO.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "world/scene/SceneOwners.h"

#include <luabind/out_value_policy.hpp>
#include "world/SceneFields.h"

namespace SLV {

namespace {

using namespace assemblybind;
// Registered under two script names. An unresolved assembly gives a default VectorF and not nil,
// so a script cannot tell it by type.
VectorF ApproxPos(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    return a ? a->GetApproxPos() : VectorF();
}
// Reads the mass stored in the blueprint, not the sum of the present MOs; MassRemain compares the
// two.
float OriginalMass(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.mMass : 0.0f;
}
float OriginalArea(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.mArea : 0.0f;
}
// Fractions of what it was built with; without a recorded original nothing counts as lost.
float Remain(float now, float original)
{
    // 30 left of 40 gives 0.75. The test keeps a zero original from being a divisor and gives 1
    // instead. The result has no upper limit: 50 against 40 gives 1.25.
    return original > 0.0f ? now / original : 1.0f;
}
float MassRemain(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? Remain(a->GetMass(), a->mBlueprint.mMass) : 0.0f;
}
float MassLoss(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    // The complement of the remaining share: 0.75 left means 0.25 lost, and an assembly heavier
    // than its original gives a negative loss. When the assembly does not resolve, both share and
    // loss are 0 and do not add up to 1.
    return a ? 1.0f - Remain(a->GetMass(), a->mBlueprint.mMass) : 0.0f;
}
float AreaRemain(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? Remain(a->GetArea(), a->mBlueprint.mArea) : 0.0f;
}
float AreaLoss(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    // Follows the same rule as the mass, with area now against area in the blueprint, so growth
    // shows up as a negative loss here too.
    return a ? 1.0f - Remain(a->GetArea(), a->mBlueprint.mArea) : 0.0f;
}
// The centre of mass and, as the second result, the total mass.
VectorF MassAndCenterOfMass(const AssemblyWrap& h, float& mass)
{
    // Set before the assembly is looked up, because the out value is returned to Lua even when the
    // lookup fails and must not be left unset.
    mass = 0.0f;
    const Assembly* a = Get(h);
    return a ? a->GetMassAndCenterOfMass(&mass) : VectorF();
}

// Each MO receives the same value for its own spin; nothing here turns the MOs around a common
// centre. The test on a in the loop condition ends the loop at once for an unresolved assembly.
void AddAssemblyAngularVelocity(const AssemblyWrap& h, float value)
{
    Assembly* a = Get(h);
    for (int32_t i = 0; a && i < a->mMOs.count; ++i)
        a->mMOs.data[i]->AddAngularVelocity(value);
}

// Angles in the gravity frame; without a scene the angle stays.
float AssemblyRotatedAngle(const AssemblyWrap& h, float angle)
{
    Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    // The scene's fields are asked for the gravity at the assembly's approximate position, so the
    // same angle can give another result elsewhere in the scene. An unresolved assembly gives 0,
    // not the angle.
    return a->mScene ? OwnerOf<SceneFields>(a->mScene)->RotateAngleForGravity(angle, a->GetApproxPos()) : angle;
}
float AssemblyUnrotatedAngle(const AssemblyWrap& h, float angle)
{
    Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    // Uses the same position as AssemblyRotatedAngle, so a pair of calls without movement in
    // between refers to the same place.
    return a->mScene ? OwnerOf<SceneFields>(a->mScene)->UnRotateAngleForGravity(angle, a->GetApproxPos()) : angle;
}

// The three-number form of AddShaking, which leaves the scene flag off; ShakeBoth lets the script
// set it.
void Shake(const AssemblyWrap& h, float first, float second, float duration)
{
    if (Assembly* a = Get(h))
        a->AddShaking(first, second, duration, false);
}
void ShakeBoth(const AssemblyWrap& h, float first, float second, float duration, bool alsoScene)
{
    if (Assembly* a = Get(h))
        a->AddShaking(first, second, duration, alsoScene);
}

// Started once a step is done, when there is nothing to build first, or
// when the first MO to build already has its triangles.
bool ConstructionStarted(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    if (!a)
        return false;
    // The test for an empty order also guards the read of entry 0 below, so it has to come first.
    if (a->mBuildIndex != 0 || a->mBuildOrder.count == 0)
        return true;
    const MO* first = a->GetMO(a->mBuildOrder.data[0]);
    // With build index 0 and a first entry whose MO has no triangles the answer is false; once
    // that MO has some, it is true. An entry for which GetMO finds nothing counts as started.
    return !first || first->mShape.mTriangles.count > 0;
}

// Controllers that assembled it: handles (deleted ones left out), or the ids as listed.
object AssembledBy(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    object table = luabind::newtable(state);
    // The key has a counter of its own that moves on only for a controller that is found. Ids 3, 8
    // and 5 with 8 gone fill keys 1 and 2, so the Lua array has no hole.
    int32_t n = 0;
    for (int32_t i = 0; i < a->mBuilders.count; ++i)
        if (const Controller* builder = OwnerOf<ScenePlayers>(a->mScene)->GetControllerByID(a->mBuilders.data[i]))
            table[++n] = HandleOfController(builder);
    return table;
}
// No lookup takes place, so ids of controllers that are gone stay in the list, unlike in
// AssembledBy.
object AssembledByIds(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? ValueTable(state, *a, a->mBuilders) : object();
}
bool WasAssembledBy(const AssemblyWrap& h, int32_t controllerId)
{
    const Assembly* a = Get(h);
    // Compares the bare id with the list, so it can still be true for a controller that no longer
    // exists.
    return a && Holds(a->mBuilders, controllerId);
}
bool Atomizing(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    // The state is derived from the timer: a value above 0 means it is under way, and exactly 0
    // means it is not.
    return a && a->mAtomizingTime > 0.0f;
}
bool Assembling(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a && a->mAssemblingTime > 0.0f;
}

}  // namespace

void AddAssemblyConstructionMethods(AssemblyClass& assembly)
{
    assembly.def("GetBeingConstructed", &Read<bool, &A::mBeingConstructed>)
        .def("GetConstructionStarted", &ConstructionStarted)
        .def("GetWasAssembledByController", &WasAssembledBy)
        .def("GetControllersThatAssembledThis", &AssembledBy)
        .def("GetControllerIDsThatAssembledThis", &AssembledByIds);
}

void AddAssemblyMassMethods(AssemblyClass& assembly)
{
    // The policy takes the second C++ parameter, the mass, out of the Lua arguments and returns it
    // as a second result, so scripts pass nothing and receive a vector and a number.
    assembly.def("GetApproxPos", &ApproxPos)
        .def("GetAssemblyApproxPos", &ApproxPos)
        .def("GetApproxVelocity", &Call<&A::GetApproxVelocity, VectorF>)
        .def("GetApproxVelocity5Frames", &Call<&A::GetApproxVelocity5Frames, VectorF>)
        .def("GetMass", &Call<&A::GetMass, float>)
        .def("GetOriginalMass", &OriginalMass)
        .def("GetMassRemainPerc", &MassRemain)
        .def("GetMassLossPerc", &MassLoss)
        .def("GetCenterOfMass", &Call<&A::GetCenterOfMass, VectorF>)
        .def("GetMassAndCenterOfMass", &MassAndCenterOfMass, luabind::pure_out_value(_2))
        .def("GetTotalArea", &Call<&A::GetArea, float>)
        .def("GetArea", &Call<&A::GetArea, float>)
        .def("GetOriginalArea", &OriginalArea)
        .def("GetAreaRemainPerc", &AreaRemain)
        .def("GetAreaLossPerc", &AreaLoss);
}

void AddAssemblyStartMethods(AssemblyClass& assembly)
{
    // Both AddShaking forms share one script name, and luabind tells them apart by the extra
    // boolean.
    assembly.def("GetInitPosition", &Read<VectorF, &A::mInitPosition>)
        .def("GetInitOrientation", &Read<float, &A::mInitOrientation>)
        .def("GetTargetVectorStart", &Call<&A::GetTargetVectorStart, VectorF>)
        .def("AddShaking", &Shake)
        .def("AddShaking", &ShakeBoth);
}

void AddAssemblyAtomizingMethods(AssemblyClass& assembly)
{
    // The positions are read and written as plain fields without further steps. The assembled
    // position lives in mAssemblerPos, in spite of the different script name.
    assembly.def("GetIsAtomizing", &Atomizing)
        .def("IsAtomizing", &Atomizing)
        .def("IsAssembling", &Assembling)
        .def("GetAtomizedPos", &Read<VectorF, &A::mAtomizedPos>)
        .def("SetAtomizedPos", &Write<VectorF, &A::mAtomizedPos>)
        .def("GetAssembledPos", &Read<VectorF, &A::mAssemblerPos>)
        .def("SetAssembledPos", &Write<VectorF, &A::mAssemblerPos>);
}

void AddAssemblyMotionMethods(AssemblyClass& assembly)
{
    // Methods that the assembly offers itself are bound directly. The two angle methods need their
    // own functions, because they reach through the scene and must cope with its absence.
    assembly.def("SetVelocity", &Do<&A::SetVelocity, VectorF, float>)
        .def("AddVelocity", &Do<&A::AddVelocity, VectorF>)
        .def("AddAngularVelocity", &AddAssemblyAngularVelocity)
        .def("AddAcceleration", &Do<&A::AddAcceleration, VectorF>)
        .def("AddAngularAcceleration", &Do<&A::AddAngularAcceleration, float>)
        .def("RotateVectorForGravity", &Call<&A::RotateVectorForGravity, VectorF, VectorF>)
        .def("RotateAngleForGravity", &AssemblyRotatedAngle)
        .def("UnRotateVectorForGravity", &Call<&A::UnRotateVectorForGravity, VectorF, VectorF>)
        .def("UnRotateAngleForGravity", &AssemblyUnrotatedAngle);
}

}  // namespace SLV
