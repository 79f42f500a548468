// Breaking an MO: a crack splits it into two new MOs that take over its
// settings, momentum, mass share, joints, particle systems, lights and
// sounds; a triangle break chips one outline triangle off and keeps the MO.
#include <cmath>

#include "audio/Sound.h"
#include "foundation/Angle.h"
#include "foundation/VectorStream.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// A positive angle turns +x towards +y: (1, 0) turned by a quarter circle becomes (0, 1).
VectorF RotatePart(VectorF p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p.mX - s * p.mY, s * p.mX + c * p.mY};
}

// The shape's outline points as a closed outline: count n, one closing copy.
void SetClosedOutline(BasicArray<VectorF>& outline, const Polygon& shape)
{
    // The closing copy sits one past the count, in the spare capacity. Loops over count meet each
    // point once, while edge i to i + 1 can be read without wrapping.
    const int n = shape.mOutlineCount;
    outline.SetSizeAligned(n, n + 1);
    for (int i = 0; i < n; ++i)
        outline.data[i] = shape.mPoints.data[i];
    if (n > 0)
        outline.data[n] = outline.data[0];
}

// The world outline from the local one.
void PlaceOutline(MO& mo)
{
    // Needs mLocalOutline, mPosition and mOrientation to be final. The rotation must come before
    // the shift, or the points would swing around the world origin. Only n points are transformed,
    // so the closing copy is renewed afterwards.
    mo.ResetOutlineBuffers(mo.mLocalOutline);
    const int n = mo.mOutline.count;
    ActiveVectorStream->Rotate(mo.mOutline.data, n, Angle::FromRadians(mo.mOrientation));
    ActiveVectorStream->AddVector(mo.mPosition, mo.mOutline.data, n);
    if (n > 0 && mo.mOutline.capacity > n)
        mo.mOutline.data[n] = mo.mOutline.data[0];
}

// Whether a world point lies in the part: within its radius and inside its shape.
bool PartHolds(const MO& part, VectorF world)
{
    // The squared radius test is a cheap way out before the polygon test and needs no square root.
    const VectorF d = world - part.mPosition;
    if (d.GetLengthSquared() > part.mShape.mRadiusSq)
        return false;
    return part.mShape.IsPointInside(part.GetLocalPointFromWorldPoint(world));
}

// An MO that is not the joint's A side gets the B anchor, so ask only for an MO the joint really
// holds, and before the joint is pointed elsewhere.
VectorF& AnchorOn(Joint& joint, const MO* mo) { return joint.mMOA == mo ? joint.mPointA : joint.mPointB; }

}  // namespace

// Splits the shape first, since that can still fail, then sets up both parts from this MO while
// its pose and mass are intact, and only then hands over what is attached. After true, this MO has
// no sounds, joints, particle systems or lights left in its lists.
bool MO::Break(MO* partA, MO* partB)
{
    // A break point outside the outline is dropped for good, while the refusals below leave the
    // request as it is.
    if (mBreakAtPoint < 0 || mBreakAtPoint >= mOutline.count)
    {
        mBreakAtPoint = -1;
        return false;
    }
    if (mRemoved || !partA || !partB)
        return false;
    int first = -1, last = -1, crack = 0;
    if (!mShape.Break(mBreakAtPoint, mBreakDirection, partA->mShape, partB->mShape, mBreakLineDirectionShifter,
                      mBreakLineRandomizer, mBreakThroughCore, mRandom, &first, &last, &crack))
        return false;

    // Mass is shared by triangle count, not by area: 3 and 5 triangles of a mass of 16 give 6 and
    // 10. Part B takes the remainder, so the two shares add up to the whole.
    const int trianglesA = partA->mShape.mTriangles.count, trianglesB = partB->mShape.mTriangles.count;
    const float massA = float(trianglesA) / float(trianglesA + trianglesB) * mMass;
    partA->InitBrokenPart(*this, massA);
    partB->InitBrokenPart(*this, mMass - massA);

    // Sounds playing on this MO go on with part A.
    BasicArray<Sound*> sounds;
    // The loop walks a copy, so it does not depend on what Attach does to the list of this MO.
    sounds.Assign(mAttachedSounds);
    for (int i = 0; i < sounds.count; ++i)
        if (Sound* sound = sounds.data[i])
        {
            sound->Attach(partA, SoundOwnerMO);
            sound->Update(0.0f);
        }
    mAttachedSounds.SetSize(0, mAttachedSounds.capacity);

    // At most one part is flagged: if a crack leaves two triangles, only part A is.
    if (partA->mShape.mPoints.count == 3)
        partA->mWannaChangeToShard = true;
    else if (partB->mShape.mPoints.count == 3)
        partB->mWannaChangeToShard = true;
    // The range handed on ends at part A's last outline point. With 10 points and a crack of 4 it
    // starts at 7 and covers 3 points: 7, 8 and 9.
    if (mScene && crack > 1)
        BreakSceneMOEffects(mScene, partA, partA->mShape.mOutlineCount - crack + 1, crack - 1, true);
    partA->UpdateDrawMesh();
    partB->UpdateDrawMesh();

    // The outline points keep their world places in the part that holds them.
    for (int i = 0; i < mOutline.count && i < mShape.mBreakPointPairs.count; ++i)
    {
        // A pair gives the index of the old point in part A, or -1 there and the index in part B.
        // Copying the tracked point over the one placed from the shape keeps any drift it had, so
        // it does not jump at the break.
        const PolygonIndexPair& pair = mShape.mBreakPointPairs.data[i];
        if (pair.mFirst == -1)
        {
            if (pair.mSecond >= 0 && pair.mSecond < partB->mOutline.count)
                partB->mOutline.data[pair.mSecond] = mOutline.data[i];
        }
        else if (pair.mFirst < partA->mOutline.count)
            partA->mOutline.data[pair.mFirst] = mOutline.data[i];
    }

    for (int i = 0; i < mJoints.count; ++i)
    {
        Joint* joint = mJoints.data[i];
        if (!joint)
            continue;
        // The world place has to be worked out while the joint still names this MO, because the
        // anchor is local to it.
        const VectorF world = GetWorldPointFromLocalPoint(AnchorOn(*joint, this));
        // Part B is the fallback: it also gets a joint whose anchor lies in neither part.
        MO* part = PartHolds(*partA, world) ? partA : partB;
        part->mJoints.Add(joint);
        // The reference is taken before the joint is repointed. Once mMOA has changed, the same
        // lookup would pick the B anchor.
        VectorF& anchor = AnchorOn(*joint, this);
        if (joint->mMOA == this)
            joint->mMOA = part;
        else
            joint->mMOB = part;
        anchor = part->GetLocalPointFromWorldPoint(world);
        joint->UpdateEffectiveMassOf(part);
    }
    mJoints.SetSize(0, mJoints.capacity);

    // Walking down keeps the indexes still to come valid if unlinking takes the current entry out
    // of the list.
    for (int i = mLinkedPSs.count - 1; i >= 0; --i)
    {
        PS* ps = mLinkedPSs.data[i];
        if (!ps)
            continue;
        // Burn and melt systems follow the part with more triangles, not a place on the outline,
        // and sit at its local origin. A tie, such as 3 against 3, goes to part B.
        if (ps->mBurnEffect || ps->mMeltEffect)
        {
            ps->UnlinkMO(true);
            MO* part = trianglesA > trianglesB ? partA : partB;
            PS* root = ps->GetRoot();
            ps->mMOLinked = part;
            root->mMOLinked = part;
            root->mMOLinkLocalPoint = VectorF();
            part->LinkPS(ps);
            if (ps->mBurnEffect && !ps->mAshEffect)
                ps->SwitchOnEmitting();
            continue;
        }
        // Read the link point before unlinking; the new local point is derived from this world
        // place.
        const VectorF world = GetWorldPointFromLocalPoint(ps->GetMOLinkLocalPoint());
        ps->UnlinkMO(true);
        MO* part = PartHolds(*partA, world) ? partA : partB;
        PS* root = ps->GetRoot();
        ps->mMOLinked = part;
        root->mMOLinked = part;
        root->mMOLinkLocalPoint = part->GetLocalPointFromWorldPoint(world);
        part->LinkPS(ps);
    }
    mLinkedPSs.SetSize(0, mLinkedPSs.capacity);
    for (int k = 0; k < 4; ++k)
        mLinkedEffectPSCounts[k] = 0;

    for (int i = mLinkedLights.count - 1; i >= 0; --i)
    {
        Light* light = mLinkedLights.data[i];
        // As with the particle systems, the world place is taken before the link is undone.
        const VectorF world = GetWorldPointFromLocalPoint(GetLightLinkLocalPoint(light));
        UnlinkLight(light);
        MO* part = PartHolds(*partA, world) ? partA : partB;
        part->mLinkedLights.AddUnique(light);
        SetLightMOLink(light, part, part->GetLocalPointFromWorldPoint(world));
    }
    mLinkedLights.SetSize(0, mLinkedLights.capacity);

    if (mBreakPushApart)
        for (MO* part : {partA, partB})
        {
            // Each part gains a speed of 3 away from the old centre: an offset of (0.6, 0.8) adds
            // (1.8, 2.4). A part exactly on the centre has no direction and is sent along +x.
            const VectorF d = part->mPosition - mPosition;
            const float length = d.GetLength();
            part->mVelocity += length > 0.0f ? d * (3.0f / length) : VectorF(3.0f, 0.0f);
            part->ValidateVelocity();
            ClampVelocity(part->mVelocity);
            part->mNewVelocity = part->mVelocity;
            part->mSleeping = false;
            part->mSleepCounter = 0;
        }
    mBreakAtPoint = -1;
    return true;
}

// Expects mShape to hold the split-off polygon already, with its centroid given in the parent's
// local frame. The parent must still have its own pose, mass and settings, as they are all read
// here.
void MO::InitBrokenPart(MO& parent, float mass)
{
    for (int i = 0; i < parent.mOverlapIDs.count; ++i)
        AddOverlapID(parent.mOverlapIDs.data[i]);
    mShape.mDeformedHowMuch = parent.mShape.mDeformedHowMuch;
    mShape.mDeformedCount = parent.mShape.mDeformedCount;
    SetClosedOutline(mLocalOutline, mShape);

    // Every editable property at once; the solver's three factors live apart.
    static_cast<MOProperties&>(*this) = parent;
    mRestitution = parent.mRestitution;
    mSlippery = parent.mSlippery;
    mElasticityFactor = parent.mElasticityFactor;
    // A part starts with no break pending, whatever the parent had.
    mBreakAtPoint = -1;
    mBreakDirection = VectorF();
    // Pieces of a smashed object are harder to break and split into fewer pieces.
    if (parent.mBreakByHit)
    {
        // These factors multiply in place, so they have to come after the settings are copied.
        mMinimalImpulseToBreakCore *= mAfterBreakMulBreakForce;
        mMinimalImpulseToBreakHull *= mAfterBreakMulBreakForce;
        mBreakMOToMoreParts *= mAfterBreakMulBreakParts;
    }

    mTextureName = parent.mTextureName;
    if (gTextureMan && parent.mTexture)
        mTexture = gTextureMan->AddRef(parent.mTexture, mTexture);
    // The original area is handed down unchanged through any number of breaks, while mArea is
    // measured on the part's own outline.
    mOriginalArea = parent.mOriginalArea;
    mArea = mShape.ComputeOutlineArea();
    // The floor keeps the inverse mass finite, at 10000 at most, even for a share of zero.
    mMass = mass > 0.0001f ? mass : 0.0001f;
    mInvMass = 1.0f / mMass;
    UpdateInertia();
    mMassPerElement = parent.mMassPerElement;
    mSavedMass = parent.mSavedMass;

    mName = parent.mName;

    // The centroid is turned into world axes before it is added: a parent at (10, 5) turned a
    // quarter circle, with a centroid of (2, 0), puts the part at (10, 7).
    mPosition = parent.mPosition + RotatePart(mShape.mCentroid, parent.mOrientation);
    mOrientation = parent.mOrientation;
    mPreviousVelocity = parent.mPreviousVelocity;
    mPreviousAngularVelocity = parent.mPreviousAngularVelocity;
    mVelocity = parent.mVelocity;
    mAngularVelocity = parent.mAngularVelocity;
    mNewVelocity = parent.mNewVelocity;
    mNewAngularVelocity = parent.mNewAngularVelocity;
    mCommittedVelocity = parent.mCommittedVelocity;
    mCommittedAngularVelocity = parent.mCommittedAngularVelocity;
    ValidateVelocities();
    // Old and new pose start equal, so the outline prediction sees no movement left over from the
    // parent.
    mNewPosition = mPosition;
    mNewOrientation = mOrientation;
    mAddedAcceleration = parent.mAddedAcceleration;
    mAddedAngularAcceleration = parent.mAddedAngularAcceleration;
    mAcceleration = parent.mAcceleration;
    mAngularAcceleration = parent.mAngularAcceleration;

    mHidden = parent.mHidden;
    mAssemblyLinked = nullptr;
    mColor = parent.mColor;
    mColorFrom = parent.mColorFrom;
    mColorTo = parent.mColorTo;
    mColorFade = parent.mColorFade;

    // Shared by the mass passed in, not the floored mMass: with 20 in a parent of mass 10, a part
    // of mass 4 gets 8. A massless parent gives zero instead of a division by zero.
    mAurium = parent.mMass > 0.0f ? mass * parent.mAurium / parent.mMass : 0.0f;

    mExploded = parent.mExploded;
    mGravityVector = parent.mGravityVector;
    mDeltaTime = parent.mDeltaTime;
    mInvDeltaTime = parent.mInvDeltaTime;
    mHalfDeltaTimeSquared = parent.mHalfDeltaTimeSquared;
    mBalancerPower = parent.mBalancerPower;
    mBalanceToAngle = parent.mBalanceToAngle;
    mBalancerStyle2 = parent.mBalancerStyle2;
    mCollidedWithMO = parent.mCollidedWithMO;
    mCollidedWithTO = parent.mCollidedWithTO;

    // Placed only now that local outline, position and orientation are set; the reserve for
    // mHitByMOs below also uses the resulting count.
    PlaceOutline(*this);

    mTextureSize = parent.mTextureSize;
    mTextureInvSqrtArea = parent.mTextureInvSqrtArea;
    mTextureFlag = parent.mTextureFlag;
    mTextureHasRect = parent.mTextureHasRect;
    mTextureScale = parent.mTextureScale;
    mTextureRectOrigin = parent.mTextureRectOrigin;

    for (float& impulse : mDeferredImpulses)
        impulse = 0.0f;
    mPenetrationRegions.SetSize(0, mPenetrationRegions.capacity);
    mPenetrationRegions.growStep = 32;
    mHitByMOs.SetSize(0, 2 * mOutline.count);
    mHitByMOs.growStep = 32;

    mPhysicsMaterial = parent.mPhysicsMaterial;
    // Each part owns its own copy of the private material, so either MO can delete its material
    // without touching the other's.
    delete mPrivateMaterial;
    mPrivateMaterial = nullptr;
    if (parent.mPrivateMaterial)
    {
        mPrivateMaterial = new Material;
        mPrivateMaterial->CopyFrom(*parent.mPrivateMaterial);
    }
    mSoundSets.CopyFrom(&parent.mSoundSets);
    mSoundDelays.mEntries.Assign(parent.mSoundDelays.mEntries);

    // Covers joints already on the part. Those taken over from the parent are added later by
    // Break, which updates them itself.
    for (int i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i])
            mJoints.data[i]->UpdateEffectiveMassOf(this);

    mMaxVelocityReachedSqr = parent.mMaxVelocityReachedSqr;
    mMaxVelocityPlusXY = parent.mMaxVelocityPlusXY;
    mMaxVelocityMinusXY = parent.mMaxVelocityMinusXY;
    mMaxAngularVelocityReachedPlus = parent.mMaxAngularVelocityReachedPlus;
    mMaxAngularVelocityReachedMinus = parent.mMaxAngularVelocityReachedMinus;
    mMaxConstraintReached = parent.mMaxConstraintReached;
    mMaxGrindImpulseReached = parent.mMaxGrindImpulseReached;
    mMaxHitImpulseReached = parent.mMaxHitImpulseReached;
}

// When the shape refuses the triangle, nothing else on the MO is changed. Otherwise the local
// origin moves to the new centroid, and whatever is stored in local coordinates has to be shifted
// to match.
bool MO::RemoveTriangle(int32_t triangle)
{
    int first = -1, count = 0;
    if (!mShape.BreakPolygonOneTriangle(triangle, &first, &count))
        return false;
    if (mBreakAtPoint > 3)
        --mBreakAtPoint;
    if (mBreakAtPoint >= mShape.mOutlineCount)
        mBreakAtPoint = mShape.mOutlineCount - 1;

    const int triangles = mShape.mTriangles.count;
    mArea = mShape.mArea;
    // The count is already the reduced one, so the old count is one more: a mass of 10 with 5
    // triangles before and 4 now becomes 8.
    mMass = mMass * float(triangles) / float(triangles + 1);
    mInvMass = 1.0f / mMass;
    UpdateInertia();
    // The shift is in local axes. The position needs it rotated, while local anchors below
    // subtract it as it is: for a shift of (0.1, 0), an anchor at (0.5, 0) becomes (0.4, 0), the
    // same world point.
    const VectorF shift = mShape.mCentroid;
    mPosition += RotatePart(shift, mOrientation);
    mNewPosition = mPosition;

    SetClosedOutline(mLocalOutline, mShape);
    PlaceOutline(*this);
    // The MO is taken out and added again so that the grid takes up the new outline.
    if (mGrid && mGridIndex >= 0)
    {
        mGrid->DelMOObject(mGridIndex);
        mGrid->AddMOObject(this);
    }
    // The prediction is resized and set equal to the new outline, closing copy included, so both
    // arrays match in size and show no movement.
    const int n = mOutline.count;
    mPredictedOutline.SetSizeAligned(n, n + 1);
    for (int i = 0; i <= n && i < mOutline.capacity; ++i)
        mPredictedOutline.data[i] = mOutline.data[i];

    // Attachments stay on the same material points.
    for (int i = 0; i < mJoints.count; ++i)
        if (Joint* joint = mJoints.data[i])
        {
            AnchorOn(*joint, this) -= shift;
            joint->UpdateEffectiveMassOf(this);
        }
    for (int i = 0; i < mLinkedPSs.count; ++i)
        if (PS* ps = mLinkedPSs.data[i])
            ps->GetRoot()->mMOLinkLocalPoint -= shift;
    for (int i = 0; i < mLinkedLights.count; ++i)
        SetLightMOLink(mLinkedLights.data[i], this, GetLightLinkLocalPoint(mLinkedLights.data[i]) - shift);

    mSleeping = false;
    mSleepCounter = 0;
    UpdateDrawMesh();
    if (count > 0 && mScene)
        BreakSceneMOEffects(mScene, this, first, count, false);
    return true;
}

// Only sets up the request; the split itself is done by Break. An empty shape gets no break point
// and no request.
void MO::RequestShatterBreak()
{
    mBreakMOToMoreParts = 1.0f;
    mBreakPushApart = true;
    const int n = mShape.mOutlineCount;
    if (n <= 0)
        return;
    mBreakAtPoint = mRandom.GetRandomI(0, n - 1);
    // Local points are relative to the centre, so the negated point aims from the outline inward:
    // a point at (2, -1) gives (-2, 1).
    mBreakDirection = -mShape.mPoints.data[mBreakAtPoint];
    mBreakThroughCore = mBreakByHit = true;
    mBreakIntoParts = true;
    mBreakRequested = true;
}

}  // namespace SLV
