#include "physics/MOList.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>


#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/IslandSolver.h"
#include "physics/MO.h"
#include "foundation/ThreadPool.h"

namespace SLV {

namespace {

constexpr int32_t KeyStep = 1024;
constexpr int32_t KeyLimit = 1 << 30;

void RemoveFromActive(BasicArray<MO*>& list, MO* mo)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == mo)
        {
            list.data[i] = list.data[list.count - 1];
            --list.count;
            return;
        }
}

}  // namespace

// The ranges of the ParallelFor calls, claimed one at a time by the caller
// and its helpers. The claim word holds the call's number, its range count
// and the next range; a helper claims from whatever call the word holds, so
// one that started late or after its call ended finds no range left and
// touches nothing else.
//
// Helpers are queued on the pool once per stretch (a run of calls within one
// step) and wait between its calls, spinning for a while and then asleep on
// the claim word: a worker woken from sleep takes longer to start than a
// whole range of a contact pass, so waking them call by call left the caller
// doing most ranges itself.
struct MOList::TaskSync
{
    static constexpr uint64_t RangeBits = 8;
    static constexpr uint64_t RangeMask = (uint64_t(1) << RangeBits) - 1;
    // How long a helper spins for the next call before it sleeps: longer
    // than the serial passes between two calls of a step.
    static constexpr auto SpinTime = std::chrono::microseconds(1500);

    std::atomic<uint64_t> mClaim{0};
    std::atomic<int> mFinished{0};  // ranges of the current call run to their end
    std::atomic<uint64_t> mStretch{0};  // number of the open stretch, 0 when none
    uint64_t mCall = 0;
    uint64_t mStretches = 0;
    MOList::RangeFunction mRange = nullptr;
    float mDt = 0.0f;
    int32_t mBegins[MOList::BucketCount] = {};
    int32_t mEnds[MOList::BucketCount] = {};

    std::mutex mMutex;
    std::condition_variable mDone;
    int mQueued = 0;  // helpers in the pool that have not returned yet

    static bool HasRange(uint64_t word) { return (word & RangeMask) < ((word >> RangeBits) & RangeMask); }

    // The next range of the call the word holds, or -1 when it has none left.
    int Claim()
    {
        uint64_t word = mClaim.load(std::memory_order_acquire);
        while (HasRange(word))
            if (mClaim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                return int(word & RangeMask);
        return -1;
    }

    // Runs ranges while any is left unclaimed. The call's range function and
    // bounds stay put until every one of its ranges has finished.
    void RunRanges(MOList& list)
    {
        for (int range = Claim(); range >= 0; range = Claim())
        {
            mRange(list, mBegins[range], mEnds[range], mDt);
            mFinished.fetch_add(1, std::memory_order_release);
        }
    }

    // A helper's loop: the calls of its stretch as they come, until it closes.
    void Help(MOList& list, uint64_t stretch)
    {
        for (;;)
        {
            RunRanges(list);
            uint64_t word = mClaim.load(std::memory_order_acquire);
            const auto until = std::chrono::steady_clock::now() + SpinTime;
            for (int spin = 0; !HasRange(word); ++spin)
            {
                if (mStretch.load(std::memory_order_acquire) != stretch)
                    return;
                if (spin % 64 == 63 && std::chrono::steady_clock::now() > until)
                    mClaim.wait(word, std::memory_order_acquire);
                else
                    CpuRelax();
                word = mClaim.load(std::memory_order_acquire);
            }
        }
    }

    static void CpuRelax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    // Publishes a call with no range: wakes the sleeping helpers to look again.
    void Nudge()
    {
        mClaim.store(++mCall << (2 * RangeBits), std::memory_order_release);
        mClaim.notify_all();
    }
};

namespace {


}  // namespace

void ReportListFull(const char* what)
{
    if (gSLVOptions)
    {
        if (gSLVOptions->mMaxCountWarned)
            return;
        gSLVOptions->mMaxCountWarned = true;
    }
    const std::string text = std::string("Maximum ") + what + " count reached! Some " + what +
                             " haven't been added to simulation.";
    SLVLogger::Error(text);
    LogLine("ERROR: " + text);
}

MOList::MOList() : mTaskSync(new TaskSync)
{
    for (IslandScratch*& scratch : mIslandScratch)
        scratch = new IslandScratch;
    Init(DefaultMaxCount);
}

MOList::~MOList()
{
    DeleteAll();
    EndParallelStretch();
    {
        // Helpers still queued hold the sync; each finds no range and returns.
        std::unique_lock<std::mutex> lock(mTaskSync->mMutex);
        mTaskSync->mDone.wait(lock, [this] { return mTaskSync->mQueued == 0; });
    }
    delete mTaskSync;
    for (IslandScratch* scratch : mIslandScratch)
        delete scratch;
}

void MOList::Init(int32_t maxCount)
{
    mMaxCount = maxCount > 0 ? maxCount : 0;
    mIDTable.SetSize(0, mMaxCount);
    mIDPool.Reset(mMaxCount);
    mActiveList.SetSize(0, mMaxCount);
    mIslandNodes.Init(mMaxCount, mMaxCount);
    mIslandNodeMOs.SetSize(mMaxCount, mMaxCount);
    mIslandStack.SetSize(0, mMaxCount);
    for (BasicArray<MO*>& group : mSpinGroups)
        group.SetSize(0, mMaxCount);
    mIslandOrder.SetSize(0, mMaxCount);
    for (int i = 0; i < mIslandJoints.count; ++i)
        mIslandJoints.data[i]->SetSize(0, mIslandJoints.data[i]->capacity);
    for (int i = 0; i < mIslandGearJoints.count; ++i)
        mIslandGearJoints.data[i]->SetSize(0, mIslandGearJoints.data[i]->capacity);
    mIslandCosts.SetSize(0, mMaxCount > mIslandCosts.capacity ? mMaxCount : mIslandCosts.capacity);
    mSleepGroupAwake.SetSize(mMaxCount, mMaxCount);
    for (int32_t i = 0; i < mMaxCount; ++i)
        mSleepGroupAwake.data[i] = 0;
    mIslandCount = 0;
    mIslandMesh.Reset();
    mIslandBuildCount = 0;
}

MO* MOList::Add(int32_t after)
{
    if (after < -1 || after >= count)
        return nullptr;
    const int32_t id = mIDPool.mUsedCount < mMaxCount ? mIDPool.Take() : -1;
    if (id < 0)
    {
        ReportListFull("MOs");
        return nullptr;
    }
    int32_t index = after + 1;
    MO* mo = InsertNew(index);
    if (!mo)
    {
        mo = AppendNew();
        index = count - 1;
    }
    if (!mo)
    {
        mIDPool.Release(id);
        return nullptr;
    }
    mo->mPairIndex = id;
    mIDTable.Add(mo);
    mo->mID = mIDTable.count - 1;
    mo->mTemperatureTime = float(mo->mID % 16) * 0.005133333f;
    mActiveList.Add(mo);
    UpdateOrderKey(index);
    return mo;
}

bool MOList::Delete(int32_t index)
{
    if (index < 0 || index >= count || !data[index])
        return false;
    MO* mo = data[index];
    if (mIDTable.IsValidIndex(mo->mID))
        mIDTable.data[mo->mID] = nullptr;
    mIDPool.Release(mo->mPairIndex);
    if (mo->mActive)
        RemoveFromActive(mActiveList, mo);
    return DeleteAt(index);
}

void MOList::SetActive(MO* mo, bool active)
{
    if (!mo || mo->mActive == active)
        return;
    mo->SetActive(active);
    if (active)
        mActiveList.Add(mo);
    else
        RemoveFromActive(mActiveList, mo);
}

void MOList::ActivateAll()
{
    if (count == mActiveList.count)
        return;
    for (int i = 0; i < count; ++i)
        if (data[i] && !data[i]->mActive)
            SetActive(data[i], true);
}

void MOList::ResetContactLists()
{
    for (int i = 0; i < mActiveList.count; ++i)
    {
        MO& mo = *mActiveList.data[i];
        mo.mLineContacts.count = 0;
        mo.mPointContacts.count = 0;
        mo.mHitByMOs.count = 0;
        mo.mPenetrationRegions.count = 0;
        mo.mCollidedMOIDs.count = 0;
        mo.mCollidedAssemblyIDs.count = 0;
        mo.mCollidedPSIDs.count = 0;
        mo.mCollidedWithMO = false;
        mo.mCollidedWithTO = false;
        mo.mHighlighted = false;
        mo.mPSImpulse = VectorF();
        mo.mPSAngularImpulse = 0.0f;
        mo.mColImpulse = VectorF();
        mo.mColAngularImpulse = 0.0f;
        mo.mCollidedMOID = -1;
    }
}

void MOList::ApplyDrawOptions(const MODrawOptions& options, const BasicArray<MO*>& mos)
{
    for (int32_t i = 0; i < mos.count; ++i)
        if (mos.data[i])
            mos.data[i]->UpdateDebugMeshes(options);
    if (options.mMOPiles)
        DrawIslandsDebug();
}

void MOList::UpdateOverlapPairs()
{
    // An MO may drop pairs of MOs met later in the walk, so each pass goes from the last.
    for (int32_t i = mActiveList.count - 1; i >= 0; --i)
        mActiveList.data[i]->UpdateOverlapPairs();
    for (int32_t i = mActiveList.count - 1; i >= 0; --i)
        mActiveList.data[i]->ClearOverlapTouched();
}

void MOList::UpdateOrderKey(int32_t i)
{
    const int n = count;
    if (i < 0 || i >= n)
        return;
    if (i == 0)
    {
        if (n == 1)
        {
            data[0]->mDrawOrderKey = 0;
            return;
        }
        const int64_t key = int64_t(data[1]->mDrawOrderKey) - KeyStep;
        if (key < -int64_t(KeyLimit))
            RenumberOrderKeys();
        else
            data[0]->mDrawOrderKey = int32_t(key);
        return;
    }
    if (i == n - 1)
    {
        const int64_t key = int64_t(data[i - 1]->mDrawOrderKey) + KeyStep;
        if (key > int64_t(KeyLimit))
            RenumberOrderKeys();
        else
            data[i]->mDrawOrderKey = int32_t(key);
        return;
    }
    const int32_t before = data[i - 1]->mDrawOrderKey;
    const int32_t after = data[i + 1]->mDrawOrderKey;
    const int32_t m = int32_t((int64_t(before) + int64_t(after)) / 2);
    if (m == before || m == after)
        RenumberOrderKeys();
    else
        data[i]->mDrawOrderKey = m;
}

void MOList::RenumberOrderKeys()
{
    for (int i = 0; i < count; ++i)
        data[i]->mDrawOrderKey = i * KeyStep;
}

bool MOList::MoveItem(int32_t from, int32_t to)
{
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    if (from == to)
        return true;
    MO* moved = data[from];
    if (from < to)
    {
        for (int i = from; i < to; ++i)
            data[i] = data[i + 1];
        if (selected == from)
            selected = to;
        else if (selected > from && selected <= to)
            --selected;
    }
    else
    {
        for (int i = from; i > to; --i)
            data[i] = data[i - 1];
        if (selected == from)
            selected = to;
        else if (selected >= to && selected < from)
            ++selected;
    }
    data[to] = moved;
    return true;
}

int32_t MOList::CountOutlinePoints() const
{
    int32_t n = 0;
    for (int i = 0; i < count; ++i)
        n += data[i]->mOutline.count;
    return n;
}

int32_t MOList::CountPenetrationRegions() const
{
    int32_t n = 0;
    for (int i = 0; i < count; ++i)
        n += data[i]->mPenetrationRegions.count;
    return n;
}

int32_t MOList::EstimateMemory() const
{
    int64_t bytes = 0;
    for (int i = 0; i < count; ++i)
    {
        const MO& mo = *data[i];
        bytes += int64_t(mo.mOutline.count + mo.mLocalOutline.count + mo.mPointDisplacements.count +
                         mo.mPredictedOutline.count + mo.mPointCorrections.count) *
                 int64_t(sizeof(VectorF));
        bytes += int64_t(mo.mPointGridRecords.count) * int64_t(sizeof(PointGridRecord));
        bytes += int64_t(mo.mPointContacts.count + mo.mLineContacts.count + mo.mPlacementContacts.count) *
                 int64_t(sizeof(MOContact));
        bytes += int64_t(mo.mPenetrationRegions.count) * int64_t(sizeof(PenetrationRegion));
        bytes += int64_t(mo.mIntList.count + mo.mHitByMOs.count + mo.mOverlapIDs.count + mo.mCollidedMOIDs.count) *
                 int64_t(sizeof(int32_t));
    }
    return bytes > INT32_MAX ? INT32_MAX : int32_t(bytes);
}

MO* MOList::InsertNew(int32_t index)
{
    MO* mo = DefaultMan<MO>::InsertNew(index);
    if (mo)
        mo->mLinks = mLinks;
    return mo;
}

MO* MOList::AppendNew()
{
    MO* mo = DefaultMan<MO>::AddNew();
    if (mo)
        mo->mLinks = mLinks;
    return mo;
}

bool MOList::DeleteAt(int32_t index)
{
    return DefaultMan<MO>::Delete(index);
}

MO* MOList::GetMOByID(int32_t id) const
{
    return mIDTable.IsValidIndex(id) ? mIDTable.data[id] : nullptr;
}

bool MOList::SetMOByID(int32_t id, MO* mo)
{
    if (id < 0 || id >= mMaxCount)
        return false;
    while (mIDTable.count <= id)
        mIDTable.Add(nullptr);
    mIDTable.data[id] = mo;
    return true;
}

int32_t MOList::IndexOf(const MO* mo) const
{
    for (int i = 0; i < count; ++i)
        if (data[i] == mo)
            return i;
    return -1;
}

int MOList::ParallelRanges(int32_t n, int32_t begins[BucketCount], int32_t ends[BucketCount])
{
    if (n <= 0)
        return 0;
    // The nearest integer to (n + 1) / 4, a half going up.
    int32_t chunk = int32_t((int64_t(n) + 3) / 4);
    chunk = chunk < 1 ? 1 : (chunk > n ? n : chunk);
    int tasks = 0;
    for (int32_t begin = 0; begin < n && tasks < BucketCount; begin += chunk)
    {
        begins[tasks] = begin;
        ends[tasks] = n - begin > chunk ? begin + chunk : n;
        ++tasks;
    }
    return tasks;
}

void MOList::BeginParallelStretch(ThreadPool& pool, int32_t n)
{
    TaskSync& sync = *mTaskSync;
    int32_t begins[BucketCount];
    int32_t ends[BucketCount];
    const int tasks = ParallelRanges(n, begins, ends);
    // One range is the caller's alone: nothing to queue.
    if (sync.mStretch.load(std::memory_order_relaxed) != 0 || tasks <= 1)
        return;
    const uint64_t stretch = ++sync.mStretches;
    sync.mStretch.store(stretch, std::memory_order_release);
    static const size_t cores = UsableCoreCount();
    size_t helpers = size_t(tasks - 1);
    if (helpers > cores - 1)
        helpers = cores - 1;
    std::lock_guard<std::recursive_mutex> lock(pool.mMutex);
    if (pool.mStop)
        return;
    if (helpers > pool.GetWorkerCount())
        helpers = pool.GetWorkerCount();
    {
        std::lock_guard<std::mutex> counted(sync.mMutex);
        sync.mQueued += int(helpers);
    }
    for (size_t i = 0; i < helpers; ++i)
        pool.mTasks.push_back([this, stretch] {
            TaskSync& s = *mTaskSync;
            s.Help(*this, stretch);
            std::lock_guard<std::mutex> done(s.mMutex);
            --s.mQueued;
            s.mDone.notify_all();
        });
    // One wake per helper: waking every idle worker would have them all
    // compete for the cores the step runs on, only to find no task.
    for (size_t i = 0; i < helpers; ++i)
        pool.mWake.notify_one();
}

void MOList::EndParallelStretch()
{
    TaskSync& sync = *mTaskSync;
    if (sync.mStretch.load(std::memory_order_relaxed) == 0)
        return;
    sync.mStretch.store(0, std::memory_order_release);
    sync.Nudge();
}

void MOList::ParallelFor(ThreadPool& pool, int32_t n, RangeFunction range, float dt)
{
    int32_t begins[BucketCount];
    int32_t ends[BucketCount];
    const int tasks = ParallelRanges(n, begins, ends);
    if (tasks == 0)
        return;
    TaskSync& sync = *mTaskSync;
    const bool ownStretch = sync.mStretch.load(std::memory_order_relaxed) == 0;
    if (ownStretch)
        BeginParallelStretch(pool, n);
    // The last call's ranges have all finished: nobody reads these now.
    sync.mRange = range;
    sync.mDt = dt;
    for (int i = 0; i < tasks; ++i)
    {
        sync.mBegins[i] = begins[i];
        sync.mEnds[i] = ends[i];
    }
    sync.mFinished.store(0, std::memory_order_relaxed);
    sync.mClaim.store((++sync.mCall << (2 * TaskSync::RangeBits)) | (uint64_t(tasks) << TaskSync::RangeBits),
                      std::memory_order_release);
    sync.mClaim.notify_all();
    // The caller takes ranges too, so a busy or stopping pool only slows the call down.
    sync.RunRanges(*this);
    for (int spin = 0; sync.mFinished.load(std::memory_order_acquire) != tasks; ++spin)
        if (spin < 4096)
            TaskSync::CpuRelax();
        else
            std::this_thread::yield();
    if (ownStretch)
        EndParallelStretch();
}

}  // namespace SLV
