// Handles of engine objects for scripts, and the Lua tables of them that the
// bindings hand out (keys 1..n in list order, no gaps).
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "script/AssemblyWrap.h"
#include "script/JointWrap.h"
#include "script/MOWrap.h"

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

// Registers the classes "MO", "Joint" and "PS"; luabind must be open on the state.
void RegisterPhysicsHandleClasses(lua_State* state);

}  // namespace SLV
