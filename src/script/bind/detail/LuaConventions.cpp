/*
 * Turns engine objects and lists into values a Lua binding can return. The object functions test
 * the pointer first, then wrap a handle in the caller's state; the table functions fill a fresh
 * table element by element. Nothing is kept between calls, so they need no order among themselves.
 */
#include "script/bind/detail/LuaConventions.h"

#include "audio/Sound.h"
#include "foundation/StringArray.h"
#include "script/bind/SoundWrap.h"
#include "script/handles/Handles.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::object SoundObject(lua_State* state, Sound* sound)
{
    // The wrapper is built from the sound's serial, not its address, so the pointer must still be
    // valid here.
    return sound ? luabind::object(state, SoundWrap{sound->mSerial}) : luabind::object();
}

luabind::object AssemblyObject(lua_State* state, const Assembly* assembly)
{
    return assembly ? luabind::object(state, HandleOfAssembly(assembly)) : luabind::object();
}

luabind::object MOObject(lua_State* state, const MO* mo)
{
    return mo ? luabind::object(state, HandleOfMO(mo)) : luabind::object();
}

luabind::object JointObject(lua_State* state, const Joint* joint)
{
    return joint ? luabind::object(state, HandleOfJoint(joint)) : luabind::object();
}

luabind::object PSObject(lua_State* state, const PS* ps)
{
    return ps ? luabind::object(state, HandleOfPS(ps)) : luabind::object();
}

luabind::object RadarObject(lua_State* state, const Radar* radar)
{
    return radar ? luabind::object(state, HandleOfRadar(radar)) : luabind::object();
}

luabind::object TakeTable(lua_State* state)
{
    luabind::object table(luabind::from_stack(state, -1));
    // The object already holds its own registry reference, so the pop leaves the table alive and
    // the stack one shorter.
    lua_pop(state, 1);
    return table;
}

luabind::object StringTable(lua_State* state, const StringArray& list)
{
    luabind::object table = luabind::newtable(state);
    // Lua lists start at 1: with count 3, indices 0 to 2 land on keys 1 to 3. A count of 0 returns
    // an empty table, not nil.
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.strings[size_t(i)];
    return table;
}

luabind::object StringTable(lua_State* state, const std::vector<std::string>& list)
{
    luabind::object table = luabind::newtable(state);
    for (size_t i = 0; i < list.size(); ++i)
        table[i + 1] = list[i];
    return table;
}

luabind::object NumberTable(lua_State* state, const BasicArray<int32_t>& list)
{
    luabind::object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.data[i];
    return table;
}

std::string JsArrayText(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        AppendJsArrayItem(text, item);
    // Runs for an empty list too, when the text is still just the opening bracket.
    CloseJsArray(text);
    return text;
}

}  // namespace SLV
