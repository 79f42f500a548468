// The physics tunables and switches that scripts and the editor's physics
// panels change through the game (Lua methods of "slv"). The physics step
// reads them from the engine settings on every step; a few setters also push
// the new value into the current scene's objects at once.
//
// Scripts come with downloaded scenes and blueprints: a number that is not
// finite is reported and replaced by 0, and a step frequency below 1 (a step
// of 1 / 0 or a negative step) is refused.
#pragma once

#include <cstdint>

namespace SLV {

class SLVGame;

class EngineTuning
{
public:
    explicit EngineTuning(SLVGame& game) : mGame(game) {}
    EngineTuning(const EngineTuning&) = delete;
    EngineTuning& operator=(const EngineTuning&) = delete;

    // Steps per second for the clock, the engine settings and the current
    // scene; false, with a message naming the value, for a value below 1.
    bool SetPhysicsFrequency(int32_t frequency);
    int32_t GetPhysicsFrequency() const;

    // These two also save the engine settings file.
    void SetAtomizerVelocityLimit(float value);
    float GetAtomizerVelocityLimit() const;
    void SetHoldButtonTimeStart(float seconds);
    float GetHoldButtonTimeStart() const;

    void SetJoints_SSP(float value);
    float GetJoints_SSP() const;
    void SetSoftSpring(float value);
    float GetSoftSpring() const;
    void SetSleepingEnabled(bool on);
    bool GetSleepingEnabled() const;
    void SetVelIterations(int32_t count);
    int32_t GetVelIterations() const;
    // The elasticity setters and the two test switches apply the elasticity at once.
    void SetElasticity(float value);
    float GetElasticity() const;
    void SetElasticityNew(float value);
    float GetElasticityNew() const;
    // Stored as the script value x 0.00001.
    void SetMaxvABPSquared(float value);
    float GetMaxvABPSquared() const;

    void SetSolvePntColMOMO(bool on);
    void SetSolveLineColMOMO(bool on);
    void SetSolvePenContacts(bool on);
    void SetUnPenetrate(bool on);
    void SetImmediateImpulses(bool on);
    void SetAdditionalJointsSolve(bool on);
    void SetTestSwitch(bool on);
    void SetTestSwitch2(bool on);
    void SetVectorAngleMorph(bool on);
    void SetNormalizeResponseNormals1(bool on);
    void SetNormalizeResponseNormals2(bool on);
    void SetColNormal2Negate(bool on);
    void SetOldResponseFunctions(bool on);
    void SetSolveJoints(bool on);
    void SetJointsUpdateForces(bool on);

    // Both restitution values of every MO of the current scene; nothing is stored.
    void SetRestitutionToAllObjects(float value);
    // The elasticity term of every MO of the current scene: the elasticity in
    // use (the new one while the test switch is on) times its step frequency.
    void ApplyElasticityToAllObjects();

private:
    SLVGame& mGame;
};

// A script number that is not finite is reported under the operation's name and becomes 0.
float FiniteOrZero(float value, const char* operation);

}  // namespace SLV
