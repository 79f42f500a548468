// Placement, spawning, emission timing, bursts and switching. Every random
// value is drawn from the PS's generator in a fixed order per operation, so a
// seed replays the same particles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "audio/SoundSet.h"
#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// A burst's count scaled, within [0, the particle limit] before it becomes an int.
int32_t ScaledBoomCount(int32_t n, float factor)
{
    // The limit is applied while the value is still a float, because converting an out-of-range
    // float to an int is undefined. A count of 10 with factor 0.25 gives 2.5 and then 2; a
    // negative or NaN product gives 0.
    const float scaled = float(n) * factor;
    return scaled > 0.0f ? int32_t(std::min(scaled, float(PS::MaxParticles))) : 0;
}

ColorRGBA Blend(const ColorRGBA& a, const ColorRGBA& b, float t)
{
    // The difference is taken in signed ints so a channel can fall as well as rise. From 200 to
    // 100 at t = 0.25 the step is -25, giving 175. The step is truncated, so results lean towards
    // the first colour.
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(int32_t(x) + int32_t(float(int32_t(y) - x) * t)); };
    return {channel(a.mRed, b.mRed), channel(a.mGreen, b.mGreen), channel(a.mBlue, b.mBlue),
            channel(a.mAlpha, b.mAlpha)};
}

// Events of a parent particle that children may answer with a burst.
enum ParticleEvent : int32_t
{
    EventCreated,
    EventBounced,
    EventDied,
};

}  // namespace

// ---- Placement

float PS::GetStartDirectionAngle() const
{
    // The MO link is held by the root of the PS tree, so a child follows the same MO. While
    // linked, the MO's angle plus the link direction replaces mStartDirection entirely.
    const PS* root = GetRoot();
    if (mDoRotateByLinkedMO && root->mMOLinked)
        return GetMOAngleForPS(root->mMOLinked) + root->mMOLinkDirection;
    return mStartDirection;
}

void PS::UpdateStartMoveVector()
{
    mStartMoveVector = VectorF(mStartSpeed, 0.0f).GetRotatedLeft(GetStartDirectionAngle());
    mStartMoveVectorValid = true;
}

VectorF PS::GetStartMoveVector()
{
    // A linked MO may turn between two calls without clearing the valid flag, so the cached vector
    // is rebuilt on each request while the link drives the direction.
    if ((mDoRotateByLinkedMO && GetRoot()->mMOLinked) || !mStartMoveVectorValid)
        UpdateStartMoveVector();
    return mStartMoveVector;
}

// Stores its result in mPosition as well as returning it. The camera lock wins over the MO link,
// and with neither in force the position set earlier stands.
VectorF PS::ComputePosition()
{
    const PS* root = GetRoot();
    if (mLockPSPositionToCamera && mScene)
    {
        const VectorF camera = GetSceneCameraPointForPS(mScene);
        mPosition = camera + RotateSceneVectorForGravityForPS(mScene, VectorF(0.0f, 5.0f), camera);
    }
    else if (mDoMoveByLinkedMO && root->mMOLinked)
        mPosition = GetMOWorldPointForPS(root->mMOLinked, root->mMOLinkLocalPoint);
    return mPosition;
}

// The turned line is returned without being stored in mLine; storing it would add the MO's angle
// again at the next call.
VectorF PS::ComputeLine() const
{
    const PS* root = GetRoot();
    if (mDoRotateLineByLinkedMO && root->mMOLinked)
        return mLine.GetRotatedLeft(GetMOAngleForPS(root->mMOLinked) + root->mMOLinkDirection);
    return mLine;
}

// ---- Spawn

int32_t PS::TakeFreeSlot()
{
    // Sleeping particles hold slots too, so both lists count towards the limit. Once their sum
    // reaches MaxParticles, the emit is refused with -1.
    if (mLiveCount + mSleepingCount > MaxParticles - 1)
        return -1;
    // The free list ends in an index equal to the slot count. With 64 slots the last one links to
    // 64, which becomes a real slot once the array grows. The second test catches a growth that
    // added nothing.
    if (mFreeHead >= mSlots.count)
        GrowParticleArray();
    if (mFreeHead >= mSlots.count)
        return -1;
    const int32_t s = mFreeHead;
    mFreeHead = mSlots.data[s].mNext;
    // The new slot goes to the front of the doubly linked live list, so the old head must get its
    // back link before mLiveHead moves.
    mSlots.data[s].mPrev = -1;
    mSlots.data[s].mNext = mLiveHead;
    if (mLiveHead >= 0)
        mSlots.data[mLiveHead].mPrev = s;
    mLiveHead = s;
    ++mLiveCount;
    ++mLivePushes;
    // A slot above the recorded highest one raises the mark; a negative mark is left as it is.
    if (mHighestUpdatedSlot >= 0 && mHighestUpdatedSlot < s)
        mHighestUpdatedSlot = s;
    return s;
}

// A period of zero or less leaves the timer without a limit.
void PS::FillFrameAnimTimer(Timer& timer, float period)
{
    timer = Timer{};
    timer.mTimeLimit = period;
    timer.mHasLimit = period > 0.0f;
}

void PS::FrameRectOf(int32_t frame, FrameRect& rect) const
{
    if (!mParticleTexture)
    {
        rect = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        return;
    }
    // Frames are numbered row by row: with 4 columns, frame 6 is column 2 of row 1. The column
    // count must not be zero here.
    const int32_t columns = mMultiTexture[0];
    const RectF uv = mParticleTexture->GetFrameUV(frame % columns, frame / columns, columns, mMultiTexture[1]);
    rect = {uv.mP1, uv.mP2};
}

// Emission runs in stages, each filling its columns of the new particle;
// the random values are drawn in stage order.

[[gnu::always_inline]] inline int32_t PS::TakeEmitSlot()
{
    // All refusals come before a slot is taken, so a return of -1 leaves the particle lists
    // unchanged. Running out of resources also switches off this PS and its children.
    if (mHidden)
        return -1;
    if (mHasResources && !mOffScene && !CheckAndConsumeResources(false))
    {
        SwitchOffEmittingWithChildren();
        return -1;
    }
    // mReindexQueued keeps this PS from being queued twice. The mark is cleared below even when
    // nothing was queued.
    if ((mReindexMark || mLiveCount == 0) && mScene && !mReindexQueued && !mOffScene)
    {
        QueuePSReindexForPS(mScene, this);
        mReindexQueued = true;
    }
    mReindexMark = false;
    const int32_t s = TakeFreeSlot();
    if (s < 0)
        return -1;
    if (gSLVLogger)
        ++gSLVLogger->items[StatParticlesEmitted].Int();
    return s;
}

[[gnu::always_inline]] inline VectorF PS::PlaceNewParticle(int32_t s, bool computePosition, MO* mo)
{
    RandomGenerator& random = mRandomGenerator;
    // With computePosition false the particle starts from mPosition as the caller left it, which
    // is how bursts at a parent's particle or a trail point land in the right place.
    const VectorF m = computePosition ? ComputePosition() : mPosition;
    const VectorF line = ComputeLine();
    VectorF position = m;
    // A laser particle starts at the position itself and records the far end of the line
    // separately; the start position modes do not apply to it.
    if (mIsLaser)
    {
        if (mLaserEnds.count > 0)
            mLaserEnds.data[s] = m + line;
    }
    else
        switch (mParticleStartPosition)
        {
        case 1:
            position = m + line * random.GetRandom();
            break;
        case 2:
            position = random.GetRandomBool() ? m + line : m;
            break;
        case 3:
            position = m + line;
            break;
        case 4:
        {
            // Two named variables fix the order of the draws. As constructor arguments they could
            // be evaluated in either order, and a seed would no longer replay the same.
            const float x = random.GetRandomF(line.mX);
            const float y = random.GetRandomF(line.mY);
            position = m + VectorF(x, y);
            break;
        }
        case 5:
            // The line serves as a radius here: turned by a random angle, its end falls on a
            // circle around the start position.
            position = m + line.GetRotatedLeft(random.GetRandom() * TwoPi);
            break;
        case 6:
        {
            // The distance is drawn evenly, not by area, so particles gather at the centre: about
            // half of them fall in the inner half of the radius, which is a quarter of the disc.
            const float k = random.GetRandom();
            const float a = random.GetRandom() * TwoPi;
            position = m + line.GetRotatedLeft(a) * k;
            break;
        }
        case 7:
            // Without an MO or without triangles the particle stays at the start position and no
            // random value is drawn.
            if (mo && GetMOTriangleCountForPS(mo) > 0)
            {
                VectorF corners[3];
                GetMOLocalTriangleForPS(mo, random.GetRandomIndex(GetMOTriangleCountForPS(mo)), corners);
                // First a point on the edge between corners 0 and 1, then a point on the way from
                // there to corner 2. It cannot leave the triangle, but particles are denser near
                // corner 2.
                VectorF p = corners[0] + (corners[1] - corners[0]) * random.GetRandom();
                p = p + (corners[2] - p) * random.GetRandom();
                position = GetMOWorldPointForPS(mo, p);
            }
            break;
        case 8:
            if (mo && GetMOOutlineCountForPS(mo) > 0)
            {
                const int32_t n = GetMOOutlineCountForPS(mo);
                const int32_t i = random.GetRandomIndex(n);
                const float t = random.GetRandom();
                const VectorF a = GetMOLocalOutlinePointForPS(mo, i);
                // The modulo closes the outline: with 4 points, edge 3 runs from point 3 back to
                // point 0. Edges are picked by number, so a short edge gets as many particles as a
                // long one.
                const VectorF b = GetMOLocalOutlinePointForPS(mo, (i + 1) % n);
                position = GetMOWorldPointForPS(mo, a + (b - a) * t);
            }
            break;
        case 9:
            if (mo)
                position = GetMOPositionForPS(mo);
            break;
        default:
            break;
        }
    mPositions.data[s] = position;
    return position;
}

[[gnu::always_inline]] inline VectorF PS::StartVelocity(bool computePosition)
{
    RandomGenerator& random = mRandomGenerator;
    // In a burst the first particle may refresh the vector through GetStartMoveVector; the others
    // pass false and reuse the cached one, so a linked MO is not asked again for each particle.
    VectorF v = computePosition ? GetStartMoveVector() : (mStartMoveVectorValid ? mStartMoveVector
                                                                                : (UpdateStartMoveVector(),
                                                                                   mStartMoveVector));
    if (mScalingUsed[ScaleStartSpeed])
        v *= mScaling[ScaleStartSpeed];
    if (mScattering != 0.0f)
    {
        const float spread = mScattering;
        float a;
        // Without a neck the angle is even over the spread: a spread of 1.0 gives -0.5 to 0.5.
        if (mScatteringNeck == 0.0f)
            a = random.GetRandom() * spread - spread * 0.5f;
        else
        {
            const float q = random.GetRandom();
            const float w = random.GetRandomF(mScatteringNeck);
            // The divisor crowds the angles towards the middle: q = 0.8 and w = 3 give only 0.2 of
            // the spread. The side is then drawn separately.
            a = q / (w + 1.0f) * spread;
            if (random.GetRandomBool())
                a = -a;
        }
        v.RotateLeft(a);
    }
    if (mStartSpeedMulRange)
        v *= Draw(mStartSpeedMulMin, mStartSpeedMulMax);
    return v;
}

[[gnu::always_inline]] inline void PS::PickStartFrame(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    // Optional columns have a count of zero when they are not allocated, so the count test guards
    // the write by slot. The later stages use the same test.
    if (mFrameRects.count > 0)
    {
        if (!mParticleTexture)
            mFrameRects.data[s] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        else
        {
            int32_t column;
            int32_t row;
            if (mStartFrameIsRandom)
            {
                row = random.GetRandomIndex(mMultiTexture[1]);
                column = random.GetRandomIndex(mMultiTexture[0]);
            }
            else
            {
                // The counter moves before it is used and wraps at the frame total, so the row
                // computed from it stays inside the texture. With 2 by 2 frames, 3 is followed by
                // 0.
                if (++mSequentialFrame >= mMultiTexture[0] * mMultiTexture[1])
                    mSequentialFrame = 0;
                column = mSequentialFrame % mMultiTexture[0];
                row = mSequentialFrame / mMultiTexture[0];
            }
            FrameRectOf(row * mMultiTexture[0] + column, mFrameRects.data[s]);
        }
    }
}

[[gnu::always_inline]] inline void PS::StartColorAndSize(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    // The trail, fade and colour blink stages read this colour, so this stage has to run before
    // them.
    mColors.data[s] = Blend(mColor1, mColor2, random.GetRandom());
    float size = Draw(mSizeOnStartMin, mSizeOnStartMax);
    if (mScalingUsed[ScaleSize])
        size *= mScaling[ScaleSize];
    mSizes.data[s] = size;
}

[[gnu::always_inline]] inline void PS::AddMOVelocityAndRecoil(int32_t s, const PS& root, MO* mo, VectorF position,
                                                              VectorF v)
{
    VectorF moVelocity;
    if (mo)
    {
        if (mParticleRecoil != 0.0f)
        {
            float g = mParticleRecoil;
            if (mScalingUsed[ScaleRecoil])
                g *= mScaling[ScaleRecoil];
            // The recoil is taken from the particle's own velocity, before the MO's velocity is
            // added. A velocity of (10, 0) with recoil 0.5 pushes with (-5, 0).
            const VectorF impulse = v * -g;
            if (mDoInheritMOVelocity)
            {
                moVelocity = GetMOVelocityOfLocalPointForPS(mo, root.mMOLinkLocalPoint);
                v += moVelocity;
            }
            // Only the push depends on the world grid; the velocity is inherited with or without
            // it.
            if (mWorldGrid)
            {
                float weight = mParticleWeight;
                if (mScalingUsed[ScaleWeight])
                    weight *= mScaling[ScaleWeight];
                PushMOAtWorldPointForPS(mo, position, impulse, weight);
            }
        }
        else if (mDoInheritMOVelocity)
        {
            moVelocity = GetMOVelocityOfLocalPointForPS(mo, root.mMOLinkLocalPoint);
            v += moVelocity;
        }
    }
    // The inherited part is also kept on its own, and it is zero when nothing was inherited.
    if (mMOVelocities.count > 0)
        mMOVelocities.data[s] = moVelocity;
    mVelocities.data[s] = v;
}

[[gnu::always_inline]] inline void PS::StartLifeAndGlow(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    if (mLifeTimes.count > 0)
        mLifeTimes.data[s] = Draw(mLifeTimeMin, mLifeTimeMax);
    if (mGlowSizes.count > 0)
    {
        mGlowSizes.data[s] = Draw(mGlowSizeMin, mGlowSizeMax);
        mGlowColors.data[s] = Blend(mGlowColor1, mGlowColor2, random.GetRandom());
    }
    if (AnyGlowRender() && mGlowRotationStyle == PSRotationSpin && mGlowAngles.count > 0)
    {
        mGlowAngles.data[s] = random.GetRandom() * TwoPi;
        // The spin speed falls between -60 and 60, so particles turn either way.
        mGlowAngularSpeeds.data[s] = random.GetRandom() * 120.0f - 60.0f;
    }
}

[[gnu::always_inline]] inline void PS::StartTrail(int32_t s, VectorF position)
{
    RandomGenerator& random = mRandomGenerator;
    if (mTrails.count > 0)
    {
        TrailRing& ring = mTrails.data[s];
        ring.mValidPoints = 0;
        // At a percentage of 1 or more the draw is skipped and every particle gets a trail.
        // Otherwise a draw above the percentage gives this one an empty ring.
        if (mTrailPercentage < 1.0f && random.GetRandom() > mTrailPercentage)
        {
            ring.mLength = 0.0f;
            ring.mPointCount = 0;
        }
        else
        {
            // The trail length is turned into time steps: 0.5 at 60 steps per second is 30, which
            // needs 31 points counting both ends. Both values are capped so that the ring's fixed
            // array is never outrun.
            ring.mLength = std::min(mTrailLength * mTimeStepInv, float(TrailRingSize));
            ring.mPointCount = std::min(int32_t(ring.mLength) + 1, TrailRingSize);
        }
        ring.mWriteIndex = 0;
        ring.mDyingCountdown = 0;
        const ColorRGBA& c = mColors.data[s];
        // Colour and alpha are inherited independently. When only the RGB comes from the particle,
        // the alpha is drawn between the two trail colours; when only the alpha does, it replaces
        // that of the blended colour.
        if (mTrailInheritRGB && mTrailInheritAlpha)
            ring.mColor = c;
        else if (mTrailInheritRGB)
            ring.mColor = {c.mRed, c.mGreen, c.mBlue,
                           uint8_t(random.GetRandomI(mTrailColor1.mAlpha, mTrailColor2.mAlpha))};
        else
        {
            ring.mColor = Blend(mTrailColor1, mTrailColor2, random.GetRandom());
            if (mTrailInheritAlpha)
                ring.mColor.mAlpha = c.mAlpha;
        }
    }
    // The lower bound of 0.01 keeps SampleTrailByDistance moving forward even if the configured
    // distances are zero or negative.
    if (mTrailMarks.count > 0)
        mTrailMarks.data[s] = {position, std::max(0.01f, Draw(mTrailByDistanceMin, mTrailByDistanceMax))};
}

[[gnu::always_inline]] inline void PS::StartFrameAnimation(int32_t s)
{
    if (mFrameAnimTimers.count > 0 && mFrameRects.count > 0)
    {
        float f = Draw(mFrameAnimFPSMin, mFrameAnimFPSMax);
        // A rate of zero or less counts as one frame per second, which also keeps the divisions
        // below from dividing by zero.
        if (f <= 0.0f)
            f = 1.0f;
        const float frames = float(mMultiTexture[0] * mMultiTexture[1]);
        // Type 1 times a whole pass, type 2 a single frame, and the others a pass plus the delay.
        // With 8 frames at 4 per second and a delay of 1 that is 2, 0.25 and 3.
        const float period = mFrameAnimLoopType == 1   ? frames / f
                             : mFrameAnimLoopType == 2 ? 1.0f / f
                                                       : frames / f + mFrameAnimDelay;
        FillFrameAnimTimer(mFrameAnimTimers.data[s], period);
        // This replaces the frame chosen by PickStartFrame, whose random draws have nevertheless
        // been made. A backward animation begins at the last frame.
        FrameRectOf(mFrameAnimBackward ? mMultiTexture[0] * mMultiTexture[1] - 1 : 0, mFrameRects.data[s]);
    }
}

[[gnu::always_inline]] inline void PS::StartSizingFadeAndFriction(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    if (mSizingRates.count > 0)
        mSizingRates.data[s] = Draw(mSizingByMin, mSizingByMax);
    if (mFades.count > 0)
    {
        ParticleFade& fade = mFades.data[s];
        fade.mAlpha = mColors.data[s].mAlpha;
        fade.mStaying = 0;
        fade.mFadingIn = 0;
        // A particle begins in exactly one phase: fading in if enabled, otherwise staying if
        // enabled, otherwise fading out. mRate holds the value for that phase.
        if (mFadeInEnabled)
        {
            fade.mFadingIn = 1;
            fade.mRate = Draw(mFadeInRateMin, mFadeInRateMax);
        }
        else if (mFadeStayEnabled)
        {
            fade.mStaying = 1;
            fade.mRate = Draw(mFadeAlphaStayInMin, mFadeAlphaStayInMax);
        }
        else
            fade.mRate = Draw(mFadeOutRateMin, mFadeOutRateMax);
        // While staying, mRate comes from the stay settings and is left unscaled; the scaling
        // applies to the fading rates only.
        if (mScalingUsed[ScaleFade] && !fade.mStaying)
            fade.mRate *= mScaling[ScaleFade];
    }
    if (mAirFrictionCoefs.count > 0)
        mAirFrictionCoefs.data[s] = Draw(mAirFrictionCoefMin, mAirFrictionCoefMax);
    if (mAngleTrackerIndices.count > 0 && mDirectionTable.count > 0)
        mAngleTrackerIndices.data[s] = mAngleTrackerRandomStartIndex
                                           ? random.GetRandomIndex(mDirectionTable.count)
                                           : std::abs(mAngleTrackerStartIndex % mDirectionTable.count);
}

[[gnu::always_inline]] inline void PS::StartBlinking(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    // An interval of zero or less leaves the timer without a limit. The blink starts from the
    // particle's own colour, so it needs the colour stage to have run.
    if (mDoColorBlink && mColorBlinkTimers.count > 0)
    {
        Timer& t = mColorBlinkTimers.data[s];
        t = Timer{};
        t.mTimeLimit = Draw(mColorBlinkIntervalMin, mColorBlinkIntervalMax);
        t.mHasLimit = t.mTimeLimit > 0.0f;
        mColorBlinkPhases.data[s] = 1;
        const ColorRGBA& c = mColors.data[s];
        mColorBlinkFrom.data[s] = {c.mRed, c.mGreen, c.mBlue};
        mColorBlinkTo.data[s] = mColorBlinkColor1Random
                                    ? mColorBlinkColor1.GetMorphedTo(mColorBlinkColor2, random.GetRandom())
                                    : mColorBlinkColor1;
    }
    if (mDoAlphaBlink && mAlphaBlinkTimers.count > 0)
    {
        Timer& t = mAlphaBlinkTimers.data[s];
        t = Timer{};
        t.mTimeLimit = Draw(mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax);
        t.mHasLimit = t.mTimeLimit > 0.0f;
        mAlphaBlinkPhases.data[s] = 1;
        mAlphaBlinkFrom.data[s] = mColor1.mAlpha;
        mAlphaBlinkTo.data[s] =
            mAlphaBlinkAlpha1Random
                ? uint8_t(mAlphaBlinkAlpha1 + random.GetRandomI(int32_t(mAlphaBlinkAlpha2) - mAlphaBlinkAlpha1))
                : mAlphaBlinkAlpha1;
    }
}

[[gnu::always_inline]] inline void PS::StartSpinSleepAndPenetration(int32_t s)
{
    RandomGenerator& random = mRandomGenerator;
    if (mParticleRotationStyle == 1 && mAngles.count > 0)
    {
        mAngles.data[s] = random.GetRandom() * TwoPi;
        mAngularSpeeds.data[s] = random.GetRandom() * 120.0f - 60.0f;
    }
    if (mSleepCounters.count > 0)
        mSleepCounters.data[s] = 21;
    if (mPenetrations.count > 0)
    {
        mPenetrations.data[s] = ParticlePenetration{};
        mPenetrations.data[s].mMOID = -1;
    }
}

// Returns the new particle's slot, or -1 when refused. The stages must keep their order, both for
// replaying a seed and because the later ones read what the earlier ones wrote.
int32_t PS::EmitOne(bool computePosition)
{
    const int32_t s = TakeEmitSlot();
    if (s < 0)
        return -1;
    const PS* root = GetRoot();
    MO* mo = root->mMOLinked;
    const VectorF position = PlaceNewParticle(s, computePosition, mo);
    const VectorF v = StartVelocity(computePosition);
    PickStartFrame(s);
    StartColorAndSize(s);
    AddMOVelocityAndRecoil(s, *root, mo, position, v);
    StartLifeAndGlow(s);
    StartTrail(s, position);
    StartFrameAnimation(s);
    StartSizingFadeAndFriction(s);
    StartBlinking(s);
    StartSpinSleepAndPenetration(s);
    PlaySound(mSoundEventEmitOne);
    // Children read this particle's position and velocity for their bursts, so they are told only
    // after all columns are filled.
    TellChildrenOfParticle(s, EventCreated);
    mBoundsValid = 0;
    return s;
}

void PS::EmitBoomForParticle(int32_t slot, bool setDir, bool includeVelocity)
{
    // Called on the child; slot is the parent's particle.
    const PS* parent = mParentPS;
    // The child moves to the parent's particle and stays there afterwards. The bursts started
    // below do not compute the position anew, so they use this one.
    mPosition = parent->mPositions.data[slot];
    const VectorF v = parent->mVelocities.data[slot];
    if (setDir)
    {
        mStartDirection = std::atan2(v.mY, v.mX);
        // EmitOne(false) uses the cached move vector whenever it is marked valid, so a changed
        // direction has to be carried into it here.
        UpdateStartMoveVector();
    }
    if (includeVelocity)
        EmitBoomWithVelocity(v);
    else
        EmitBoom(false);
}

// Each child decides by its own flags whether it answers. Its new particles in turn tell its own
// children, so one event can run down the whole tree.
void PS::TellChildrenOfParticle(int32_t slot, int32_t event)
{
    for (int32_t i = 0; i < mChildPSs.count; ++i)
    {
        PS* child = mChildPSs.data[i];
        switch (event)
        {
        case EventCreated:
            if (child->mBoomWhenParentParticleCreated)
                child->EmitBoomForParticle(slot, child->mBoomWhenParentParticleCreatedSetPSDirByParticle,
                                           child->mBoomWhenParentParticleCreatedIncludeVelocity);
            break;
        case EventBounced:
            if (child->mBoomWhenParentParticleBounces)
                child->EmitBoomForParticle(slot, child->mBoomWhenParentParticleBouncesSetPSDirByParticle,
                                           child->mBoomWhenParentParticleBouncesIncludeVelocity);
            break;
        default:
            if (child->mBoomWhenParentParticleDies)
                child->EmitBoomForParticle(slot, child->mBoomWhenParentParticleDiesSetPSDirByParticle,
                                           child->mBoomWhenParentParticleDiesIncludeVelocity);
            break;
        }
    }
}

// ---- Emission

void PS::CopyScalingFromParent()
{
    if (mParentPS && mCopyScalingRatioFromParent && mParentPS->mScalingRatio != mScalingRatio)
        SetScalingRatio(mParentPS->mScalingRatio);
}

void PS::EmitByTime()
{
    CopyScalingFromParent();
    // A refused emit (hidden, out of resources, no free slot) stays refused for
    // the rest of the call: stop there, so a huge count from a file costs
    // nothing once the system is full.
    if (!mParentPS)
    {
        for (int32_t i = 0; i < mEmittingCount; ++i)
            if (EmitOne(true) < 0)
                return;
        return;
    }
    if (!mEmitByTimeOnEveryParentParticle)
    {
        for (int32_t i = 0; i < mEmittingCount; ++i)
            if (EmitOne(false) < 0)
                return;
        return;
    }
    const PS* parent = mParentPS;
    // The walk follows the parent's live list, while emitting changes only the lists of this PS
    // and those below it. With 2 live parent particles and an emitting count of 3, up to 6
    // particles are made.
    for (int32_t p = parent->mLiveHead; p >= 0; p = parent->mSlots.data[p].mNext)
    {
        mPosition = parent->mPositions.data[p];
        for (int32_t i = 0; i < mEmittingCount; ++i)
        {
            const int32_t s = EmitOne(false);
            if (s < 0)
                return;
            // The parent's velocity is added after EmitOne returns, so a burst that children made
            // on the creation event saw the velocity without it.
            if (mEmitByTimeOnEveryParentParticleIncludeVelocity)
                mVelocities.data[s] += parent->mVelocities.data[p];
        }
    }
}

int32_t PS::EmitBoom(bool computePosition)
{
    const PS* root = GetRoot();
    if (root->mMOLinked && IsMOHiddenForPS(root->mMOLinked))
        return 0;
    // A cancel value of 0.3 drops about three bursts in ten. At zero nothing is drawn, so the
    // random sequence is not shifted.
    if (mEmitBoomCancel != 0.0f && mRandomGenerator.GetRandom() < mEmitBoomCancel)
        return 0;
    CopyScalingFromParent();
    int32_t n = mEmitBoomCountMin == mEmitBoomCountMax
                    ? mEmitBoomCountMin
                    : mRandomGenerator.GetRandomI(mEmitBoomCountMin, mEmitBoomCountMax);
    if (mScalingUsed[ScaleBoomCount])
        n = ScaledBoomCount(n, mScaling[ScaleBoomCount]);
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        // The position is computed at most once per burst, for the first particle; the others
        // start from the same stored place.
        if (EmitOne(i == 0 && computePosition) < 0)
            break;
        ++made;
    }
    // A count of zero and a refused first particle end alike: the fail sound, no explosion and no
    // child bursts.
    if (made == 0)
    {
        PlaySound(mSoundEventBoomFail);
        return 0;
    }
    PlaySound(mSoundEventBoom);
    StartBoomsEmitLoopSound();
    if (mExplodeWhenBooms && mScene &&
        ((mExplosionPower > 0.0f && mExplosionRadius > 0.0f) ||
         (mExplosionBreakPower > 0.0f && mExplosionBreakRadius > 0.0f)))
    {
        if (computePosition)
            ComputePosition();
        MakeSceneExplosionWaveForPS(mScene, mPosition, mExplosionRadius, mExplosionPower, mExplosionBreakRadius,
                                    mExplosionBreakPower, mExplosionDelay);
    }
    if (mEmitBoomRotateDirection != 0.0f)
    {
        // The turn comes after the particles were made, so it takes effect from the next burst on.
        // Children that copy the direction in TriggerChildBooms already see the turned one, unless
        // a linked MO sets it.
        mStartDirection += mRandomGenerator.GetRandomFS(mEmitBoomRotateDirection);
        mStartMoveVectorValid = false;
    }
    TriggerChildBooms();
    return made;
}

void PS::TriggerChildBooms()
{
    for (int32_t i = 0; i < mChildPSs.count; ++i)
    {
        PS* child = mChildPSs.data[i];
        if (child->mBoomWhenParentPSBooms)
        {
            // The copies must come before the child's burst, which passes false and therefore
            // starts from the child's stored position. ComputeLine hands over the line as turned
            // by the linked MO.
            if (child->mBoomWhenParentPSBoomsCopyPSPosition)
                child->mPosition = mPosition;
            if (child->mBoomWhenParentPSBoomsCopyPSLine)
                child->mLine = ComputeLine();
            if (child->mBoomWhenParentPSBoomsSetPSDirByParent)
            {
                child->mStartDirection = GetStartDirectionAngle();
                child->UpdateStartMoveVector();
            }
            child->EmitBoom(false);
        }
        // This flag is independent of the burst flag, so a child can start its timed emission
        // without bursting itself.
        if (child->mSwitchEmittingONWhenParentBooms)
            child->SwitchOnEmitting();
    }
}

// Unlike EmitBoom, the sound, the explosion and the turn come before the particles. The turned
// direction thus applies to this very burst, and children are triggered even if no particle was
// made. A null argument leaves that adjustment out.
int32_t PS::EmitBoomVariant(const VectorF* velocity, const float* sizeMul)
{
    const PS* root = GetRoot();
    if (root->mMOLinked && IsMOHiddenForPS(root->mMOLinked))
        return 0;
    if (mEmitBoomCancel != 0.0f && mRandomGenerator.GetRandom() < mEmitBoomCancel)
        return 0;
    PlaySound(mSoundEventBoom);
    StartBoomsEmitLoopSound();
    if (mExplodeWhenBooms && mScene &&
        ((mExplosionPower > 0.0f && mExplosionRadius > 0.0f) ||
         (mExplosionBreakPower > 0.0f && mExplosionBreakRadius > 0.0f)))
        MakeSceneExplosionWaveForPS(mScene, mPosition, mExplosionRadius, mExplosionPower, mExplosionBreakRadius,
                                    mExplosionBreakPower, mExplosionDelay);
    if (mEmitBoomRotateDirection != 0.0f)
    {
        mStartDirection += mRandomGenerator.GetRandomFS(mEmitBoomRotateDirection);
        mStartMoveVectorValid = false;
    }
    int32_t n = mEmitBoomCountMin == mEmitBoomCountMax
                    ? mEmitBoomCountMin
                    : mRandomGenerator.GetRandomI(mEmitBoomCountMin, mEmitBoomCountMax);
    if (mScalingUsed[ScaleBoomCount])
        n = ScaledBoomCount(n, mScaling[ScaleBoomCount]);
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        // Refused once, refused for the rest: a full system stops the burst.
        const int32_t s = EmitOne(false);
        if (s < 0)
            break;
        ++made;
        // EmitOne writes the velocity and size columns, so the adjustments can be applied only
        // after it has returned the slot.
        if (velocity)
            mVelocities.data[s] += *velocity;
        if (sizeMul)
            mSizes.data[s] *= *sizeMul;
    }
    TriggerChildBooms();
    return made;
}

int32_t PS::EmitBoomWithVelocity(const VectorF& velocity)
{
    return EmitBoomVariant(&velocity, nullptr);
}

int32_t PS::EmitBoomWithSizeMul(float sizeMul)
{
    return EmitBoomVariant(nullptr, &sizeMul);
}

int32_t PS::EmitBoomWithVelocityAndSizeMul(const VectorF& velocity, float sizeMul)
{
    return EmitBoomVariant(&velocity, &sizeMul);
}

void PS::UpdateEmitting()
{
    if (mHidden)
        return;
    // The lower bound keeps a zero or negative interval from making the loop below emit without
    // end.
    mEmittingIntervalMin = std::max(0.001f, mEmittingIntervalMin);
    mEmittingIntervalMax = std::max(0.001f, mEmittingIntervalMax);
    // While the parent emits, the chosen settings are copied anew at each update. The move vector
    // is invalidated only on a real change, so an unchanged direction costs no recomputation.
    if (mParentPS && mParentPS->mParticleEmitting)
    {
        const PS* parent = mParentPS;
        if (mEmitByTimeWhenParentPSCopyPos)
            mPosition = parent->mPosition;
        if (mEmitByTimeWhenParentPSCopyLine)
            mLine = parent->mLine;
        if (mEmitByTimeWhenParentPSCopyStartSpeed && mStartSpeed != parent->mStartSpeed)
        {
            mStartSpeed = parent->mStartSpeed;
            mStartMoveVectorValid = false;
        }
        if (mEmitByTimeWhenParentPSCopyStartDirection)
        {
            const float direction = parent->GetStartDirectionAngle();
            if (direction != mStartDirection)
            {
                mStartDirection = direction;
                mStartMoveVectorValid = false;
            }
        }
    }
    // A pending delay is dropped if emission has already begun by other means. Otherwise it runs
    // down and starts emission, which the block below then serves in the same call.
    if (mEmittingDelayTimer > 0.0f)
    {
        if (mParticleEmitting)
            mEmittingDelayTimer = 0.0f;
        else
        {
            mEmittingDelayTimer -= mTimeStep;
            if (mEmittingDelayTimer <= 0.0f)
                StartEmitting();
        }
    }
    if (mParticleEmitting)
    {
        // Resetting to zero gives one pass per update, because any positive interval ends the
        // loop.
        if (mEmittingOnEveryFrame)
            mEmittingTimer = 0.0f;
        else
            mEmittingTimer -= mTimeStep;
        const PS* root = GetRoot();
        // The loop catches up when a time step spans several intervals. With the timer at 0.125, a
        // step of 0.5 and an interval of 0.25, the timer goes to -0.375, then -0.125, then 0.125:
        // two emissions, with the remainder carried over.
        while (mEmittingTimer <= 0.0f)
        {
            if (root->mBurnEffect)
                EmitAtMOContacts(true);
            else if (root->mMeltEffect)
                EmitAtMOContacts(false);
            else
                EmitByTime();
            if (mParticleEmittingAlsoBoom)
                EmitBoom(true);
            float interval = Draw(mEmittingIntervalMin, mEmittingIntervalMax);
            if (mScalingUsed[ScaleEmitInterval])
                interval *= mScaling[ScaleEmitInterval];
            // Scaling can bring the interval down to zero, so a small minimum is added to keep the
            // timer advancing.
            mEmittingTimer += std::max(interval, 1e-6f);
        }
    }
    // Zero means that no stop is pending; only a positive value counts down.
    if (mEmittingStopTimer > 0.0f)
    {
        mEmittingStopTimer -= mTimeStep;
        if (mEmittingStopTimer <= 0.0f)
            SwitchOffEmitting();
    }
}

void PS::EmitAtMOContacts(bool burning)
{
    PS* root = GetRoot();
    MO* mo = root->mMOLinked;
    const int32_t groups = mo ? PrepareMOTriangleGroupsForPS(mo) : 0;
    if (groups <= 0)
        return;
    CopyScalingFromParent();
    // The requested capacity is never below the present one, so the buffer is reused between
    // calls. Its old contents are cleared next because the sums are built by adding.
    mContactGroups.SetSize(groups, std::max(mContactGroups.capacity, groups));
    std::memset(static_cast<void*>(mContactGroups.data), 0, size_t(groups) * sizeof(ContactGroup));
    for (int32_t t = GetMOTriangleCountForPS(mo) - 1; t >= 0; --t)
    {
        VectorF corner;
        const int32_t g = GetMOMarkedTriangleGroupForPS(mo, t, burning, corner);
        // Triangles without a usable group number are skipped, which also keeps the index within
        // the buffer.
        if (g < 0 || g >= groups)
            continue;
        mContactGroups.data[g].mSum += corner;
        ++mContactGroups.data[g].mCount;
    }
    bool any = false;
    for (int32_t g = groups - 1; g >= 0; --g)
    {
        const ContactGroup& group = mContactGroups.data[g];
        if (group.mCount <= 0)
            continue;
        any = true;
        // Larger contact areas emit with a larger scaling: a group of 1 gives a ratio of 1.0 and a
        // group of 6 gives 2.0.
        SetScalingRatio(float(group.mCount - 1) * 0.2f + 1.0f);
        // The average of the group's corners becomes the link point, from which ComputePosition
        // derives the world position. It is written to the root and keeps the last group's value
        // after the loop.
        root->mMOLinkLocalPoint = group.mSum / float(group.mCount);
        if (burning)
        {
            // Emission is already on here, so this call only draws a new stop time. The stop is
            // put off for as long as burning groups are found.
            if (mParticleEmitting)
                SwitchOnEmitting();
        }
        else
            ComputePosition();
        EmitByTime();
    }
    // With no burning group left, the effect switches itself and its children off.
    if (burning && !any && mParticleEmitting)
        SwitchOffEmittingWithChildren();
}

// ---- Switching

void PS::DrawStopTime()
{
    if (mEmittingStopMin == 0.0f && mEmittingStopMax == 0.0f)
    {
        mEmittingStopTimer = 0.0f;
        return;
    }
    const float first = Draw(mEmittingStopMin, mEmittingStopMax);
    // UpdateEmitting reads zero as no stop pending, so a first draw below 0.00001 is replaced by
    // that tiny time. Otherwise the time comes from a second draw, which means two random values
    // are used.
    mEmittingStopTimer = first < 0.00001f ? 0.00001f : Draw(mEmittingStopMin, mEmittingStopMax);
}

void PS::SwitchOnEmitting()
{
    // Switching on again does not restart anything; it only renews the stop time.
    if (mParticleEmitting)
    {
        DrawStopTime();
        return;
    }
    const float delay = (mEmittingDelayMin != 0.0f || mEmittingDelayMax != 0.0f)
                            ? Draw(mEmittingDelayMin, mEmittingDelayMax)
                            : 0.0f;
    if (delay > 0.0f)
    {
        // Only the timer is set. UpdateEmitting counts it down and starts emission later, so
        // mParticleEmitting is still false on return.
        mEmittingDelayTimer = delay;
        return;
    }
    // A timer at zero makes the UpdateEmitting call below emit at once instead of waiting for the
    // next update. If StartEmitting is refused, that call emits nothing.
    mEmittingTimer = 0.0f;
    StartEmitting();
    UpdateEmitting();
}

void PS::StartEmitting()
{
    if (mParticleEmitting)
    {
        DrawStopTime();
        return;
    }
    if (mHasResources && !mOffScene && !CheckAndConsumeResources(true))
        return;
    // The flag is set before the children are told, because a child switched on there runs
    // UpdateEmitting and copies settings from its parent only if the parent is emitting.
    mParticleEmitting = true;
    DrawStopTime();
    const PS* root = GetRoot();
    // Emission that starts in the scene's frame 0, or without a scene, begins without the start
    // and loop sounds.
    if (root->mScene && GetSceneFrameForPS(root->mScene) >= 1)
    {
        PlaySound(mSoundEventStartEmit);
        PlaySoundLoop(mSoundEventEmitLoop, mEmitLoopSound);
    }
    TellChildrenSwitched(true);
}

void PS::SwitchOffEmitting()
{
    // An early return here means the stop sound and the message to the children come once per
    // actual switch-off.
    if (!mParticleEmitting)
        return;
    mParticleEmitting = false;
    PlaySound(mSoundEventStopEmit);
    StopSoundLoop(mEmitLoopSound);
    TellChildrenSwitched(false);
}

void PS::TellChildrenSwitched(bool on)
{
    for (int32_t i = 0; i < mChildPSs.count; ++i)
    {
        PS* child = mChildPSs.data[i];
        const bool switchOn = on ? child->mSwitchEmittingONWhenParentSwitchedON : child->mSwitchEmittingONWhenParentSwitchedOFF;
        const bool switchOff =
            on ? child->mSwitchEmittingOFFWhenParentSwitchedON : child->mSwitchEmittingOFFWhenParentSwitchedOFF;
        // If a child has both flags set for the same change, switching on wins.
        if (switchOn)
            child->SwitchOnEmitting();
        else if (switchOff)
            child->SwitchOffEmitting();
    }
}

void PS::SwitchOffEmittingWithChildren()
{
    SwitchOffEmitting();
    // The direct children are switched off whatever their flags say, even if this PS was already
    // off. Deeper levels follow only through their own switching flags.
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SwitchOffEmitting();
}

void PS::StopAndDeleteWhenEmpty()
{
    mSwitchEmittingONOnSpawn = false;
    // Clearing the delay keeps a start that is still waiting from turning emission back on in a
    // later update.
    mEmittingDelayTimer = 0.0f;
    SwitchOffEmitting();
    mDeleteWhenEmpty = true;
    // Tells whether the particles will disappear by themselves through fading, shrinking or a
    // limited lifetime. Both ends of a range must qualify, since a single particle drawn outside
    // it could stay and keep the PS from becoming empty.
    const bool vanish = (mDoFadeAlpha && mFadeAlphaFadeOutMin > 0.0f && mFadeAlphaFadeOutMax > 0.0f) ||
                        (mDoSizing && mSizingByMin < 0.0f && mSizingByMax < 0.0f) ||
                        (mLifeTimeMin > 0.0f && mLifeTimeMax > 0.0f);
    if (!vanish)
    {
        // Particles that would never vanish are dropped at once by chaining all slots into the
        // free list again. The last link equals the slot count, which TakeFreeSlot takes as the
        // end. Children get no died event for them.
        for (int32_t i = 0; i < mSlots.count; ++i)
            mSlots.data[i] = {i + 1, i - 1};
        mFreeHead = 0;
        mLiveHead = mSleepingHead = -1;
        mLiveCount = mSleepingCount = 0;
        mLiveOrderKept = false;
    }
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->StopAndDeleteWhenEmpty();
}

void PS::ApplySwitchEmittingONOnSpawn()
{
    if (mSwitchEmittingONOnSpawn)
        SwitchOnEmitting();
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->ApplySwitchEmittingONOnSpawn();
}

void PS::Unlink(PS* ps)
{
    if (!ps)
        return;
    // The links are held by the root, so the removal goes through it whichever PS of the tree is
    // passed.
    PS* root = ps->GetRoot();
    root->RemovePSFromAssemblyForPS(root->mAssemblyLinked, ps);
    root->UnlinkPSFromMOForPS(root->mMOLinked, ps);
}

void PS::UnlinkMO(bool keepParticles)
{
    // The pointer is cleared in either case; keepParticles skips the deletion and the winding down
    // that follow.
    mMOLinked = nullptr;
    if (keepParticles)
        return;
    if (mDeleteParticlesWhenUnlinked)
        DeleteAllParticles();
    if (mBurnEffect)
    {
        mDeleteWhenEmpty = true;
        // With the ash effect a burning PS goes on emitting after its MO is gone; without it,
        // emission stops and the PS can run empty.
        if (!mAshEffect)
            SwitchOffEmitting();
    }
    if (mMeltEffect)
        mDeleteWhenEmpty = true;
}

// ---- Sounds

Sound* PS::PlaySound(const std::string& name)
{
    // An empty name means the event has no sound. That, a missing sound manager and an unknown
    // name all give null, so callers need not check first.
    if (name.empty() || !gSoundMan)
        return nullptr;
    SoundSet* set = mSoundSets.GetByName(name);
    return set ? gSoundMan->PlaySound(set, mRandomGenerator, this, SoundOwnerPS, mPosition, false, 0.0f, -1.0f,
                                      SoundTypeWorld)
               : nullptr;
}

Sound* PS::PlaySoundLoop(const std::string& name)
{
    Sound* sound = nullptr;
    PlaySoundLoop(name, sound);
    return sound;
}

// The handle is written only when a sound set is found; otherwise it keeps its earlier value, so
// callers should hand in null or a loop they still own.
void PS::PlaySoundLoop(const std::string& name, Sound*& handle)
{
    if (name.empty() || !gSoundMan)
        return;
    if (SoundSet* set = mSoundSets.GetByName(name))
        handle = gSoundMan->PlaySoundLoop(set, mRandomGenerator, -1.0f,
                                          {.mOwner = this, .mOwnerKind = SoundOwnerPS, .mPosition = mPosition});
}

void PS::PlayBounceSound(const VectorF& point)
{
    if (mSoundEventBounce.empty())
        return;
    Scene* scene = GetRoot()->mScene;
    SoundSet* set = scene ? mSoundSets.GetByName(mSoundEventBounce) : nullptr;
    // In a scene the sound plays at the bounce point and an unknown name stays silent. Without a
    // scene it falls back to PlaySound, which uses mPosition.
    if (set)
        PlaySceneEffectSoundForPS(scene, set, point);
    else if (!scene)
        PlaySound(mSoundEventBounce);
}

void PS::StartBoomsEmitLoopSound()
{
    if (mSoundEventBoomsEmitLoop.empty())
        return;
    // Each burst restarts the loop's time, while the sound is begun only if none is held, so rapid
    // bursts prolong one loop rather than stacking several.
    mBoomsLoopTime = 0.0f;
    if (!mBoomsLoopSound)
        PlaySoundLoop(mSoundEventBoomsEmitLoop, mBoomsLoopSound);
}

void PS::SampleTrailByDistance(int32_t slot)
{
    if (slot < 0 || slot >= mTrailMarks.count || slot >= mPositions.count)
        return;
    TrailByDistanceMark& mark = mTrailMarks.data[slot];
    const VectorF p = mPositions.data[slot];
    const float distance = (p - mark.mLastPoint).GetLength();
    // A position that is not finite would never run out of samples.
    if (!std::isfinite(distance) || distance <= mark.mDistance)
        return;
    const VectorF velocity = mVelocities.count > slot ? mVelocities.data[slot] : VectorF();
    const float size = mSizes.count > slot ? mSizes.data[slot] : 1.0f;
    // Bursts each child that reacts to trails at the given point. The child is moved there first,
    // because its burst starts from its stored position.
    auto fire = [&](const VectorF& point) {
        for (int32_t i = 0; i < mChildPSs.count; ++i)
        {
            PS* child = mChildPSs.data[i];
            if (!child->mBoomWhenParentMakesTrail)
                continue;
            child->mPosition = point;
            const bool mulSize = child->mBoomWhenParentMakesTrailMulSize;
            const bool withVelocity = child->mBoomWhenParentMakesTrailIncludeVelocity;
            if (mulSize && withVelocity)
                child->EmitBoomWithVelocityAndSizeMul(velocity, size);
            else if (withVelocity)
                child->EmitBoomWithVelocity(velocity);
            else if (mulSize)
                child->EmitBoomWithSizeMul(size);
            else
                child->EmitBoom(false);
        }
    };
    // With the last sample at (0, 0), p at (10, 0) and a distance of 4, the first sample falls at
    // (4, 0) with 6 remaining. Another step of 4 gives (8, 0) with 2 remaining, and the next step
    // of 4 no longer fits.
    VectorF point = mark.mLastPoint + (p - mark.mLastPoint) * (mark.mDistance / distance);
    fire(point);
    // The remaining way is always the distance from the last sample to p.
    float remaining = distance - mark.mDistance;
    float step = std::max(0.01f, Draw(mTrailByDistanceMin, mTrailByDistanceMax));
    while (step < remaining)
    {
        // The point advances by its share of the remaining way, so the samples stay on the
        // straight line to p.
        point += (p - point) * (step / remaining);
        fire(point);
        remaining -= step;
        step = std::max(0.01f, Draw(mTrailByDistanceMin, mTrailByDistanceMax));
    }
    // The last sample and the step that did not fit are stored, so the leftover way counts towards
    // the next call and spacing does not depend on the time step.
    mark = {point, step};
}

void PS::StopSoundLoop(Sound*& handle)
{
    if (handle && gSoundMan)
        gSoundMan->StopSoundLoop(handle, true);
    // The handle is cleared even without a sound manager, so that a later StartBoomsEmitLoopSound
    // can begin a new loop.
    handle = nullptr;
}

}  // namespace SLV
