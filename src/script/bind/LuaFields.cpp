/*
 * Stores engine objects in fields of a Lua table, with one overload for each kind of object, so
 * callers need not know in which form a script receives it. Some pointers become handles or
 * checked references first, while others go in as plain pointers that Lua does not own. Each path
 * pushes one value and lets lua_setfield pop it, so the stack ends as it began. The classes
 * concerned must already be registered with luabind on that state.
 */
#include "script/bind/LuaFields.h"

#include "assembly/Activity.h"
#include "assembly/Blueprint.h"
#include "audio/SoundSet.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "physics/materials/Material.h"
#include "ui/EditModePages.h"
#include "gameplay/Controller.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/LightRef.h"
#include "script/bind/SoundWrap.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "world/Light.h"
#include "world/DrawOptions.h"
#include "world/TO.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

template <class T>
void SetTableField(lua_State* state, int table, const char* key, const T& value)
{
    // A relative index would shift with the push below: -1 means the table now, but the new value
    // afterwards. The absolute index keeps naming the table.
    table = lua_absindex(state, table);
    luabind::object(state, value).push(state);
    lua_setfield(state, table, key);
}

// A reference to an object that outlives the state's use of it; nil for null.
template <class T>
void SetReference(lua_State* state, int table, const char* key, T* object)
{
    table = lua_absindex(state, table);
    // luabind does not take ownership of a raw pointer pushed this way, so collecting the Lua
    // value leaves the object alone. Both branches leave exactly one value for lua_setfield.
    if (object)
        luabind::object(state, object).push(state);
    else
        lua_pushnil(state);
    lua_setfield(state, table, key);
}

}  // namespace

// Null is not tested here or in SetTableField; what a null object looks like to the script is
// decided by HandleOfMO. The other overloads built on a HandleOf function and SetTableField work
// alike.
void SetLuaField(lua_State* state, int table, const char* key, const MO* mo)
{
    SetTableField(state, table, key, HandleOfMO(mo));
}
void SetLuaField(lua_State* state, int table, const char* key, const Joint* joint)
{
    SetTableField(state, table, key, HandleOfJoint(joint));
}
void SetLuaField(lua_State* state, int table, const char* key, const Assembly* assembly)
{
    SetTableField(state, table, key, HandleOfAssembly(assembly));
}
void SetLuaField(lua_State* state, int table, const char* key, const PS* ps)
{
    SetTableField(state, table, key, HandleOfPS(ps));
}
void SetLuaField(lua_State* state, int table, const char* key, const Controller* controller)
{
    SetTableField(state, table, key, HandleOfController(controller));
}
void SetLuaField(lua_State* state, int table, const char* key, Light* light)
{
    table = lua_absindex(state, table);
    if (light)
        luabind::object(state, LightRef(light)).push(state);
    else
        lua_pushnil(state);
    lua_setfield(state, table, key);
}

void SetLuaField(lua_State* state, int table, const char* key, TO* to)
{
    table = lua_absindex(state, table);
    // The test must come first, since making the reference reads to->mScene.
    if (to)
        luabind::object(state, RefOf(to, to->mScene)).push(state);
    else
        lua_pushnil(state);
    lua_setfield(state, table, key);
}

void SetLuaField(lua_State* state, int table, const char* key, const Controller* controller, const UIBar* bar)
{
    table = lua_absindex(state, table);
    // A bar is named through its player, so both pointers are needed; if either is null, the field
    // is nil. The test also guards the dereference of controller.
    if (controller && bar)
        luabind::object(state, HandleOfUIBar(*controller, bar)).push(state);
    else
        lua_pushnil(state);
    lua_setfield(state, table, key);
}

// Scripts get the plain pointer with no check behind it, so the object must outlive their use of
// it. The same holds for the other overloads that go through SetReference.
void SetLuaField(lua_State* state, int table, const char* key, DrawOptions* options)
{
    SetReference(state, table, key, options);
}
void SetLuaField(lua_State* state, int table, const char* key, Activity* activity)
{
    SetReference(state, table, key, activity);
}
void SetLuaField(lua_State* state, int table, const char* key, const BPListWrap& records)
{
    SetTableField(state, table, key, records);
}

void SetLuaField(lua_State* state, int table, const char* key, const Timer* timer)
{
    SetTableField(state, table, key, HandleOfTimer(timer));
}
void SetLuaField(lua_State* state, int table, const char* key, const Construct* construct)
{
    SetTableField(state, table, key, HandleOfConstruct(construct));
}

void SetLuaField(lua_State* state, int table, const char* key, const SoundWrap& sound)
{
    SetTableField(state, table, key, sound);
}

template <typename T>
void SetLuaField(lua_State* state, int table, const char* key, const CheckedRef<T>& ref)
{
    SetTableField(state, table, key, ref);
}
// The template's body is visible only in this source file, so each type used elsewhere needs a
// line here. A CheckedRef of another type would compile at the call and then fail to link.
template void SetLuaField(lua_State*, int, const char*, const CheckedRef<Blueprint>&);
template void SetLuaField(lua_State*, int, const char*, const CheckedRef<Light>&);
template void SetLuaField(lua_State*, int, const char*, const CheckedRef<Material>&);
template void SetLuaField(lua_State*, int, const char*, const CheckedRef<SoundSet>&);
template void SetLuaField(lua_State*, int, const char*, const CheckedRef<SoundSetMan>&);

void SetLuaField(lua_State* state, int table, const char* key, SLVGame* game)
{
    SetReference(state, table, key, game);
}
void SetLuaField(lua_State* state, int table, const char* key, UserConfig* config)
{
    SetReference(state, table, key, config);
}
void SetLuaField(lua_State* state, int table, const char* key, SLVConfig* options)
{
    SetReference(state, table, key, options);
}
void SetLuaField(lua_State* state, int table, const char* key, ZurOzududa* builder)
{
    SetReference(state, table, key, builder);
}

}  // namespace SLV
