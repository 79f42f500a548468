// The drive methods of the class "Joint" (LuaJointDrives.cpp), added to the
// class chain before LuaJoint.cpp registers it.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "physics/Joint.h"
#include "script/JointWrap.h"
#include "script/handles/Handles.h"

namespace SLV {

void AddJointDriveMethods(luabind::class_<JointWrap>& joint);

// Plain reads and writes of the joint members named after them; a dead
// handle reads the neutral value and writes nothing.
template <typename T, T Joint::*M>
T JointField(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j ? j->*M : T();
}
template <typename T, T Joint::*M>
void SetJointField(const JointWrap& h, T value)
{
    if (Joint* j = Get(h))
        j->*M = value;
}
// A rule of the joint (physics/JointSettings.h) on the handle's joint; the
// joint set applies the same rule to each of its joints.
template <auto F, typename... A>
void ApplyJointRule(const JointWrap& h, A... args)
{
    if (Joint* j = Get(h))
        F(*j, args...);
}

}  // namespace SLV
