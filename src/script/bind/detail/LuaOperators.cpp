#include "script/bind/detail/LuaOperators.h"

#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include <cstring>

namespace SLV {

namespace {

// Marks a metatable the layer has already wrapped.
const char WrappedKey[] = "slv.operators";

luabind::detail::class_rep* ClassOf(lua_State* state, int index)
{
    luabind::detail::object_rep* instance = luabind::detail::get_instance(state, index);
    return instance ? instance->crep() : nullptr;
}

// The class's own metamethod of that name, looked up through the value
// (luabind's __index finds members of its class); false when it has none.
bool PushMember(lua_State* state, int index, const char* name)
{
    lua_getfield(state, index, name);
    if (!lua_isnil(state, -1) && !lua_isboolean(state, -1))
        return true;
    lua_pop(state, 1);
    return false;
}

// Raised with the bare text, as luabind raises its own.
int RaiseText(lua_State* state, const char* text)
{
    lua_pushstring(state, text);
    return lua_error(state);
}

// luabind's dispatcher of the operator, kept as the closure's upvalue, on
// the arguments as they came.
int CallLuabind(lua_State* state)
{
    const int count = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, 1);
    return 1;
}

int EqualOperator(lua_State* state)
{
    luabind::detail::class_rep* left = ClassOf(state, 1);
    luabind::detail::class_rep* right = ClassOf(state, 2);
    if (!left || left != right)
    {
        lua_pushboolean(state, 0);
        return 1;
    }
    if (!PushMember(state, 1, "__eq"))
        return RaiseText(state, "No such operator defined");
    lua_pop(state, 1);
    lua_settop(state, 2);
    return CallLuabind(state);
}

int ToString(lua_State* state)
{
    if (!ClassOf(state, 1) || !PushMember(state, 1, "__tostring"))
        return RaiseText(state, "No such operator defined");
    lua_pop(state, 1);
    lua_settop(state, 1);
    return CallLuabind(state);
}

// A binary operator; the operator's name is the second upvalue.
int Binary(lua_State* state)
{
    lua_settop(state, 2);
    if (ClassOf(state, 1))
        return CallLuabind(state);
    // A plain value on the left: the right operand's class picks among its
    // forms, none of which takes a plain value first.
    const char* name = lua_tostring(state, lua_upvalueindex(2));
    luabind::detail::class_rep* right = ClassOf(state, 2);
    if (!right)
        return RaiseText(state, "No such operator defined");
    if (!PushMember(state, 2, name))
    {
        lua_pushfstring(state, "class %s: no %s operator defined.", right->name(), name);
        return lua_error(state);
    }
    lua_insert(state, 1);
    lua_call(state, 2, 1);
    return 1;
}

void WrapOperator(lua_State* state, int table, const char* name, lua_CFunction with)
{
    lua_pushstring(state, name);
    lua_rawget(state, table);
    if (lua_isnil(state, -1))
    {
        lua_pop(state, 1);
        return;
    }
    lua_pushstring(state, name);
    lua_pushcclosure(state, with, 2);
    lua_pushstring(state, name);
    lua_insert(state, -2);
    lua_rawset(state, table);
}

}  // namespace

void PushText(lua_State* state, const std::string& text)
{
    lua_pushlstring(state, text.data(), text.size());
}

luabind::detail::class_rep* ClassRepAt(lua_State* state, int index)
{
    index = lua_absindex(state, index);
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return nullptr;
    lua_pushstring(state, "__call");
    lua_rawget(state, -2);
    const bool isClass = lua_tocfunction(state, -1) == &luabind::detail::class_rep::constructor_dispatcher;
    lua_pop(state, 2);
    return isClass ? static_cast<luabind::detail::class_rep*>(lua_touserdata(state, index)) : nullptr;
}

void InstallOperatorLayer(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    const int globals = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, globals))
    {
        if (luabind::detail::class_rep* rep = ClassRepAt(state, -1))
        {
            lua_rawgeti(state, LUA_REGISTRYINDEX, rep->metatable_ref());
            const int table = lua_gettop(state);
            lua_pushstring(state, WrappedKey);
            lua_rawget(state, table);
            const bool wrapped = lua_toboolean(state, -1);
            lua_pop(state, 1);
            if (lua_istable(state, table) && !wrapped)
            {
                WrapOperator(state, table, "__eq", &EqualOperator);
                WrapOperator(state, table, "__tostring", &ToString);
                for (const char* name :
                     {"__add", "__sub", "__mul", "__div", "__mod", "__pow", "__concat", "__lt", "__le"})
                    WrapOperator(state, table, name, &Binary);
                lua_pushstring(state, WrappedKey);
                lua_pushboolean(state, 1);
                lua_rawset(state, table);
            }
        }
        lua_settop(state, globals + 1);
    }
    lua_settop(state, top);
}

}  // namespace SLV
