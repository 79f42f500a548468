// Registration of the Lua class "Scene" and its global "scene" (SceneWrap),
// as far as the scene's sound calls go.
#pragma once

struct lua_State;

namespace SLV {

// luabind must be open on the state.
void RegisterSceneClass(lua_State* state);

}  // namespace SLV
