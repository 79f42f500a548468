// Registration of the Lua class "Blueprint": the blueprint editor's API on
// the blueprint of an assembly.
#pragma once

struct lua_State;

namespace SLV {

class Blueprint;
struct SceneWrap;

// Registers the class "Blueprint"; luabind must be open on the state.
void RegisterBlueprintClass(lua_State* state);
// Lua GetEditBlueprint of "Scene": the blueprint being edited, or nil.
Blueprint* GetEditBlueprint(const SceneWrap& scene);

}  // namespace SLV
