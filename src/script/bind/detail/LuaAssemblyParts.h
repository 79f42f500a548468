// The Lua class "Assembly" is long: each family of its methods registers in a
// file of its own (LuaAssembly<Family>.cpp), so a change rebuilds one small
// file. The helpers here turn the handle into its assembly and the answers
// into Lua values. Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <string>

#include "assembly/Assembly.h"
#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/handles/Handles.h"

namespace SLV {

using AssemblyClass = luabind::class_<AssemblyWrap>;
// Short for the member pointers the bindings name (&A::Method).
using A = Assembly;

// The families register in the order of the class's method list, so a
// family can hold several runs of it (LuaAssembly.cpp calls them in turn).

// Life state and hiding (LuaAssemblyLife.cpp).
void AddAssemblyLifeStateMethods(AssemblyClass& assembly);
// Broken-off state (LuaAssemblyLife.cpp).
void AddAssemblyBrokenOffMethods(AssemblyClass& assembly);
// Zones, team tag and activity (LuaAssemblyLife.cpp).
void AddAssemblyZoneMethods(AssemblyClass& assembly);
// Destruction (LuaAssemblyLife.cpp).
void AddAssemblyDestroyMethods(AssemblyClass& assembly);
// Tags, target links, target vectors and target values (LuaAssemblyTargets.cpp).
void AddAssemblyTargetMethods(AssemblyClass& assembly);
// Member MOs and their selection (LuaAssemblyMembers.cpp).
void AddAssemblyMOMethods(AssemblyClass& assembly);
// Joints, particle systems and lights and their selections (LuaAssemblyMembers.cpp).
void AddAssemblyMemberMethods(AssemblyClass& assembly);
// Collisions, whole lists, states and temperatures (LuaAssemblyMembers.cpp).
void AddAssemblyCollectionMethods(AssemblyClass& assembly);
// Construction state (LuaAssemblyMotion.cpp).
void AddAssemblyConstructionMethods(AssemblyClass& assembly);
// Position, velocity, mass and area (LuaAssemblyMotion.cpp).
void AddAssemblyMassMethods(AssemblyClass& assembly);
// Start frame and shaking (LuaAssemblyMotion.cpp).
void AddAssemblyStartMethods(AssemblyClass& assembly);
// Atomizing and assembling (LuaAssemblyMotion.cpp).
void AddAssemblyAtomizingMethods(AssemblyClass& assembly);
// Motion and the gravity frame (LuaAssemblyMotion.cpp).
void AddAssemblyMotionMethods(AssemblyClass& assembly);
// Mirroring and joint poses (LuaAssemblyMounting.cpp).
void AddAssemblyPoseMethods(AssemblyClass& assembly);
// Links and mounts (LuaAssemblyMounting.cpp).
void AddAssemblyMountingMethods(AssemblyClass& assembly);
// Timers, wires, random numbers, ray casts, sounds and aiming (LuaAssemblySenses.cpp).
void AddAssemblySenseMethods(AssemblyClass& assembly);
// Radars (LuaAssemblySenses.cpp).
void AddAssemblyRadarMethods(AssemblyClass& assembly);
// Fly-out links (LuaAssemblyFiles.cpp).
void AddAssemblyFlyOutMethods(AssemblyClass& assembly);
// Files, undo, editing state, reports and the performance log (LuaAssemblyFiles.cpp).
void AddAssemblyFileMethods(AssemblyClass& assembly);
// MOSet, the assembly's MO set with its name filter (LuaMOsSet.cpp).
void AddAssemblyMOSetMethods(AssemblyClass& assembly);

namespace assemblybind {

using luabind::object;

// Plain forwarders: the handle's assembly or the neutral value.
template <auto Method, typename R, typename... A>
R Call(const AssemblyWrap& handle, A... args)
{
    if (Assembly* assembly = Get(handle))
        return (assembly->*Method)(args...);
    return R();
}

template <auto Method, typename... A>
void Do(const AssemblyWrap& handle, A... args)
{
    if (Assembly* assembly = Get(handle))
        (assembly->*Method)(args...);
}

template <typename T, T Assembly::*M>
T Read(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->*M : T();
}

template <typename T, T Assembly::*M>
void Write(const AssemblyWrap& h, T value)
{
    if (Assembly* a = Get(h))
        a->*M = value;
}

// The other assembly of a relation, or null for nil or a dead handle: unlike
// Arg (LuaConventions.h), a dead one goes unreported.
inline Assembly* Other(const AssemblyWrap* handle)
{
    return handle ? Find(*handle) : nullptr;
}

// Lua arrays of the assembly's lists; nil when the assembly has no scene.
inline object Table(lua_State* state, const Assembly& self, const BasicArray<Assembly*>& list)
{
    if (!self.mScene)
        return object();
    PushAssemblyTable(state, list);
    return TakeTable(state);
}

inline object Table(lua_State* state, const Assembly& self, const BasicArray<MO*>& list)
{
    if (!self.mScene)
        return object();
    PushMOTable(state, list);
    return TakeTable(state);
}

inline object Table(lua_State* state, const Assembly& self, const BasicArray<Joint*>& list)
{
    if (!self.mScene)
        return object();
    PushJointTable(state, list);
    return TakeTable(state);
}

inline object Table(lua_State* state, const Assembly& self, const BasicArray<PS*>& list)
{
    if (!self.mScene)
        return object();
    PushPSTable(state, list);
    return TakeTable(state);
}

inline object Table(lua_State* state, const Assembly& self, const StringArray& list)
{
    return self.mScene ? StringTable(state, list) : object();
}

template <typename T>
object ValueTable(lua_State* state, const Assembly& self, const BasicArray<T>& list)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.data[i];
    return table;
}

template <typename T>
bool Holds(const BasicArray<T>& list, const T& value)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == value)
            return true;
    return false;
}

}  // namespace assemblybind

}  // namespace SLV
