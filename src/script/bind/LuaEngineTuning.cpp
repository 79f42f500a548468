// Lua methods of "SLVGame": the physics tunables and switches. The binding
// only adapts; the game's tuning object checks and applies the values.
#include "script/bind/detail/LuaSLVGameParts.h"

#include "game/EngineTuning.h"
#include "game/SLVGame.h"

namespace SLV {

namespace {

// All the wrappers below reach the tuning object through this one place. The pointer is followed
// without a test, so mTuning must be set before a script calls any of these methods.
EngineTuning& Tuning(SLVGame& game)
{
    return *game.mTuning;
}

// The only setter here that returns something: the bool from the tuning object goes back to the
// script. The other setters are void, so a script learns the value in force only through a getter,
// where there is one. The free functions take SLVGame& first because luabind passes the object
// before the colon there, which lets them act as methods.
bool SetPhysicsFrequency(SLVGame& game, int32_t frequency) { return Tuning(game).SetPhysicsFrequency(frequency); }
int32_t GetPhysicsFrequency(SLVGame& game) { return Tuning(game).GetPhysicsFrequency(); }
void SetAtomizerVelocityLimit(SLVGame& game, float v) { Tuning(game).SetAtomizerVelocityLimit(v); }
float GetAtomizerVelocityLimit(SLVGame& game) { return Tuning(game).GetAtomizerVelocityLimit(); }
void SetHoldButtonTimeStart(SLVGame& game, float v) { Tuning(game).SetHoldButtonTimeStart(v); }
float GetHoldButtonTimeStart(SLVGame& game) { return Tuning(game).GetHoldButtonTimeStart(); }
void SetJoints_SSP(SLVGame& game, float v) { Tuning(game).SetJoints_SSP(v); }
float GetJoints_SSP(SLVGame& game) { return Tuning(game).GetJoints_SSP(); }
void SetSoftSpring(SLVGame& game, float v) { Tuning(game).SetSoftSpring(v); }
float GetSoftSpring(SLVGame& game) { return Tuning(game).GetSoftSpring(); }
// luabind accepts only a Lua boolean for a bool parameter. A script must pass true or false; 1, 0
// or nil match no overload and raise an error.
void SetSleepingEnabled(SLVGame& game, bool on) { Tuning(game).SetSleepingEnabled(on); }
bool GetSleepingEnabled(SLVGame& game) { return Tuning(game).GetSleepingEnabled(); }
void SetVelIterations(SLVGame& game, int32_t n) { Tuning(game).SetVelIterations(n); }
int32_t GetVelIterations(SLVGame& game) { return Tuning(game).GetVelIterations(); }
void SetElasticity(SLVGame& game, float v) { Tuning(game).SetElasticity(v); }
float GetElasticity(SLVGame& game) { return Tuning(game).GetElasticity(); }
// Has its own setter and getter in the tuning object, apart from SetElasticity; this layer does
// not tie the two values together.
void SetElasticityNew(SLVGame& game, float v) { Tuning(game).SetElasticityNew(v); }
float GetElasticityNew(SLVGame& game) { return Tuning(game).GetElasticityNew(); }
// Nothing is squared or rooted on the way: a script that passes 4 hands 4 to the tuning object,
// and the getter likewise returns what that object reports.
void SetMaxvABPSquared(SLVGame& game, float v) { Tuning(game).SetMaxvABPSquared(v); }
float GetMaxvABPSquared(SLVGame& game) { return Tuning(game).GetMaxvABPSquared(); }
// From here to the end of the group there are setters only. A script cannot ask for the current
// state of these switches, so one that wants to restore a setting must know the earlier value by
// other means.
void SetSolvePntColMOMO(SLVGame& game, bool on) { Tuning(game).SetSolvePntColMOMO(on); }
void SetSolveLineColMOMO(SLVGame& game, bool on) { Tuning(game).SetSolveLineColMOMO(on); }
void SetSolvePenContacts(SLVGame& game, bool on) { Tuning(game).SetSolvePenContacts(on); }
void SetUnPenetrate(SLVGame& game, bool on) { Tuning(game).SetUnPenetrate(on); }
void SetImmediateImpulses(SLVGame& game, bool on) { Tuning(game).SetImmediateImpulses(on); }
void SetAdditionalJointsSolve(SLVGame& game, bool on) { Tuning(game).SetAdditionalJointsSolve(on); }
void SetTestSwitch(SLVGame& game, bool on) { Tuning(game).SetTestSwitch(on); }
void SetTestSwitch2(SLVGame& game, bool on) { Tuning(game).SetTestSwitch2(on); }
void SetVectorAngleMorph(SLVGame& game, bool on) { Tuning(game).SetVectorAngleMorph(on); }
void SetNormalizeResponseNormals1(SLVGame& game, bool on) { Tuning(game).SetNormalizeResponseNormals1(on); }
void SetNormalizeResponseNormals2(SLVGame& game, bool on) { Tuning(game).SetNormalizeResponseNormals2(on); }
void SetColNormal2Negate(SLVGame& game, bool on) { Tuning(game).SetColNormal2Negate(on); }
void SetOldResponseFunctions(SLVGame& game, bool on) { Tuning(game).SetOldResponseFunctions(on); }
void SetSolveJoints(SLVGame& game, bool on) { Tuning(game).SetSolveJoints(on); }
void SetJointsUpdateForces(SLVGame& game, bool on) { Tuning(game).SetJointsUpdateForces(on); }
// Takes a number, unlike the switches before it, and has no getter either.
void SetRestitutionToAllObjects(SLVGame& game, float v) { Tuning(game).SetRestitutionToAllObjects(v); }

}  // namespace

// Adds to a class object that the caller owns and is still building, so it must run before that
// class is registered with the Lua state.
void AddEngineTuningMethods(SLVGameClass& game)
{
    // The text is the name scripts call and the pointer is the wrapper that runs; nothing checks
    // that the two agree. Many wrappers share one signature, so a pair such as SetTestSwitch and
    // SetTestSwitch2 could be crossed without a compile error. A new tunable needs both a wrapper
    // above and an entry here.
    game.def("SetPhysicsFrequency", &SetPhysicsFrequency)
        .def("GetPhysicsFrequency", &GetPhysicsFrequency)
        .def("SetAtomizerVelocityLimit", &SetAtomizerVelocityLimit)
        .def("GetAtomizerVelocityLimit", &GetAtomizerVelocityLimit)
        .def("SetHoldButtonTimeStart", &SetHoldButtonTimeStart)
        .def("GetHoldButtonTimeStart", &GetHoldButtonTimeStart)
        .def("SetJoints_SSP", &SetJoints_SSP)
        .def("GetJoints_SSP", &GetJoints_SSP)
        .def("SetSoftSpring", &SetSoftSpring)
        .def("GetSoftSpring", &GetSoftSpring)
        .def("SetSleepingEnabled", &SetSleepingEnabled)
        .def("GetSleepingEnabled", &GetSleepingEnabled)
        .def("SetVelIterations", &SetVelIterations)
        .def("GetVelIterations", &GetVelIterations)
        .def("SetElasticity", &SetElasticity)
        .def("GetElasticity", &GetElasticity)
        .def("SetElasticityNew", &SetElasticityNew)
        .def("GetElasticityNew", &GetElasticityNew)
        .def("SetMaxvABPSquared", &SetMaxvABPSquared)
        .def("GetMaxvABPSquared", &GetMaxvABPSquared)
        .def("SetSolvePntColMOMO", &SetSolvePntColMOMO)
        .def("SetSolveLineColMOMO", &SetSolveLineColMOMO)
        .def("SetSolvePenContacts", &SetSolvePenContacts)
        .def("SetUnPenetrate", &SetUnPenetrate)
        .def("SetImmediateImpulses", &SetImmediateImpulses)
        .def("SetAdditionalJointsSolve", &SetAdditionalJointsSolve)
        .def("SetTestSwitch", &SetTestSwitch)
        .def("SetTestSwitch2", &SetTestSwitch2)
        .def("SetVectorAngleMorph", &SetVectorAngleMorph)
        .def("SetNormalizeResponseNormals1", &SetNormalizeResponseNormals1)
        .def("SetNormalizeResponseNormals2", &SetNormalizeResponseNormals2)
        .def("SetColNormal2Negate", &SetColNormal2Negate)
        .def("SetOldResponseFunctions", &SetOldResponseFunctions)
        .def("SetSolveJoints", &SetSolveJoints)
        .def("SetJointsUpdateForces", &SetJointsUpdateForces)
        .def("SetRestitutionToAllObjects", &SetRestitutionToAllObjects);
}

}  // namespace SLV
