// The Lua class "Blueprint" is long; its registration is split over two
// files so that neither takes long to compile. Only the script folder
// includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

class Blueprint;

using BlueprintClass = luabind::class_<Blueprint>;

// The accessors of the selected MO, joint, PS and light entries.
void AddBlueprintEntryMethods(BlueprintClass& blueprint);

}  // namespace SLV
