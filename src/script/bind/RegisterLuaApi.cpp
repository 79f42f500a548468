#include "script/bind/LuaBindings.h"

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/bind/LuaActivity.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <exception>
#include <string>

namespace SLV {

namespace {

int GetCurrentlyScriptedObjectLua(lua_State* state)
{
    lua_pushnumber(state, lua_Number(GetCurrentlyScriptedObject()));
    return 1;
}

// ToBlueprint and ToAssembly: a new assembly handle for the blueprint whose
// registration number that is; any other value gives the empty handle.
int ToAssemblyLua(lua_State* state)
{
    const Assembly* assembly =
        static_cast<const Assembly*>(ScriptedObjectOf(ScriptedObjectNumber(state, 1), "Blueprint"));
    bool failed = false;
    try
    {
        luabind::object(state, HandleOfAssembly(assembly)).push(state);
    }
    catch (const std::exception&)
    {
        failed = true;
    }
    // The Lua error is raised once no C++ object is alive.
    if (failed)
        return luaL_error(state, "ToAssembly: the handle could not be made");
    return 1;
}

void OpenLuabind(lua_State* state)
{
    luabind::open(state);
}

// Classes 1 to 13: the value classes, then the world's objects.
void RegisterLuaClassesCore(lua_State* state)
{
    luabind::module(state)[(RegisterVectorFClass(), RegisterVectorIClass(), RegisterAngleClass(),
                            RegisterIntervalFClass(), RegisterIntervalIClass(), RegisterRectIClass(),
                            RegisterRectFClass(), RegisterColorRGBClass(), RegisterColorRGBAClass(), RegisterTOClass(),
                            RegisterMOClass(), RegisterMOsSetClass(), RegisterPSClass(), RegisterPSSoundSetsClass())];
}

// Classes 14 to 28: what blueprints, players and activities are made of.
void RegisterLuaClassesGameplay(lua_State* state)
{
    luabind::module(
        state)[(RegisterTimerClass(), RegisterJointClass(), RegisterJointsSetClass(), RegisterBlueprintClass(),
                RegisterAssemblyClass(), RegisterControllerClass(), RegisterBPsAddedToControllersClass(),
                RegisterBPAddedToControllerInfoClass(), RegisterUIBarClass(), RegisterLightClass(),
                RegisterActivityClass(), RegisterSoundSetClass(), RegisterSoundSetManClass(), RegisterSoundClass())];
}

// Classes 29 to 33.
void RegisterLuaClassesCamera(lua_State* state)
{
    luabind::module(
        state)[(RegisterRadarClass(), RegisterRadarManClass(), RegisterRadarSignalClass(), RegisterConstructClass())];
}

// The free functions, then the classes of the scene, the editor builder, the
// game and the two configurations.
void RegisterLuaApiOwnStep(lua_State* state)
{
    lua_register(state, "GetCurrentlyScriptedObject", &GetCurrentlyScriptedObjectLua);
    lua_register(state, "ToAssembly", &ToAssemblyLua);
    lua_register(state, "ToBlueprint", &ToAssemblyLua);
    lua_register(state, "ToActivity", &ToActivityLua);
    luabind::module(
        state)[(RegisterMaterialClass(), RegisterSceneClass(), RegisterZurOzududaClass(), RegisterSLVGameClass(),
                            RegisterUserConfigClass(), RegisterSLVConfigClass())];
}

void SetLuaApiGlobals(lua_State* state)
{
    luabind::object globals = luabind::globals(state);
    if (gSLVGame)
        globals["slv"] = gSLVGame;
    globals["scene"] = SceneWrap();
    // The activity of the scene current at the open: the fragment and copy
    // scenes load while another scene is current, and theirs is that one's.
    Scene* scene = SceneWrap::GetScene();
    if (scene && scene->mActivity)
        globals["activity"] = scene->mActivity;
    if (gUserConfig)
        globals["cfg"] = gUserConfig;
    if (gSLVOptions)
        globals["slvcfg"] = gSLVOptions;
}

// Each step on its own: a step that fails leaves its message on the stack
// for the open to file, and the steps after it still run.
template <void (*Step)(lua_State*)>
void RunStep(lua_State* state)
{
    try
    {
        Step(state);
    }
    catch (const std::exception& error)
    {
        lua_pushstring(state, error.what());
    }
}

void RegisterLuaAPI(lua_State* state)
{
    RunStep<&RegisterLuaClassesCore>(state);
    RunStep<&RegisterLuaClassesGameplay>(state);
    RunStep<&RegisterLuaClassesCamera>(state);
    RunStep<&RegisterLuaApiOwnStep>(state);
    RunStep<&SetLuaApiGlobals>(state);
    InstallOperatorLayer(state);
}

}  // namespace

void InstallLuaBindings()
{
    gLuaApi.mOpen = &OpenLuabind;
    gLuaApi.mRegister = &RegisterLuaAPI;
}

}  // namespace SLV
