/*
 * Holds the behaviour of a joint between two MOs and of the list that owns joints. Setters change
 * the spring target, a timed fade or the slide geometry; the spring ones raise mChanged, which
 * JointList::UpdateMeasures clears again for active joints. Save and Load carry the settings as
 * one versioned record, and Load rebuilds what follows from them, such as the slide axis.
 * JointList::Add gives a joint its links, id and place in the active list, and Delete undoes the
 * last two before the joint goes.
 */
#include "physics/Joint.h"

#include <cmath>
#include <limits>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/File.h"
#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"

namespace SLV {

void JointPose::Save(File& file)
{
    file.SaveChar(2);
    file.SaveName(mName);
    file.SaveFloat(mAngle);
}

bool JointPose::Load(File& file)
{
    uint8_t version = 0;
    std::string name;
    float angle = 0.0f;
    // Read into locals first, so a record cut short leaves the pose as it was.
    if (!file.LoadByte(version) || !file.LoadName(name) || !file.LoadFloat(angle))
        return false;
    if (!std::isfinite(angle))
    {
        SLVLogger::Error("JointPose::Load - angle is not a finite number, read as 0");
        angle = 0.0f;
    }
    mName = std::move(name);
    mAngle = angle;
    return true;
}

namespace {

// Drops every entry of joint from an MO's joint list; true when there was one.
bool UnlinkFrom(MO* mo, const Joint* joint)
{
    if (!mo)
        return false;
    bool found = false;
    // From the end, so closing a gap never moves an unvisited entry past the index; the others
    // keep their order.
    for (int i = mo->mJoints.count - 1; i >= 0; --i)
        if (mo->mJoints.data[i] == joint)
        {
            for (int j = i; j + 1 < mo->mJoints.count; ++j)
                mo->mJoints.data[j] = mo->mJoints.data[j + 1];
            --mo->mJoints.count;
            found = true;
        }
    return found;
}

VectorF SlideAxisOf(VectorF from, VectorF to)
{
    VectorF d = to - from;
    const float len = d.GetLength();
    // Points that coincide give no direction, so the axis falls back to +X.
    return len > 0.0f ? d * (1.0f / len) : VectorF(1.0f, 0.0f);
}

}  // namespace

float WrapAngleToPi(float angle)
{
    float a = std::fmod(angle + Pi, 2.0f * Pi) - Pi;
    // fmod keeps the sign of its first argument, so negative angles can land one turn low: -4 is
    // still -4 here and becomes about 2.28. An angle of Pi itself comes out as -Pi, rounding
    // aside.
    if (a < -Pi)
        a += 2.0f * Pi;
    return a;
}

Joint::Joint()
{
    // A fixed seed: every joint starts with the same random sequence for its sounds.
    mRandom.SetSeed(1);
}

Joint::~Joint()
{
    StopAttachedSounds();
    // A joint still listed by its MOs would leave them pointing at freed
    // memory: say so, then take it out of both lists before it goes.
    if (UnlinkFrom(mMOA, this))
        SLVLogger::Error("joint being deleted but not fully unlinked");
    if (mMOB != mMOA && UnlinkFrom(mMOB, this))
        SLVLogger::Error("joint being deleted but not fully unlinked");
}

void Joint::StopAttachedSounds()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
}

Sound* Joint::PlaySound(const std::string& setName)
{
    return PlaySound(setName, 0.0f);
}

Sound* Joint::PlaySound(const std::string& setName, float pitch)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, mRandom, this, SoundOwnerJoint, GetWorldPosition(), true, pitch, -1.0f,
                                SoundTypeWorld);
}

Sound* Joint::PlaySoundPreview(const std::string& setName)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, mRandom, nullptr, SoundOwnerNone, GetWorldPosition(), false, 0.0f, -1.0f,
                                SoundTypeWorld);
}

Sound* Joint::PlaySoundLoop(const std::string& setName)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySoundLoop(set, mRandom, -1.0f,
                                    {.mOwner = this, .mOwnerKind = SoundOwnerJoint, .mPosition = GetWorldPosition()});
}

// Only takes the sound off the list, without stopping it; one not listed is ignored.
void Joint::DetachSound(Sound* sound)
{
    for (int i = 0; i < mAttachedSounds.count; ++i)
        if (mAttachedSounds.data[i] == sound)
        {
            for (int j = i; j + 1 < mAttachedSounds.count; ++j)
                mAttachedSounds.data[j] = mAttachedSounds.data[j + 1];
            --mAttachedSounds.count;
            return;
        }
}

std::string Joint::GetNameA() const
{
    return mMOA ? mMOA->mName : std::string();
}

std::string Joint::GetNameB() const
{
    return mMOB ? mMOB->mName : std::string();
}

VectorF Joint::GetWorldPositionA() const
{
    return mMOA ? mMOA->GetWorldPointFromLocalPoint(mPointA) : VectorF();
}

VectorF Joint::GetWorldPositionB() const
{
    return mMOB ? mMOB->GetWorldPointFromLocalPoint(mPointB) : VectorF();
}

// A's anchor wins over B's; the stored world point counts only with neither MO attached.
VectorF Joint::GetWorldPosition() const
{
    if (mMOA)
        return GetWorldPositionA();
    if (mMOB)
        return GetWorldPositionB();
    return mWorldJoint ? mWorldPoint : VectorF();
}

VectorF Joint::GetVelocity() const
{
    if (mMOA)
        return mMOA->GetVelocityOfLocalPoint(mPointA);
    if (mMOB)
        return mMOB->GetVelocityOfLocalPoint(mPointB);
    return VectorF();
}

void Joint::SetAngularSpringAngle(float angle)
{
    // Ordered: a not-a-number angle is stored without raising the flag.
    if (angle < mAngularSpringAngle || angle > mAngularSpringAngle)
        mChanged = true;
    mAngularSpringAngle = angle;
    // Puts the step counter at its end, so a fade in progress does not go on over the new angle.
    mFadeStep = mFadeSteps;
}

void Joint::SetAngularSpringAngleByPose(const std::string& name)
{
    // An empty name selects no pose, not one left unnamed.
    if (name.empty())
        return;
    for (int i = 0; i < mPoses.count; ++i)
        if (mPoses.data[i]->mName == name)
        {
            SetAngularSpringAngle(mPoses.data[i]->mAngle);
            return;
        }
}

// An unknown name gives 0, which a caller cannot tell from a pose stored at 0. Unlike in
// SetAngularSpringAngleByPose, an empty name can match an unnamed pose here.
float Joint::GetPoseAngle(const std::string& name) const
{
    for (int i = 0; i < mPoses.count; ++i)
        if (mPoses.data[i]->mName == name)
            return mPoses.data[i]->mAngle;
    return 0.0f;
}

// Only sets the fade up: start angle, signed delta and step count. The spring angle itself is not
// changed here.
void Joint::FadeAngularSpringByPose(float angle, float time)
{
    mFadeStartAngle = mAngularSpringAngle;
    mChanged = true;
    // The short way round: from 3.0 to -3.0 the delta is about 0.28, not -6.
    mFadeDelta = WrapAngleToPi(angle - mFadeStartAngle);
    mFadePaused = false;
    mFadeStep = 0;
    // A script's time may be anything: not-a-number and counts below one give
    // one step, counts past the range the largest count.
    const float steps = std::nearbyint(time * mInvDeltaTime);
    // The test is negated so that not-a-number lands in it too. The upper bound is 2^32, the first
    // value a uint32_t cannot hold, whose conversion would be undefined. With 60 steps a second, a
    // time of 0.5 gives 30.
    if (!(steps >= 1.0f))
        mFadeSteps = 1u;
    else if (steps >= 4294967296.0f)
        mFadeSteps = std::numeric_limits<uint32_t>::max();
    else
        mFadeSteps = uint32_t(steps);
}

void Joint::SetSlideJoint(bool on)
{
    // Repeating the current state must not reset slide points already placed.
    if (on == mSlideJoint)
        return;
    mSlideJoint = on;
    if (on)
    {
        // Both points start at A's anchor. As they coincide, the axis is set to the same +X that
        // SlideAxisOf would fall back to.
        mSlidePoint1 = mSlidePoint2 = mPointA;
        mSlideAxis = {1.0f, 0.0f};
        mSlideNormal = {0.0f, 1.0f};
    }
}

void Joint::SetSlidePoint1(VectorF p)
{
    mSlidePoint1 = p;
    // Axis and normal derive from both points and have to follow each change. The normal is the
    // axis turned a quarter: axis (0.6, 0.8) gives (-0.8, 0.6).
    mSlideAxis = SlideAxisOf(mSlidePoint1, mSlidePoint2);
    mSlideNormal = {-mSlideAxis.mY, mSlideAxis.mX};
}

void Joint::SetSlidePoint2(VectorF p)
{
    mSlidePoint2 = p;
    mSlideAxis = SlideAxisOf(mSlidePoint1, mSlidePoint2);
    mSlideNormal = {-mSlideAxis.mY, mSlideAxis.mX};
}

// Records the present angle between the two MOs as the reference. Without both MOs the old value
// stays but is marked invalid.
void Joint::ResetGearAngle()
{
    if (mMOA && mMOB)
    {
        mGearReferenceAngle = mMOA->mOrientation - mMOB->mOrientation;
        mGearAngleValid = true;
    }
    else
        mGearAngleValid = false;
}

void Joint::Mirror()
{
    mPointA.mX = -mPointA.mX;
    mPointB.mX = -mPointB.mX;
    mSlidePoint1.mX = -mSlidePoint1.mX;
    mSlidePoint2.mX = -mSlidePoint2.mX;
    mSlideAxis.mX = -mSlideAxis.mX;
    mSlideNormal.mX = -mSlideNormal.mX;
    mAngularSpringAngle = -mAngularSpringAngle;
    // Start and delta flip together, so a fade halfway through continues as its mirror image: from
    // 1 by 0.5 becomes from -1 by -0.5.
    mFadeStartAngle = -mFadeStartAngle;
    mFadeDelta = -mFadeDelta;
    // Restarts the soft-solve time that UpdateMeasures counts down; 0.4 is used when there are no
    // options.
    mSolveSoftlyTime = gSLVOptions ? gSLVOptions->mJointSoftSpringTime : 0.4f;
}

void Joint::MirrorPoses(const std::string& prefix)
{
    // An empty prefix flips every pose; a name shorter than the prefix is left alone.
    for (int i = 0; i < mPoses.count; ++i)
        if (mPoses.data[i]->mName.compare(0, prefix.size(), prefix) == 0)
            mPoses.data[i]->mAngle = -mPoses.data[i]->mAngle;
}

float Joint::ConsumeAurium(float amount)
{
    // Breadth first over the joints: A and B, then what they are joined to.
    mAuriumWalk.count = 0;
    for (MO* mo : {mMOA, mMOB})
        if (mo)
            mAuriumWalk.AddUnique(mo);
    // The list is both the queue and the record of visited MOs: it grows while the loop runs, and
    // AddUnique keeps rings of joints from going round forever.
    for (int i = 0; i < mAuriumWalk.count; ++i)
    {
        MO& mo = *mAuriumWalk.data[i];
        for (int k = 0; k < mo.mJoints.count; ++k)
        {
            const Joint& j = *mo.mJoints.data[k];
            for (MO* other : {j.mMOA, j.mMOB})
                if (other)
                    mAuriumWalk.AddUnique(other);
        }
    }
    float taken = 0.0f;
    for (int i = 0; i < mAuriumWalk.count; ++i)
    {
        MO& mo = *mAuriumWalk.data[i];
        if (!(mo.mAurium > 0.0f))
            continue;
        // Asks each MO only for what is left: for an amount of 10, an MO that gives 4 leaves 6 to
        // ask of the next.
        taken += mo.ConsumeAurium(amount - taken);
        if (taken >= amount)
            return amount;
    }
    return taken;
}

// The record: a version byte, then the fields in a fixed order, each read
// only by the versions that wrote it.
void Joint::Save(File& file)
{
    // Load reads the fields in this same order, so a new one needs a higher RecordVersion and a
    // version test there.
    file.SaveUChar(RecordVersion);
    file.SaveInt(mID);
    file.SaveBool(mMotorEnabled);
    file.SaveFloat(mMotorPower);
    file.SaveFloat(mMotorMaxSpeed);
    file.SaveFloat(mMotorWheeling);
    file.SaveFloat(mMotorStartRunning);
    file.SaveFloat(mBrakePower);
    file.SaveFloat(mAngularFriction);
    file.SaveFloat(mAngularSpringPower);
    file.SaveFloat(mAngularSpringAngle);
    file.SaveFloat(mAngularSpringBreakJointAtAngleLeft);
    file.SaveFloat(mAngularSpringBreakJointAtAngleRight);
    // Two placeholders that Load reads past; dropping them would shift all that follows.
    file.SaveInt(0);
    file.SaveInt(0);
    file.SaveBool(mStoredBoolA);
    file.SaveFloat(mStoredFloatA);
    file.SaveBool(mStoredBoolB);
    file.SaveBool(mStoredBoolC);
    file.SaveFloat(mStoredFloatB);
    file.SaveBool(mStoredBoolD);
    file.SaveFloat(mGearRatio);
    file.SaveFloat(mBreakJointMinForce);
    file.SaveBool(mSlideJoint);
    mSlidePoint1.Save(file);
    mSlidePoint2.Save(file);
    file.SaveFloat(mSlideFriction);
    file.SaveFloat(mSlideForcingTargetFallOff);
    file.SaveBool(mIsMountJoint);
    file.SaveBool(mAutoMountToObjects);
    file.SaveBool(mAutoMountToTerrain);
    file.SaveBool(mVoluntary);
    mSoundSets.Save(file);
}

void Joint::Load(File& file)
{
    // The first read that does not fit (logged by the archive) ends the
    // record: what follows keeps its value.
    bool ok = true;
    auto readBool = [&](bool& out) { ok = ok && file.LoadBool(out); };
    auto readFloat = [&](float& out) { ok = ok && file.LoadFloat(out); };
    auto readInt = [&](int32_t& out) { ok = ok && file.LoadInt(out); };
    auto readVector = [&](VectorF& out) { ok = ok && out.Load(file); };

    uint8_t version = 0;
    if (!file.LoadByte(version))
        return;
    if (version >= 6)
        mRescalePending = false;
    int32_t ignored = 0;
    readInt(ignored);
    readBool(mMotorEnabled);
    readFloat(mMotorPower);
    readFloat(mMotorMaxSpeed);
    if (version >= 6)
        readFloat(mMotorWheeling);
    if (version >= 12)
        readFloat(mMotorStartRunning);
    if (!ok)
        return;
    // The hold is not in the record: a start value other than zero arms it, with that value as the
    // target.
    if (mMotorStartRunning != 0.0f)
    {
        mMotorForceHold = true;
        mMotorForceTarget = mMotorStartRunning;
    }
    else
    {
        mMotorForceHold = false;
        mMotorForceTarget = 0.0f;
    }
    readFloat(mBrakePower);
    readFloat(mAngularFriction);
    readFloat(mAngularSpringPower);
    readFloat(mAngularSpringAngle);
    if (version >= 2)
    {
        readFloat(mAngularSpringBreakJointAtAngleLeft);
        readFloat(mAngularSpringBreakJointAtAngleRight);
    }
    readInt(ignored);
    readInt(ignored);
    readBool(mStoredBoolA);
    readFloat(mStoredFloatA);
    readBool(mStoredBoolB);
    readBool(mStoredBoolC);
    readFloat(mStoredFloatB);
    readBool(mStoredBoolD);
    readFloat(mGearRatio);
    readFloat(mBreakJointMinForce);
    if (version >= 3)
    {
        readBool(mSlideJoint);
        readVector(mSlidePoint1);
        readVector(mSlidePoint2);
        readFloat(mSlideFriction);
        if (version >= 14)
            readFloat(mSlideForcingTargetFallOff);
        if (!ok)
            return;
        mSlideAxis = SlideAxisOf(mSlidePoint1, mSlidePoint2);
        mSlideNormal = {-mSlideAxis.mY, mSlideAxis.mX};
    }
    if (version >= 4)
    {
        readBool(mIsMountJoint);
        // Versions 4 to 9 have a different flag in this place, which is kept apart in
        // mLegacyMountFlag.
        if (version >= 10)
            readBool(mAutoMountToObjects);
        else
            readBool(mLegacyMountFlag);
        // Versions before 13 have no terrain flag, so it follows the one for objects.
        if (version >= 13)
            readBool(mAutoMountToTerrain);
        else
            mAutoMountToTerrain = mAutoMountToObjects;
    }
    if (version >= 8)
        readBool(mVoluntary);
    if (!ok)
        return;
    if (mAssemblyLinked)
    {
        // Older records carried the mount flags themselves; newer ones leave
        // them to the blueprint's entry.
        JointMountFlags flags{mIsMountJoint, mAutoMountToObjects, mAutoMountToTerrain, !mVoluntary};
        const bool toEntry = version <= 10;
        // Up to version 10 the record's flags go to the entry; from 11 on the entry's replace
        // those just read, unless the exchange returns false. The entry stores the inverse of
        // mVoluntary, hence the negation on both ways.
        if (ExchangeBlueprintJointMountFlags(mAssemblyLinked, mID, flags, toEntry) && !toEntry)
        {
            mIsMountJoint = flags.mMountJoint;
            mAutoMountToObjects = flags.mAutoMountToObjects;
            mAutoMountToTerrain = flags.mAutoMountToTerrain;
            mVoluntary = !flags.mInvoluntary;
        }
    }
    if (version >= 5)
    {
        // Old records name their sound files under the assembly's legacy prefix.
        const std::string removal = version <= 8 ? GetAssemblyLegacyPathPrefix(mAssemblyLinked) : std::string();
        mSoundSets.Load(file, removal);
    }
}

// Hands on the list's links, which the joint's calls to its assembly go through, but gives no id
// and no place in the active list; Add does that.
Joint* JointList::AppendNew()
{
    Joint* joint = DefaultMan<Joint>::AddNew();
    if (joint)
        joint->mLinks = mLinks;
    return joint;
}

Joint* JointList::Add()
{
    Joint* joint = AppendNew();
    if (!joint)
        return nullptr;
    mIDTable.Add(joint);
    // The id is the joint's position in the id table. Delete empties that slot rather than
    // removing it, so the other ids stay valid and none is reused.
    joint->mID = mIDTable.count - 1;
    mActiveList.Add(joint);
    return joint;
}

bool JointList::Delete(int32_t index)
{
    if (index < 0 || index >= count || !data[index])
        return false;
    Joint* joint = data[index];
    if (mIDTable.IsValidIndex(joint->mID) && mIDTable.data[joint->mID] == joint)
        mIDTable.data[joint->mID] = nullptr;
    if (joint->mActive)
        for (int i = 0; i < mActiveList.count; ++i)
            if (mActiveList.data[i] == joint)
            {
                // The last entry moves into the gap: a, b, c, d without b becomes a, d, c.
                mActiveList.data[i] = mActiveList.data[--mActiveList.count];
                break;
            }
    return DeleteAt(index);
}

void JointList::SetActive(Joint* joint, bool active)
{
    // The early return keeps a joint that is already active from being listed twice.
    if (!joint || joint->mActive == active)
        return;
    joint->mActive = active;
    if (active)
        mActiveList.Add(joint);
    else
        for (int i = 0; i < mActiveList.count; ++i)
            if (mActiveList.data[i] == joint)
            {
                mActiveList.data[i] = mActiveList.data[--mActiveList.count];
                break;
            }
}

void JointList::ActivateAll()
{
    for (int i = 0; i < count; ++i)
        SetActive(data[i], true);
}

void JointList::UpdateMeasures()
{
    for (int i = 0; i < mActiveList.count; ++i)
    {
        Joint& j = *mActiveList.data[i];
        j.mChanged = false;
        j.mConstraintSqrL = j.mConstraint.GetLengthSquared();
        if (j.mConstraintSqrL > j.mMaxConstraintReachedSqrL)
            j.mMaxConstraintReachedSqrL = j.mConstraintSqrL;
        // Not clamped: 0.01 less a step of 0.02 leaves -0.01, which this test treats as run out.
        if (j.mSolveSoftlyTime > 0.0f)
            j.mSolveSoftlyTime -= j.mDeltaTime;
    }
}

int32_t JointList::IndexOf(const Joint* joint) const
{
    for (int i = 0; i < count; ++i)
        if (data[i] == joint)
            return i;
    return -1;
}

}  // namespace SLV
