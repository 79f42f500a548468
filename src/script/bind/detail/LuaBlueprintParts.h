// The Lua class "Blueprint" is long; its registration is split by family over
// LuaBlueprint*.cpp so that no file takes long to compile. Scripts hold a
// checked reference that dies with the blueprint's assembly: every method
// resolves it first and answers the neutral value once it is gone. Only the
// script folder includes this header.
#pragma once

#include <type_traits>

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "assembly/Blueprint.h"
#include "script/handles/CheckedRef.h"

namespace SLV {

using BlueprintRef = CheckedRef<Blueprint>;
using BlueprintClass = luabind::class_<BlueprintRef>;

// Entries of the MO list (LuaBlueprintMOs.cpp), the joint list
// (LuaBlueprintJoints.cpp), poses and animation (LuaBlueprintPoses.cpp), the
// PS and light lists (LuaBlueprintEntries.cpp).
void AddBlueprintMOMethods(BlueprintClass& blueprint);
void AddBlueprintJointMethods(BlueprintClass& blueprint);
void AddBlueprintPoseMethods(BlueprintClass& blueprint);
void AddBlueprintEntryMethods(BlueprintClass& blueprint);

// The blueprint's method of that name on the referenced blueprint, or the
// neutral value of its result.
template <auto Method>
struct On;
template <typename R, typename... A, R (Blueprint::*Method)(A...)>
struct On<Method>
{
    static std::decay_t<R> Call(const BlueprintRef& ref, A... args)
    {
        Blueprint* b = Get(ref);
        if constexpr (std::is_void_v<R>)
        {
            if (b)
                (b->*Method)(args...);
        }
        else
        {
            return b ? (b->*Method)(args...) : std::decay_t<R>();
        }
    }
};
template <typename R, typename... A, R (Blueprint::*Method)(A...) const>
struct On<Method>
{
    static std::decay_t<R> Call(const BlueprintRef& ref, A... args)
    {
        const Blueprint* b = Get(ref);
        if constexpr (std::is_void_v<R>)
        {
            if (b)
                (b->*Method)(args...);
        }
        else
        {
            return b ? (b->*Method)(args...) : std::decay_t<R>();
        }
    }
};

}  // namespace SLV
