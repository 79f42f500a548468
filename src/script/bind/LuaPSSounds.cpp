// The "PS" methods of its sounds, its scaling and the resources its
// particles carry, and the PS's sound-set list as scripts keep it.

#include "script/bind/LuaClasses.h"
#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/LuaPSTables.h"
#include "script/handles/CheckedRef.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

// A playing Sound as the script's value of it; nil when nothing played.
template <auto F>
struct SoundOrNil;
// Takes the callback apart: the parameters after the handle are deduced as A and become those of
// Call. Only a function that returns Sound* and takes a const PSWrap& first matches. Another
// signature falls back to the primary template, which has no body, so the mistake shows when
// compiling and not in a script.
template <typename... A, Sound* (*F)(const PSWrap&, A...)>
struct SoundOrNil<F>
{
    // luabind fills in state, so a script passes just the PS and the arguments in A.
    static luabind::object Call(const PSWrap& h, lua_State* state, A... args)
    {
        const Sound* sound = F(h, args...);
        // The script's value is built from the sound's serial and not from its address, and the
        // pointer is not used after this line. A script may therefore keep the value for longer
        // than the Sound lives.
        return sound ? luabind::object(state, SoundWrap{sound->mSerial}) : luabind::object();
    }
};

// nil stops nothing, as a finished sound does.
bool StopPSSoundLoop(const PSWrap& h, const SoundWrap* sound)
{
    // luabind hands nil to a pointer parameter as null, so the test must come before Get is
    // called. With a reference parameter, luabind would reject a nil argument as a call that
    // matches no overload.
    return pscall::StopSoundLoop(h, sound ? sound->Get() : nullptr);
}

// The list of "SoundSetMan", living and dying inside the PS.
luabind::object PSSoundSets(const PSWrap& h, lua_State* state)
{
    PS* ps = Get(h);
    // The list is a member of the PS and has no lifetime of its own, so the reference carries the
    // PS's serial and scene along with the list's address. Its address is taken only once ps is
    // known not to be null; otherwise the script gets nil.
    return ps ? luabind::object(state, RefInside(&ps->mSoundSets, ps->mSerial.Get(), h.mScene)) : luabind::object();
}

}  // namespace

// Plain getters: Lua name, field (their setters are calls of their own).
#define SLV_PS_SOUND_GETTERS(X)                               \
    X(SoundEventBoom, mSoundEventBoom)                        \
    X(SoundEventBoomFail, mSoundEventBoomFail)                \
    X(SoundEventStartEmit, mSoundEventStartEmit)              \
    X(SoundEventStopEmit, mSoundEventStopEmit)                \
    X(SoundEventEmitOne, mSoundEventEmitOne)                  \
    X(SoundEventBounce, mSoundEventBounce)                    \
    X(SoundEventEmitLoop, mSoundEventEmitLoop)                \
    X(SoundEventBoomsEmitLoop, mSoundEventBoomsEmitLoop)      \
    X(ScalingRatio, mScalingRatio)                            \
    X(CopyScalingRatioFromParent, mCopyScalingRatioFromParent)\
    X(ScalingRatioSize, mScalingRatioSize)                    \
    X(ScalingRatioStartSpeed, mScalingRatioStartSpeed)        \
    X(ScalingRatioEmitByTime, mScalingRatioEmitByTime)        \
    X(ScalingRatioBoomCount, mScalingRatioBoomCount)          \
    X(ScalingRatioSizing, mScalingRatioSizing)                \
    X(ScalingRatioFadeAlpha, mScalingRatioFadeAlpha)          \
    X(ScalingRatioAirFriction, mScalingRatioAirFriction)      \
    X(ScalingRatioWeight, mScalingRatioWeight)                \
    X(ScalingRatioRecoil, mScalingRatioRecoil)                \
    X(ScalingRatioStretch, mScalingRatioStretch)              \
    X(MetalsPerParticle, mMetalsPerParticle)                  \
    X(CarbonPerParticle, mCarbonPerParticle)                  \
    X(WaterPerParticle, mWaterPerParticle)                    \
    X(SiliconPerParticle, mSiliconPerParticle)                \
    X(AuriumPerParticle, mAuriumPerParticle)
// Setters: Lua name (the callback's name).
#define SLV_PS_SOUND_SETTERS(X)        \
    X(SetSoundEventBoom)               \
    X(SetSoundEventBoomFail)           \
    X(SetSoundEventStartEmit)          \
    X(SetSoundEventStopEmit)           \
    X(SetSoundEventEmitOne)            \
    X(SetSoundEventBounce)             \
    X(SetSoundEventEmitLoop)           \
    X(SetSoundEventBoomsEmitLoop)      \
    X(SetScalingRatio)                 \
    X(SetCopyScalingRatioFromParent)   \
    X(SetScalingRatioSize)             \
    X(SetScalingRatioStartSpeed)       \
    X(SetScalingRatioEmitByTime)       \
    X(SetScalingRatioBoomCount)        \
    X(SetScalingRatioSizing)           \
    X(SetScalingRatioFadeAlpha)        \
    X(SetScalingRatioAirFriction)      \
    X(SetScalingRatioWeight)           \
    X(SetScalingRatioRecoil)           \
    X(SetScalingRatioStretch)          \
    X(SetMetalsPerParticle)            \
    X(SetCarbonPerParticle)            \
    X(SetWaterPerParticle)             \
    X(SetSiliconPerParticle)           \
    X(SetAuriumPerParticle)

// A setting needs an entry in both lists: one gives the read from a field, the other the write
// through a function. With only one of them it still compiles, but scripts can then only read it
// or only write it.
void AddPSSoundMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // The getter entries pair a Lua name with a field, so either can change alone. A setter entry
    // has one name for both the Lua method and the callback, so renaming the callback also renames
    // what scripts call.
    ps SLV_PS_SOUND_GETTERS(SLV_PS_GET) SLV_PS_SOUND_SETTERS(SLV_PS_CALL);
    // PlaySound has two forms in Lua, and luabind picks one by the arguments passed. In C++ they
    // need two names, PlaySound and PlaySoundPitched, because an auto template argument cannot be
    // chosen from a set of overloads.
    ps.def("PlaySound", &SoundOrNil<&PlaySound>::Call)
        .def("PlaySound", &SoundOrNil<&PlaySoundPitched>::Call)
        .def("PlaySoundUI", &SoundOrNil<&PlaySoundUI>::Call)
        .def("PlaySoundPreview", &SoundOrNil<&PlaySoundPreview>::Call)
        .def("PlaySoundLoop", &SoundOrNil<&PlaySoundLoop>::Call)
        .def("StopSoundLoop", &StopPSSoundLoop)
        .def("GetSoundSets", &PSSoundSets);
}

#undef SLV_PS_SOUND_GETTERS
#undef SLV_PS_SOUND_SETTERS

}  // namespace SLV
