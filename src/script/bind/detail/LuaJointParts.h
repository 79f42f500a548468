// The drive methods of the class "Joint" (LuaJointDrives.cpp), added to the
// class chain before LuaJoint.cpp registers it.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/JointWrap.h"

namespace SLV {

void AddJointDriveMethods(luabind::class_<JointWrap>& joint);

}  // namespace SLV
