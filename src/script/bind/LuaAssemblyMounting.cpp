// The "Assembly" methods of joint poses by name prefix, mirroring, mounting
// and linking MOs on joints, and the questions of who hangs on whom.
#include <string>

#include "assembly/Assembly.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/detail/LuaAssemblyParts.h"

namespace SLV {

namespace {

using namespace assemblybind;
bool Owns(const Assembly& a, const Joint* joint)
{
    // The list holds non-const pointers, so the cast is there just to match the element type for
    // the comparison; the joint is not changed. Null is turned away first.
    return joint && Holds(a.mJoints, const_cast<Joint*>(joint));
}
// Mount joint states, as the mounting operations define them.
bool JointMountsOnMO(const Joint& j)
{
    // The world flag is tested the opposite way in JointMountsOnWorld, so a joint can satisfy at
    // most one of the two. A mount joint with neither the world flag nor a second MO satisfies
    // none and counts as unused here.
    return j.mIsMountJoint && !j.mWorldJoint && j.mMOA && j.mMOB;
}
bool JointMountsOnWorld(const Joint& j)
{
    // The second MO is not asked for, since the world takes its place.
    return j.mIsMountJoint && j.mWorldJoint && j.mMOA;
}

object NearestFreeMountJoint(const AssemblyWrap& h, const VectorF& point, lua_State* state)
{
    const Assembly* a = Get(h);
    // The fixed true restricts the search to voluntary joints. NearestMountableJoint makes the
    // same call and leaves that choice to the script.
    return a ? JointObject(state, a->GetNearestFreeMountJoint(point, true)) : object();
}
object NearestMountableJoint(const AssemblyWrap& h, const VectorF& point, bool voluntaryOnly, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? JointObject(state, a->GetNearestFreeMountJoint(point, voluntaryOnly)) : object();
}
// Registered under two script names, so a change here affects both GetFirstFreeMountJoint and
// GetFirstMountableJoint.
object FirstFreeMountJoint(const AssemblyWrap& h, bool voluntaryOnly, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? JointObject(state, a->GetFirstFreeMountJoint(voluntaryOnly)) : object();
}
object MountedToJoint(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? JointObject(state, a->GetMountedToJoint()) : object();
}
// which: 0 every mount joint, 1 those in use, 2 the free ones; nil without a scene.
template <int Which>
object MountJoints(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    // The joints are gathered into a local list, so the assembly keeps no trace of the query, in
    // contrast to the tag and pile queries that fill mTargetScratch.
    BasicArray<Joint*> list;
    a->CollectMountJoints(Which, list);
    return Table(state, *a, list);
}
// Linking and mounting with handles; a nil or stale handle arrives as null.
bool LinkMO(const AssemblyWrap& h, const MOWrap* mo, const VectorF& pointB, const JointWrap* joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Arg(mo);
    Joint* j = Arg(joint);
    // The three lookups come first and are tested together, so LinkMO is entered only with real
    // objects. False therefore covers a missing argument as well as a link that failed.
    return a && body && j && a->LinkMO(body, pointB, j, stamp);
}
// Same steps and argument order as LinkMO, but it ends in the mounting operation.
bool MountMO(const AssemblyWrap& h, const MOWrap* mo, const VectorF& pointB, const JointWrap* joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Arg(mo);
    Joint* j = Arg(joint);
    return a && body && j && a->MountMO(body, pointB, j, stamp);
}
// The joints are given by name: first the one on the MO, then the one on this assembly's side.
// Just the MO has to be resolved here, and the names go on unchanged.
bool LinkMOByJointNames(const AssemblyWrap& h, const MOWrap* mo, const std::string& moJoint,
                        const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Arg(mo);
    return a && body && a->LinkMOByJointNames(body, moJoint, joint, stamp);
}
bool MountMOByJointNames(const AssemblyWrap& h, const MOWrap* mo, const std::string& moJoint,
                         const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Arg(mo);
    return a && body && a->MountMOByJointNames(body, moJoint, joint, stamp);
}
// Bound to the same script name as MountMOByJointNames. The missing second string is what selects
// this form, which names a single joint.
bool MountMOByJointName(const AssemblyWrap& h, const MOWrap* mo, const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Arg(mo);
    return a && body && a->MountMOByJointName(body, joint, stamp);
}
bool UnlinkMOsAtJoint(const AssemblyWrap& h, const JointWrap* joint)
{
    Assembly* a = Get(h);
    Joint* j = Arg(joint);
    return a && j && a->UnlinkMOsAtJoint(j);
}
bool UnmountAtJoint(const AssemblyWrap& h, const JointWrap* joint)
{
    Assembly* a = Get(h);
    Joint* j = Arg(joint);
    return a && j && a->UnmountAtJoint(j);
}
// There is no MO to resolve because the other side is the world; the point takes its place.
bool MountToWorld(const AssemblyWrap& h, const JointWrap* joint, const VectorF& point, bool stamp)
{
    Assembly* a = Get(h);
    Joint* j = Arg(joint);
    return a && j && a->MountToWorld(j, point, stamp);
}
// The joint comes before the MO here, the reverse of MountMO, so the arguments of the two cannot
// be swapped over by habit.
bool MountToJoint(const AssemblyWrap& h, const JointWrap* joint, const MOWrap* mo, const VectorF& pointB, bool stamp)
{
    Assembly* a = Get(h);
    Joint* j = Arg(joint);
    MO* body = Arg(mo);
    return a && j && body && a->MountToJoint(j, body, pointB, stamp);
}
bool HasAssemblyMounted(const AssemblyWrap& h, const AssemblyWrap* other)
{
    const Assembly* a = Get(h);
    // The other assembly arrives as a pointer that may be null, hence Other and the test on b
    // before the question is asked.
    const Assembly* b = Other(other);
    return a && b && a->HasAssemblyMounted(b);
}

// Questions about one of this assembly's mount joints, named or by handle.
const Joint* OwnJoint(const Assembly& a, const std::string& name)
{
    // The search runs within this assembly, so a joint found by name belongs to it and needs no
    // further check.
    return a.GetJointByName(name);
}
const Joint* OwnJoint(const Assembly& a, const JointWrap* joint)
{
    // A handle can point to a joint of some other assembly. Such a joint is turned into null, so
    // the questions below answer nil or false for it just as for an unknown name.
    const Joint* j = Arg(joint);
    return Owns(a, j) ? j : nullptr;
}
// K is a string or a joint handle, and the matching OwnJoint overload is chosen at compile time.
// The same scheme serves the templates that follow.
template <typename K>
object AssemblyMountedToJoint(const AssemblyWrap& h, K key, lua_State* state)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // The mounted assembly is the one linked to the joint's second MO. That MO is read only after
    // JointMountsOnMO has confirmed it exists, and if it has no linked assembly the result is nil.
    const Assembly* mounted = j && JointMountsOnMO(*j) ? j->mMOB->mAssemblyLinked : nullptr;
    return mounted ? object(state, HandleOfAssembly(mounted)) : object();
}
template <typename K>
object MOMountedToJoint(const AssemblyWrap& h, K key, lua_State* state)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // Stops at the second MO itself, so it can give a result where AssemblyMountedToJoint gives
    // nil because that MO has no linked assembly.
    return j && JointMountsOnMO(*j) ? MOObject(state, j->mMOB) : object();
}
template <typename K>
bool MountJointIsMounted(const AssemblyWrap& h, K key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // A joint can only have been found through an assembly, so the test on j covers a as well. The
    // answer comes from the assembly and not from the two helpers above.
    return j && a->GetMountJointIsMounted(j);
}
template <typename K>
bool MountJointIsMountedToMO(const AssemblyWrap& h, K key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    return j && JointMountsOnMO(*j);
}
template <typename K>
bool MountJointIsMountedToWorld(const AssemblyWrap& h, K key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // False for a joint that holds an MO, since the world flag decides between this question and
    // MountJointIsMountedToMO.
    return j && JointMountsOnWorld(*j);
}

void InstantMirror(const AssemblyWrap& h, const VectorF& axisPoint, float value)
{
    if (Assembly* a = Get(h))
        a->InstantMirror(axisPoint, value);
}
// With the flag, every assembly held by one of its mount joints in use mirrors too, once each.
void MirrorWithMounted(const AssemblyWrap& h, bool withMounted)
{
    Assembly* a = Get(h);
    if (!a)
        return;
    // The assembly itself mirrors in either case, before the mounted ones are collected.
    a->Mirror();
    if (!withMounted)
        return;
    BasicArray<Assembly*> mounted;
    a->CollectAssembliesMountedByAT(std::string(), mounted);
    for (int32_t i = 0; i < mounted.count; ++i)
    {
        // Starting with true for the assembly itself keeps it from being mirrored a second time if
        // the list contains it.
        bool seen = mounted.data[i] == a;
        // An assembly held by two joints can be listed twice. In a list X, Y, X the third entry
        // matches the first and is skipped, so X mirrors once. The inner loop stops at the first
        // match.
        for (int32_t k = 0; k < i && !seen; ++k)
            seen = mounted.data[k] == mounted.data[i];
        if (!seen)
            mounted.data[i]->Mirror();
    }
}
// Provides the form without arguments, as luabind needs a separate function for it.
void MirrorAlone(const AssemblyWrap& h)
{
    MirrorWithMounted(h, false);
}
// The pose angle of the last joint with the name; 0 when either is missing.
float AngleByPose(const AssemblyWrap& h, const std::string& jointName, const std::string& pose)
{
    const Assembly* a = Get(h);
    const Joint* joint = a ? a->GetJointByName(jointName) : nullptr;
    // The first pose with the name wins. The joint test in the loop condition makes an unknown
    // joint fall through to 0, which a script cannot tell from a pose whose angle is really 0.
    for (int32_t i = 0; joint && i < joint->mPoses.count; ++i)
        if (joint->mPoses.data[i]->mName == pose)
            return joint->mPoses.data[i]->mAngle;
    return 0.0f;
}

bool IsMountedToAssembly(const AssemblyWrap& h, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    Assembly* partner = Other(other);
    // Asks in the opposite direction to HasAssemblyMounted: the partner is the one that holds. An
    // assembly is not counted as mounted to itself.
    return self && partner && partner != self && partner->HasAssemblyMounted(self);
}
bool IsAtAllMountedTo(const AssemblyWrap& h, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    Assembly* partner = Other(other);
    // Either may hold the other. The second question is left out when both are the same assembly,
    // because it would just repeat the first.
    return self && partner && (self->HasAssemblyMounted(partner) || (partner != self && partner->HasAssemblyMounted(self)));
}
bool IsMountedToAnything(const AssemblyWrap& h)
{
    const Assembly* self = Get(h);
    // The joint pointer is used as a yes or no, so no joint means not mounted.
    return self && self->GetMountedToJoint();
}
bool UnmountAssembly(const AssemblyWrap& h, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    // The partner goes on exactly as Other returns it, so what a missing one means is decided in
    // Assembly::UnmountAssembly.
    return self && self->UnmountAssembly(Other(other));
}
bool UnmountFromAssembly(const AssemblyWrap& h, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    // The reverse direction of UnmountAssembly, with the partner handed on in the same way.
    return self && self->UnmountFromAssembly(Other(other));
}
object AssemblyMountedByAT(const AssemblyWrap& h, const std::string& tag, lua_State* state)
{
    const Assembly* self = Get(h);
    return self ? AssemblyObject(state, self->GetAssemblyMountedByAT(tag)) : object();
}
object MountedToAssemblyByAT(const AssemblyWrap& h, const std::string& tag, lua_State* state)
{
    const Assembly* self = Get(h);
    return self ? AssemblyObject(state, self->GetMountedToAssemblyByAT(tag)) : object();
}
object AssembliesMountedByAT(const AssemblyWrap& h, const std::string& tag, lua_State* state)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // The scratch list belongs to the assembly and is used again by the two functions that follow,
    // so its content must be turned into a table before another of these queries runs. Writing to
    // it is also why the assembly is not const.
    self->CollectAssembliesMountedByAT(tag, self->mTargetScratch);
    return Table(state, *self, self->mTargetScratch);
}
object MountedToAssembliesByAT(const AssemblyWrap& h, const std::string& tag, lua_State* state)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // Looks the other way from AssembliesMountedByAT, at those this assembly is mounted to, and
    // overwrites the same scratch list.
    self->CollectMountedToAssembliesByAT(tag, self->mTargetScratch);
    return Table(state, *self, self->mTargetScratch);
}
// Which: -1 the whole pile; 1 voluntary and 0 involuntary, without the assembly itself.
template <int Which>
object MountPile(const AssemblyWrap& h, lua_State* state)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // A reference, not a copy: the trimming below changes the assembly's scratch list itself.
    BasicArray<Assembly*>& pile = self->mTargetScratch;
    if (Which < 0)
        self->CollectMountPile(pile);
    else
    {
        // Which is 1 or 0 on this path, and the comparison turns it into the voluntary flag.
        self->CollectMountPileByVoluntary(pile, Which == 1);
        // Relies on the collection placing the assembly itself at index 0. That entry is moved to
        // the end and cut off, so a pile of 3 leaves 2. The count test keeps an empty pile from
        // asking for index -1.
        if (pile.count > 0)
            pile.MoveElement(0, pile.count - 1), pile.SetSize(pile.count - 1, pile.capacity);
    }
    return Table(state, *self, pile);
}

}  // namespace


void AddAssemblyPoseMethods(AssemblyClass& assembly)
{
    // Mirror has two forms under one name, and the boolean selects the one that can include
    // mounted assemblies. IsMirrored and GetMirrored read the same field.
    assembly.def("Mirror", &MirrorAlone)
        .def("Mirror", &MirrorWithMounted)
        .def("InstantMirror", &InstantMirror)
        .def("IsMirrored", &Read<bool, &A::mMirrored>)
        .def("GetMirrored", &Read<bool, &A::mMirrored>)
        .def("SetAngularSpringAnglesByPose", &Do<&A::SetAngularSpringAnglesByPose, const std::string&, const std::string&>)
        .def("GetAngularSpringAngleByPose", &AngleByPose)
        .def("SetAngularSpringPowers", &Do<&A::SetAngularSpringPowers, const std::string&, float>)
        .def("SetAngularFrictions", &Do<&A::SetAngularFrictions, const std::string&, float>)
        .def("FadeAngularSpringAnglesByPose", &Do<&A::FadeAngularSpringAnglesByPose, const std::string&, const std::string&, float>)
        .def("SetAngularSpringAngleFadePaused", &Do<&A::SetAngularSpringAngleFadePaused, const std::string&, bool>)
        .def("MirrorPose", &Do<&A::MirrorPose, const std::string&, const std::string&>)
        .def("SetGearCramp", &Do<&A::SetGearCramp, const std::string&, bool>)
        .def("SetGearCrampWhenSpringsAtTarget", &Do<&A::SetGearCrampWhenSpringsAtTarget, const std::string&, bool, float>)
        .def("SetBreakJointMinForces", &Do<&A::SetBreakJointMinForces, const std::string&, float>);
}

void AddAssemblyMountingMethods(AssemblyClass& assembly)
{
    // Several questions are registered twice under one name, once for a joint name and once for a
    // handle. MOMountedToJoint is the exception: its name form has a script name of its own,
    // ending in ByName.
    assembly.def("LinkMO", &LinkMO)
        .def("LinkMOByJointNames", &LinkMOByJointNames)
        .def("UnlinkMOsAtJoint", &UnlinkMOsAtJoint)
        .def("MountMO", &MountMO)
        .def("MountMOByJointNames", &MountMOByJointNames)
        .def("MountMOByJointNames", &MountMOByJointName)
        .def("MountToWorld", &MountToWorld)
        .def("MountToJoint", &MountToJoint)
        .def("UnmountAtJoint", &UnmountAtJoint)
        .def("UnmountAssembly", &UnmountAssembly)
        .def("UnmountFromAssembly", &UnmountFromAssembly)
        .def("HasAssemblyMounted", &HasAssemblyMounted)
        .def("IsMountedToAssembly", &IsMountedToAssembly)
        .def("IsAtAllMountedTo", &IsAtAllMountedTo)
        .def("IsMountedToAnything", &IsMountedToAnything)
        .def("GetNearestAndFreeMountJoint", &NearestFreeMountJoint)
        .def("GetNearestMountableJoint", &NearestMountableJoint)
        .def("GetFirstFreeMountJoint", &FirstFreeMountJoint)
        .def("GetFirstMountableJoint", &FirstFreeMountJoint)
        .def("GetMountedToJoint", &MountedToJoint)
        .def("GetAssemblyMountedToJoint", &AssemblyMountedToJoint<std::string>)
        .def("GetAssemblyMountedToJoint", &AssemblyMountedToJoint<const JointWrap*>)
        .def("GetMOMountedToJointByName", &MOMountedToJoint<std::string>)
        .def("GetMOMountedToJoint", &MOMountedToJoint<const JointWrap*>)
        .def("GetAssemblyMountedByAT", &AssemblyMountedByAT)
        .def("GetMountedToAssemblyByAT", &MountedToAssemblyByAT)
        .def("GetMountJointIsMounted", &MountJointIsMounted<std::string>)
        .def("GetMountJointIsMounted", &MountJointIsMounted<const JointWrap*>)
        .def("GetMountJointIsMountedToMO", &MountJointIsMountedToMO<std::string>)
        .def("GetMountJointIsMountedToMO", &MountJointIsMountedToMO<const JointWrap*>)
        .def("GetMountJointIsMountedToWorld", &MountJointIsMountedToWorld<std::string>)
        .def("GetMountJointIsMountedToWorld", &MountJointIsMountedToWorld<const JointWrap*>)
        .def("GetAssembliesMountedByAT", &AssembliesMountedByAT)
        .def("GetMountedToAssembliesByAT", &MountedToAssembliesByAT)
        .def("GetMountJoints", &MountJoints<0>)
        .def("GetMountJointsMounted", &MountJoints<1>)
        .def("GetMountableJoints", &MountJoints<2>)
        .def("GetAllAssembliesInMountPile", &MountPile<-1>)
        .def("GetAllAssembliesMountedVoluntary", &MountPile<1>)
        .def("GetAllAssembliesMountedInvoluntary", &MountPile<0>);
}

}  // namespace SLV
