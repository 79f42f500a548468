// A joint pins an anchor on MO A to an anchor on MO B or, for a world
// joint, to a fixed world point. On top of the pin it may carry an angular
// spring (with fades and named poses), angular friction, a motor with a
// brake, angle limits that break it, a gear coupling of the two spins, a
// slide of B's anchor along a segment fixed to A, mount behaviour for
// assemblies, sounds and a break threshold on the impulse the pin carries.
//
// Solving happens inside the island iterations of the physics step, possibly
// on a pool thread: the solving calls write only the joint and its two MOs,
// which always belong to the same island. Everything else runs on the
// scene's thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Vector.h"
#include "physics/PhysicsLinks.h"
#include "render/Mesh.h"

namespace SLV {

class Assembly;
class File;
class MO;
class Sound;

struct JointPose
{
    std::string mName;
    float mAngle = 0.0f;

    // Version byte 2, the name field, the angle.
    void Save(File& file);
    // False when the record runs past the end; the version byte is not used.
    // An angle that is not finite is reported and read as 0.
    bool Load(File& file);
};

class Joint : public PhysicsLinkCalls
{
public:
    static constexpr uint8_t RecordVersion = 14;
    static constexpr int MeshCount = 7;

    Joint();
    ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    // The record, written inside the assembly record; a load keeps what a
    // cut-short record does not reach.
    void Save(File& file);
    void Load(File& file);

    void StopAttachedSounds();
    void DetachSound(Sound* sound);
    // Sounds of the named set of mSoundSets, the joint as their owner; null
    // when the set is missing or the sound front refuses. A pitch of 0 or
    // less leaves the pitch to the set.
    Sound* PlaySound(const std::string& setName);
    Sound* PlaySound(const std::string& setName, float pitch);
    Sound* PlaySoundPreview(const std::string& setName);
    Sound* PlaySoundLoop(const std::string& setName);

    std::string GetNameA() const;
    std::string GetNameB() const;
    VectorF GetWorldPositionA() const;
    VectorF GetWorldPositionB() const;
    VectorF GetWorldPosition() const;
    VectorF GetVelocity() const;

    // Spring target, poses and fades.
    void SetAngularSpringAngle(float angle);
    void SetAngularSpringAngleByPose(const std::string& name);
    float GetPoseAngle(const std::string& name) const;
    void FadeAngularSpringByPose(float angle, float time);

    // Slide set-up; the axis and normal follow the two points.
    void SetSlideJoint(bool on);
    void SetSlidePoint1(VectorF p);
    void SetSlidePoint2(VectorF p);
    VectorF GetSlidePoint1() const { return mSlidePoint1; }
    VectorF GetSlidePoint2() const { return mSlidePoint2; }
    void ResetGearAngle();
    void Mirror();
    void MirrorPoses(const std::string& prefix);
    // Takes aurium from the MOs joined to this joint, nearest first; returns what was taken.
    float ConsumeAurium(float amount);

    // One scene step (see JointSolve.cpp for the order).
    void PreStep();
    void ApplyForces();
    void UpdateArms();
    void UpdateArmsPredicted();
    bool Solve();
    void SolvePosition(float k);
    void SolveGear();
    void UpdateEffectiveMass();
    void UpdateEffectiveMassOf(MO* mo);
    // Clears the break marks while breaking is held off.
    bool ShouldBreak();
    // Reports the reason of a break to the joint's assembly.
    void GetBrokenMessage() const;
    void ForceOnSlide(float force);

    // Editor drawing into mMeshes (JointDraw.cpp): the icons at anchor A (0
    // and 1), the wire figure (2), the blueprint editor's figure (3) and the
    // line of the pin's impulse (6). The figures grow with size, the editor's
    // zoom-dependent icon size; color draws anchor B.
    void DrawIcon(float alpha);
    void DrawIconAlt(float alpha);
    // The icon at anchor A turned by the angle (radians), for a construct's joint marks.
    void DrawIconTurned(float angle);
    void DrawLines(bool highlighted);
    void DrawEditorShape(bool selected, float size, const ColorRGBA& color);
    void DrawBlueprintEditorShape(bool selected, float size);

    MO* mMOA = nullptr;
    MO* mMOB = nullptr;
    std::string mName;
    bool mActive = true;
    bool mHidden = false;
    bool mReservedFlag = false;
    bool mInBlueprintEditorList = false;  // held by the blueprint editor's twin list
    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    int32_t mIslandStamp = 0;
    DefaultMan<JointPose> mPoses;
    int32_t mPoseIndex = -1;
    bool mDead = false;
    float mDeltaTime = 1.0f;
    float mInvDeltaTime = 1000.0f;
    RandomGenerator mRandom;
    void* mReservedPointer = nullptr;
    Assembly* mAssemblyLinked = nullptr;
    bool mWorldJoint = false;
    VectorF mWorldPoint;
    bool mTerrainChecked = false;
    VectorF mPointA;
    VectorF mPointB;
    float mInertiaA = 0.0f;
    float mInvInertiaA = 0.0f;
    float mInertiaB = 0.0f;
    float mInvInertiaB = 0.0f;
    float mInvInertiaSum = 0.0f;
    bool mIsMountJoint = false;
    bool mMountedShowBehind = false;  // what is mounted here draws behind its carrier
    bool mAutoMountToObjects = false;
    bool mAutoMountToTerrain = false;
    bool mLegacyMountFlag = false;
    bool mVoluntary = true;
    int32_t mMountFrame = 0;  // game frame of the last mount or link, stamped on request
    BasicArray<MO*> mAuriumWalk{16};
    bool mFrozen = false;
    VectorF mConstraint;
    float mConstraintSqrL = 0.0f;
    float mMaxConstraintReachedSqrL = 0.0f;
    VectorF mArmA;
    VectorF mArmB;
    float mInvMassSum = 0.0f;
    bool mRescalePending = true;
    bool mSlideJoint = false;
    VectorF mSlidePoint1;
    VectorF mSlidePoint2;
    float mSlideFriction = 0.01f;
    float mSlidePosition = 1.0f;
    bool mSlideCramp = false;
    float mSlideCrampPosition = 0.0f;
    float mSlideForcingTargetFallOff = 0.1f;
    bool mSlideForcing = false;
    float mSlideForcingTargetPos = 0.0f;
    float mSlideForcingForce = 0.0f;
    bool mSlideForcingCrampAtTarget = false;
    VectorF mSlideNormal{0.0f, 1.0f};
    VectorF mSlideAxis{1.0f, 0.0f};
    bool mMotorEnabled = false;
    float mMotorPower = 1000.0f;
    float mMotorMaxSpeed = 40.0f;
    float mMotorForce = 0.0f;
    float mMotorForceTarget = 0.0f;
    bool mMotorForceHold = false;
    float mMotorForceRate = 1.0f;
    float mMotorWheeling = 0.0f;
    float mMotorStartRunning = 0.0f;
    float mBrakePower = 1.0f;
    float mBrake = 0.0f;
    float mAngularFriction = 5.0f;
    float mAngularSpringPower = 0.0f;
    float mAngularSpringAngle = 0.0f;
    float mAngularSpringBreakJointAtAngleRight = 0.0f;
    float mAngularSpringBreakJointAtAngleLeft = 0.0f;
    bool mBrokenByAngle = false;
    bool mStoredBoolA = false;
    float mStoredFloatA = 0.0f;
    bool mStoredBoolB = false;
    bool mStoredBoolC = false;
    float mStoredFloatB = 0.0f;
    bool mStoredBoolD = false;
    bool mGearJoint = false;
    float mGearRatio = 1.0f;
    bool mGearPinObjects = false;
    float mGearReferenceAngle = 0.0f;
    bool mGearAngleValid = false;
    bool mGearCramp = false;
    bool mGearCrampOnReach = false;
    float mGearCrampTolerance = 0.0f;
    bool mSpinGroupMark = false;
    bool mDisabled = false;
    Mesh mMeshes[MeshCount];
    uint32_t mFadeStep = 0;
    uint32_t mFadeSteps = 0;
    float mFadeStartAngle = 0.0f;
    float mFadeDelta = 0.0f;
    bool mFadePaused = false;
    bool mFadeFinishedNow = false;
    float mBreakJointMinForce = 100000.0f;
    bool mBrokenInSolver = false;
    float mDontBreakTime = 0.0f;
    bool mBreakRequested = false;
    float mMinMassRatio = 0.5f;
    bool mChanged = false;
    SoundSetMan mSoundSets;
    BasicArray<Sound*> mAttachedSounds;
    VectorF mEditorPoint;
    float mSolveSoftlyTime = 0.0f;
};

// The scene's owning list of joints: an append-only id table (ids are never
// reused) and the active list.
class JointList : public DefaultMan<Joint>
{
public:
    // A new joint at the end with the next id; null when the list cannot grow.
    Joint* Add();
    // Deletes the joint at index; the caller unlinks it from its MOs first.
    bool Delete(int32_t index);
    void SetActive(Joint* joint, bool active);
    void ActivateAll();
    // After the physics step: the step's measures and the soft-solve countdown.
    void UpdateMeasures();

    Joint* AppendNew();
    bool DeleteAt(int32_t index) { return DefaultMan<Joint>::Delete(index); }
    Joint* GetByID(int32_t id) const { return mIDTable.IsValidIndex(id) ? mIDTable.data[id] : nullptr; }
    int32_t IndexOf(const Joint* joint) const;

    BasicArray<Joint*> mIDTable;
    BasicArray<Joint*> mActiveList;
    // The scene's tables its joints ask through, handed to each joint it makes.
    const PhysicsLinks* mLinks = nullptr;
};

// "Joint, name: ..." with its bodies and blueprint, for the Lua console.
std::ostream& operator<<(std::ostream& out, const Joint& joint);

// An angle brought into [-pi, pi).
float WrapAngleToPi(float angle);

}  // namespace SLV
