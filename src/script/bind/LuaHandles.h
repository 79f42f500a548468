// Handles of engine objects for scripts, and the Lua tables of them that the
// bindings hand out (keys 1..n in list order, no gaps).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/BasicArray.h"
#include "script/handles/Handles.h"

struct lua_State;

namespace SLV {

class Assembly;
class Joint;
class MO;
class PS;
class Scene;

// The registration number a script passed (GetCurrentlyScriptedObject's
// result); 0 for anything but a whole number in range.
uint64_t ScriptedObjectNumber(double number);

// Each pushes one new table onto the state; null entries are skipped.
void PushMOTable(lua_State* state, const BasicArray<MO*>& list);
void PushJointTable(lua_State* state, const BasicArray<Joint*>& list);
void PushAssemblyTable(lua_State* state, const BasicArray<Assembly*>& list);
void PushPSTable(lua_State* state, const BasicArray<PS*>& list);

// A mount joint that holds body A to the world or holds both bodies is
// mounted; one that holds body A only is free.
bool IsMountJointMounted(const Joint& joint);
bool IsMountJointFree(const Joint& joint);

// The text of a handle for scripts: its object's, or empty once it is gone.
std::ostream& operator<<(std::ostream& out, const MOWrap& handle);
std::ostream& operator<<(std::ostream& out, const JointWrap& handle);
std::ostream& operator<<(std::ostream& out, const PSWrap& handle);

}  // namespace SLV
