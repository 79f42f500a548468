// Attachments, the joint graph, collision reports, sounds and shape queries.
#include <cmath>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"

namespace SLV {

namespace {

// Writes to both lists, so collecting for one MO also changes the MOs it touches. AddUnique keeps
// several contacts with the same MO down to one entry.
void Note(MO& self, MO* other)
{
    if (!other || other == &self)
        return;
    self.mCollidedMOIDs.AddUnique(other->mID);
    other->mCollidedMOIDs.AddUnique(self.mID);
}

}  // namespace

void MO::CollectCollidedMOs()
{
    mCollidedMOIDs.count = 0;
    if (!mActive || mHidden || mAllCollisionsOFF)
        return;
    for (int i = 0; i < mPointContacts.count; ++i)
        if (mPointContacts.data[i].mMOLine)
            Note(*this, mPointContacts.data[i].mMOLine->mMO);
    for (int i = 0; i < mLineContacts.count; ++i)
        if (mLineContacts.data[i].mMOLine)
            Note(*this, mLineContacts.data[i].mMOLine->mMO);
    for (int i = 0; i < mPenetrationRegions.count; ++i)
        Note(*this, mPenetrationRegions.data[i].mOtherMO);
}

}  // namespace SLV


namespace SLV {

namespace {

// Slots 0 to 3 of mLinkedEffectPSCounts stand for aurium, burn, ash and melt, in the order of
// marks. The flags are read at call time, so the counts balance only if a PS has the same flags
// when linked and unlinked.
void CountMarks(MO& mo, const PS& ps, int32_t sign)
{
    const bool marks[4] = {ps.mAuriumEffect, ps.mBurnEffect, ps.mAshEffect, ps.mMeltEffect};
    for (int k = 0; k < 4; ++k)
        if (marks[k])
            mo.mLinkedEffectPSCounts[k] += sign;
}

template <typename T>
bool RemoveLinkKeepingOrder(BasicArray<T>& list, const T& value)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == value)
        {
            // The match goes to the last slot and the count then drops past it, so removing b from
            // a, b, c, d leaves a, c, d. Only the first match is removed.
            list.MoveElement(i, list.count - 1);
            --list.count;
            return true;
        }
    return false;
}

// A mount joint counts as mounted only with mMOA set and either the world or mMOB on its other
// side.
bool IsMounted(const Joint& joint)
{
    return joint.mIsMountJoint && ((joint.mWorldJoint && joint.mMOA) || (joint.mMOA && joint.mMOB));
}

// The joints a walk over joints passes by.
struct JointFilter
{
    bool mSkipGears = false;
    bool mSkipMounted = false;
    bool mSkipDead = false;
    // Only gears that pin no objects are skipped.
    bool mGearsNeedNoPins = false;
};

// The body across a joint that passes the filter; null when skipped.
MO* AcrossJoint(const Joint& joint, const MO* from, const JointFilter& filter)
{
    if (filter.mSkipDead && joint.mDead)
        return nullptr;
    // With mGearsNeedNoPins set, a gear joint that pins objects still passes as a link.
    if (filter.mSkipGears && joint.mGearJoint && (!filter.mGearsNeedNoPins || !joint.mGearPinObjects))
        return nullptr;
    if (filter.mSkipMounted && IsMounted(joint))
        return nullptr;
    // The result is also null when the far end is empty, as on a joint to the world, or when from
    // is on neither end.
    return joint.mMOA == from ? joint.mMOB : (joint.mMOB == from ? joint.mMOA : nullptr);
}

// Two entries a and b give "( 2 ) a, b". The callers for joints and PSs turn a null entry into an
// empty name, so it still counts and keeps its comma.
template <typename T, typename Name>
std::string ListText(const BasicArray<T*>& list, Name name)
{
    std::string text = "( " + std::to_string(list.count) + " ) ";
    for (int i = 0; i < list.count; ++i)
    {
        if (i > 0)
            text += ", ";
        text += name(list.data[i]);
    }
    return text;
}

}  // namespace

// Only this MO's list and mark counts change here; ps itself is not written. A PS already in the
// list is ignored, so its marks are not counted twice.
void MO::LinkPS(PS* ps)
{
    if (!ps)
        return;
    for (int i = 0; i < mLinkedPSs.count; ++i)
        if (mLinkedPSs.data[i] == ps)
            return;
    mLinkedPSs.growStep = 8;
    mLinkedPSs.Add(ps);
    CountMarks(*this, *ps, 1);
}

void MO::UnlinkPS(PS* ps, bool keep)
{
    // A PS missing from the list stops here, which keeps the mark counts from being lowered for a
    // link never made.
    if (!ps || !RemoveLinkKeepingOrder(mLinkedPSs, ps))
        return;
    // CountMarks reads ps after this call, so UnlinkMO must leave it alive with its effect flags
    // unchanged.
    ps->UnlinkMO(keep);
    CountMarks(*this, *ps, -1);
}

void MO::UnlinkLight(Light* light)
{
    // The link is cleared only for a light found in this MO's own list.
    if (!light || !RemoveLinkKeepingOrder(mLinkedLights, light))
        return;
    ClearLightMOLink(light);
}

void MO::UpdateLinkedLights()
{
    // The sound-set delays are counted down once per step in PreStep, not here.
    for (int i = 0; i < mLinkedLights.count; ++i)
        UpdateLightFromMO(mLinkedLights.data[i], mOrientation);
}

bool MO::IsDirectlyJointedToMO(const MO* other, bool skipGears, bool skipMounted) const
{
    if (!other || mJoints.count == 0)
        return false;
    // mGearsNeedNoPins stays false here, so skipGears passes by every gear joint, pinning or not.
    // Dead joints still count as links.
    const JointFilter filter{.mSkipGears = skipGears, .mSkipMounted = skipMounted};
    for (int i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i] && AcrossJoint(*mJoints.data[i], this, filter) == other)
            return true;
    return false;
}

// Looks at most two joints away: in a chain A-B-C-D, a call on A finds B and C but not D. The
// neighbours are gathered in a member list, so two threads must not run this on the same MO at
// once.
bool MO::IsSomeHowJointedToMO(const MO* other, bool skipGears, bool skipMounted, bool skipDead)
{
    if (!other)
        return false;
    if (mJointWalkScratch.capacity < 16)
        mJointWalkScratch.SetSize(0, 16);
    mJointWalkScratch.growStep = 32;
    mJointWalkScratch.count = 0;
    const JointFilter filter{
        .mSkipGears = skipGears, .mSkipMounted = skipMounted, .mSkipDead = skipDead, .mGearsNeedNoPins = true};
    for (int i = 0; i < mJoints.count; ++i)
    {
        if (!mJoints.data[i])
            continue;
        MO* across = AcrossJoint(*mJoints.data[i], this, filter);
        if (across == other)
            return true;
        // A neighbour reached through two joints is stored twice, which costs a second scan but
        // does not change the answer.
        if (across && across != this)
            mJointWalkScratch.Add(across);
    }
    // Nothing is added to the list in this pass, so the search ends after the neighbours' own
    // joints.
    for (int k = 0; k < mJointWalkScratch.count; ++k)
    {
        const MO* near = mJointWalkScratch.data[k];
        for (int i = 0; i < near->mJoints.count; ++i)
            if (near->mJoints.data[i] && AcrossJoint(*near->mJoints.data[i], near, filter) == other)
                return true;
    }
    return false;
}

std::string MO::GetLinkedJointsText() const
{
    return ListText(mJoints, [](const Joint* j) { return j ? j->mName : std::string(); });
}

std::string MO::GetLinkedPSsText() const
{
    return ListText(mLinkedPSs, [](const PS* ps) { return ps ? ps->mName : std::string(); });
}

std::string MO::GetLinkedLightsText() const
{
    return ListText(mLinkedLights, [this](const Light* light) { return GetLightName(light); });
}

// Works from mCollidedMOIDs, so that list must be filled first. IDs that no longer lead to an MO,
// and MOs without an assembly, are passed over.
void MO::UpdateCollidedAssemblies()
{
    mCollidedAssemblyIDs.SetSize(0, mCollidedAssemblyIDs.capacity);
    for (int i = 0; i < mCollidedMOIDs.count; ++i)
    {
        const MO* other = FindSceneMO(mScene, mCollidedMOIDs.data[i]);
        if (other && other->mAssemblyLinked)
            mCollidedAssemblyIDs.AddUnique(AssemblyIDRef(other->mAssemblyLinked));
    }
}

Sound* MO::PlaySound(const std::string& name)
{
    return PlaySound(name, 0.0f);
}

Sound* MO::PlaySound(const std::string& name, float pitch)
{
    SoundSet* set = mSoundSets.GetByName(name);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, mRandom, this, SoundOwnerMO, VectorF(), true, pitch, -1.0f, SoundTypeWorld);
}

Sound* MO::PlayEffectSound(SoundSet* set)
{
    // The delay is tried last, so a missing set or sound manager does not start one. When Add
    // refuses, the sound is dropped rather than put off.
    if (!set || !gSoundMan || !mSoundDelays.Add(set, set->mMinDelay))
        return nullptr;
    return gSoundMan->PlaySound(set, mRandom, this, SoundOwnerMO, VectorF(), false, 0.0f, mMass, SoundTypeWorld);
}

Sound* MO::PlaySoundPreview(const std::string& name)
{
    SoundSet* set = mSoundSets.GetByName(name);
    if (!set || !gSoundMan)
        return nullptr;
    // No owner is passed, so the preview is not tied to this MO.
    return gSoundMan->PlaySound(set, mRandom, nullptr, SoundOwnerNone, VectorF(), false, 0.0f, -1.0f,
                                SoundTypePreview);
}

Sound* MO::PlaySoundLoop(const std::string& name)
{
    SoundSet* set = mSoundSets.GetByName(name);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySoundLoop(set, mRandom, -1.0f, {.mOwner = this, .mOwnerKind = SoundOwnerMO});
}

void MO::RemoveAttachedSound(Sound* sound)
{
    RemoveLinkKeepingOrder(mAttachedSounds, sound);
}

void MO::StartWheelSound(Material* material)
{
    if (!material)
        return;
    // The time is renewed for the same material or when no loop is held. Contact with a different
    // material leaves it alone while the old loop is kept.
    if (!mWheelSoundMaterial || mWheelSoundMaterial == material || !mWheelSound)
        mWheelSoundTime = 0.2f;
    if (mWheelSound && gSoundMan && gSoundMan->IsPlaying(mWheelSound))
        return;
    SoundSet* set = material->GetSoundSets()->GetByName("Wheel");
    if (!set || !gSoundMan)
        return;
    // The material is recorded only when a new loop is requested, so it keeps naming the one whose
    // sound is held.
    mWheelSoundMaterial = material;
    mWheelSound = gSoundMan->PlaySoundLoop(set, mRandom, -1.0f, {.mOwner = this, .mOwnerKind = SoundOwnerMO});
}

VectorF MO::GetBorderPoint(VectorF direction)
{
    VectorF point;
    return mShape.GetOutlinePointInDirection(direction, point) ? point : VectorF();
}

// Shifts the outline so that localPoint becomes the origin, then shifts the result back. With
// localPoint (2, 0), a border point at x = 5 is found at 3 and returned as 5. A miss returns the
// zero vector.
VectorF MO::GetBorderPoint(VectorF direction, VectorF localPoint)
{
    const int n = mShape.mPoints.count;
    for (int i = 0; i < n; ++i)
        mShape.mPoints.data[i] -= localPoint;
    VectorF point;
    // mPoints holds shifted values until the next loop ends, so nothing may return early or read
    // the shape in between.
    const bool hit = mShape.GetOutlinePointInDirection(direction, point);
    for (int i = 0; i < n; ++i)
        mShape.mPoints.data[i] += localPoint;
    return hit ? point + localPoint : VectorF();
}

bool MO::RayCastOutline(VectorF worldPoint, VectorF worldDirection, VectorF& out) const
{
    // The direction is only turned, never moved by the position. At an orientation of 90 degrees,
    // world direction (1, 0) becomes local (0, -1). The hit in out is not converted back to world
    // space.
    const float c = std::cos(-mOrientation), s = std::sin(-mOrientation);
    const VectorF d{c * worldDirection.mX - s * worldDirection.mY, s * worldDirection.mX + c * worldDirection.mY};
    return mShape.RayCastOutline(GetLocalPointFromWorldPoint(worldPoint), d, out);
}

// Tries the last triangle's centre, nudged by -0.1 in local y, then the first construction point
// in use, then the MO's position. The result is in world space.
VectorF MO::GetInteriorPoint() const
{
    const int t = mShape.mTriangles.count;
    if (t > 0)
    {
        const VectorF centre = GetTriangleCentre(t - 1) + VectorF(0.0f, -0.1f);
        return GetWorldPointFromLocalPoint(centre);
    }
    if (mShape.mConstructionTriangleIds.count > 0)
    {
        const int id = mShape.mConstructionTriangleIds.data[0];
        if (id >= 0 && id < mShape.mConstructionPoints.count)
            return GetWorldPointFromLocalPoint(mShape.mConstructionPoints.data[id]);
    }
    return mPosition;
}

VectorF MO::GetRandomOutlinePoint()
{
    const int n = mShape.mOutlineCount;
    if (n <= 0)
        return VectorF();
    // Outline points are the first mOutlineCount entries of mPoints. The draw advances mRandom,
    // which the sound calls share, so an extra call here shifts their later picks.
    return mShape.mPoints.data[mRandom.GetRandomI(0, n - 1)];
}

VectorF MO::GetCrackPoint(int32_t index) const
{
    if (index < 0 || index >= mShape.mBreakPointList.count)
        return VectorF();
    // The break list holds indices into mPoints, so both the list position and the stored index
    // are checked. The zero vector for a failure can also be a real point.
    const int p = mShape.mBreakPointList.data[index];
    return p >= 0 && p < mShape.mPoints.count ? mShape.mPoints.data[p] : VectorF();
}

bool MO::OverlapsMO(const MO* other) const
{
    if (!other || mOutline.count <= 2 || other->mOutline.count <= 2)
        return false;
    const VectorF* mine = mOutline.data;
    const VectorF* theirs = other->mOutline.data;
    // The two positions are tried first because they can settle the answer without walking every
    // corner. The test uses points only and does not compare edges.
    if (IsPointInsidePoints(mPosition, theirs, other->mOutline.count) ||
        IsPointInsidePoints(other->mPosition, mine, mOutline.count))
        return true;
    for (int i = 0; i < mOutline.count; ++i)
        if (IsPointInsidePoints(mine[i], theirs, other->mOutline.count))
            return true;
    for (int i = 0; i < other->mOutline.count; ++i)
        if (IsPointInsidePoints(theirs[i], mine, mOutline.count))
            return true;
    return false;
}

void MO::Mirror()
{
    mShape.Mirror();
    for (int i = 0; i < mLinkedPSs.count; ++i)
        if (PS* ps = mLinkedPSs.data[i])
        {
            PS* root = ps->GetRoot();
            // The link point is flipped on the root of the PS, which may not be the linked PS
            // itself.
            root->mMOLinkLocalPoint.mX = -root->mMOLinkLocalPoint.mX;
        }
    for (int i = 0; i < mLinkedLights.count; ++i)
        MirrorLightLink(mLinkedLights.data[i]);
    mSleeping = false;
    mSleepCounter = 0;
    mCorrectionTime = 0.3f;
}

void MO::MirrorAt(VectorF point, float value)
{
    Mirror();
    MirrorPose(point, value);
    // The stamps are reset before the update so that meshes from before the mirroring are not
    // taken as current.
    for (int32_t& stamp : mMeshStamps)
        stamp = -1;
    UpdateDrawMesh();
}

}  // namespace SLV
