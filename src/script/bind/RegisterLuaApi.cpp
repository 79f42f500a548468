#include "script/bind/LuaBindings.h"

#include "assembly/Assembly.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/bind/LuaActivity.h"
#include "script/bind/LuaAssembly.h"
#include "script/bind/LuaBlueprint.h"
#include "script/bind/LuaClassesCore.h"
#include "script/bind/LuaController.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/LuaLight.h"
#include "script/bind/LuaMaterial.h"
#include "script/bind/LuaSLVGame.h"
#include "script/bind/LuaScene.h"
#include "script/bind/LuaSound.h"
#include "script/bind/LuaZurOzududa.h"
#include "script/bind/detail/LuaOperators.h"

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
    const Assembly* assembly = static_cast<const Assembly*>(ScriptedObjectOf(ScriptedObjectNumber(state, 1), "Blueprint"));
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

void RegisterLuaAPI(lua_State* state)
{
    try
    {
        RegisterSLVGameClass(state);
        RegisterLuaClassesCore(state);
        RegisterLightClass(state);
        RegisterSoundClasses(state);
        RegisterSceneClass(state);
        RegisterMaterialClass(state);
        RegisterTimerClass(state);
        RegisterJointClass(state);
        RegisterJointsSetClass(state);
        RegisterTOClass(state);
        RegisterMOClass(state);
        RegisterMOsSetClass(state);
        RegisterPSClass(state);
        RegisterBlueprintClass(state);
        RegisterAssemblyClasses(state);
        RegisterControllerClasses(state);
        RegisterActivityClass(state);
        RegisterZurOzududaClass(state);
    }
    catch (const std::exception& error)
    {
        lua_pushstring(state, error.what());
    }
    lua_register(state, "GetCurrentlyScriptedObject", &GetCurrentlyScriptedObjectLua);
    lua_register(state, "ToBlueprint", &ToAssemblyLua);
    lua_register(state, "ToAssembly", &ToAssemblyLua);
    lua_register(state, "ToActivity", &ToActivityLua);
    InstallOperatorLayer(state);
}

}  // namespace

void InstallLuaBindings()
{
    gLuaApi.mOpen = &OpenLuabind;
    gLuaApi.mRegister = &RegisterLuaAPI;
}

}  // namespace SLV
