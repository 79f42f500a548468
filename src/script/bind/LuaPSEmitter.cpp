// The "PS" methods of the emitter's place and the particles' start state.
#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// Plain settings: Lua name, field.
#define SLV_PS_EMITTER_FIELDS(X)                                  \
    X(Position, mPosition)                                        \
    X(Line, mLine)                                                \
    X(Scattering, mScattering)                                    \
    X(ParticleStartPosition, mParticleStartPosition)              \
    X(AlignToGrid, mAlignToGrid)                                  \
    X(LockParticlesToPSPosition, mLockParticlesToPSPosition)      \
    X(LockPSPositionToCamera, mLockPSPositionToCamera)            \
    X(PosShiftByCamera, mPosShiftByCamera)
// Getters whose setters do more.
#define SLV_PS_EMITTER_GETTERS(X)                 \
    X(StartDirection, mStartDirection)            \
    X(StartSpeed, mStartSpeed)                    \
    X(ScatteringNeck, mScatteringNeck)            \
    X(DoLifeTime, mDoLifeTime)
// Only the reading side is shared by these three. Their setters differ: the ends of StartSpeedMul
// are written with a re-apply, the ends of SizeOnStart are plain writes, and LifeTime is set by a
// call.
#define SLV_PS_EMITTER_PAIR_GETTERS(X)                     \
    X(StartSpeedMul, mStartSpeedMulMin, mStartSpeedMulMax) \
    X(SizeOnStart, mSizeOnStartMin, mSizeOnStartMax)       \
    X(LifeTime, mLifeTimeMin, mLifeTimeMax)

void AddPSEmitterMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // Three lists feed one chain of definitions, each with its own binding macro. A setting whose
    // setter only stores belongs in the first list; one that needs more goes in a getter list and
    // has its setter bound separately below.
    ps SLV_PS_EMITTER_FIELDS(SLV_PS_FIELD) SLV_PS_EMITTER_GETTERS(SLV_PS_GET)
        SLV_PS_EMITTER_PAIR_GETTERS(SLV_PS_GET_PAIR);
    // WriteThen stores the field and then runs ReapplySpeedMul, so the order of its template
    // arguments matters. Setting both ends from a script re-applies twice, the first time with one
    // new and one old end: going from 1 and 2 to 3 and 4, minimum first, it runs with 3 and 2 in
    // between.
    ps.def("SetStartSpeedMulMin", &WriteThen<&PS::mStartSpeedMulMin, &ReapplySpeedMul>)
        .def("SetStartSpeedMulMax", &WriteThen<&PS::mStartSpeedMulMax, &ReapplySpeedMul>)
        .def("SetSizeOnStartMin", &Write<&PS::mSizeOnStartMin>)
        .def("SetSizeOnStartMax", &Write<&PS::mSizeOnStartMax>)
        SLV_PS_CALL(SetPositionX)
        SLV_PS_CALL(SetPositionY)
        SLV_PS_CALL(SetPositionAndAlsoToAllChildPSs)
        SLV_PS_CALL(SetLineX)
        SLV_PS_CALL(SetLineY)
        SLV_PS_CALL(SetStartDirection)
        SLV_PS_CALL(SetStartSpeed)
        SLV_PS_CALL(SetStartMoveVector)
        SLV_PS_CALL(SetStartSpeedMul)
        SLV_PS_CALL(SetScatteringNeck)
        SLV_PS_CALL(SetDoLifeTime)
        SLV_PS_CALL(SetLifeTime);
}

#undef SLV_PS_EMITTER_FIELDS
#undef SLV_PS_EMITTER_GETTERS
#undef SLV_PS_EMITTER_PAIR_GETTERS

}  // namespace SLV
