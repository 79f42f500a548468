// What a state's registered script classes hold, read back from luabind's
// class tables: for the class tables' driver and the Lua fuzz target, which
// must not include luabind.
#pragma once

#include <string>
#include <vector>

struct lua_State;

namespace SLV {

struct LuaClassMember
{
    std::string mName;
    // A field read and written as obj.name; otherwise a method.
    bool mProperty = false;
};

// The methods and properties of the global class of that name, sorted by
// name; metamethods and constructors ("__" names) are left out. Empty when
// the global is not a registered class.
std::vector<LuaClassMember> LuaClassMembers(lua_State* state, const std::string& className);

// The names of the globals that are registered classes, sorted.
std::vector<std::string> LuaClassNames(lua_State* state);

// The class of the value at index when it is an instance of a registered
// class, else empty.
std::string LuaClassOf(lua_State* state, int index);

}  // namespace SLV
