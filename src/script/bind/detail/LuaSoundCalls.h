// The sound methods that assemblies, MOs, joints and lights share: each plays
// on the handle's object and gives the sound's handle, or nil for a dead
// handle or no sound. Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/object.hpp>

#include <string>

#include "audio/SoundMan.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/LuaConventions.h"

namespace SLV {

template <typename H>
luabind::object PlayOwnSound(const H& h, const std::string& name, lua_State* state)
{
    auto* owner = Get(h);
    return SoundObject(state, owner ? owner->PlaySound(name) : nullptr);
}

template <typename H>
luabind::object PlayOwnSoundPitched(const H& h, const std::string& name, float pitch, lua_State* state)
{
    auto* owner = Get(h);
    return SoundObject(state, owner ? owner->PlaySound(name, pitch) : nullptr);
}

template <typename H>
luabind::object PlayOwnSoundPreview(const H& h, const std::string& name, lua_State* state)
{
    auto* owner = Get(h);
    return SoundObject(state, owner ? owner->PlaySoundPreview(name) : nullptr);
}

template <typename H>
luabind::object PlayOwnSoundLoop(const H& h, const std::string& name, lua_State* state)
{
    auto* owner = Get(h);
    return SoundObject(state, owner ? owner->PlaySoundLoop(name) : nullptr);
}

// True for any live object, also with a nil or finished sound: its serial
// finds no sound, so nothing stops.
template <typename H>
bool StopOwnSoundLoop(const H& h, const SoundWrap* sound)
{
    if (!Get(h))
        return false;
    if (sound && gSoundMan)
        gSoundMan->StopSoundLoop(sound->Get(), true);
    return true;
}

}  // namespace SLV
