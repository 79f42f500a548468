// The driver of the class tables: each tests/script/lua/<Class>.lua lists a
// script class's names in rows (good arguments per form, result kinds), and
// the driver calls every form on a live object through the scene's Lua state,
// then each argument of a wrong type, one too many and one too few (luabind's
// error, nothing changed), the class's empty and deleted objects when the
// table names them. ClassTableDriver.lua does the calls; this side hands it
// the class's names as luabind registered them.
#pragma once

#include <set>
#include <string>
#include <vector>

struct lua_State;

namespace SLV {
class LuaMan;
}

namespace SLV::test {

struct ClassTableResult
{
    // "<Class>.<name>: what failed"; empty when the table holds.
    std::vector<std::string> mFailures;
    // What a pending class still lacks.
    std::vector<std::string> mLacking;
};

// Runs the class's table in the manager's state. fixtureGlobal names the
// global table the rows' "object" and argument functions receive. A pending
// class (its step is still to come) reports its missing rows in mLacking.
// The tables are read from tableDir (tests/script/lua when empty).
ClassTableResult RunClassTable(LuaMan& lua, const std::string& className, const std::string& fixtureGlobal,
                               bool pending, const std::string& tableDir = "");

// Loads the class's table from tableDir (tests/script/lua when empty) and
// pushes it; a table that names parts (files beside it, without ".lua")
// gets their rows after its own. On a failure pushes nothing and returns
// the error text; else returns "".
std::string PushClassTable(lua_State* state, const std::string& className, const std::string& tableDir = "");

// Fails the running test with every failure of the class's table and prints
// what a pending class lacks.
void ExpectClassTable(LuaMan& lua, const std::string& className, const std::string& fixtureGlobal,
                      const std::set<std::string>& pendingClasses);

}  // namespace SLV::test
