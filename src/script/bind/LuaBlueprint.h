// Registration of the Lua class "Blueprint": the blueprint editor's API on
// the blueprint of an assembly, held by scripts as a reference that dies with
// the assembly.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/object.hpp>

#include "script/handles/CheckedRef.h"

struct lua_State;

namespace SLV {

class Assembly;
class Blueprint;
struct SceneWrap;

// The assembly's blueprint; the reference of no object for null.
CheckedRef<Blueprint> RefOfBlueprint(Assembly* assembly);
// Lua GetEditBlueprint of "Scene": the blueprint being edited, or nil.
luabind::object GetEditBlueprint(const SceneWrap& scene, lua_State* state);

}  // namespace SLV
