/*
 * Sets up an MO's elasticity, takes it apart on destruction and keeps the overlap pairs between
 * MOs. A pair is held as an id in both MOs' lists and, where both have valid pair indices, as a
 * flag in the shared matrices. Adding and removing change both sides, so the destructor can reach
 * its partners through its own list alone.
 */
#include "physics/MO.h"

#include "audio/Sound.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/PairFlags.h"
#include "physics/SceneLinks.h"
#include "physics/materials/Material.h"
#include "render/TextureMan.h"

namespace SLV {

MO::MO()
{
    // Without engine settings (tools) the shipped defaults hold: the new elasticity of 0.8.
    float elasticity = 0.8f;
    if (gSLVOptions)
        elasticity = gSLVOptions->mTestSwitch ? gSLVOptions->mElasticityNew : gSLVOptions->mElasticity;
    // With the default 0.8 the factor is 96.
    mElasticityFactor = 120.0f * elasticity;
}

MO::~MO()
{
    StopAttachedSounds();
    UnlinkAll();
    delete mPrivateMaterial;
    mPrivateMaterial = nullptr;
    if (mScene)
    {
        // Runs backwards because the partner's RemoveOverlapID can look this MO up and shorten
        // this very list: with 4, 7, 9, handling 9 leaves 4, 7 and the next index is still valid.
        for (int i = mOverlapIDs.count - 1; i >= 0; --i)
        {
            MO* other = FindSceneMO(mScene, mOverlapIDs.data[i]);
            if (other)
                other->RemoveOverlapID(mID);
        }
        mOverlapIDs.SetSize(0, mOverlapIDs.capacity);
    }
    if (mTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mTexture);
    mTexture = nullptr;
}

void MO::StopAttachedSounds()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
}

void MO::UnlinkAll()
{
    for (int i = 0; i < mJoints.count; ++i)
    {
        Joint* joint = mJoints.data[i];
        if (!joint)
            continue;
        if (joint->mMOA == this)
            joint->mMOA = nullptr;
        if (joint->mMOB == this)
            joint->mMOB = nullptr;
        // Only the ends still attached count, so a joint stays frozen if its other MO is frozen
        // and thaws once both ends are null.
        joint->mFrozen = (joint->mMOA && joint->mMOA->mFrozen) || (joint->mMOB && joint->mMOB->mFrozen);
    }
    mJoints.SetSize(0, mJoints.capacity);
    for (int i = 0; i < mLinkedPSs.count; ++i)
        if (mLinkedPSs.data[i])
            mLinkedPSs.data[i]->UnlinkMO(false);
    mLinkedPSs.SetSize(0, mLinkedPSs.capacity);
    for (int i = 0; i < mLinkedLights.count; ++i)
        ClearLightMOLink(mLinkedLights.data[i]);
    mLinkedLights.SetSize(0, mLinkedLights.capacity);
}

bool MO::PairKnown(const MO& other) const
{
    return mPairs && mPairIndex >= 0 && mPairIndex < mPairRowCount && other.mPairIndex >= 0 &&
           other.mPairIndex < mPairRowCount;
}

void MO::AddOverlapID(int32_t id)
{
    if (id == mID)
        return;
    MO* other = FindSceneMO(mScene, id);
    if (!other)
        return;
    const bool known = PairKnown(*other);
    if (known && mPairs->Overlaps(mPairIndex, other->mPairIndex))
        return;
    if (!known)
    {
        // Without pair matrices the lists alone say whether the pair exists.
        for (int i = 0; i < mOverlapIDs.count; ++i)
            if (mOverlapIDs.data[i] == id)
                return;
    }
    mOverlapIDs.Add(id);
    other->mOverlapIDs.Add(mID);
    if (known)
        mPairs->SetOverlap(mPairIndex, other->mPairIndex, true);
}

namespace {

// Removes the last occurrence of id, keeping the order.
void RemoveLastId(BasicArray<int32_t>& list, int32_t id)
{
    // With 5, 8, 5, 9 and id 5, the match at index 2 moves to the end, giving 5, 8, 9, 5, and the
    // cut leaves 5, 8, 9. An absent id changes nothing.
    for (int i = list.count - 1; i >= 0; --i)
        if (list.data[i] == id)
        {
            list.MoveElement(i, list.count - 1);
            list.SetSize(list.count - 1, list.capacity);
            return;
        }
}

}  // namespace

void MO::RemoveOverlapID(int32_t id)
{
    // Done before the lookup, so the id leaves this list even when the scene no longer finds its
    // MO.
    RemoveLastId(mOverlapIDs, id);
    MO* other = FindSceneMO(mScene, id);
    if (!other)
        return;
    RemoveLastId(other->mOverlapIDs, mID);
    if (PairKnown(*other))
        mPairs->SetOverlap(mPairIndex, other->mPairIndex, false);
}

}  // namespace SLV
