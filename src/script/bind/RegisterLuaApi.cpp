#include "script/bind/LuaBindings.h"

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/make_function.hpp>

#include <cstdio>
#include <exception>

namespace SLV {

namespace {

// The free functions. Each takes exactly one number, so that anything else
// raises luabind's no-matching-overload error; a number that is no live
// script object's gives the empty handle or nil.
double GetCurrentlyScriptedObjectNumber()
{
    return double(GetCurrentlyScriptedObject());
}
// ToAssembly and ToBlueprint: a new handle for Lua to adopt, one per call.
AssemblyWrap* ToAssembly(double number)
{
    const void* assembly = ScriptedObjectOf(ScriptedObjectNumber(number), "Blueprint");
    return new AssemblyWrap(HandleOfAssembly(static_cast<const Assembly*>(assembly)));
}
Activity* ToActivity(double number)
{
    return Activity::FromObjectNumber(ScriptedObjectOf(ScriptedObjectNumber(number), "Activity"));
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
    using luabind::detail::deduce_signature;
    luabind::object globals = luabind::globals(state);
    globals["GetCurrentlyScriptedObject"] = luabind::make_function(state, &GetCurrentlyScriptedObjectNumber);
    const auto adopted = luabind::adopt(luabind::result);
    globals["ToAssembly"] = luabind::make_function(state, &ToAssembly, deduce_signature(&ToAssembly), adopted);
    globals["ToBlueprint"] = luabind::make_function(state, &ToAssembly, deduce_signature(&ToAssembly), adopted);
    globals["ToActivity"] = luabind::make_function(state, &ToActivity);
    luabind::module(state)[(RegisterMaterialClass(), RegisterSceneClass(), RegisterZurOzududaClass(),
                            RegisterSLVGameClass(), RegisterUserConfigClass(), RegisterSLVConfigClass())];
}

// The five globals, each set on its own (nil for an absent object), so that
// one whose class failed to register leaves the others in place.
void SetGame(lua_State* state)
{
    luabind::globals(state)["slv"] = gSLVGame;
}
void SetScene(lua_State* state)
{
    luabind::globals(state)["scene"] = SceneWrap();
}
// The activity of the scene current at the open: the fragment and copy
// scenes load while another scene is current, and theirs is that one's.
void SetActivity(lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    luabind::globals(state)["activity"] = scene ? scene->mActivity : nullptr;
}
void SetUserConfig(lua_State* state)
{
    luabind::globals(state)["cfg"] = gUserConfig;
}
void SetEngineConfig(lua_State* state)
{
    luabind::globals(state)["slvcfg"] = gSLVOptions;
}

// Each step runs in a protected call of its own: a C++ exception or a Lua
// error inside it (luabind's, or memory running out) becomes a message left
// on the stack, which the open files into the ring, and the steps after it
// still run. Nothing of it escapes into the open.
struct StepCall
{
    void (*mStep)(lua_State*);
};

int ProtectedStep(lua_State* state)
{
    const StepCall* call = static_cast<const StepCall*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    char message[512] = {};
    try
    {
        call->mStep(state);
    }
    catch (const std::exception& error)
    {
        std::snprintf(message, sizeof(message), "%s", error.what());
    }
    catch (...)
    {
        std::snprintf(message, sizeof(message), "%s", "unknown failure");
    }
    // Raised once no C++ object of the step is alive.
    if (message[0])
    {
        lua_pushstring(state, message);
        return lua_error(state);
    }
    return 0;
}

void RunStep(lua_State* state, void (*step)(lua_State*))
{
    StepCall call{step};
    lua_pushcfunction(state, &ProtectedStep);
    lua_pushlightuserdata(state, &call);
    // A failed step leaves its message; a finished one leaves nothing.
    lua_pcall(state, 1, 0, 0);
}

void RegisterLuaAPI(lua_State* state)
{
    for (void (*step)(lua_State*) : {&RegisterLuaClassesCore, &RegisterLuaClassesGameplay, &RegisterLuaClassesCamera,
                                     &RegisterLuaApiOwnStep, &SetGame, &SetScene, &SetActivity, &SetUserConfig,
                                     &SetEngineConfig, &InstallOperatorLayer})
        RunStep(state, step);
}

}  // namespace

void InstallLuaBindings()
{
    gLuaApi.mOpen = &OpenLuabind;
    gLuaApi.mRegister = &RegisterLuaAPI;
}

}  // namespace SLV
