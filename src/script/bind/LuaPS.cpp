// The Lua class "PS": a checked handle of a particle system. This file makes
// the class with its identity, life and emission methods and hands it to
// the other families (LuaPS<Family>.cpp) before registering it.
#include <ostream>
#include <string>

#include "script/bind/LuaClasses.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

using PSClass = luabind::class_<PSWrap>;

// The other families, one file each.
void AddPSEmitterMethods(PSClass& ps);
// These declarations stand outside the unnamed namespace below on purpose: inside it they would
// name functions local to this file, and the definitions in the other files would not be found
// when linking. PSClass is only an alias, so the definitions may spell out
// luabind::class_<PSWrap>.
void AddPSLooksMethods(PSClass& ps);
void AddPSGlowTrailMethods(PSClass& ps);
void AddPSMotionMethods(PSClass& ps);
void AddPSTreeMethods(PSClass& ps);
void AddPSSoundMethods(PSClass& ps);

namespace {

// Plain settings: Lua name, field.
#define SLV_PS_IDENTITY_FIELDS(X)                               \
    X(Layer, mLayer)                                            \
    X(DeleteWhenEmpty, mDeleteWhenEmpty)                        \
    X(SwitchEmittingONOnSpawn, mSwitchEmittingONOnSpawn)        \
    X(EmittingOnEveryFrame, mEmittingOnEveryFrame)              \
    X(EmittingCount, mEmittingCount)                            \
    X(ParticleEmittingAlsoBoom, mParticleEmittingAlsoBoom)      \
    X(EmitBoomCancel, mEmitBoomCancel)                          \
    X(EmitBoomRotateDirection, mEmitBoomRotateDirection)
// Pairs: Lua name, first and second end.
#define SLV_PS_IDENTITY_PAIRS(X)                                          \
    X(EmittingInterval, mEmittingIntervalMin, mEmittingIntervalMax)      \
    X(EmittingDelay, mEmittingDelayMin, mEmittingDelayMax)               \
    X(EmittingStop, mEmittingStopMin, mEmittingStopMax)

void AddPSIdentityMethods(PSClass& ps)
{
    using namespace pscall;
    // Each list calls the macro it is given once per entry, and the expansions continue the
    // expression that starts with ps. That is why no dot is written after it and one semicolon
    // closes the whole chain.
    ps SLV_PS_IDENTITY_FIELDS(SLV_PS_FIELD) SLV_PS_IDENTITY_PAIRS(SLV_PS_PAIR);
    // The name, the hidden flag and the scene flag are read straight from their fields but written
    // through SLV_PS_CALL; binding a plain field write in their place would skip that call. The
    // boom count is read as a pair, while its two ends are set one at a time.
    ps.def("type", &Type)
        .def("GetID", &Read<&PS::mID>)
        .def("GetName", &Read<&PS::mName>)
        .def("IsActive", &Read<&PS::mActive>)
        .def("IsAlwaysActive", &Read<&PS::mAlwaysActive>)
        .def("GetIncludeInScene", &Read<&PS::mIncludeInScene>)
        .def("GetHidden", &Read<&PS::mHidden>)
        .def("GetParticleEmitting", &Read<&PS::mParticleEmitting>)
        .def("GetEmitBoomCount", &ReadPair<&PS::mEmitBoomCountMin, &PS::mEmitBoomCountMax>)
        .def("SwitchONParticleEmitting", &SwitchOnEmitting)
        .def("SwitchOFFParticleEmitting", &SwitchOffEmitting)
        SLV_PS_CALL(SetName)
        SLV_PS_CALL(SetAlwaysActive)
        SLV_PS_CALL(GetParticlesCount)
        SLV_PS_CALL(GetParticlesCountIncludingChildPSs)
        SLV_PS_CALL(GetPSCountInfo)
        SLV_PS_CALL(SetIncludeInScene)
        SLV_PS_CALL(GetCanIncludeInScene)
        SLV_PS_CALL(SetHidden)
        SLV_PS_CALL(Hide)
        SLV_PS_CALL(UnHide)
        SLV_PS_CALL(DeleteAllParticles)
        SLV_PS_CALL(EmitOne)
        SLV_PS_CALL(EmitBoom)
        SLV_PS_CALL(EmitBoomNow)
        SLV_PS_CALL(SetParticleEmitting)
        SLV_PS_CALL(GetParticleEmittingDelayed)
        SLV_PS_CALL(GetParticleEmittingOrDelayed)
        SLV_PS_CALL(SetEmittingIntervalMin)
        SLV_PS_CALL(SetEmittingIntervalMax)
        SLV_PS_CALL(SetEmitBoomCountMin)
        SLV_PS_CALL(SetEmitBoomCountMax);
}

#undef SLV_PS_IDENTITY_FIELDS
#undef SLV_PS_IDENTITY_PAIRS

}  // namespace

// The helpers all extend the same class object by reference. They must run before the return,
// because the scope handed back is what the caller registers.
luabind::scope RegisterPSClass()
{
    using namespace luabind;
    PSClass ps("PS");
    // Equality goes to the C++ operator on the handles. Without it Lua would compare the userdata
    // objects themselves, and two handles made separately for one PS would count as different. The
    // text for tostring comes from the stream output operator.
    ps.def(const_self == const_self).def(tostring(const_self));
    AddPSIdentityMethods(ps);
    AddPSEmitterMethods(ps);
    AddPSLooksMethods(ps);
    AddPSGlowTrailMethods(ps);
    AddPSMotionMethods(ps);
    AddPSTreeMethods(ps);
    AddPSSoundMethods(ps);
    return ps;
}

}  // namespace SLV
