#include "script/bind/LuaBindings.h"

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/DownloadedScripts.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/SceneRuntime.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/make_function.hpp>

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>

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

// Work on the state runs in a protected call: a C++ exception or a Lua error
// inside it (luabind's, or memory running out) becomes a message left on the
// stack, which the open files into the ring, and the work after it still
// runs. A step's registration chain is kept outside the protected call, so a
// Lua error leaves it whole for the next state.
struct ProtectedWork
{
    void (*mWork)(lua_State*) = nullptr;
    const luabind::scope* mChain = nullptr;
};

int RunProtectedWork(lua_State* state)
{
    const ProtectedWork* work = static_cast<const ProtectedWork*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    char message[512] = {};
    try
    {
        if (work->mChain)
        {
            // A module without a name: the classes go into the global table.
            lua_pushglobaltable(state);
            work->mChain->register_(state);
            lua_settop(state, 0);
        }
        else
        {
            work->mWork(state);
        }
    }
    catch (const std::exception& error)
    {
        std::snprintf(message, sizeof(message), "%s", error.what());
    }
    catch (...)
    {
        std::snprintf(message, sizeof(message), "%s", "unknown failure");
    }
    // Raised once no C++ object of the work is alive.
    if (message[0])
    {
        lua_pushstring(state, message);
        return lua_error(state);
    }
    return 0;
}

void RunProtected(lua_State* state, const ProtectedWork& work)
{
    lua_pushcfunction(state, &RunProtectedWork);
    lua_pushlightuserdata(state, const_cast<ProtectedWork*>(&work));
    // A failure leaves its message; finished work leaves nothing.
    lua_pcall(state, 1, 0, 0);
}

// Building a step's chain of registrations costs about as much as
// registering it, and the chain never changes: it is built at the first open
// and registered into every state after it. Registering only reads a chain
// (luabind moves a class's enum constants into the first state; none of ours
// has any, and the registration tests open many states), but two states may
// open at once, so each kept chain is registered under its lock, taken outside
// the protected call that a Lua error leaves.
struct KeptChain
{
    std::mutex mLock;
    std::unique_ptr<luabind::scope> mChain;
};

void Register(lua_State* state, KeptChain& kept, luabind::scope (*build)())
{
    std::lock_guard<std::mutex> lock(kept.mLock);
    // A build that throws leaves no chain; the next open tries again.
    if (!kept.mChain)
        kept.mChain = std::make_unique<luabind::scope>(build());
    RunProtected(state, ProtectedWork{nullptr, kept.mChain.get()});
}

// Classes 1 to 14: the value classes, then the world's objects.
luabind::scope BuildClassesCore()
{
    return (RegisterVectorFClass(), RegisterVectorIClass(), RegisterAngleClass(), RegisterIntervalFClass(),
            RegisterIntervalIClass(), RegisterRectIClass(), RegisterRectFClass(), RegisterColorRGBClass(),
            RegisterColorRGBAClass(), RegisterTOClass(), RegisterMOClass(), RegisterMOsSetClass(), RegisterPSClass());
}
void RegisterLuaClassesCore(lua_State* state)
{
    static KeptChain kept;
    Register(state, kept, &BuildClassesCore);
}

// Classes 15 to 29: what blueprints, players and activities are made of.
luabind::scope BuildClassesGameplay()
{
    return (RegisterTimerClass(), RegisterJointClass(), RegisterJointsSetClass(), RegisterBlueprintClass(),
            RegisterAssemblyClass(), RegisterControllerClass(), RegisterBPsAddedToControllersClass(),
            RegisterBPAddedToControllerInfoClass(), RegisterUIBarClass(), RegisterLightClass(),
            RegisterDrawOptionsClass(), RegisterActivityClass(), RegisterSoundSetClass(), RegisterSoundSetManClass(),
            RegisterSoundClass());
}
void RegisterLuaClassesGameplay(lua_State* state)
{
    static KeptChain kept;
    Register(state, kept, &BuildClassesGameplay);
}

// Classes 30 to 33.
luabind::scope BuildClassesCamera()
{
    return (RegisterRadarClass(), RegisterRadarManClass(), RegisterRadarSignalClass(), RegisterCameraClass(),
            RegisterConstructClass());
}
void RegisterLuaClassesCamera(lua_State* state)
{
    static KeptChain kept;
    Register(state, kept, &BuildClassesCamera);
}

void RegisterFreeFunctions(lua_State* state)
{
    using luabind::detail::deduce_signature;
    luabind::object globals = luabind::globals(state);
    globals["GetCurrentlyScriptedObject"] = luabind::make_function(state, &GetCurrentlyScriptedObjectNumber);
    const auto adopted = luabind::adopt(luabind::result);
    globals["ToAssembly"] = luabind::make_function(state, &ToAssembly, deduce_signature(&ToAssembly), adopted);
    globals["ToBlueprint"] = luabind::make_function(state, &ToAssembly, deduce_signature(&ToAssembly), adopted);
    globals["ToActivity"] = luabind::make_function(state, &ToActivity);
}

luabind::scope BuildClassesOwnStep()
{
    return (RegisterMaterialClass(), RegisterSceneClass(), RegisterZurOzududaClass(), RegisterSLVGameClass(),
            RegisterUserConfigClass(), RegisterSLVConfigClass());
}

// The free functions, then the classes of the scene, the editor builder, the
// game and the two configurations.
void RegisterLuaApiOwnStep(lua_State* state)
{
    RunProtected(state, ProtectedWork{&RegisterFreeFunctions});
    static KeptChain kept;
    Register(state, kept, &BuildClassesOwnStep);
    AddSceneRawMethods(state);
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
    SceneCore* core = CurrentCore();
    luabind::globals(state)["activity"] = core ? RuntimeOf(core)->mActivity : nullptr;
}
void SetUserConfig(lua_State* state)
{
    luabind::globals(state)["cfg"] = gUserConfig;
}
void SetEngineConfig(lua_State* state)
{
    luabind::globals(state)["slvcfg"] = gSLVOptions;
}

void RegisterLuaAPI(lua_State* state)
{
    // Building a chain can throw too (out of memory); then that step is left out.
    for (void (*step)(lua_State*) :
         {&RegisterLuaClassesCore, &RegisterLuaClassesGameplay, &RegisterLuaClassesCamera, &RegisterLuaApiOwnStep})
    {
        char message[512] = {};
        try
        {
            step(state);
        }
        catch (const std::exception& error)
        {
            std::snprintf(message, sizeof(message), "%s", error.what());
        }
        if (message[0])
            lua_pushstring(state, message);
    }
    for (void (*global)(lua_State*) : {&SetGame, &SetScene, &SetActivity, &SetUserConfig, &SetEngineConfig})
        RunProtected(state, ProtectedWork{global});
    RunProtected(state, ProtectedWork{&InstallOperatorLayer});
    // Last: every method registered above is on the list or guarded.
    RunProtected(state, ProtectedWork{&GuardUnlistedMethods});
}

}  // namespace

void InstallLuaBindings()
{
    gLuaApi.mOpen = &OpenLuabind;
    gLuaApi.mRegister = &RegisterLuaAPI;
}

}  // namespace SLV
