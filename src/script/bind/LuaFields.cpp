#include "script/bind/LuaFields.h"

#include "script/handles/Handles.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

template <class T>
void Set(lua_State* state, int table, const char* key, const T& value)
{
    table = lua_absindex(state, table);
    luabind::object(state, value).push(state);
    lua_setfield(state, table, key);
}

}  // namespace

void SetLuaField(lua_State* state, int table, const char* key, const MO* mo)
{
    Set(state, table, key, HandleOfMO(mo));
}
void SetLuaField(lua_State* state, int table, const char* key, const Joint* joint)
{
    Set(state, table, key, HandleOfJoint(joint));
}
void SetLuaField(lua_State* state, int table, const char* key, const Assembly* assembly)
{
    Set(state, table, key, HandleOfAssembly(assembly));
}
void SetLuaField(lua_State* state, int table, const char* key, const PS* ps)
{
    Set(state, table, key, HandleOfPS(ps));
}
void SetLuaField(lua_State* state, int table, const char* key, const Controller* controller)
{
    Set(state, table, key, HandleOfController(controller));
}
void SetLuaField(lua_State* state, int table, const char* key, Light* light)
{
    table = lua_absindex(state, table);
    if (light)
        luabind::object(state, light).push(state);
    else
        lua_pushnil(state);
    lua_setfield(state, table, key);
}

}  // namespace SLV
