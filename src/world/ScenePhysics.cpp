/*
 * Runs the scene's physics over lists that the core owns, reached through the references in
 * SceneParts. A step prepares the joints, ages the explosion waves, applies joint forces and then
 * hands joints and waves to the MO list's own step. The joint break pass decides which joints fail
 * but leaves breaking and deleting to the hooks, which may shrink the list while it is being
 * walked. New explosion waves are only queued, for a later step to work off.
 */
#include "world/ScenePhysics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// These are indices into the logger's item table and must agree with its layout.
enum ScenePhysicsStatSlot
{
    StatBreakJoints = 34,
    StatOutlinePoints = 143,
    StatPenetrationRegions = 145,
    StatWorldGridMemory = 187,
};

void SetStatInt(int slot, int32_t value)
{
    if (gSLVLogger)
        gSLVLogger->items[slot].Int() = value;
}

// Times the break pass into its timer and " avg" twin.
class BreakTimer
{
public:
    // The time runs from construction to destruction, so it covers the whole scope that holds the
    // object, however that scope is left.
    BreakTimer() : mStart(ReadPerformanceCounter()) {}
    ~BreakTimer()
    {
        if (gSLVLogger)
            gSLVLogger->RecordTimer(StatBreakJoints, mStart, ReadPerformanceCounter());
    }

private:
    int64_t mStart;
};

void ClearTimer(int slot)
{
    if (gSLVLogger)
        gSLVLogger->items[slot].Timer() = StatTimerValue{};
}

// Any comparison with NaN is false, so NaN takes the lower bound as well. The bound keeps the
// radius and its square above zero: 1e-5 squared is 1e-10, which a float still holds.
float AtLeastTiny(float r)
{
    return r >= 1e-5f ? r : 1e-5f;  // NaN too
}

}  // namespace

// The hooks are copied but the core is only referenced, so the core must outlive this object.
ScenePhysics::ScenePhysics(SceneCore& core, const ScenePhysicsHooks& hooks)
    : SceneParts(PartsOf(core)),
      mHooks(hooks)
{
}

void ScenePhysics::SpreadTimeStep()
{
    const float dt = mStep.mDt;
    for (int i = 0; i < mLists.mMOs.count; ++i)
        if (MO* mo = mLists.mMOs.data[i])
            mo->SetTimeStep(dt);
    for (int i = 0; i < mLists.mJoints.count; ++i)
        if (Joint* joint = mLists.mJoints.data[i])
        {
            joint->mDeltaTime = dt;
            // The step must not be zero. At 210 steps a second dt is 1/210 and the inverse 210.
            joint->mInvDeltaTime = 1.0f / dt;
        }
    const BasicArray<PS*>& pss = mLists.mPSs.mPSTable;
    for (int i = 0; i < pss.count; ++i)
        if (PS* ps = pss.data[i])
            ps->SetTimeStep(dt);
}

// The maxima must be set before this call. The pair flags are keyed by indices, so old ones would
// otherwise apply to whichever MOs take those indices next.
void ScenePhysics::InitLists()
{
    mLists.mMOs.Init(mLists.mMaxMOs);
    mLists.mAssemblies.Init(mLists.mMaxAssemblies);
    mEditLists.mBlueprintEditAssemblies.Init(mLists.mMaxAssemblies);
    mLists.mMOPairs.Clear();
}

void ScenePhysics::ResetStatistics()
{
    ClearTimer(StatBreakJoints);
    ClearTimer(StatBreakJoints + 1);
}

void ScenePhysics::StepPhysics(const MOStepHooks& hooks)
{
    JointList& joints = mLists.mJoints;
    for (int i = 0; i < joints.mActiveList.count; ++i)
        joints.mActiveList.data[i]->PreStep();

    // Waves that finished in the previous step go now and not when they were marked, so they were
    // still in the list handed to that step's MO pass. Walking backwards keeps the indices still
    // to be visited valid.
    DefaultMan<ExplosionWave>& waves = mLists.mExplosionWaves;
    for (int i = waves.count - 1; i >= 0; --i)
        if (waves.data[i]->mDone)
            waves.Delete(i);
    for (int i = 0; i < waves.count; ++i)
    {
        ExplosionWave& w = *waves.data[i];
        // Delay and lifetime never run down in the same step. With a step of 0.005, a delay of
        // 0.012 falls to 0.007, 0.002 and -0.003, and the lifetime starts to count in the fourth
        // step.
        if (w.mDelay > 0.0f)
            w.mDelay -= mStep.mDt;
        else if (w.mHasLifetime)
        {
            w.mLifetime -= mStep.mDt;
            if (w.mLifetime <= 0.0f)
                w.mDone = true;
        }
    }
    // Without an options object the forces are applied; only an option that is switched off skips
    // them.
    if (!gSLVOptions || gSLVOptions->mJointsUpdateForces)
        for (int i = 0; i < joints.mActiveList.count; ++i)
            joints.mActiveList.data[i]->ApplyForces();

    mLists.mMOs.StepPhysics(mLists.mWorldGrid, joints, waves, hooks, mStep.mDt);
    joints.UpdateMeasures();
    // The step marked the overlap pairs that still touch: the others end here,
    // or pieces that moved apart would ignore each other for good.
    mLists.mMOs.UpdateOverlapPairs();
    SetStatInt(StatOutlinePoints, mLists.mMOs.CountOutlinePoints());
    SetStatInt(StatPenetrationRegions, mLists.mMOs.CountPenetrationRegions());
    SetStatInt(StatWorldGridMemory, mLists.mWorldGrid.mMemoryEstimate);
}

void ScenePhysics::UpdateBreakingJoints()
{
    BreakTimer timer;
    JointList& joints = mLists.mJoints;
    for (int i = joints.mActiveList.count - 1; i >= 0; --i)
    {
        // A hook can remove more than one joint, which may leave i beyond the end of the shortened
        // list.
        if (i >= joints.mActiveList.count)
            continue;
        Joint* j = joints.mActiveList.data[i];
        // A joint still being constructed is checked once its assembly is built.
        if (j->mAutoMountToTerrain && j->mMOA && !j->mMOB && !j->mTerrainChecked && !j->mHidden)
        {
            // Set before the test, so each joint is held against the terrain only once.
            j->mTerrainChecked = true;
            // A terrain about to be rebuilt cannot hold the joint yet.
            const bool inside = !mMode.mTerrainRebuildPending && !mMode.mTerrainChangedWhilePaused &&
                                mLists.mWorldGrid.IsPointInsideTerrain(j->mWorldPoint);
            if (!inside)
            {
                // The report comes first because j may no longer exist after the hook. The hook
                // takes an index into the full joint list, not the active list's i, hence the
                // lookup.
                j->AddAssemblyReport(j->mAssemblyLinked, "Joint " + j->mName + " was broken: world joint out of terrain.");
                mHooks.breakJointNow(mHooks.context, joints.IndexOf(j));
                continue;
            }
        }
        if (j->ShouldBreak())
        {
            mHooks.breakJointNow(mHooks.context, joints.IndexOf(j));
            continue;
        }
        // With a saved mass of 10 and a ratio of 0.3, the MO counts as lost below a mass of 3. A
        // side without an MO is never lost.
        const bool lostA = j->mMOA && j->mMOA->mMass < j->mMinMassRatio * j->mMOA->mSavedMass;
        const bool lostB = j->mMOB && j->mMOB->mMass < j->mMinMassRatio * j->mMOB->mSavedMass;
        if (j->IsAssemblyAtomizing(j->mAssemblyLinked) || (!lostA && !lostB))
        {
            // A joint with no MO on either side always ends up in this branch, since neither side
            // can be lost, and is deleted here.
            if (!j->mMOA && !j->mMOB)
                mHooks.deleteJointAt(mHooks.context, joints.IndexOf(j));
            continue;
        }
        // Too little of an MO is left to hold: the joint goes limp instead.
        j->mDisabled = true;
        // Motor and brake go to zero, while friction and spring are only capped: 50 becomes 10 and
        // 4 stays 4.
        j->mMotorEnabled = false;
        j->mMotorPower = 0.0f;
        j->mMotorForce = 0.0f;
        j->mMotorStartRunning = 0.0f;
        j->mBrakePower = 0.0f;
        j->mBrake = 0.0f;
        j->mAngularFriction = std::min(j->mAngularFriction, 10.0f);
        j->mAngularSpringPower = std::min(j->mAngularSpringPower, 10.0f);
    }
}

void ScenePhysics::MakeExplosionWave(VectorF centre, float radius, float power, float innerRadius, float innerPower,
                                     float delay)
{
    // When the list gives no new entry the explosion is dropped silently.
    ExplosionWave* w = mLists.mExplosionWaves.AddNew();
    if (!w)
        return;
    w->mPosition = centre;
    w->mRadius = AtLeastTiny(radius);
    w->mRadiusSqr = w->mRadius * w->mRadius;
    w->mStrength = power;
    w->mInnerRadius = AtLeastTiny(innerRadius);
    w->mInnerRadiusSqr = w->mInnerRadius * w->mInnerRadius;
    w->mInnerStrength = innerPower;
    w->mThroughTerrain = false;
    w->mDelay = delay;
    w->mHasLifetime = true;
    // Far shorter than an ordinary step, so the first step that counts the lifetime marks the wave
    // done.
    w->mLifetime = 1e-8f;
    w->mDone = false;
}

}  // namespace SLV
