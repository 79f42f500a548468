// Lua values of engine objects that scripts reach by reference, not through
// a handle class of their own (a blueprint inside its assembly, ...). The
// value records how to find the object again (its owner's handle, or its
// list and serial) and resolves it on every call, so a script that keeps one
// past its owner gets the dead path ("attempt to dereference a nil " + Lua
// class + " object") and the neutral value instead of freed memory.
//
// Via<Ref, &T::Method>::Call adapts an engine method to such a value, so a
// binding stays one line per method.
#pragma once

#include <cstdint>
#include <type_traits>

#include "script/AssemblyWrap.h"

namespace SLV {

class Blueprint;
class Light;
class Scene;

// "Blueprint": the blueprint held inside the owner assembly.
struct BlueprintRef
{
    AssemblyWrap mOwner;
};

// "Light": a light of the scene's world or blueprint-editor light list.
struct LightRef
{
    Scene* mScene = nullptr;
    bool mBlueprintEdit = false;
    uint64_t mSerial = 0;
};

LightRef RefOfLight(const Light* light);

// The object, or null after the dead path.
Blueprint* Get(const BlueprintRef& ref);
Light* Get(const LightRef& ref);

template <typename Ref, auto Method>
struct Via;

template <typename Ref, typename T, typename R, typename... A, R (T::*Method)(A...)>
struct Via<Ref, Method>
{
    static std::decay_t<R> Call(const Ref& ref, A... args)
    {
        if (T* object = Get(ref))
            return (object->*Method)(args...);
        return std::decay_t<R>();
    }
};

template <typename Ref, typename T, typename R, typename... A, R (T::*Method)(A...) const>
struct Via<Ref, Method>
{
    static std::decay_t<R> Call(const Ref& ref, A... args)
    {
        if (const T* object = Get(ref))
            return (object->*Method)(args...);
        return std::decay_t<R>();
    }
};

}  // namespace SLV
