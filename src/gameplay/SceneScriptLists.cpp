// The whole-list queries that hand a script every world object of a kind.
#include <lua.hpp>

#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneQueries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/ControllerWrap.h"
#include "script/LuaHandles.h"
#include "world/Light.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

void SceneQueries::GetAssemblies(lua_State* state)
{
    BasicArray<Assembly*> list;
    for (int32_t i = 0; i < mScene.mAssemblies.count; ++i)
        list.Add(mScene.mAssemblies.data[i]);
    PushAssemblyTable(state, list);
}

void SceneQueries::GetMOs(lua_State* state)
{
    BasicArray<MO*> list;
    for (int32_t i = 0; i < mScene.mMOs.count; ++i)
        list.Add(mScene.mMOs.data[i]);
    PushMOTable(state, list);
}

void SceneQueries::GetPSs(lua_State* state)
{
    BasicArray<PS*> list;
    const DefaultMan<PS>& roots = mScene.mPSs.mPSs;
    for (int32_t i = 0; i < roots.count; ++i)
        list.Add(roots.data[i]);
    PushPSTable(state, list);
}

void SceneQueries::GetJoints(lua_State* state)
{
    BasicArray<Joint*> list;
    for (int32_t i = 0; i < mScene.mJoints.count; ++i)
        list.Add(mScene.mJoints.data[i]);
    PushJointTable(state, list);
}

void SceneQueries::GetLights(lua_State* state)
{
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mScene.mLights.GetCount(); ++i)
        if (Light* light = mScene.mLights.GetAt(i))
            table[++n] = light;
    table.push(state);
}

void SceneQueries::GetControllers(lua_State* state)
{
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    const DefaultMan<Controller>& list = mScene.mControllers->mControllers;
    for (int32_t i = 0; i < list.count; ++i)
        if (const Controller* controller = list.data[i])
            table[++n] = ControllerWrap{controller->mID, &mScene};
    table.push(state);
}

void Scene::GetAssemblies(lua_State* state) { mQueries->GetAssemblies(state); }
void Scene::GetMOs(lua_State* state) { mQueries->GetMOs(state); }
void Scene::GetPSs(lua_State* state) { mQueries->GetPSs(state); }
void Scene::GetJoints(lua_State* state) { mQueries->GetJoints(state); }
void Scene::GetLights(lua_State* state) { mQueries->GetLights(state); }
void Scene::GetControllers(lua_State* state) { mQueries->GetControllers(state); }

}  // namespace SLV
