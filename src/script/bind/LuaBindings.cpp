#include "script/LuaAPI.h"

#include "script/AssemblyWrap.h"
#include "script/LuaActivity.h"
#include "script/LuaAssembly.h"
#include "script/LuaBlueprint.h"
#include "script/LuaClassesCore.h"
#include "script/LuaGameplayLinks.h"
#include "script/LuaHandles.h"
#include "script/LuaLight.h"
#include "script/LuaMan.h"
#include "script/LuaMaterial.h"
#include "script/LuaObj.h"
#include "script/LuaSLVGame.h"
#include "script/LuaScene.h"
#include "script/LuaSound.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <exception>

namespace SLV {

AssemblyWrap (*gAssemblyHandleOf)(void* owner) = nullptr;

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
int ToAssemblyLua(lua_State* state)
{
    void* owner = lua_touserdata(state, 1);
    bool failed = false;
    try
    {
        AssemblyWrap handle;
        if (owner && gAssemblyHandleOf)
            handle = gAssemblyHandleOf(owner);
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

}  // namespace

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
        RegisterPhysicsHandleClasses(state);
        RegisterBlueprintClass(state);
        RegisterAssemblyClasses(state);
        RegisterControllerClasses(state);
        RegisterActivityClass(state);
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

void PushDeadObjectError(LuaMan& man, const std::string& className)
{
    if (!man.mLuaState)
        return;
    const std::string text = "attempt to dereference a nil " + className + " object";
    lua_pushstring(man.mLuaState, text.c_str());
    man.CollectErrors(text, -1, false);
}

}  // namespace SLV
