// Handles of engine objects for scripts, and the Lua tables of them that the
// bindings hand out (keys 1..n in list order, no gaps).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/BasicArray.h"
#include "script/bind/AssemblyWrap.h"
#include "script/bind/JointWrap.h"
#include "script/bind/MOWrap.h"

struct lua_State;

namespace SLV {

class Assembly;
class Joint;
class MO;
class PS;
class PSWrap;
class Scene;

// Handles of no object for null.
MOWrap HandleOfMO(const MO* mo);
JointWrap HandleOfJoint(const Joint* joint);
AssemblyWrap HandleOfAssembly(const Assembly* assembly);

PSWrap HandleOfPS(const PS* ps);
// The PS, or null; a handle with a scene whose PS is gone reports itself.
PS* GetPS(const PSWrap& handle);

// Each pushes one new table onto the state; null entries are skipped.
void PushMOTable(lua_State* state, const BasicArray<MO*>& list);
void PushJointTable(lua_State* state, const BasicArray<Joint*>& list);
void PushAssemblyTable(lua_State* state, const BasicArray<Assembly*>& list);
void PushPSTable(lua_State* state, const BasicArray<PS*>& list);

// A mount joint that holds body A to the world or holds both bodies is
// mounted; one that holds body A only is free.
bool IsMountJointMounted(const Joint& joint);
bool IsMountJointFree(const Joint& joint);

// The text of a handle for scripts: its object's, or "<class>, nil".
std::ostream& operator<<(std::ostream& out, const MOWrap& handle);
std::ostream& operator<<(std::ostream& out, const JointWrap& handle);
// Equal only when both name one live PS.
bool operator==(const PSWrap& a, const PSWrap& b);

// Register the classes "Joint", "MO" and "PS" (LuaJoint.cpp, LuaMO.cpp,
// LuaPS.cpp); luabind must be open on the state.
void RegisterJointClass(lua_State* state);
void RegisterMOClass(lua_State* state);
void RegisterPSClass(lua_State* state);

}  // namespace SLV
