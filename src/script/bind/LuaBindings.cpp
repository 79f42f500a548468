#include "script/bind/LuaBindings.h"

#include "assembly/Assembly.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/bind/AssemblyWrap.h"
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

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <exception>
#include <string>

namespace SLV {

namespace {

int GetCurrentlyScriptedObjectLua(lua_State* state)
{
    if (void* owner = GetCurrentlyScriptedObject())
        lua_pushlightuserdata(state, owner);
    else
        lua_pushnil(state);
    return 1;
}

// ToBlueprint and ToAssembly: a new assembly handle for the scripted object.
// Anything but a registered blueprint's object number gives the empty handle.
int ToAssemblyLua(lua_State* state)
{
    void* owner = lua_islightuserdata(state, 1) ? lua_touserdata(state, 1) : nullptr;
    const std::string* kind = ScriptedClassOf(owner);
    if (!kind || *kind != "Blueprint")
        owner = nullptr;
    bool failed = false;
    try
    {
        // Only assemblies convert; their scripts are the ones that call this.
        const AssemblyWrap handle = HandleOfAssembly(static_cast<const Assembly*>(owner));
        luabind::object(state, handle).push(state);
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
        RegisterJointClass(state);
        RegisterMOClass(state);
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
}

}  // namespace

void InstallLuaBindings()
{
    gLuaApi.mOpen = &OpenLuabind;
    gLuaApi.mRegister = &RegisterLuaAPI;
}

}  // namespace SLV
