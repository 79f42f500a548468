// The per-step update: the emit and move phases of a tree, the stage list
// over the live and the sleeping list, collisions and bounces. Hot code: it
// walks slot indices and touches only the columns each stage needs; nothing
// here allocates once the pool has grown.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// How many entries of the order array the loops fetch ahead.
constexpr int32_t PrefetchDistance = 24;
// Shorter than PrefetchDistance because the cell lookup reads the position of the particle ahead.
// That position was itself requested 18 steps earlier, so it is likely to be in the cache by then.
constexpr int32_t CellPrefetchDistance = 6;

ColorRGB BlendRGB(const ColorRGB& a, const ColorRGB& b, float t)
{
    return a.GetMorphedTo(b, t);
}

// Starts loading the moved columns of the particle PrefetchDistance places
// ahead in the order; gives its slot.
[[gnu::always_inline]] inline int32_t PrefetchAhead(const int32_t* order, int32_t i, int32_t n,
                                                    const VectorF* positions, const VectorF* velocities,
                                                    const float* coefs)
{
    // Near the end of the order the index is held at the last entry: with n = 30 and i = 10 it is
    // 29, not 34. n must be at least 1, which holds inside the loops that call this.
    const int32_t ahead = order[std::min(i + PrefetchDistance, n - 1)];
    __builtin_prefetch(&positions[ahead], 1);
    __builtin_prefetch(&velocities[ahead], 1);
    // coefs is null when the particles share one friction coefficient, so there is no column to
    // fetch.
    if (coefs)
        __builtin_prefetch(&coefs[ahead]);
    return ahead;
}

// Progress of a timer from 0 to 1: a time of 0.5 with a limit of 2 gives 0.25. The limit is tested
// first, so a timer without a positive limit gives 0 and is never divided by.
float TimerFraction(const Timer& t)
{
    if (t.mTimeLimit <= 0.0f)
        return 0.0f;
    if (t.mTime >= t.mTimeLimit)
        return 1.0f;
    return t.mTime / t.mTimeLimit;
}

}  // namespace

// The fade is read from the root, so a whole tree fades as one. A running fade-out is tested
// before a fade-in and wins over it. With a step of 0.02, 25 frames after deactivation give 0.5,
// while 25 frames after activation already give 1, because the fade-in runs twice as fast.
float PS::GetFadeFactor(PS* ps)
{
    if (!ps)
        return 1.0f;
    PS* root = ps->GetRoot();
    const int32_t frame = root->mScene ? root->GetSceneFrameForPS(root->mScene) : 0;
    const float dt = root->mTimeStep;
    // In edit mode the deactivation is passed over, so the PS stays visible there.
    if (root->mDeactivationFrame >= 0 && !(root->mScene && root->IsSceneInEditModeForPS(root->mScene)))
        return 1.0f - std::min(float(frame - root->mDeactivationFrame) * dt, 1.0f);
    if (root->mActivationFrame >= 0)
    {
        // Reaching 1 clears both frame marks on the root. This call therefore changes state, and
        // later calls take the plain return of 1 at the end.
        const float f = std::min(float(frame - root->mActivationFrame) * dt * 2.0f, 1.0f);
        if (f >= 1.0f)
            root->mActivationFrame = root->mDeactivationFrame = -1;
        return f;
    }
    return 1.0f;
}

// Runs one phase for this PS and then, by recursion, for its children. It returns the live and
// sleeping particles of the whole subtree. An early return of 0 comes before the recursion, so it
// stops the children as well.
int32_t PS::Update(bool emit)
{
    PS* root = GetRoot();
    if (!mWorldGrid && root->mScene)
        mWorldGrid = GetSceneWorldGridForPS(root->mScene);
    // A hidden linked MO freezes the tree: nothing is emitted, moved or counted down until it
    // shows again.
    if (!root->mScene || (root->mMOLinked && IsMOHiddenForPS(root->mMOLinked)))
        return 0;
    ComputePosition();
    if (emit)
    {
        UpdateEmitting();
        if (mBoomsLoopSound)
        {
            mBoomsLoopTime += mTimeStep;
            if (mBoomsLoopTime > 0.2f)
                StopSoundLoop(mBoomsLoopSound);
        }
        mSoundSets.UpdateDelays(mTimeStep);
    }
    else
    {
        // Reset in each move phase. MoveAndCollide raises it to the highest slot it visits, so it
        // stays -1 when no live particle was moved.
        mHighestUpdatedSlot = -1;
        // The live list goes first, so a particle that falls asleep during it is already on the
        // sleeping list when the second call gathers that one.
        UpdateParticles(false);
        UpdateParticles(true);
    }
    mReindexMark = false;
    // The flag keeps this PS from being queued again while an earlier request is still marked as
    // pending.
    if (!mOffScene && mScene && !mReindexQueued)
    {
        QueuePSReindexForPS(mScene, this);
        mReindexQueued = true;
    }
    // Taken after the particle work above, so it includes what was just emitted and leaves out
    // what was just killed. A draining particle still counts, since it has not left its list.
    int32_t count = mLiveCount + mSleepingCount;
    // The root overwrites the flag before the loop below visits its children, and a child can only
    // set it. After the loop it tells whether any PS reached in the tree still has an emitting
    // delay; resetting it later would lose the children's answers.
    if (!mParentPS)
        mEmittingOrDelayedInTree = mEmittingDelayTimer > 0.0f;
    else if (mEmittingDelayTimer > 0.0f)
        root->mEmittingOrDelayedInTree = true;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        count += mChildPSs.data[i]->Update(emit);
    if (emit)
    {
        if (!mHidden && mEmitBoomRequested)
        {
            EmitBoom(true);
            mEmitBoomRequested = false;
        }
        // Locked particles skip MoveAndCollide and are placed here instead. The loop writes the
        // whole column and not just one list, so sleeping particles and free slots get the
        // position too.
        if (mLockParticlesToPSPosition)
        {
            VectorF p = ComputePosition();
            if (mParticleStartPosition == 3)
                p += ComputeLine();
            for (int32_t i = 0; i < mPositions.count; ++i)
                mPositions.data[i] = p;
        }
        if (mLockParticlesOrientationToLinkedMO)
        {
            if (mParticleRotationStyle != 1)
                SetParticleRotationStyle(1);
            if (root->mMOLinked)
            {
                // The angle is overwritten in each emit phase, so whatever SpinStep added to it
                // since does not build up.
                const float angle = GetMOAngleForPS(root->mMOLinked) + mStartDirection;
                for (int32_t i = 0; i < mAngles.count; ++i)
                    mAngles.data[i] = angle;
            }
        }
    }
    // Only the root goes on to the deletion check and the statistics. By now its count and delay
    // flag include the children, so a child that still has particles keeps the whole tree.
    if (mParentPS)
        return count;
    // The tree must stay empty, with no delay running, until the countdown ends; a particle or a
    // delay restarts it. Each call takes off one time step whichever phase it runs, so a caller
    // that runs both phases per step uses the countdown up twice as fast.
    if (mDeleteWhenEmpty && !mDeleteNow && !mIncludeInScene && mScene)
    {
        const bool waiting = mEmittingOrDelayedInTree;
        if (IsSceneInEditModeForPS(mScene))
        {
            // A selection anywhere in this tree holds off the deletion, so a PS that is being
            // edited does not vanish while it is empty.
            PS* selected = GetSceneSelectedPSForPS(mScene);
            if (count > 0 || waiting || (selected && selected->GetRoot() == this))
                mDeleteWhenEmptyCountdown = 10.0f;
            else if ((mDeleteWhenEmptyCountdown -= mTimeStep) <= 0.0f)
                mDeleteNow = true;
        }
        else if (count > 0 || waiting)
            mDeleteWhenEmptyCountdown = 0.1f;
        else if ((mDeleteWhenEmptyCountdown -= mTimeStep) <= 0.0f)
            mDeleteNow = true;
    }
    if (gSLVLogger)
        gSLVLogger->items[StatParticleCount].Int() += count;
    return count;
}

// ---- Lists

int32_t PS::UnlinkSlot(int32_t slot, bool sleepingList)
{
    // Joins the slot's neighbours and returns the next slot. The slot's own links and the list
    // counts are left for the caller to set. sleepingList must name the list the slot is really
    // on, as removing a first slot rewrites that list's head.
    SlotLink& link = mSlots.data[slot];
    const int32_t next = link.mNext;
    // GatherKeptLiveOrder reads this counter: any removal since the last gather makes the kept
    // order unusable.
    if (!sleepingList)
        ++mLiveUnlinks;
    // A previous link of -1 marks the first slot, so then the head moves on to the next one.
    if (link.mPrev >= 0)
        mSlots.data[link.mPrev].mNext = next;
    else if (sleepingList)
        mSleepingHead = next;
    else
        mLiveHead = next;
    if (next >= 0)
        mSlots.data[next].mPrev = link.mPrev;
    return next;
}

// Takes a slot off the live list and pushes it at the head of the sleeping one. It must be live,
// since both the unlink and the counts assume so. The returned slot is the next one in the live
// list, read before the links are rewritten.
int32_t PS::MoveToSleeping(int32_t slot)
{
    const int32_t next = UnlinkSlot(slot, false);
    SlotLink& link = mSlots.data[slot];
    link.mPrev = -1;
    link.mNext = mSleepingHead;
    if (mSleepingHead >= 0)
        mSlots.data[mSleepingHead].mPrev = slot;
    mSleepingHead = slot;
    --mLiveCount;
    ++mSleepingCount;
    return next;
}

// Ends a particle at once and puts its slot on the free list. fromSleepingList must match the list
// it is on, or the wrong head and count would change. Code that wants a trail to run out first
// calls KillOrDrain instead.
int32_t PS::KillParticle(int32_t slot, bool fromSleepingList)
{
    // Either pair is enough: a positive power with a positive radius, or a positive break power
    // with a positive break radius. The wave starts at the particle's position, read while the
    // slot is still its own.
    if (mExplodeWhenDies && mScene &&
        ((mExplosionPower > 0.0f && mExplosionRadius > 0.0f) ||
         (mExplosionBreakPower > 0.0f && mExplosionBreakRadius > 0.0f)))
        MakeSceneExplosionWaveForPS(mScene, mPositions.data[slot], mExplosionRadius, mExplosionPower,
                                    mExplosionBreakRadius, mExplosionBreakPower, mExplosionDelay);
    // The children hear of the death before the slot is released, so its columns still describe
    // this particle. The code 2 goes with a death, and LeaveBouncedLine passes 1 for a bounce.
    TellChildrenOfParticle(slot, 2);
    const int32_t next = UnlinkSlot(slot, fromSleepingList);
    // The free list is linked through mNext alone, and the slot freed last stands at its head.
    mSlots.data[slot].mNext = mFreeHead;
    mSlots.data[slot].mPrev = -1;
    mFreeHead = slot;
    if (fromSleepingList)
        --mSleepingCount;
    else
        --mLiveCount;
    return next;
}

// A kill that lets a trail drain first; true when the slot left its list.
bool PS::KillOrDrain(int32_t slot, bool sleepingList)
{
    if (mTrails.count > 0)
    {
        TrailRing& ring = mTrails.data[slot];
        // Only the first call starts the countdown, so a stage that asks again does not prolong
        // it. With 5 valid points of 8, the move stage first fills the trail to 8 in 3 steps and
        // then counts 5 down to 0, so the slot is released on the eighth step.
        if (ring.mDyingCountdown <= 0)
            ring.mDyingCountdown = std::max(1, ring.mValidPoints);
        // False tells the caller to leave the order entry alone: the particle is still in its
        // list, and later stages must still visit it.
        return false;
    }
    KillParticle(slot, sleepingList);
    return true;
}

// The stages walk the list's slots from an array in list order: its loads
// can run ahead of the work, where chasing the links could not. Grows only
// with the pool.
void PS::GatherOrder(bool sleepingList)
{
    if (mOrder.capacity < mSlots.count)
        mOrder.SetSize(0, mSlots.count);
    if (!sleepingList)
    {
        // The counters are cleared even when the kept order could not be used, because the full
        // walk below captures the list as it stands now.
        const bool kept = GatherKeptLiveOrder();
        mLivePushes = mLiveUnlinks = 0;
        if (kept)
            return;
    }
    // Read the links once front to back first: a sequential pass streams them
    // into the cache far faster than the walk below could fetch them.
    int32_t touched = 0;
    const int32_t linkCount = mSlots.count;
    // One read in eight is enough to pull in the links between, since a load brings in a whole
    // cache line.
    for (int32_t k = 0; k < linkCount; k += 8)
        touched += mSlots.data[k].mNext;
    // The empty assembly takes the sum as an input. Without it the compiler could drop the loop,
    // as its result is not used anywhere else.
    asm volatile("" : : "r"(touched));
    int32_t* order = mOrder.data;
    const int32_t limit = mOrder.capacity;
    int32_t n = 0;
    // The limit keeps the writes inside the array even if the links were to form a loop.
    for (int32_t s = sleepingList ? mSleepingHead : mLiveHead; s >= 0 && n < limit; s = mSlots.data[s].mNext)
        order[n++] = s;
    mOrder.count = n;
}

// The kept order with the particles pushed at the head since in front, when
// nothing else changed the list; false when the whole list must be walked.
bool PS::GatherKeptLiveOrder()
{
    // If the kept order is 7, 3, 9 and then 5 and 2 are pushed at the head, the list reads 2, 5,
    // 7, 3, 9. Only the two new slots are followed through the links; the other three are copied.
    const int32_t kept = mKeptLiveOrder.count;
    const int32_t pushed = mLivePushes;
    // The old array is good only if nothing was unlinked, the kept and pushed counts add up to the
    // live count, and the result fits the order array.
    if (!mLiveOrderKept || mLiveUnlinks != 0 || kept + pushed != mLiveCount || mLiveCount > mOrder.capacity)
        return false;
    int32_t* order = mOrder.data;
    int32_t s = mLiveHead;
    for (int32_t i = 0; i < pushed; ++i)
    {
        // Entries already written do no harm on a false return, since the caller's full walk
        // starts again at index 0.
        if (s < 0)
            return false;
        order[i] = s;
        s = mSlots.data[s].mNext;
    }
    // The new particles lead into the kept ones, and the kept ones still end the list.
    const int32_t* from = mKeptLiveOrder.data;
    // Checks both ends of the kept part: the slot after the last pushed one must be its first
    // entry, and its last entry must end the list. With nothing kept, the list must end right
    // after the pushed slots.
    if (s != (kept > 0 ? from[0] : -1) || (kept > 0 && mSlots.data[from[kept - 1]].mNext != -1))
        return false;
    if (kept > 0)
        std::memcpy(order + pushed, from, sizeof(int32_t) * size_t(kept));
    mOrder.count = pushed + kept;
    return true;
}

// After the live list's stages: every particle they took out of the list
// they also took out of the order, unless a particle came or went otherwise.
void PS::KeepLiveOrder()
{
    // Cleared first, so that both early returns leave the next gather to walk the whole list.
    mLiveOrderKept = false;
    // A push during the stages is missing from the order, and a differing count means that a slot
    // left the list without its entry being dropped.
    if (mLivePushes != 0 || mOrder.count != mLiveCount)
        return;
    const int32_t n = mOrder.count;
    // The capacity asked for follows the pool and not n, so a slowly growing particle count does
    // not cause a new allocation each time.
    if (!mKeptLiveOrder.SetSize(n, std::max(mKeptLiveOrder.capacity, mSlots.count)))
        return;
    if (n > 0)
        std::memcpy(mKeptLiveOrder.data, mOrder.data, sizeof(int32_t) * size_t(n));
    // The unlinks made by the stages are already reflected in the copied order, so counting starts
    // afresh from here.
    mLivePushes = mLiveUnlinks = 0;
    mLiveOrderKept = true;
}

// Drops the entries that a stage marked as gone (-1).
void PS::DropRemoved()
{
    // Compacts in place and keeps the sequence: 4, -1, 6, -1, 2 becomes 4, 6, 2. KeepLiveOrder
    // needs the result to stay in list order.
    int32_t* order = mOrder.data;
    int32_t kept = 0;
    for (int32_t i = 0; i < mOrder.count; ++i)
        if (order[i] >= 0)
            order[kept++] = order[i];
    mOrder.count = kept;
}

// ---- Stages

void PS::UpdateParticles(bool sleepingList)
{
    // Runs the stages over one of the two lists. They share mOrder: GatherOrder fills it, and a
    // stage that removes particles compacts it before the next one reads it. An empty list returns
    // before the gather and leaves the kept order and its counters as they were.
    const int32_t head = sleepingList ? mSleepingHead : mLiveHead;
    if (head < 0 || !mScene)
        return;
    const PS* root = GetRoot();
    // Both exceptions come from the root, so the PSs of one tree pass through the same linked MO
    // and assembly.
    Assembly* ignoreAssembly = mDontBounceOffAssemblyLinked ? root->mAssemblyLinked : nullptr;
    MO* ignoreMO = root->mMOLinked;
    const bool collisionsAllowed = IsSceneMainLayerForPS(mScene, mLayer);
    // A linked gravity point is worked out again for each pass, before any stage, so the particles
    // of a pass are all drawn to the same place.
    if (mDoGravityToPoint)
    {
        if (mGravityToPointLinkPos)
            mGravityToPointPoint = ComputePosition();
        else if (mGravityToPointLinkLineEnd)
            mGravityToPointPoint = mPosition + ComputeLine();
    }
    GatherOrder(sleepingList);
    for (int32_t i = 0; i < mUpdateStages.count; ++i)
    {
        const int32_t stage = mUpdateStages.data[i];
        if (stage == StageMove)
        {
            // Trails record every particle of the list, the living and the draining.
            if (mTrails.count > 0)
            {
                int32_t* order = mOrder.data;
                bool removed = false;
                for (int32_t i = 0; i < mOrder.count; ++i)
                {
                    const int32_t s = order[i];
                    TrailRing& ring = mTrails.data[s];
                    // The index moves before the write, so mWriteIndex marks the newest point.
                    // That point is where the particle stood before this step's move, and the
                    // oldest one is overwritten once the ring is full.
                    if (++ring.mWriteIndex >= TrailRingSize)
                        ring.mWriteIndex = 0;
                    ring.mPoints[ring.mWriteIndex] = mPositions.data[s];
                    const ColorRGBA& c = mColors.data[s];
                    if (mTrailInheritRGB && mTrailInheritAlpha)
                        ring.mColor = c;
                    else if (mTrailInheritRGB)
                        ring.mColor = {c.mRed, c.mGreen, c.mBlue, ring.mColor.mAlpha};
                    else if (mTrailInheritAlpha)
                        ring.mColor.mAlpha = c.mAlpha;
                    // A living particle's trail grows up to mPointCount. A dying one first fills
                    // up in the same way, and only a full trail counts down.
                    if (ring.mDyingCountdown <= 0)
                        ring.mValidPoints = std::min(ring.mValidPoints + 1, ring.mPointCount);
                    else if (ring.mValidPoints < ring.mPointCount)
                        ++ring.mValidPoints;
                    else if (--ring.mDyingCountdown < 1)
                    {
                        // KillParticle is called directly because the countdown is now 0.
                        // KillOrDrain would take that for a fresh death and start the countdown
                        // again.
                        KillParticle(s, sleepingList);
                        order[i] = -1;
                        removed = true;
                    }
                }
                // The marked entries must go before MoveAndCollide, which uses each entry as an
                // index into the columns.
                if (removed)
                    DropRemoved();
            }
            if (!sleepingList && !mLockParticlesToPSPosition)
                MoveAndCollide(collisionsAllowed, ignoreMO, ignoreAssembly);
        }
        else
            RunStage(stage, sleepingList);
    }
    // Comes after the stages, so it tests the velocities that the moves and bounces of this step
    // have left.
    SpinStep();
    if (!sleepingList)
        KeepLiveOrder();
}

// A slow particle counts down to sleep and a fast one wakes the count; true
// when it has just been moved to the sleeping list.
[[gnu::always_inline]] inline bool PS::CountDownToSleep(int32_t s)
{
    // An empty counter column means that the particles of this PS do not fall asleep.
    if (mSleepCounters.count == 0)
        return false;
    uint8_t& counter = mSleepCounters.data[s];
    // 21 means that no count is running. BounceParticle starts one by lowering it to 20; from
    // there 19 slow steps bring it to 1 and the next one puts the particle to sleep.
    if (counter >= 21)
        return false;
    const VectorF v = mVelocities.data[s];
    // Speed is tested on each axis by itself. One fast step cancels the count, and another terrain
    // bounce is needed to start a new one.
    if (std::fabs(v.mX) > 1.0f || std::fabs(v.mY) > 1.0f)
        counter = 21;
    else if (counter < 2)
    {
        // The slot changes lists here, so the caller must mark its order entry as gone and skip
        // the move.
        MoveToSleeping(s);
        return true;
    }
    else
        --counter;
    return false;
}

// The line the move crosses first; without a grid only the world's bounds
// are checked. outside: the move leaves the world.
[[gnu::always_inline]] inline bool PS::FindMoveHit(int32_t s, VectorF move, MO* ignoreMO, Assembly* ignoreAssembly,
                                                   PSLineHit& hit, bool& outside)
{
    const VectorF from = mPositions.data[s];
    if (!mWorldGrid)
    {
        const VectorF p = from + move;
        // A particle at 199 that moves by 2 along x ends at 201 and counts as outside. The
        // function still returns false, since no line was hit, and the caller must look at outside
        // separately.
        outside = p.mX < -200.0f || p.mX > 200.0f || p.mY < -200.0f || p.mY > 200.0f;
        return false;
    }
    const bool found =
        FindPSLineHit(mWorldGrid, from, from + move, mBounceOffTerrain, mBounceOffMOs, ignoreMO, ignoreAssembly, hit);
    outside = hit.mOutside;
    return found;
}

[[gnu::always_inline]] inline void PS::HitTerrainLine(int32_t s, const PSLineHit& hit)
{
    VectorF* velocities = mVelocities.data;
    // The dent and the sound come before the bounce because both need the incoming velocity, which
    // BounceParticle replaces.
    if (mAllowEffectDent)
        DentTOForPS(mScene, hit.mTerrain, hit.mPoint, velocities[s], hit.mNormal);
    // Compares squared lengths, so the sound needs a speed above 2.
    if (velocities[s].GetLengthSquared() > 4.0f)
        PlayBounceSound(hit.mPoint);
    BounceParticle(s, hit.mLineAngle, hit.mNormal, hit.mPoint);
}

// The particle dents the MO, wounds it on entry or goes through into it
// (false: it is now inside); unless it went in, it heats, etches and
// bounces off (true).
[[gnu::always_inline]] inline bool PS::HitMOLine(int32_t s, const PSLineHit& hit, ParticlePenetration* record)
{
    VectorF* velocities = mVelocities.data;
    MO* mo = hit.mMO;
    // Touching an MO cancels a running sleep count, so particles settle to sleep after hitting
    // terrain and not after hitting an MO.
    if (mSleepCounters.count > 0)
        mSleepCounters.data[s] = 21;
    if (mID >= 0)
        NoteMOHitByPSForPS(mo, mID);
    PS* root = GetRoot();
    // The list lives on the root and takes each ID once, so the whole tree reports into a single
    // set.
    if (root->mReportCollidedMOs)
        root->mCollidedMOs.AddUnique(GetMOIDForPS(mo));
    enum
    {
        NoTest,
        Dent,
        EntryOnly,
        Penetrates
    } outcome = NoTest;
    // A copy of the incoming velocity, which the penetration test, the dent and the sound test all
    // read.
    VectorF v = velocities[s];
    float weight = mParticleWeight;
    if (mScalingUsed[ScaleWeight])
        weight *= mScaling[ScaleWeight];
    if (record)
    {
        PSPenetrationInfo info;
        GetMOPenetrationInfoForPS(mo, info);
        if (info.mAllowed)
        {
            record->mEntryLocal = GetMOLocalPointForPS(mo, hit.mPoint);
            record->mLineIndex = hit.mEdge;
            record->mMOID = GetMOIDForPS(mo);
            record->mEntryDirection = GetMOEdgeDirectionForPS(mo, hit.mEdge).GetRotatedLeft90();
            // Damage lowers both thresholds. With a damage of 0.25 and thresholds of 40 and 100,
            // the limits are 30 and 75. Weight 2, speed 10 and sharpness 2.5 give an energy of 50,
            // which makes an entry wound; 20 would dent and 80 would go through, unless only entry
            // wounds are allowed.
            const float energy = weight * v.GetLength() * mSharpness;
            const float h = 1.0f - info.mDamage;
            if (!info.mWoundsAllowed || energy < h * info.mEntryThreshold)
                outcome = Dent;
            else if (mAllowEntryWoundOnly || energy <= h * info.mThroughThreshold)
                outcome = EntryOnly;
            else
            {
                outcome = Penetrates;
                record->mInside = 1;
            }
        }
    }
    if ((outcome == Dent || outcome == NoTest) && mAllowEffectDent)
    {
        // The dent is placed at a random depth of up to about 0.1 beyond the hit point, along the
        // flight direction.
        const float r = mRandomGenerator.GetRandom();
        VectorF along = v;
        along.NormalizeAndReturnLength();
        DentMOForPS(mScene, mo, hit.mPoint + along * (0.1f * r), v, hit.mNormal, 0.5f, hit.mEdge);
    }
    if (outcome == EntryOnly || outcome == Penetrates)
    {
        const int32_t k = FindMOTriangleOfEdgeForPS(mo, hit.mEdge);
        if (mAllowEffectHoles)
            EntryWoundMOForPS(mScene, mo, k, hit.mPoint, velocities[s], mParticleWeight, 1.0f, hit.mEdge);
        // A negative k stands for no triangle, so there is nothing to mark for breaking.
        if (k >= 0)
            AddMOTriangleToBreakForPS(mo, k);
        // record cannot be null here, because these two outcomes are chosen only inside the test
        // for it.
        if (outcome == EntryOnly)
            record->mInside = 0;
    }
    // A particle that goes in keeps its velocity and skips the heat, acid and bounce below; the
    // caller carries on with MoveInsideMO.
    if (outcome == Penetrates)
        return false;
    if (mDoHeatOnCollide)
        HeatMOByParticleForPS(mScene, mo, hit.mEdge, mHeatOnCollide);
    if (mDoAcid)
        EtchMOByParticleForPS(mScene, mo, hit.mEdge, mAcidPower, mAcidMeltSpeed);
    if (v.GetLengthSquared() > 4.0f)
        PlayBounceSound(hit.mPoint);
    // The three draws are separate statements because C++ does not fix the order in which
    // arguments are evaluated. Drawn inside the call, the random sequence could differ between
    // compilers.
    const float slide = Draw(mBounceOrSlideCoefMin, mBounceOrSlideCoefMax);
    const float restitution = Draw(mBounceRestitutionMin, mBounceRestitutionMax);
    const float turn = mRandomGenerator.GetRandomFS(mBounceAngleRandomChangeOnMO);
    ApplyParticleImpactForPS(mo, velocities[s], weight, restitution, turn, slide, hit.mEdge);
    if (mParticleRotationStyle == 1 && mAngularSpeeds.count > 0)
    {
        // The new spin takes its sign from the horizontal velocity after the impact call: r = 0.5
        // gives -30 when moving left and 30 otherwise.
        const float r = mRandomGenerator.GetRandom();
        mAngularSpeeds.data[s] = velocities[s].mX < 0.0f ? -60.0f * r : 60.0f * r;
    }
    return true;
}

// A bounced particle sits just off the line it hit; true when it is to be
// removed from the order (its first bounce ends it).
[[gnu::always_inline]] inline bool PS::LeaveBouncedLine(int32_t s, const PSLineHit& hit)
{
    const float len = hit.mNormal.GetLength();
    // Dividing by the length makes the offset 0.001 whatever the normal's size: a normal of (0, 2)
    // is scaled by 0.0005 to (0, 0.001). A zero normal gives no direction, so a small step along x
    // replaces it. Without the offset the next move would start on the line itself.
    mPositions.data[s] = len > 0.0f ? hit.mPoint + hit.mNormal * (0.001f / len) : hit.mPoint + VectorF(0.001f, 0.0f);
    TellChildrenOfParticle(s, 1);
    // The kill is tried only when the option is set. With trails KillOrDrain returns false, and
    // the entry stays in the order while the trail drains.
    return mDisappearAfterFirstBounce && KillOrDrain(s, false);
}

// A particle inside an MO moves on until it leaves through an exit wound,
// hits terrain (it dies) or leaves the world; outside comes from this step's
// query, if any. True when it is to be removed from the order.
[[gnu::always_inline]] inline bool PS::MoveInsideMO(int32_t s, ParticlePenetration& record, MO* insideMO, VectorF move,
                                                    VectorF a, bool collisionsAllowed, bool outside)
{
    VectorF* positions = mPositions.data;
    VectorF* velocities = mVelocities.data;
    // insideMO is null when the particle had no earlier record, as on its first entry. The ID that
    // HitMOLine has just stored then finds the MO.
    MO* mo = insideMO ? insideMO : FindSceneMOForPS(mScene, record.mMOID);
    bool inside = true;
    bool toDie = false;
    if (mo && collisionsAllowed && mWorldGrid)
    {
        PSLineHit exit{};
        if (FindPSLineHitOnMO(mWorldGrid, positions[s], positions[s] + move, mo, exit))
        {
            if (exit.mTerrainHit)
            {
                if (velocities[s].GetLengthSquared() > 4.0f)
                    PlayBounceSound(exit.mPoint);
                BounceParticle(s, exit.mLineAngle, exit.mNormal, exit.mPoint);
                // The bounce has put the particle at the terrain hit, and the branch below then
                // kills it there or lets its trail drain.
                toDie = true;
            }
            else if (exit.mMO)
            {
                const int32_t k = FindMOTriangleOfEdgeForPS(mo, exit.mEdge);
                if (mAllowEffectHoles)
                    ExitWoundMOForPS(mScene, mo, k, exit.mPoint, velocities[s], 1.0f, exit.mEdge);
                // The move is cut short at the exit point, so the particle goes on from the wound
                // in the next step.
                move = exit.mPoint - positions[s];
                if (k >= 0)
                    AddMOTriangleToBreakForPS(mo, k);
            }
            record.mInside = 0;
            inside = false;
        }
        // This query covers the same move, so its answer replaces the one handed in by the caller.
        outside = exit.mOutside;
    }
    if (toDie || outside)
    {
        record.mInside = 0;
        return KillOrDrain(s, false);
    }
    positions[s] += move;
    velocities[s] += a * mTimeStep;
    // Catches a particle that is no longer in the MO although its move crossed no line, for
    // instance because the MO itself has moved. The state ends without an exit wound.
    if (inside && mo && !IsPointInsideMOForPS(mo, positions[s]))
        record.mInside = 0;
    return false;
}

// Moves each particle by v * dt plus a * mTimeStepSqHalf, then adds a * dt to v. With dt = 0.1, a
// half square of 0.005, v = 10 and a = -10, it moves 0.95 and leaves with v = 9. PSs that bounce
// off nothing take a short loop; the others first compute the moves in one pass and then resolve
// them one by one.
void PS::MoveAndCollide(bool collisionsAllowed, MO* ignoreMO, Assembly* ignoreAssembly)
{
    const float dt = mTimeStep;
    const float dtSqHalf = mTimeStepSqHalf;
    // Acceleration terms that do not depend on the particle.
    VectorF baseAcceleration;
    bool gridGravity = false;
    if (mDoVectorGravity)
    {
        if (mUseSceneGravity)
        {
            // Gravity from the grid depends on the position, so it is read per particle in the
            // lambda, which also applies the ratio. The ratio is applied here only to the constant
            // gravity, so it never counts twice.
            if (mWorldGrid)
                gridGravity = true;
            else
                baseAcceleration = GetSceneConstantGravityForPS(mScene);
            if (!gridGravity && mSceneGravityRatio != 1.0f)
                baseAcceleration *= mSceneGravityRatio;
        }
        else
            baseAcceleration = mGravityVector;
    }
    const float gravityRatio = mSceneGravityRatio;
    const bool toPoint = mDoGravityToPoint;
    const VectorF point = mGravityToPointPoint;
    const float power = mGravityToPointPower;
    const bool friction = mDoAirFriction;
    const float* coefs = mAirFrictionCoefs.count > 0 ? mAirFrictionCoefs.data : nullptr;
    const float frictionScale = mScalingUsed[ScaleAirFriction] ? mScaling[ScaleAirFriction] : 1.0f;
    VectorF* positions = mPositions.data;
    VectorF* velocities = mVelocities.data;
    const float frictionMin = mAirFrictionCoefMin;
    WorldGrid* grid = mWorldGrid;
    // Inlined into both loops: a call per particle costs more than its work.
    auto acceleration = [&](int32_t s) __attribute__((always_inline)) {
        VectorF a = baseAcceleration;
        if (gridGravity)
        {
            a = GetGridGravityForPS(grid, positions[s]);
            if (gravityRatio != 1.0f)
                a *= gravityRatio;
        }
        if (toPoint)
        {
            const VectorF d = point - positions[s];
            const float len = d.GetLength();
            // The pull has the same strength at any distance: an offset of (3, 4) with power 10
            // gives (6, 8). A particle exactly on the point has no direction to it and is pushed
            // along x, which avoids dividing by zero.
            a += len > 0.0f ? d * (power / len) : VectorF(power, 0.0f);
        }
        // Friction grows with the velocity and uses the value from before this step. Without a
        // per-particle column the minimum coefficient serves them all.
        if (friction)
            a -= velocities[s] * ((coefs ? coefs[s] : frictionMin) * frictionScale);
        return a;
    };
    int32_t* order = mOrder.data;
    const int32_t n = mOrder.count;

    if (!mBounceOffTerrain && !mBounceOffMOs)
    {
        // The fast path: no collision work at all.
        int32_t highest = mHighestUpdatedSlot;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            PrefetchAhead(order, i, n, positions, velocities, coefs);
            highest = std::max(highest, s);
            const VectorF a = acceleration(s);
            positions[s] += velocities[s] * dt + a * dtSqHalf;
            velocities[s] += a * dt;
        }
        mHighestUpdatedSlot = highest;
        // Kept out of the move loop: the samples draw only from this PS's
        // generator, in the same particle order.
        if (mAllowTrailByDistance && mTrailMarks.count > 0)
            for (int32_t i = 0; i < n; ++i)
                SampleTrailByDistance(order[i]);
        return;
    }

    // Most moves cross empty space. The grid answers those for the whole
    // system in one pass, so only moves near a line pay for a query. The
    // moves are taken before the loop: a particle's step changes only its own.
    if (mQueryMoves.capacity < n)
        mQueryMoves.SetSize(0, n);
    if (mQueryNear.capacity < n)
        mQueryNear.SetSize(0, n);
    if (mQueryAccelerations.capacity < n)
        mQueryAccelerations.SetSize(0, n);
    VectorF* moves = mQueryMoves.data;
    VectorF* accelerations = mQueryAccelerations.data;
    uint8_t* near = mQueryNear.data;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t s = order[i];
        PrefetchAhead(order, i, n, positions, velocities, coefs);
        const VectorF a = acceleration(s);
        accelerations[i] = a;
        moves[i] = velocities[s] * dt + a * dtSqHalf;
    }
    // A hit that may reshape a line (a dent, an MO struck or wounded) ends
    // the batch's answers for the particles after it.
    bool nearKnown = grid && collisionsAllowed;
    // near is filled only here, so it may be read only while nearKnown holds; the tests below
    // check the flag first.
    if (nearKnown)
        MarkPSMovesNearLines(grid, positions, order, moves, n, mBounceOffTerrain, mBounceOffMOs, near);
    const uint8_t* sleepCounters = mSleepCounters.count > 0 ? mSleepCounters.data : nullptr;
    bool removed = false;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t s = order[i];
        {
            const int32_t ahead = PrefetchAhead(order, i, n, positions, velocities, coefs);
            if (sleepCounters)
                __builtin_prefetch(&sleepCounters[ahead], 1);
            // The grid cells are the costliest loads of the query: start them
            // a few particles early, from where that particle is now.
            if (grid && i + CellPrefetchDistance < n && (!nearKnown || near[i + CellPrefetchDistance]))
                PrefetchGridCellForPS(grid, positions[order[i + CellPrefetchDistance]]);
        }
        mHighestUpdatedSlot = std::max(mHighestUpdatedSlot, s);
        // A draining particle stands still here while its trail runs out; the move stage has
        // already advanced its countdown.
        if (mTrails.count > 0 && mTrails.data[s].mDyingCountdown > 0)
            continue;
        // The penetration record forgets an MO that is gone.
        ParticlePenetration* record = mPenetrations.count > 0 ? &mPenetrations.data[s] : nullptr;
        MO* insideMO = nullptr;
        bool recordCleared = false;
        if (record && record->mMOID >= 0)
        {
            insideMO = FindSceneMOForPS(mScene, record->mMOID);
            if (!insideMO)
            {
                *record = ParticlePenetration{};
                record->mMOID = -1;
                // Keeps this particle out of MoveInsideMO for the rest of the step, even if it
                // enters another MO in the meantime.
                recordCleared = true;
            }
        }
        bool inside = record && record->mInside;
        if (CountDownToSleep(s))
        {
            order[i] = -1;
            removed = true;
            continue;
        }
        const VectorF a = accelerations[i];
        const VectorF move = moves[i];
        PSLineHit hit{};
        bool outside = false;
        // A move that the batch pass found to be far from lines skips the query. So does a
        // particle that is already inside an MO, as MoveInsideMO runs its own.
        const bool found = !inside && collisionsAllowed && (!nearKnown || near[i]) &&
                           FindMoveHit(s, move, ignoreMO, ignoreAssembly, hit, outside);
        bool bounced = false;
        if (found && hit.mTerrainHit)
        {
            HitTerrainLine(s, hit);
            bounced = true;
            if (mAllowEffectDent)
                nearKnown = false;
        }
        else if (found && hit.mMO)
        {
            nearKnown = false;
            if (HitMOLine(s, hit, record))
                bounced = true;
            else
                inside = true;
        }
        bool gone = false;
        // The cases are tried in order, and one at most applies. A particle inside an MO is left
        // to MoveInsideMO even when it leaves the world, so that its record is cleared too. A
        // bounced one gives up the rest of its move for this step.
        if (outside && !inside)
            gone = KillOrDrain(s, false);
        else if (bounced)
            gone = LeaveBouncedLine(s, hit);
        else if (inside && record && !recordCleared && (insideMO || record->mMOID >= 0))
        {
            if (mAllowEffectHoles)
                nearKnown = false;
            gone = MoveInsideMO(s, *record, insideMO, move, a, collisionsAllowed, outside);
        }
        else
        {
            // A free move.
            positions[s] += move;
            velocities[s] += a * dt;
            if (mAllowTrailByDistance && mTrailMarks.count > 0)
                SampleTrailByDistance(s);
        }
        if (gone)
        {
            // The entry is only marked and not taken out, because moves, accelerations and near
            // are matched to the order by index until the loop ends.
            order[i] = -1;
            removed = true;
        }
    }
    if (removed)
        DropRemoved();
}

void PS::BounceParticle(int32_t slot, float lineAngle, const VectorF& lineNormal, const VectorF& hitPoint)
{
    // Starts the sleep count at 20. A lower count is left alone, so a particle that bounces gently
    // again and again still gets to sleep.
    if (mSleepCounters.count > 0 && mSleepCounters.data[slot] > 20)
        mSleepCounters.data[slot] = 20;
    VectorF& v = mVelocities.data[slot];
    const float e = Draw(mBounceRestitutionMin, mBounceRestitutionMax);
    // The velocity is turned straight back and scaled by the restitution; the turn further down
    // then gives it its new direction.
    v = v * -e;
    v.RotateLeft(mRandomGenerator.GetRandomFS(mBounceAngleRandomChangeOnTerrain));
    const float d = std::atan2(v.mY, v.mX) - lineAngle;
    const float k = Draw(mBounceOrSlideCoefMin, mBounceOrSlideCoefMax);
    float turn;
    // Angles here are measured from lineAngle. With d = 0.6, k = 0 leaves the velocity at 0.6, k =
    // 0.5 turns it to 0 and k = 1 mirrors it to -0.6. Above 1 the incoming angle no longer
    // matters: k = 1.5 gives about -0.785, on the far side from d.
    if (k > 1.0f)
        turn = d > 0.0f ? d + (k - 1.0f) * HalfPi : d - (k - 1.0f) * HalfPi;
    else
        turn = 2.0f * k * d;
    v.RotateRight(turn);
    // After a terrain bounce LeaveBouncedLine sets the position once more. For a particle that
    // hits terrain from inside an MO, this is the position that stays.
    mPositions.data[slot] = hitPoint + lineNormal * 0.001f;
    if (mParticleRotationStyle == 1 && mAngularSpeeds.count > 0)
    {
        const float r = mRandomGenerator.GetRandom();
        mAngularSpeeds.data[slot] = v.mX < 0.0f ? -60.0f * r : 60.0f * r;
    }
}

// Runs one stage over the gathered order. Stages that can kill mark the entries and break, so that
// DropRemoved runs at the end; the others return directly.
void PS::RunStage(int32_t stage, bool sleepingList)
{
    const float dt = mTimeStep;
    int32_t* order = mOrder.data;
    const int32_t n = mOrder.count;
    bool removed = false;
    switch (stage)
    {
    case StageFrameAnim:
    {
        if (!mParticleTexture || mFrameRects.count == 0 || mFrameAnimTimers.count == 0)
            return;
        const int32_t frames = mMultiTexture[0] * mMultiTexture[1];
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            Timer& t = mFrameAnimTimers.data[s];
            int32_t frame;
            if (mFrameAnimLoopType == 1)
            {
                // Type 1 plays once and holds its last frame. With 8 frames, half the time gives
                // frame 4; the full time would give 8, which is cut to 7. Backward play turns 4
                // into 3.
                t.mLooping = false;
                t.Update(dt);
                frame = std::min(int32_t(float(frames) * TimerFraction(t)), frames - 1);
                if (mFrameAnimBackward)
                    frame = frames - 1 - frame;
            }
            else if (mFrameAnimLoopType == 2)
            {
                t.mLooping = false;
                t.Update(dt);
                // Type 2 keeps its present frame until the timer runs out, and then draws a new
                // frame and a new duration.
                if (!(t.mHasLimit && t.mTime >= t.mTimeLimit))
                    continue;
                frame = mRandomGenerator.GetRandomIndex(frames);
                float fps = Draw(mFrameAnimFPSMin, mFrameAnimFPSMax);
                // A rate of zero or less becomes one frame per time unit, which also avoids
                // dividing by zero.
                if (fps <= 0.0f)
                    fps = 1.0f;
                FillFrameAnimTimer(t, 1.0f / fps);
            }
            else
            {
                t.mLooping = true;
                t.Update(dt);
                // The limit includes a pause after the frames. With a limit of 1.5, a delay of 0.5
                // and 8 frames, time 0.25 shows frame 2, and from time 1 on the last frame stays
                // until the loop restarts.
                const float length = t.mTimeLimit - mFrameAnimDelay;
                frame = length <= 0.0f ? 0
                                       : std::min(int32_t(float(frames) * std::min(t.mTime / length, 1.0f)),
                                                  frames - 1);
                if (mFrameAnimBackward)
                    frame = frames - 1 - frame;
            }
            FrameRectOf(frame, mFrameRects.data[s]);
        }
        return;
    }
    case StageSizing:
    {
        float factor = dt;
        if (mScalingUsed[ScaleSizing])
            factor *= mScaling[ScaleSizing];
        const bool perParticle = mSizingRates.count > 0;
        const float u = mSizingByMin * factor;
        // Without a column of rates the change is the same for all, so a zero change ends the
        // stage at once.
        if (!perParticle && u == 0.0f)
            return;
        // The columns and switches in locals: the stores through size would
        // otherwise make the compiler read them again for every particle.
        float* sizes = mSizes.data;
        const float* rates = perParticle ? mSizingRates.data : nullptr;
        const TrailRing* trails = mTrails.count > 0 ? mTrails.data : nullptr;
        const bool lifeTime = mDoLifeTime;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            const int32_t ahead = order[std::min(i + PrefetchDistance, n - 1)];
            __builtin_prefetch(&sizes[ahead], 1);
            if (rates)
                __builtin_prefetch(&rates[ahead]);
            float& size = sizes[s];
            const float change = rates ? rates[s] * factor : u;
            size += change;
            // Only shrinking can end a particle, so one that starts at size 0 and grows is kept.
            // When a lifetime is in use, the size stops at 0 and the lifetime decides when the
            // particle goes.
            if (change < 0.0f && size <= 0.0f && !(trails && trails[s].mDyingCountdown > 0))
            {
                if (lifeTime)
                    size = 0.0f;
                else
                {
                    if (KillOrDrain(s, sleepingList))
                    {
                        order[i] = -1;
                        removed = true;
                    }
                }
            }
        }
        break;
    }
    case StageLifeTime:
        if (mLifeTimes.count == 0)
            return;
    {
        float* lives = mLifeTimes.data;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            __builtin_prefetch(&lives[order[std::min(i + PrefetchDistance, n - 1)]], 1);
            float& life = lives[s];
            life -= dt;
            if (life <= 0.0f)
            {
                // With trails the life goes on falling below zero and this is called again in
                // later steps, which does not restart the countdown.
                if (KillOrDrain(s, sleepingList))
                {
                    order[i] = -1;
                    removed = true;
                }
            }
        }
        break;
    }
    case StageFade:
    {
        if (mFades.count == 0)
            return;
        const float scale = mScalingUsed[ScaleFade] ? mScaling[ScaleFade] : 1.0f;
        ParticleFade* fades = mFades.data;
        ColorRGBA* colors = mColors.data;
        const TrailRing* trails = mTrails.count > 0 ? mTrails.data : nullptr;
        const bool fadeIn = mFadeInEnabled;
        const bool fadeStay = mFadeStayEnabled;
        const bool fadeOut = mFadeOutEnabled;
        const bool lifeTime = mDoLifeTime;
        // Each particle goes through fading in, staying and fading out as far as these are
        // enabled. mRate changes its meaning on the way: alpha per unit of time during a fade,
        // time left during a stay.
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            const int32_t ahead = order[std::min(i + PrefetchDistance, n - 1)];
            __builtin_prefetch(&fades[ahead], 1);
            __builtin_prefetch(&colors[ahead], 1);
            ParticleFade& fade = fades[s];
            ColorRGBA& color = colors[s];
            if (fadeIn && fade.mFadingIn)
            {
                // The running alpha is a float so that small steps add up: a rate of 30 with a
                // step of 0.02 adds 0.6, which a byte would lose each time.
                fade.mAlpha += fade.mRate * dt;
                if (fade.mAlpha >= 255.0f)
                {
                    // Held at 255, which is also what keeps the value within a byte.
                    fade.mAlpha = 255.0f;
                    color.mAlpha = 255;
                    fade.mFadingIn = 0;
                    if (fadeStay)
                    {
                        fade.mStaying = 1;
                        fade.mRate = Draw(mFadeAlphaStayInMin, mFadeAlphaStayInMax);
                    }
                    else if (fadeOut)
                        fade.mRate = Draw(mFadeOutRateMin, mFadeOutRateMax) * scale;
                }
                else
                    color.mAlpha = uint8_t(fade.mAlpha);
            }
            else if (fadeStay && fade.mStaying)
            {
                fade.mRate -= dt;
                if (fade.mRate <= 0.0f)
                {
                    fade.mStaying = 0;
                    if (fadeOut)
                        fade.mRate = Draw(mFadeOutRateMin, mFadeOutRateMax) * scale;
                }
            }
            else if (fadeOut)
            {
                fade.mAlpha -= fade.mRate * dt;
                if (fade.mAlpha > 0.0f)
                    color.mAlpha = uint8_t(fade.mAlpha);
                else
                {
                    fade.mAlpha = 0.0f;
                    color.mAlpha = 0;
                    // A particle that has faded out dies unless it is already draining or a
                    // lifetime is in use; in that last case it stays invisible until its life
                    // ends.
                    const bool dying = trails && trails[s].mDyingCountdown > 0;
                    if (!dying && !lifeTime)
                    {
                        if (KillOrDrain(s, sleepingList))
                        {
                            order[i] = -1;
                            removed = true;
                        }
                    }
                }
            }
        }
        break;
    }
    case StageAngleTracker:
    {
        const int32_t entries = mDirectionTable.count;
        if (entries == 0 || mAngleTrackerIndices.count == 0)
            return;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            int32_t& index = mAngleTrackerIndices.data[s];
            // The index runs round the table. The test before the read also covers a table that
            // has become shorter since the index was stored.
            if (index >= entries || index < 0)
                index = 0;
            const VectorF e = mDirectionTable.data[index];
            VectorF& v = mVelocities.data[s];
            // Turns the velocity with mX as the sine and mY as the cosine: (0, 1) leaves it as it
            // is, and (1, 0) turns (1, 0) into (0, -1). The speed is kept if the entry has length
            // 1. Both parts are computed from the old v before it is assigned.
            v = VectorF(v.mX * e.mY + v.mY * e.mX, v.mY * e.mY - v.mX * e.mX);
            ++index;
        }
        return;
    }
    case StageColorBlink:
        if (mColorBlinkTimers.count == 0)
            return;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            Timer& t = mColorBlinkTimers.data[s];
            t.Update(dt);
            if (t.mHasLimit && t.mTime >= t.mTimeLimit)
            {
                uint8_t& phase = mColorBlinkPhases.data[s];
                phase = phase + 1 >= 2 ? 0 : phase + 1;
                // The colour just reached becomes the new start, so the blend goes on without a
                // jump.
                mColorBlinkFrom.data[s] = mColorBlinkTo.data[s];
                t = Timer{};
                t.mTimeLimit = Draw(mColorBlinkIntervalMin, mColorBlinkIntervalMax);
                // An interval of zero or less gives a timer without a limit: the phase no longer
                // changes, and the colour rests at the start of the blend.
                t.mHasLimit = t.mTimeLimit > 0.0f;
                if (phase == 1)
                    mColorBlinkTo.data[s] =
                        mColorBlinkColor2Random
                            ? BlendRGB(mColorBlinkColor1, mColorBlinkColor2, mRandomGenerator.GetRandom())
                            : mColorBlinkColor2;
                else
                    mColorBlinkTo.data[s] =
                        mColorBlinkColor1Random
                            ? BlendRGB(mColorBlinkColor1, mColorBlinkColor2, mRandomGenerator.GetRandom())
                            : mColorBlinkColor1;
            }
            const float f = TimerFraction(t);
            const ColorRGB& from = mColorBlinkFrom.data[s];
            const ColorRGB& to = mColorBlinkTo.data[s];
            ColorRGBA& c = mColors.data[s];
            // The difference is taken in signed integers so that it can fall as well as rise: from
            // 200 to 100 at f = 0.25 gives 200 - 25 = 175.
            c.mRed = uint8_t(from.mRed + int32_t(f * float(int32_t(to.mRed) - from.mRed)));
            c.mGreen = uint8_t(from.mGreen + int32_t(f * float(int32_t(to.mGreen) - from.mGreen)));
            c.mBlue = uint8_t(from.mBlue + int32_t(f * float(int32_t(to.mBlue) - from.mBlue)));
        }
        return;
    case StageAlphaBlink:
        if (mAlphaBlinkTimers.count == 0)
            return;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            Timer& t = mAlphaBlinkTimers.data[s];
            t.Update(dt);
            if (t.mHasLimit && t.mTime >= t.mTimeLimit)
            {
                uint8_t& phase = mAlphaBlinkPhases.data[s];
                phase = phase + 1 >= 2 ? 0 : phase + 1;
                mAlphaBlinkFrom.data[s] = mAlphaBlinkTo.data[s];
                t = Timer{};
                t.mTimeLimit = Draw(mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax);
                t.mHasLimit = t.mTimeLimit > 0.0f;
                const bool random = phase == 1 ? mAlphaBlinkAlpha2Random : mAlphaBlinkAlpha1Random;
                const uint8_t fixed = phase == 1 ? mAlphaBlinkAlpha2 : mAlphaBlinkAlpha1;
                // The random target is the first alpha plus a draw over the signed distance to the
                // second, so the second may be the smaller one.
                mAlphaBlinkTo.data[s] =
                    random ? uint8_t(mAlphaBlinkAlpha1 +
                                     mRandomGenerator.GetRandomI(int32_t(mAlphaBlinkAlpha2) - mAlphaBlinkAlpha1))
                           : fixed;
            }
            // Without a running interval the alpha is left alone, so a value set by another stage
            // such as the fade remains.
            if (t.mTimeLimit > 0.0f)
            {
                const float f = TimerFraction(t);
                const int32_t from = mAlphaBlinkFrom.data[s];
                mColors.data[s].mAlpha = uint8_t(from + int32_t(f * float(int32_t(mAlphaBlinkTo.data[s]) - from)));
            }
        }
        return;
    default:
        // Vector gravity, gravity to a point and air friction act inside the
        // move; stage nine has no work.
        return;
    }
    // Compacts the order now, because the next stage and SpinStep use its entries as indices
    // without testing for -1.
    if (removed)
        DropRemoved();
}

void PS::SpinStep()
{
    const float dt = mTimeStep;
    const int32_t* order = mOrder.data;
    const int32_t n = mOrder.count;
    if (mParticleRotationStyle == 1 && mAngles.count > 0)
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            const VectorF v = mVelocities.data[s];
            // Particles that move slowly on both axes do not turn, so those at rest lie still. The
            // angular speed is subtracted: 30 with a step of 0.02 lowers the angle by 0.6.
            if (std::fabs(v.mX) > 3.0f || std::fabs(v.mY) > 3.0f)
                mAngles.data[s] -= mAngularSpeeds.data[s] * dt;
        }
    // The glow has its own angles and speeds but follows the same speed test, so it stops turning
    // together with the particle.
    if (AnyGlowRender() && mGlowRotationStyle == PSRotationSpin && mGlowAngles.count > 0)
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t s = order[i];
            const VectorF v = mVelocities.data[s];
            if (std::fabs(v.mX) > 3.0f || std::fabs(v.mY) > 3.0f)
                mGlowAngles.data[s] -= mGlowAngularSpeeds.data[s] * dt;
        }
}

}  // namespace SLV
