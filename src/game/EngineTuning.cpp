/*
 * Lets the physics and input tuning values be read and changed while the game runs. Most values
 * live in the global settings, and a getter answers 0 or false when there are none. Float setters
 * first pass their value through FiniteOrZero, so a NaN or infinity reaches neither the settings
 * nor the objects. Elasticity and restitution are also written into the current scene's objects,
 * and the physics frequency is kept in step between clock, settings and scene.
 */
#include "game/EngineTuning.h"

#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "physics/MO.h"
#include "world/SceneLists.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Must stay the inverse of the factor in GetMaxvABPSquared: setting 50 stores 0.0005, and reading
// multiplies by 100000 to give 50 again, up to float rounding.
constexpr float MaxvABPSquaredScale = 0.00001f;

// Without engine settings (tools, some tests) the setters have nothing to change.
SLVConfig* Settings()
{
    return gSLVOptions;
}

}  // namespace

// Replaces NaN and both infinities with 0 and logs an error under the caller's name; finite values
// pass unchanged, whatever their size or sign.
float FiniteOrZero(float value, const char* operation)
{
    if (std::isfinite(value))
        return value;
    SLVLogger::Error(std::string(operation) + " - the value is not a finite number; 0 is used");
    return 0.0f;
}

bool EngineTuning::SetPhysicsFrequency(int32_t frequency)
{
    // Zero and negative rates are refused before anything is written, so clock, settings and scene
    // all keep the old rate.
    if (frequency < 1)
    {
        SLVLogger::Error("SetPhysicsFrequency - " + IntToString(frequency) + " steps per second refused; keeping " +
                         IntToString(mGame.mClock.mPhysicsFrequency));
        return false;
    }
    mGame.mClock.mPhysicsFrequency = frequency;
    if (SLVConfig* settings = Settings())
        settings->mPhysicsFrequency = frequency;
    // The running scene is told as well as the clock and the settings. A missing scene or missing
    // settings is not a failure: the result is still true.
    if (mGame.mCurrentScene)
        mGame.mCurrentScene->SetPhysicsFrequency(frequency);
    return true;
}

int32_t EngineTuning::GetPhysicsFrequency() const
{
    return mGame.mClock.mPhysicsFrequency;
}

void EngineTuning::SetAtomizerVelocityLimit(float value)
{
    value = FiniteOrZero(value, "SetAtomizerVelocityLimit");
    if (SLVConfig* settings = Settings())
    {
        settings->mAtomizerVelocityLimit = value;
        // Written to disk at once, as the hold-button time is too; the other setters here change
        // the settings in memory and leave the saving to others.
        settings->SaveSettingsFile();
    }
}

float EngineTuning::GetAtomizerVelocityLimit() const
{
    return Settings() ? Settings()->mAtomizerVelocityLimit : 0.0f;
}

void EngineTuning::SetHoldButtonTimeStart(float seconds)
{
    seconds = FiniteOrZero(seconds, "SetHoldButtonTimeStart");
    if (SLVConfig* settings = Settings())
    {
        settings->mHoldButtonTimeStart = seconds;
        settings->SaveSettingsFile();
    }
}

float EngineTuning::GetHoldButtonTimeStart() const
{
    return Settings() ? Settings()->mHoldButtonTimeStart : 0.0f;
}

void EngineTuning::SetJoints_SSP(float value)
{
    value = FiniteOrZero(value, "SetJoints_SSP");
    if (SLVConfig* settings = Settings())
        settings->mJoints_SSP = value;
}

float EngineTuning::GetJoints_SSP() const
{
    return Settings() ? Settings()->mJoints_SSP : 0.0f;
}

void EngineTuning::SetSoftSpring(float value)
{
    value = FiniteOrZero(value, "SetSoftSpring");
    if (SLVConfig* settings = Settings())
        settings->mJointSoftSpring = value;
}

float EngineTuning::GetSoftSpring() const
{
    return Settings() ? Settings()->mJointSoftSpring : 0.0f;
}

void EngineTuning::SetSleepingEnabled(bool on)
{
    if (SLVConfig* settings = Settings())
        settings->mSleepingEnabled = on;
}

bool EngineTuning::GetSleepingEnabled() const
{
    return Settings() && Settings()->mSleepingEnabled;
}

void EngineTuning::SetVelIterations(int32_t count)
{
    if (SLVConfig* settings = Settings())
        settings->mVelIterations = count;
}

int32_t EngineTuning::GetVelIterations() const
{
    return Settings() ? Settings()->mVelIterations : 0;
}

void EngineTuning::SetElasticity(float value)
{
    value = FiniteOrZero(value, "SetElasticity");
    if (SLVConfig* settings = Settings())
        settings->mElasticity = value;
    // Must follow the store above, because the new value is read back from the settings. While
    // mTestSwitch is on, the objects take mElasticityNew instead, so this value waits until the
    // switch is turned off.
    ApplyElasticityToAllObjects();
}

float EngineTuning::GetElasticity() const
{
    return Settings() ? Settings()->mElasticity : 0.0f;
}

void EngineTuning::SetElasticityNew(float value)
{
    value = FiniteOrZero(value, "SetElasticityNew");
    if (SLVConfig* settings = Settings())
        settings->mElasticityNew = value;
    // The counterpart of SetElasticity: the objects take this value only while mTestSwitch is on.
    ApplyElasticityToAllObjects();
}

float EngineTuning::GetElasticityNew() const
{
    return Settings() ? Settings()->mElasticityNew : 0.0f;
}

void EngineTuning::SetMaxvABPSquared(float value)
{
    value = FiniteOrZero(value, "SetMaxvABPSquared");
    if (SLVConfig* settings = Settings())
        settings->mMaxvABPSquared = value * MaxvABPSquaredScale;
}

float EngineTuning::GetMaxvABPSquared() const
{
    return Settings() ? Settings()->mMaxvABPSquared * 100000.0f : 0.0f;
}

// Defines one bool setter that writes a single settings member and does nothing without settings.
// It suits switches that need no further step; a setter that must also update the objects has to
// be written out, as SetTestSwitch is.
#define SLV_TUNING_SWITCH(Name, member)      \
    void EngineTuning::Name(bool on)         \
    {                                        \
        if (SLVConfig* settings = Settings()) \
            settings->member = on;           \
    }

SLV_TUNING_SWITCH(SetSolvePntColMOMO, mSolvePntColMOMO)
SLV_TUNING_SWITCH(SetSolveLineColMOMO, mSolveLineColMOMO)
SLV_TUNING_SWITCH(SetSolvePenContacts, mSolvePenContacts)
SLV_TUNING_SWITCH(SetUnPenetrate, mUnPenetrate)
SLV_TUNING_SWITCH(SetImmediateImpulses, mImmediateImpulses)
SLV_TUNING_SWITCH(SetAdditionalJointsSolve, mAdditionalJointsSolve)
SLV_TUNING_SWITCH(SetVectorAngleMorph, mVectorAngleMorph)
SLV_TUNING_SWITCH(SetNormalizeResponseNormals1, mNormalizeResponseNormals1)
SLV_TUNING_SWITCH(SetNormalizeResponseNormals2, mNormalizeResponseNormals2)
SLV_TUNING_SWITCH(SetColNormal2Negate, mColNormal2Negate)
SLV_TUNING_SWITCH(SetOldResponseFunctions, mOldResponseFunctions)
SLV_TUNING_SWITCH(SetSolveJoints, mSolveJoints)
SLV_TUNING_SWITCH(SetJointsUpdateForces, mJointsUpdateForces)

#undef SLV_TUNING_SWITCH

void EngineTuning::SetTestSwitch(bool on)
{
    if (SLVConfig* settings = Settings())
        settings->mTestSwitch = on;
    // The switch chooses between the two elasticity values, so each object's factor has to be
    // computed again when it changes.
    ApplyElasticityToAllObjects();
}

void EngineTuning::SetTestSwitch2(bool on)
{
    if (SLVConfig* settings = Settings())
        settings->mTestSwitch2 = on;
    ApplyElasticityToAllObjects();
}

void EngineTuning::SetRestitutionToAllObjects(float value)
{
    value = FiniteOrZero(value, "SetRestitutionToAllObjects");
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    // The value goes into the objects present now and not into the settings, so objects added
    // later are not reached by this call.
    for (int32_t i = scene->mLists->mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = scene->mLists->mMOs.data[i];
        mo->mRestitution = value;
        mo->mRestitutionWithTerrain = value;
    }
}

void EngineTuning::ApplyElasticityToAllObjects()
{
    SLVConfig* settings = Settings();
    Scene* scene = mGame.mCurrentScene;
    if (!settings || !scene)
        return;
    // With mElasticity 0.2 and mElasticityNew 0.5, the switch being on picks 0.5; an object whose
    // mInvDeltaTime is 60 then gets a factor of 30.
    const float elasticity = settings->mTestSwitch ? settings->mElasticityNew : settings->mElasticity;
    for (int32_t i = scene->mLists->mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = scene->mLists->mMOs.data[i];
        // The product is taken at the time of the call from each object's own mInvDeltaTime, so a
        // later change to that or to the settings needs another pass to show in the factor.
        mo->mElasticityFactor = elasticity * mo->mInvDeltaTime;
    }
}

}  // namespace SLV
