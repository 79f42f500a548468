// Damage of a step's hits: plastic dents and break requests from the
// strongest impulse, attachments carried with the dent, and decals painted
// into the MO's own texture copy.
#include <algorithm>
#include <cmath>

#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "render/Picture.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// Turns by a signed angle; passing -mOrientation brings a world vector into the MO's frame.
VectorF RotateHit(VectorF p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {p.mX * c - p.mY * s, p.mX * s + p.mY * c};
}

// One dent at a point of the shape; n is the number of hits of its kind.
void Dent(MO& mo, int32_t point, VectorF v, int n)
{
    // This is a factor on v, not a length. A v of length 0.01 gives about 0.005, while a length of
    // 1 would give 0.41 and is held at 0.006. Dividing by n shares the dent among hits of one
    // kind.
    const float f = std::min(std::sqrt(v.GetLength() + 1.0f) - 1.0f, 0.006f) * mo.mDeformPower / float(n);
    const VectorF d = RotateHit(v * f, mo.mOrientation);
    ++mo.mShape.mDeformedCount;
    mo.mShape.mDeformedHowMuch += d.GetLength() / float(n);
    mo.mShape.ApplyDeformImpulse(point, d);
}

// A range of a single value draws nothing from the generator, so the random sequence does not
// advance.
float Between(RandomGenerator& random, IntervalF range)
{
    return range.mMinValue == range.mMaxValue ? range.mMinValue
                                              : random.GetRandomF(range.mMinValue, range.mMaxValue);
}

// The strongest of the MO's own point contacts, line contacts and regions, each run on its own.
void SearchOwnHits(const MO& mo, StrongestHit (&runs)[3])
{
    // NoteStepHits passes in the member array, which still holds an earlier step's hits, so the
    // runs are cleared first.
    for (StrongestHit& run : runs)
        run = StrongestHit();
    for (int i = 0; i < mo.mPointContacts.count; ++i)
        runs[0].Offer(mo.mPointContacts.data[i].mAccumulatedImpulse, mo.mPointContacts.data[i].mIndex);
    for (int i = 0; i < mo.mLineContacts.count; ++i)
        runs[1].Offer(mo.mLineContacts.data[i].mAccumulatedImpulse, mo.mLineContacts.data[i].mIndex);
    // A region has no outline point of its own; its entry edge serves as the index of the hit.
    for (int i = 0; i < mo.mPenetrationRegions.count; ++i)
        runs[2].Offer(mo.mPenetrationRegions.data[i].mAccumulatedImpulse, mo.mPenetrationRegions.data[i].mEntryEdge);
}

// The hits in the order one search over them all would meet them: its own
// point contacts, the other MOs' point contacts on it, its line contacts,
// its regions and the blasts.
StrongestHit JoinHits(const MO& mo, const StrongestHit (&own)[3], const StrongestHit& byOthers)
{
    StrongestHit hit = own[0];
    hit.Offer(byOthers);
    hit.Offer(own[1]);
    hit.Offer(own[2]);
    // Multiplying by the mass puts a blast on the scale of contact impulses: 2 on a mass of 300
    // competes as 600. ApplyHit divides by the mass again for its thresholds.
    for (int i = 0; i < mo.mBlastHits.count; ++i)
        hit.Offer(mo.mBlastHits.data[i].mImpulse * mo.mMass, mo.mBlastHits.data[i].mPoint);
    return hit;
}

}  // namespace

// Records the MO's own hits and hands its point contacts on to the MOs they touch. It has to run
// for the step's MOs before DeformFromStepHits is called on them, or hits from MOs not yet noted
// are lost. It writes into other MOs, so calls that reach the same one must not overlap.
void MO::NoteStepHits(int32_t step)
{
    SearchOwnHits(*this, mOwnHits);
    mOwnHitsStep = step;
    for (int k = 0; k < mPointContacts.count; ++k)
    {
        const MOContact& c = mPointContacts.data[k];
        if (!c.mMOLine || !c.mMOLine->mMO)
            continue;
        MO& other = *c.mMOLine->mMO;
        // The first hit of a step clears what an earlier step left, so no separate clearing pass
        // is needed. An MO that nobody hits keeps its old stamp.
        if (other.mHitByOthersStep != step)
        {
            other.mHitByOthersStep = step;
            other.mHitByOthers = StrongestHit();
        }
        // The index is the edge on the other MO, since the hit is judged there.
        other.mHitByOthers.Offer(c.mAccumulatedImpulse, c.mMOLine->mEdge);
    }
}

void MO::Deform()
{
    // A removed MO passes even with both permissions off, because ApplyHit may still request its
    // break.
    if (!mScene || !(mAllowPlasticDeform || mAllowBreaking || mRemoved))
        return;
    StrongestHit own[3];
    SearchOwnHits(*this, own);
    StrongestHit byOthers;
    for (int i = 0; i < mHitByMOs.count; ++i)
    {
        const MO* other = FindSceneMO(mScene, mHitByMOs.data[i]);
        if (!other)
            continue;
        for (int k = 0; k < other->mPointContacts.count; ++k)
        {
            const MOContact& c = other->mPointContacts.data[k];
            // The other MO may touch several MOs, so contacts that aren't with this one are passed
            // over.
            if (c.mMOLine && c.mMOLine->mMO == this)
                byOthers.Offer(c.mAccumulatedImpulse, c.mMOLine->mEdge);
        }
    }
    ApplyHit(JoinHits(*this, own, byOthers));
}

void MO::DeformFromStepHits(int32_t step)
{
    // Without notes for this step the contacts are searched directly, which gives up the saving
    // but needs no earlier call to NoteStepHits.
    if (mOwnHitsStep != step)
    {
        Deform();
        return;
    }
    if (!mScene || !(mAllowPlasticDeform || mAllowBreaking || mRemoved))
        return;
    // A stamp from another step means no noted hit by others, so an empty hit stands in for the
    // old one.
    ApplyHit(JoinHits(*this, mOwnHits, mHitByOthersStep == step ? mHitByOthers : StrongestHit()));
}

void MO::ApplyHit(const StrongestHit& hit)
{
    // Negated so that not-a-number leaves here along with a zero hit.
    if (!(hit.mLengthSq > 0.0f))
        return;
    const float s = std::sqrt(hit.mLengthSq);
    mMaxConstraintReached = std::max(mMaxConstraintReached, s);
    // A removed MO is tested on the raw impulse, not divided by mass. It gets no break point or
    // direction and is never dented.
    if (mRemoved)
    {
        if (s > 50.0f)
            mBreakRequested = true;
        return;
    }

    if (mAllowPlasticDeform)
    {
        // Impulse over mass is a change of speed: 600 on a mass of 300 counts as 2. A weaker hit
        // ends the streak.
        if (s * mInvMass < mMinimalImpulseToDeform)
            mDeformStreak = 0;
        else
        {
            mShape.AllocatePDeformStuff();
            // The points are saved before the first dent because ReanchorAfterDeform maps
            // attachments from them to the dented shape.
            mShape.mPreDeformPoints.AssignAligned(mShape.mPoints);
            // The strongest hit decides whether to dent, but then every point contact makes its
            // own. An impulse of 600 on a mass of 300 arrives in Dent as 0.01.
            for (int i = 0; i < mPointContacts.count; ++i)
                Dent(*this, mPointContacts.data[i].mIndex,
                     mPointContacts.data[i].mAccumulatedImpulse * (0.005f * mInvMass), mPointContacts.count);
            for (int i = 0; i < mLineContacts.count; ++i)
                Dent(*this, mLineContacts.data[i].mIndex,
                     mLineContacts.data[i].mAccumulatedImpulse * (0.005f * mInvMass), mLineContacts.count);
            for (int i = 0; i < mBlastHits.count; ++i)
                Dent(*this, mBlastHits.data[i].mPoint, mBlastHits.data[i].mImpulse * (0.05f * mInvMass),
                     mBlastHits.count);
            mShape.SolveDeformation();
            ++mDeformStreak;
            // The dents are solved by now, so the inertia comes from the new shape. Joints are
            // updated last, once both the inertia and their anchors are current.
            UpdateInertia();
            ReanchorAfterDeform();
            for (int i = 0; i < mJoints.count; ++i)
                if (mJoints.data[i])
                    mJoints.data[i]->UpdateEffectiveMassOf(this);
        }
    }

    if (!mAllowBreaking)
        return;
    const float h = s * mInvMass;
    bool request = false, throughCore = false;
    // A frozen MO has one fixed limit and breaks through the core whenever it breaks. Otherwise,
    // with limits of 5 for the hull and 20 for the core, a hit of 12 breaks the hull alone.
    if (mFrozen)
        request = throughCore = h > 10.0f;
    else if (h > mMinimalImpulseToBreakHull)
    {
        request = true;
        throughCore = mAllowBreakCore && h > mMinimalImpulseToBreakCore;
    }
    if (!request)
        return;
    mBreakAtPoint = hit.mIndex;
    mBreakDirection = RotateHit(hit.mImpulse, -mOrientation) * mInvMass;
    // Without a usable direction the break points from the struck point towards the shape's
    // origin: a point at (1, 0) gives (-1, 0). The index is checked first because it is used to
    // read the points.
    if (mBreakDirection.mX == 0.0f && mBreakDirection.mY == 0.0f && hit.mIndex >= 0 &&
        hit.mIndex < mShape.mPoints.count)
        mBreakDirection = -mShape.mPoints.data[hit.mIndex];
    mBreakThroughCore = throughCore;
    // Nothing is split here; the request and its details are just left in the members.
    mBreakByHit = true;
    mBreakRequested = true;
    mBreakIntoParts = true;
}

// Call it after SolveDeformation, while the points saved before the dent are still held. Particle
// links, lights and joint anchors are moved by the same mapping, so they stay with the surface.
void MO::ReanchorAfterDeform()
{
    for (int i = 0; i < mLinkedPSs.count; ++i)
        if (PS* ps = mLinkedPSs.data[i])
        {
            PS* root = ps->GetRoot();
            root->mMOLinkLocalPoint = mShape.MapPointFromPreDeform(root->mMOLinkLocalPoint);
        }
    for (int i = 0; i < mLinkedLights.count; ++i)
        SetLightMOLink(mLinkedLights.data[i], this,
                       mShape.MapPointFromPreDeform(GetLightLinkLocalPoint(mLinkedLights.data[i])));
    for (int i = 0; i < mJoints.count; ++i)
        if (Joint* joint = mJoints.data[i])
        {
            // The two ends are tested separately, so a joint with this MO at both has both anchors
            // moved.
            if (joint->mMOA == this)
                joint->mPointA = mShape.MapPointFromPreDeform(joint->mPointA);
            if (joint->mMOB == this)
                joint->mPointB = mShape.MapPointFromPreDeform(joint->mPointB);
        }
}

void MO::PaintDecal(DecalSettings& settings, VectorF localPoint, float direction, float angle,
                    RandomGenerator& random, uint8_t flags, int32_t outlinePoint)
{
    if (!mTexture)
        return;
    if (!mTextureIsPrivate)
        MakeTextureUnique();
    // If no private copy could be made, nothing is painted, because a shared texture would show
    // the decal on other MOs too.
    if (!mTextureIsPrivate || !mTexture)
        return;
    Picture* picture = settings.GetPicture();
    if (!picture)
        return;
    const float size = Between(random, settings.mSize) * mTextureInvSqrtArea;
    const VectorF uv = mShape.GetTexCoordAtPoint(localPoint, outlinePoint);
    // Pixels are counted from the corner of the source rectangle, not from that of the whole
    // texture.
    const VectorF pixel = mTexture->UVToPixel(uv) - mTexture->mSourceRect.mP1.GetVectorF();
    const int column = random.GetRandomI(1, settings.mMultiTexture.mX);
    const int row = random.GetRandomI(1, settings.mMultiTexture.mY);
    // The picture's scale is its full size: cells are fractions of it.
    const VectorF full = picture->mFullSizeF;
    const float cellW = settings.mCellSize.mX * full.mX, cellH = settings.mCellSize.mY * full.mY;
    // Columns and rows count from 1, so subtracting a half gives the cell's centre: column 2 of
    // cells 64 wide lies at 96.
    const VectorF origin{(float(column) - 0.5f) * cellW, (float(row) - 0.5f) * cellH};
    const float area = cellW * cellH;
    if (!(area > 0.0f))
        return;
    // Dividing by the cell's mean side cancels its resolution: for size 0.1, a 64 by 64 cell gets
    // 0.001875, and 64 times that is 0.12 again.
    const float scale = size / std::sqrt(area) * 1.2f;
    const float opacity = Between(random, settings.mOpacity);
    // Clamped before the conversion, since a value outside 0 to 255 would not fit the byte. An
    // opacity of 0.5 becomes 128.
    const uint8_t alpha = uint8_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    mTexture->PaintPicture(picture, origin, settings.mCellSize, pixel, {scale, scale}, angle, {direction, 1.0f},
                           alpha, flags);
}

// Without a texture the answer is black with zero alpha.
ColorRGBA MO::GetTextureColorAt(VectorF localPoint) const
{
    if (!mTexture)
        return ColorRGBA(0, 0, 0, 0);
    return mTexture->GetColorAt(mShape.GetTexCoordNearPoint(localPoint));
}

}  // namespace SLV
