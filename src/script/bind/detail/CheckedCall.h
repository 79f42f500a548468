// A method of an engine class called through a script's checked reference:
// the object's method when it lives, the neutral value of the result (after
// the dead path) when it is gone. Results are copies, so a reference the
// method returns never outlives the object in Lua. Only the script folder
// includes this header.
#pragma once

#include <type_traits>

#include "script/handles/CheckedRef.h"

namespace SLV {

template <auto Method>
struct Checked;

template <typename T, typename R, typename... A, R (T::*Method)(A...)>
struct Checked<Method>
{
    static std::decay_t<R> Call(const CheckedRef<T>& ref, A... args)
    {
        T* object = Get(ref);
        if constexpr (std::is_void_v<R>)
        {
            if (object)
                (object->*Method)(args...);
        }
        else
        {
            return object ? (object->*Method)(args...) : std::decay_t<R>();
        }
    }
};

template <typename T, typename R, typename... A, R (T::*Method)(A...) const>
struct Checked<Method>
{
    static std::decay_t<R> Call(const CheckedRef<T>& ref, A... args)
    {
        const T* object = Get(ref);
        if constexpr (std::is_void_v<R>)
        {
            if (object)
                (object->*Method)(args...);
        }
        else
        {
            return object ? (object->*Method)(args...) : std::decay_t<R>();
        }
    }
};

// A plain member read and written through the reference.
template <auto Field>
struct CheckedField;
template <typename T, typename V, V T::*Field>
struct CheckedField<Field>
{
    static V Read(const CheckedRef<T>& ref)
    {
        const T* object = Get(ref);
        return object ? object->*Field : V();
    }
    static void Write(const CheckedRef<T>& ref, V value)
    {
        if (T* object = Get(ref))
            object->*Field = value;
    }
};

}  // namespace SLV
