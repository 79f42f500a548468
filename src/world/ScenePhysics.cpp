#include "world/ScenePhysics.h"

#include <cmath>
#include <cstring>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyLinks.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "world/Scene.h"

namespace SLV {

namespace {

enum ScenePhysicsStatSlot
{
    StatBreakJoints = 34,
    StatOutlinePoints = 143,
    StatPenetrationRegions = 145,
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
    BreakTimer() : mStart(ReadPerformanceCounter()) {}
    ~BreakTimer()
    {
        if (!gSLVLogger)
            return;
        const int64_t stop = ReadPerformanceCounter();
        StatTimerValue& last = gSLVLogger->items[StatBreakJoints].Timer();
        last.start = mStart;
        last.stop = stop;
        last.ticks = stop - mStart;
        last.samples = 1;
        StatTimerValue& average = gSLVLogger->items[StatBreakJoints + 1].Timer();
        average.ticks += stop - mStart;
        average.samples += 1;
    }

private:
    int64_t mStart;
};

float AtLeastTiny(float r)
{
    return r >= 1e-5f ? r : 1e-5f;  // NaN too
}

}  // namespace

void ScenePhysics::InitLists()
{
    Scene& s = mScene;
    s.mMOs.Init(s.mMaxMOs);
    s.mAssemblies.Init(s.mMaxAssemblies);
    s.mBlueprintEditAssemblies.Init(s.mMaxAssemblies);
    const size_t bytes = size_t(s.mMaxMOs) * size_t(s.mMaxMOs);
    const uint8_t fill[3] = {255, 0, 0};
    for (int t = 0; t < 3; ++t)
    {
        s.mMOPairTables[t].SetSize(int(bytes), int(bytes));
        std::memset(s.mMOPairTables[t].data, fill[t], bytes);
    }
}

MO* ScenePhysics::AddMO(bool twin)
{
    Scene& s = mScene;
    MOList& list = twin ? s.mBlueprintEditMOs : s.mMOs;
    // Front MOs stay together at the end of the list.
    int32_t after = list.count - 1;
    if (!twin && list.count > 0 && list.data[list.count - 1]->mZOrderFront)
    {
        int32_t u = list.count - 1;
        while (u >= 0 && list.data[u]->mZOrderFront)
            --u;
        after = u < 0 ? -1 : u - 1;
    }
    MO* mo = list.Add(after);
    if (!mo)
        return nullptr;
    mo->mScene = &s;
    mo->SetTimeStep(s.mDt);
    s.mRandom.GetRandom();
    const int32_t seed = std::abs(s.mRandom.GetState());
    mo->mRandom.SetSeed(seed);
    if (twin)
        mo->mInBlueprintEditorList = true;
    else
    {
        mo->mBouncePairs = s.mMOPairTables[0].data;
        mo->mOverlapPairs = s.mMOPairTables[1].data;
        mo->mOverlapTouched = s.mMOPairTables[2].data;
        mo->mPairRowCount = s.mMaxMOs;
        mo->mPairShift = s.mMaxMOsLog2;
        mo->mGrid = &s.mWorldGrid;
    }
    return mo;
}

void ScenePhysics::Update()
{
    Scene& s = mScene;
    s.mMOs.ResetContactLists();
    UpdateBreakingMOs();
    UpdateBreakingJoints();
    JointList& joints = s.mJoints;
    for (int i = 0; i < joints.mActiveList.count; ++i)
        joints.mActiveList.data[i]->PreStep();

    DefaultMan<ExplosionWave>& waves = s.mExplosionWaves;
    for (int i = waves.count - 1; i >= 0; --i)
        if (waves.data[i]->mDone)
            waves.Delete(i);
    for (int i = 0; i < waves.count; ++i)
    {
        ExplosionWave& w = *waves.data[i];
        if (w.mDelay > 0.0f)
            w.mDelay -= s.mDt;
        else if (w.mHasLifetime)
        {
            w.mLifetime -= s.mDt;
            if (w.mLifetime <= 0.0f)
                w.mDone = true;
        }
    }
    if (!gSLVOptions || gSLVOptions->mJointsUpdateForces)
        for (int i = 0; i < joints.mActiveList.count; ++i)
            joints.mActiveList.data[i]->ApplyForces();

    s.mMOs.StepPhysics(s.mWorldGrid, joints, waves, &s, s.mDt);
    joints.UpdateMeasures();
    SetStatInt(StatOutlinePoints, s.mMOs.CountOutlinePoints());
    SetStatInt(StatPenetrationRegions, s.mMOs.CountPenetrationRegions());
}

void ScenePhysics::UpdateBreakingJoints()
{
    BreakTimer timer;
    Scene& s = mScene;
    JointList& joints = s.mJoints;
    for (int i = joints.mActiveList.count - 1; i >= 0; --i)
    {
        if (i >= joints.mActiveList.count)
            continue;
        Joint* j = joints.mActiveList.data[i];
        if (j->mAutoMountToTerrain && j->mMOA && !j->mMOB && !j->mTerrainChecked)
        {
            j->mTerrainChecked = true;
            if (!s.mWorldGrid.IsPointInsideTerrain(j->mWorldPoint))
            {
                AddAssemblyReport(j->mAssemblyLinked, "Joint " + j->mName + " was broken: world joint out of terrain.");
                BreakJointNow(joints.IndexOf(j));
            }
            continue;
        }
        if (j->ShouldBreak())
        {
            BreakJointNow(joints.IndexOf(j));
            continue;
        }
        const bool lostA = j->mMOA && j->mMOA->mMass < j->mMinMassRatio * j->mMOA->mSavedMass;
        const bool lostB = j->mMOB && j->mMOB->mMass < j->mMinMassRatio * j->mMOB->mSavedMass;
        if ((lostA || lostB) && !IsAssemblyAtomizing(j->mAssemblyLinked))
            j->mDisabled = true;
        if (!j->mMOA && !j->mMOB)
            DeleteJointAt(joints.IndexOf(j));
    }
}

void ScenePhysics::BreakJointNow(int32_t index)
{
    JointList& joints = mScene.mJoints;
    if (index < 0 || index >= joints.count)
        return;
    Joint* j = joints.data[index];
    if (j->mIsMountJoint && !j->mBreakRequested)
    {
        // A mount only lets its mounted body go.
        if (j->mMOB)
        {
            j->mMOB->RemoveJoint(j);
            j->mMOB = nullptr;
        }
        else
            j->mWorldJoint = false;
        j->mBrokenInSolver = j->mBrokenByAngle = false;
        return;
    }
    j->GetBrokenMessage();
    Assembly* assembly = j->mMOA && j->mMOB ? j->mAssemblyLinked : nullptr;
    DeleteJointAt(index);
    // The parts no longer joined to the rest become assemblies of their own.
    if (assembly)
        mScene.SplitDisconnectedAssembly(assembly);
}

void ScenePhysics::MakeExplosionWave(VectorF centre, float radius, float power, float innerRadius, float innerPower,
                                     float delay)
{
    ExplosionWave* w = mScene.mExplosionWaves.AddNew();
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
    w->mLifetime = 1e-8f;
    w->mDone = false;
}

void ScenePhysics::DeleteJoint(Joint* joint)
{
    if (joint)
        DeleteJointAt(mScene.mJoints.IndexOf(joint));
}

void ScenePhysics::DeleteJointAt(int32_t index)
{
    JointList& joints = mScene.mJoints;
    if (index < 0 || index >= joints.count)
        return;
    Joint* j = joints.data[index];
    if (j->mMOA)
        j->mMOA->RemoveJoint(j);
    if (j->mMOB)
        j->mMOB->RemoveJoint(j);
    j->mMOA = j->mMOB = nullptr;
    joints.Delete(index);
}

void TriggerSceneMaterialEffects(Scene* scene, MO* mo)
{
    if (scene)
        scene->TriggerMaterialEffects(mo);
}

void SpawnSceneHeatEffects(Scene* scene, MO* mo)
{
    if (scene)
        scene->UpdateMOThermalEffects(mo);
}

void UpdateSceneLinkedPSEffects(Scene*, MO*)
{
    // Least form: linked particle effects come with gameplay's scene calls.
}

}  // namespace SLV
