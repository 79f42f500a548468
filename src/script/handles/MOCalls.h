// Script callbacks of the class "MO" made from the engine's own members and
// rules: each resolves the handle first and answers the neutral value of its
// result (0, false, an empty text, a zero vector or colour) when the MO is
// gone, so a family of plain accessors is a list of registrations.
//
//   MORead<&MO::mDensity>         the member's value
//   MOWrite<&MO::mFoot>           stores the argument (flags)
//   MOWriteNumber<&MO::mRestitution, "Restitution">
//                                 stores a finite number, else 0 with a report
//   MOCall<&MORules::SetSlippery> a rule or method taking the MO first
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/MOWrap.h"
#include "script/handles/Handles.h"

namespace SLV {

// The name a number setting reports under when it refuses what is not finite.
template <size_t N>
struct SettingName
{
    constexpr SettingName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

namespace detail {

template <auto Member>
struct MOMember;

template <typename T, typename C, T C::*Member>
struct MOMember<Member>
{
    static T Read(const MOWrap& h)
    {
        const MO* mo = Get(h);
        return mo ? mo->*Member : T();
    }
    static void Write(const MOWrap& h, T value)
    {
        static_assert(!std::is_same_v<T, float> && !std::is_same_v<T, VectorF>,
                      "numbers go through MOWriteNumber, which refuses what is not finite");
        if (MO* mo = Get(h))
            mo->*Member = value;
    }
    template <SettingName Name>
    static void WriteNumber(const MOWrap& h, T value)
    {
        if (MO* mo = Get(h))
            mo->*Member = MORules::CheckedNumber(value, Name.text);
    }
};

template <auto F>
struct MOFunction;

template <typename R, typename... A, R (*F)(MO&, A...)>
struct MOFunction<F>
{
    static std::decay_t<R> Call(const MOWrap& h, A... args)
    {
        using V = std::decay_t<R>;
        MO* mo = Get(h);
        return mo ? V(F(*mo, args...)) : V();
    }
};

template <typename R, typename... A, R (*F)(const MO&, A...)>
struct MOFunction<F>
{
    static std::decay_t<R> Call(const MOWrap& h, A... args)
    {
        using V = std::decay_t<R>;
        const MO* mo = Get(h);
        return mo ? V(F(*mo, args...)) : V();
    }
};

template <typename R, typename C, typename... A, R (C::*F)(A...)>
struct MOFunction<F>
{
    static std::decay_t<R> Call(const MOWrap& h, A... args)
    {
        using V = std::decay_t<R>;
        MO* mo = Get(h);
        return mo ? V((mo->*F)(args...)) : V();
    }
};

template <typename R, typename C, typename... A, R (C::*F)(A...) const>
struct MOFunction<F>
{
    static std::decay_t<R> Call(const MOWrap& h, A... args)
    {
        using V = std::decay_t<R>;
        const MO* mo = Get(h);
        return mo ? V((mo->*F)(args...)) : V();
    }
};

}  // namespace detail

template <auto Member>
constexpr auto MORead = &detail::MOMember<Member>::Read;
template <auto Member>
constexpr auto MOWrite = &detail::MOMember<Member>::Write;
template <auto Member, SettingName Name>
constexpr auto MOWriteNumber = &detail::MOMember<Member>::template WriteNumber<Name>;
template <auto F>
constexpr auto MOCall = &detail::MOFunction<F>::Call;

}  // namespace SLV
