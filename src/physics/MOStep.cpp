// The physics step: twelve numbered passes over the active list, each
// switched by an engine setting and timed into the statistics. The order is
// fixed so that a step gives the same result whatever thread runs its
// parallel stretches: the line crossings' pairing, the penetration regions
// and their depth sums, the line contacts, pass 6's predicted outlines and
// point contacts, pass 9's outlines and pass 11's commit (by index range)
// and pass 7's island solve (by island), where the calling thread takes its
// share of the ranges.
// What a contact pass would write into another MO (its hit list, the
// collided lists) is written after it, in list order. The push-out stays
// serial: an MO's push-out reads the outline of the MO it is pushed out of,
// which that MO's own push-out moves. So do the integration (it marks the
// other MO of each contact), the deformations (they change shared joints),
// the grid's re-index (one index for every MO) and the material effects
// (sounds, particles and the scene's lists).
#include <atomic>

#include "audio/SoundMan.h"
#include "foundation/DefaultMan.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOList.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// Statistics slots: each pass has a timer and its " avg" twin right after it.
enum StepStatSlot
{
    StatMOs = 38,
    StatPass1 = 40,
    StatPass2 = 42,
    StatPass2b = 44,
    StatPass3 = 46,
    StatPass4 = 48,
    StatPass5 = 50,
    StatPass6 = 52,
    StatPass7 = 54,
    StatPass7b = 56,
    StatPass8 = 58,
    StatPass9 = 60,
    StatPass10 = 62,
    StatPass11 = 64,
    StatPass11b = 66,
    StatPass12 = 68,
};

void RecordPass(int slot, int64_t start, int64_t stop)
{
    if (gSLVLogger)
        gSLVLogger->RecordTimer(slot, start, stop);
}

class PassTimer
{
public:
    explicit PassTimer(int slot) : mSlot(slot), mStart(ReadPerformanceCounter()) {}
    ~PassTimer() { RecordPass(mSlot, mStart, ReadPerformanceCounter()); }
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

private:
    int mSlot;
    int64_t mStart;
};

bool Switch(int n)
{
    return !gSLVOptions || gSLVOptions->GetMOSubPlayEnabled(n);
}

ThreadPool* MainPool()
{
    return gThreadPoolPair ? &gThreadPoolPair->mMainPool : nullptr;
}

bool Quiet(const MO& mo)
{
    return (!gSLVOptions || gSLVOptions->mTestSwitch) && mo.mSleeping;
}

bool Collides(const MO& mo)
{
    return !mo.mHidden && !mo.mAllCollisionsOFF && !mo.mRemoved && !Quiet(mo);
}

// The per-MO passes that may run on the pool: each MO writes only its own
// records and reads of the others only what the pass leaves alone.

// Passes 2, 2b and 3 of an MO read only its own records and the other MOs'
// outlines, which none of the three moves: so each MO runs the three in
// turn while its records are in the cache, with the results of three loops.
// The grid queries write nothing shared. Every eighth MO times its three
// for the passes' shares of the loop's time.
constexpr int32_t ContactSampleEvery = 8;

void ContactStagesRange(MOList& list, int32_t begin, int32_t end, float)
{
    const bool lines = Switch(2);
    const bool pairs = lines && (!gSLVOptions || gSLVOptions->mSolveLineColMOMO);
    const bool regions = Switch(3);
    int64_t ticks[3] = {};
    for (int32_t i = begin; i < end; ++i)
    {
        MO& mo = *list.mActiveList.data[i];
        const bool sample = i % ContactSampleEvery == 0;
        int64_t before = sample ? ReadPerformanceCounter() : 0;
        auto lap = [&](int stage) {
            if (!sample)
                return;
            const int64_t now = ReadPerformanceCounter();
            ticks[stage] += now - before;
            before = now;
        };
        if (lines)
        {
            mo.mLineContacts.count = 0;
            if (!mo.mHidden && !mo.mAllCollisionsOFF && !Quiet(mo))
                mo.ComputeLineContacts();
        }
        lap(0);
        // Pairs the entering and leaving crossings of the MO's own line contacts.
        if (pairs && Collides(mo) && mo.mGrid)
            mo.mGrid->PairLineCrossings(mo.mLineContacts, mo.mPointGridRecords, mo.mIntList);
        lap(1);
        if (regions)
        {
            mo.mPenetrationRegions.count = 0;
            if (!mo.mHidden && !mo.mRemoved && !Quiet(mo))
                mo.BuildPenetrationRegions();
            // The MO's regions and line contacts are final: their MOs are noted while at hand.
            mo.NoteContactPeers(list.mStepCount);
        }
        lap(2);
    }
    for (int stage = 0; stage < 3; ++stage)
        std::atomic_ref<int64_t>(list.mContactStageTicks[stage]).fetch_add(ticks[stage], std::memory_order_relaxed);
}

// The loop's time [start, stop) shared out to the three passes' timers as
// their samples' ticks; a pass switched off keeps its timers.
void RecordContactStages(const int64_t ticks[3], int64_t start, int64_t stop)
{
    if (!Switch(2))
    {
        RecordPass(StatPass3, start, stop);
        return;
    }
    const int64_t sampled = ticks[0] + ticks[1] + ticks[2];
    const int64_t whole = stop - start;
    const int64_t pairs = sampled > 0 ? whole * ticks[1] / sampled : 0;
    const int64_t regions = sampled > 0 ? whole * ticks[2] / sampled : 0;
    const int64_t linesEnd = stop - pairs - regions;
    RecordPass(StatPass2, start, linesEnd);
    RecordPass(StatPass2b, linesEnd, linesEnd + pairs);
    RecordPass(StatPass3, linesEnd + pairs, stop);
}

// On one thread the outlines follow the deformations in blocks this long,
// while the blocks' records are in the cache.
constexpr int DeformBlock = 32;

// The outlines first, for all: the point contacts of each read the others'.
void PredictOutlinesRange(MOList& list, int32_t begin, int32_t end, float)
{
    list.UpdatePredictedOutlinesRange(begin, end);
}

// An MO's hits on the others, noted in their lists, and its island peers,
// in list order.
[[gnu::always_inline]] inline void NoteHitsAndPeers(MOList& list, MO& mo)
{
    if (mo.mActive && Collides(mo))
    {
        mo.NoteHitMOs();
        if (mo.mReportCollidedMOs)
            mo.CollectCollidedMOs();
    }
    list.GatherIslandPeers(mo, list.mStepCount);
}

// On one thread each MO notes its hits and peers right after its point
// contacts, while they are at hand: the notes go into other MOs' lists and
// island links, which no point contact reads, so all come out as from loops
// of their own.
template <bool Note>
[[gnu::noinline]] void ComputePointContactsRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t i = begin; i < end; ++i)
    {
        MO& mo = *list.mActiveList.data[i];
        mo.mPointContacts.count = 0;
        if (mo.mActive && Collides(mo))
        {
            mo.ComputePointContacts();
            mo.ComputeContactTargets();
        }
        mo.NotePointPeers(list.mStepCount);
        if (Note)
            NoteHitsAndPeers(list, mo);
    }
}

// Reads the other MOs' region depths and edges; writes only its own sums.
void SumPairedPenetrationDepthsRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t i = begin; i < end; ++i)
        if (Collides(*list.mActiveList.data[i]))
            list.mActiveList.data[i]->SumPairedPenetrationDepths();
}

// Each MO of the step's grid notes its place in the active list under its
// grid object, for the push-out's grouping.
void NotePushOutIndexRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t i = begin; i < end; ++i)
    {
        const MO& mo = *list.mActiveList.data[i];
        if (mo.mGrid == list.mStepGrid && uint32_t(mo.mGridIndex) < uint32_t(list.mPushOutSlots.count))
            list.mPushOutSlots.data[mo.mGridIndex] = {list.mStepCount, i};
    }
}

// The active MOs each MO's push-out reads the outlines of (its regions' other
// MOs), each once; a first entry of -2 says they did not fit or the MO pushes
// out in another grid.
void NotePushOutPeersRange(MOList& list, int32_t begin, int32_t end, float)
{
    constexpr int32_t capacity = MOList::PushOutPeerCapacity;
    const int32_t n = list.mActiveList.count;
    for (int32_t i = begin; i < end; ++i)
    {
        const MO& mo = *list.mActiveList.data[i];
        int32_t* peers = list.mPushOutPeers.data + i * (capacity + 1);
        int32_t count = 0;
        // Without a grid the push-out does nothing.
        const bool collides = Collides(mo) && mo.mGrid;
        const bool foreign = collides && mo.mGrid != list.mStepGrid;
        if (foreign)
            peers[count++] = -2;
        for (int32_t r = 0; collides && !foreign && r < mo.mPenetrationRegions.count; ++r)
        {
            const MO* other = mo.mPenetrationRegions.data[r].mOtherMO;
            // An MO out of the active list does not move in the push-out, and
            // one of another grid has no lines in this one's.
            if (!other || other->mGrid != list.mStepGrid ||
                uint32_t(other->mGridIndex) >= uint32_t(list.mPushOutSlots.count))
                continue;
            const MOList::PushOutSlot slot = list.mPushOutSlots.data[other->mGridIndex];
            if (slot.mStep != list.mStepCount || uint32_t(slot.mIndex) >= uint32_t(n) ||
                list.mActiveList.data[slot.mIndex] != other)
                continue;
            bool known = false;
            for (int32_t k = 0; k < count; ++k)
                known = known || peers[k] == slot.mIndex;
            if (known)
                continue;
            if (count == capacity)
            {
                count = 0;
                peers[count++] = -2;
                break;
            }
            peers[count++] = slot.mIndex;
        }
        peers[count] = -1;
    }
}

// Each task's span of the grouped MOs, each in list order.
void PushOutSpansRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t t = begin; t < end; ++t)
        for (int32_t p = list.mPushOutSpans[t]; p < list.mPushOutSpans[t + 1]; ++p)
        {
            MO& mo = *list.mActiveList.data[list.mPushOutOrder.data[p]];
            if (Collides(mo))
                mo.PushOutPenetratingPoints();
        }
}

// Pass 7b's work for each MO: its contacts' effects, its heat (with the
// thermal effects), its Aurium charge.
enum EffectsDue : uint8_t
{
    DueContacts = 1,
    DueHeat = 2,
    DueAurium = 4,
};

// Which of pass 7b's hooks each MO needs. It reads the MO's contacts and the
// other MOs they name, which no MO changes here; a cold MO far from heat is
// cooled here, as it writes only its own record, unless its contacts' effects
// (which read its temperature) come first.
void MarkEffectsDueRange(MOList& list, int32_t begin, int32_t end, float)
{
    const MOStepHooks& hooks = *list.mStepHooks;
    for (int32_t i = begin; i < end; ++i)
    {
        MO& mo = *list.mActiveList.data[i];
        uint8_t due = 0;
        if (!mo.mHidden)
        {
            if (hooks.materialEffectsDue(hooks.context, &mo))
                due |= DueContacts;
            if ((due & DueContacts) || !mo.CoolWhenFarFromHeat())
                due |= DueHeat;
            if (mo.mAuriumCharging || mo.mLinkedEffectPSCounts[0] > 0)  // the charge systems' count
                due |= DueAurium;
        }
        list.mEffectsDue.data[i] = due;
    }
}

// Each moving MO's line cells for the re-index, read from its own committed
// outline and written into its own lines' rows of its grid's table.
void FindLineCellsRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t i = begin; i < end; ++i)
    {
        MO& mo = *list.mActiveList.data[i];
        int32_t record = -1;
        if (Collides(mo) && mo.mGrid && mo.mGridIndex >= 0)
            record = mo.mGrid->FindMOLineCells(mo.mGridIndex) ? mo.mGridIndex : -2;
        list.mReindexRecords.data[i] = record;
    }
}

// The commit makes the MO's own predicted pose and outline current.
void CommitStepRange(MOList& list, int32_t begin, int32_t end, float)
{
    for (int32_t i = begin; i < end; ++i)
        list.mActiveList.data[i]->CommitStep();
}

}  // namespace

bool MOList::GroupForPushOut(ThreadPool& pool, const WorldGrid& grid)
{
    const int32_t n = mActiveList.count;
    const int32_t objects = grid.mMOLines.mObjects.count;
    constexpr int32_t stride = PushOutPeerCapacity + 1;
    auto size = [](auto& a, int32_t count) {
        return a.SetSize(count, count > a.capacity ? count + count / 2 : a.capacity);
    };
    const int32_t slots = mPushOutSlots.count;
    if (n <= 1 || n > INT32_MAX / stride / 2 || objects > INT32_MAX / 2 || !size(mPushOutPeers, n * stride) ||
        !size(mPushOutGroups, n) || !size(mPushOutOrder, n) || !size(mPushOutSlots, objects))
        return false;
    // A slot no MO wrote names no step.
    for (int32_t k = slots; k < objects; ++k)
        mPushOutSlots.data[k] = {0, -1};
    mStepGrid = &grid;
    ParallelFor(pool, n, NotePushOutIndexRange, 0.0f);
    ParallelFor(pool, n, NotePushOutPeersRange, 0.0f);
    mStepGrid = nullptr;
    // Joined under the smaller index: each group's root is its first MO in the list.
    int32_t* root = mPushOutGroups.data;
    auto find = [root](int32_t x) {
        while (root[x] != x)
            x = root[x] = root[root[x]];
        return x;
    };
    for (int32_t i = 0; i < n; ++i)
        root[i] = i;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t* peers = mPushOutPeers.data + i * stride;
        if (peers[0] == -2)
            return false;
        int32_t a = peers[0] >= 0 ? find(i) : i;
        for (const int32_t* j = peers; *j >= 0; ++j)
        {
            const int32_t b = find(*j);
            if (a < b)
                root[b] = a;
            else if (b < a)
                a = root[a] = b;
        }
    }
    // The groups' sizes at their roots' places (the peers are read), then
    // their starts in the order.
    int32_t* starts = mPushOutPeers.data;
    for (int32_t i = 0; i < n; ++i)
        starts[i] = 0;
    int32_t largest = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        root[i] = find(i);
        const int32_t size = ++starts[root[i]];
        largest = size > largest ? size : largest;
    }
    // One group of more than half the MOs leaves the other tasks little to do.
    if (largest > n / 2)
        return false;
    int tasks = 0;
    mPushOutSpans[0] = 0;
    for (int32_t r = 0, start = 0; r < n; ++r)
    {
        if (root[r] != r)
            continue;
        const int32_t size = starts[r];
        starts[r] = start;
        start += size;
        if (tasks < BucketCount - 1 && int64_t(start) * BucketCount >= int64_t(n) * (tasks + 1))
            mPushOutSpans[++tasks] = start;
    }
    while (tasks < BucketCount)
        mPushOutSpans[++tasks] = n;
    for (int32_t i = 0; i < n; ++i)
        mPushOutOrder.data[starts[root[i]]++] = i;
    return true;
}

void MOList::StepPhysics(WorldGrid& grid, JointList& joints, DefaultMan<ExplosionWave>& waves,
                         const MOStepHooks& hooks, float dt)
{
    PassTimer whole(StatMOs);
    const int32_t step = ++mStepCount;
    const bool testSwitch = !gSLVOptions || gSLVOptions->mTestSwitch;
    const bool islandSleep = testSwitch && (!gSLVOptions || gSLVOptions->mSleepingEnabled);
    if (islandSleep)
        WakeSleepersOfWokenIslands();
    MO** const active = mActiveList.data;
    const int n = mActiveList.count;
    ThreadPool* pool =
        gSLVOptions && gSLVOptions->mParallelismEnabled && n >= mParallelMinActive ? MainPool() : nullptr;
    // A per-MO pass over the active list, on the pool when parallelism is on.
    auto perMO = [this, pool, n, dt](RangeFunction range) {
        if (pool)
            ParallelFor(*pool, n, range, dt);
        else
            range(*this, 0, n, dt);
    };

    // One stretch of the pool from here through the island solve: a helper
    // woken from sleep takes longer to start than a contact pass's range, so
    // it is woken while the first pass runs and kept on hand (spinning, then
    // waiting on the claim word) across the serial passes between the calls.
    // Nothing in these passes hands the pool other work.
    if (pool)
        BeginParallelStretch(*pool, n);
    {
        PassTimer timer(StatPass1);
        // One sweep over the records: the wheel sound's timer reads only its own MO.
        if (Switch(1))
            for (int i = 0; i < n; ++i)
            {
                MO& mo = *active[i];
                mo.PreStep(grid.mRadialGravity ? grid.GetGravityAt(mo.mPosition) : grid.mConstantGravity);
                if (!mo.mWheel || mo.mWheelSoundTime <= 0.0f)
                    continue;
                mo.mWheelSoundTime -= mo.mDeltaTime;
                if (mo.mWheelSoundTime <= 0.0f)
                {
                    if (mo.mWheelSound && gSoundMan)
                        gSoundMan->StopSoundLoop(mo.mWheelSound, false);
                    mo.mWheelSound = nullptr;
                    mo.mWheelSoundMaterial = nullptr;
                    mo.mWheelSoundTime = 0.0f;
                }
            }
    }
    {
        // What the contact passes read of the MOs whose lines they meet holds
        // still from here through the point contacts: the outlines move in
        // place, the poses only from the integration on.
        const int64_t start = ReadPerformanceCounter();
        if (n >= LineOwnerTableMinActive)
            grid.HoldMOLineOwners();
        for (int64_t& ticks : mContactStageTicks)
            ticks = 0;
        if (Switch(2) || Switch(3))
            perMO(ContactStagesRange);
        RecordContactStages(mContactStageTicks, start, ReadPerformanceCounter());
    }
    {
        PassTimer timer(StatPass4);
        if (Switch(4))
            perMO(SumPairedPenetrationDepthsRange);
    }
    {
        PassTimer timer(StatPass5);
        // An MO's push-out moves its own outline and reads those of its
        // regions' other MOs: MOs that never read each other may run apart,
        // each group in list order. Worth it only where last step found more
        // than one island.
        mPushOutGrouped = false;
        if (Switch(5))
        {
            mPushOutGrouped = pool && mIslandCount > 1 && GroupForPushOut(*pool, grid);
            if (mPushOutGrouped)
                ParallelFor(*pool, BucketCount, PushOutSpansRange, dt);
            else
                for (int i = 0; i < n; ++i)
                    if (Collides(*active[i]))
                        active[i]->PushOutPenetratingPoints();
        }
    }
    {
        PassTimer timer(StatPass6);
        if (Switch(6))
        {
            perMO(PredictOutlinesRange);
            StartIslandBuild();
            if (pool)
            {
                ParallelFor(*pool, n, ComputePointContactsRange<false>, dt);
                for (int i = 0; i < n; ++i)
                    NoteHitsAndPeers(*this, *active[i]);
            }
            else
                ComputePointContactsRange<true>(*this, 0, n, dt);
            FinishIslandBuild();
        }
        else
            BuildIslands(step);
    }
    grid.ReleaseMOLineOwners();
    {
        PassTimer timer(StatPass7);
        if (Switch(7))
        {
            for (int i = 0; i < n; ++i)
            {
                for (float& impulse : active[i]->mDeferredImpulses)
                    impulse = 0.0f;
                active[i]->mBlastHits.count = 0;
            }
            for (int w = 0; w < waves.count; ++w)
                waves.data[w]->Apply(grid);
            for (int i = 0; i < n; ++i)
                active[i]->ApplyDeferredImpulses();
            for (int j = 0; j < joints.mActiveList.count; ++j)
                joints.mActiveList.data[j]->UpdateArms();
            if (testSwitch)
            {
                if (pool)
                    SolveBucketsInParallel(*pool, dt);
                else
                    for (int32_t island = 0; island < mIslandCount; ++island)
                        SolveIsland(island, dt);
            }
            else
                for (int32_t island = 0; island < mIslandCount; ++island)
                    SolveIslandSimple(island);
        }
    }
    {
        PassTimer timer(StatPass7b);
        // Which MOs need which hooks, on the pool; the hooks reach the rest of
        // the scene (particles, sounds) and run in list order.
        const bool checked = hooks.triggerMaterialEffects && hooks.materialEffectsDue && hooks.updateThermalEffects &&
                             hooks.updateAuriumCharge &&
                             mEffectsDue.SetSize(n, n > mEffectsDue.capacity ? n : mEffectsDue.capacity);
        if (checked)
        {
            mStepHooks = &hooks;
            perMO(MarkEffectsDueRange);
            mStepHooks = nullptr;
        }
        EndParallelStretch();
        for (int i = 0; i < n; ++i)
        {
            // Unchecked, every hook runs; an MO cooled on the pool has no
            // triangle heat, so its thermal effects would do nothing. A
            // hidden MO has nothing due.
            const uint8_t due = checked ? mEffectsDue.data[i] : DueContacts | DueHeat | DueAurium;
            if (due == 0)
                continue;
            MO& mo = *active[i];
            if (mo.mHidden)
                continue;
            if ((due & DueContacts) && hooks.triggerMaterialEffects)
                hooks.triggerMaterialEffects(hooks.context, &mo);
            if (due & DueHeat)
            {
                mo.UpdateTemperature();
                if (hooks.updateThermalEffects)
                    hooks.updateThermalEffects(hooks.context, &mo);
            }
            // Without a request or a charge system the hook would only clear the request.
            if ((due & DueAurium) && hooks.updateAuriumCharge)
                hooks.updateAuriumCharge(hooks.context, &mo);
        }
    }
    // The helpers get ready while the integration runs and stay for the commit.
    if (pool && (Switch(9) || Switch(11)))
        BeginParallelStretch(*pool, n);
    {
        PassTimer timer(StatPass8);
        if (Switch(8))
        {
            // The strongest hits are noted while the integration's collision
            // report has the contact lists and the MOs they reach at hand.
            for (int i = 0; i < n; ++i)
            {
                active[i]->NoteStepHits(step);
                active[i]->Integrate();
            }
            if (islandSleep)
                SettleIslandSleep();
        }
    }
    {
        PassTimer timer(StatPass9);
        if (Switch(9))
        {
            // A deformation changes only its own MO's shape and outline
            // inputs (and its joints and links), and no outline reads
            // another's: the outlines come after all of them, per MO, and
            // on one thread a few MOs' right after their own.
            auto deform = [step](MO& mo) {
                if (!mo.mHidden && (!mo.mSleeping || mo.mHitByMOs.count > 0))
                    mo.DeformFromStepHits(step);
            };
            if (pool)
            {
                for (int i = 0; i < n; ++i)
                    deform(*active[i]);
                perMO(PredictOutlinesRange);
            }
            else
                for (int begin = 0; begin < n; begin += DeformBlock)
                {
                    const int end = begin + DeformBlock < n ? begin + DeformBlock : n;
                    for (int i = begin; i < end; ++i)
                        deform(*active[i]);
                    UpdatePredictedOutlinesRange(begin, end);
                }
        }
    }
    {
        PassTimer timer(StatPass10);
    }
    if (Switch(11))
    {
        {
            PassTimer timer(StatPass11);
            perMO(CommitStepRange);
        }
        PassTimer timer(StatPass11b);
        // The cells of each MO's lines on the pool, then the index in list order.
        const bool found = grid.PrepareMOLineCells() &&
                           mReindexRecords.SetSize(n, n > mReindexRecords.capacity ? n : mReindexRecords.capacity);
        if (found)
            perMO(FindLineCellsRange);
        EndParallelStretch();
        grid.StartMOReindex();
        for (int i = 0; i < n; ++i)
        {
            const int32_t record = found ? mReindexRecords.data[i] : -2;
            if (record >= 0)
            {
                grid.AddToMOReindex(record);
                continue;
            }
            MO& mo = *active[i];
            if (record == -1 || !Collides(mo) || !mo.mGrid || mo.mGridIndex < 0)
                continue;
            if (mo.mGrid == &grid)
                grid.AddToMOReindex(mo.mGridIndex);
            else
            {
                mo.mGrid->UnIndexMOObjectLines(mo.mGridIndex);
                mo.mGrid->IndexMOObjectLines(mo.mGridIndex);
            }
        }
        grid.FinishMOReindex();
    }
    EndParallelStretch();
    {
        PassTimer timer(StatPass12);
        if (Switch(12))
            for (int i = 0; i < n; ++i)
            {
                MO& mo = *active[i];
                if (mo.mHidden || mo.mRemoved)
                    continue;
                mo.mVelocityHistoryIndex = mo.mVelocityHistoryIndex + 1 >= 5 ? 0 : mo.mVelocityHistoryIndex + 1;
                mo.mVelocityHistory[mo.mVelocityHistoryIndex] = mo.mCommittedVelocity;
                mo.mAngularVelocityHistory[mo.mVelocityHistoryIndex] = mo.mCommittedAngularVelocity;
                mo.UpdateVelocityExtremes();
            }
    }
}

}  // namespace SLV
