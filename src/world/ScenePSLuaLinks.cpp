// The Lua arrays of particles/PSLinks.h, built in the scene's own Lua state.
// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "particles/PSLinks.h"
#include "physics/AssemblyList.h"
#include "physics/MOList.h"
#include "script/AssemblyWrap.h"
#include "script/LuaMan.h"
#include "script/MOWrap.h"
#include "world/scene/Scene.h"

#include <luabind/luabind.hpp>

namespace SLV {

namespace {

// Null when there is no scene, when it has no Lua manager, or when the manager holds no state; the
// callers turn each case into false.
lua_State* OpenSceneLuaState(Scene* scene)
{
    return scene && scene->mLuaMan ? scene->mLuaMan->mLuaState : nullptr;
}

}  // namespace

// On true one new table lies on top of the scene's Lua stack; on false nothing was pushed. Ids
// without an MO are skipped and n counts only those found, so the array has no gaps: for ids 7, 8,
// 9 with 8 gone, entry 1 is 7 and entry 2 is 9.
bool PushSceneMOHandlesForPS(Scene* scene, const int32_t* ids, int32_t count)
{
    lua_State* state = OpenSceneLuaState(scene);
    if (!state)
        return false;
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (scene->mMOs.GetMOByID(ids[i]))
            table[++n] = MOWrap{ids[i], scene};
    table.push(state);
    return true;
}

// Keeps the same stack and numbering rules as the MO version.
bool PushSceneAssemblyHandlesForPS(Scene* scene, const int32_t* ids, int32_t count)
{
    lua_State* state = OpenSceneLuaState(scene);
    if (!state)
        return false;
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (scene->mAssemblies.GetByID(ids[i]))
            table[++n] = AssemblyWrap{ids[i], scene, false};
    table.push(state);
    return true;
}

}  // namespace SLV
