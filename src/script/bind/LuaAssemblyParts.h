// The "Assembly" methods that work with MO, Joint and Controller handles,
// added to the class chain before it is registered.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/handles/Handles.h"

namespace SLV {

void AddAssemblyPartMethods(luabind::class_<AssemblyWrap>& assembly);
// LuaAssemblyLife.cpp: dead, hidden, active, destruction, zones and team tag.
void AddAssemblyLifeMethods(luabind::class_<AssemblyWrap>& assembly);
// LuaMOsSet.cpp: MOSet, the assembly's MO set with its name filter.
void AddAssemblyMOSetMethods(luabind::class_<AssemblyWrap>& assembly);

}  // namespace SLV
