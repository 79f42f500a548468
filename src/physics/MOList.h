// The scene's owning list of movable objects in drawing order, with a
// bounded pool of pair ids (reused), an append-only id table (an MO's mID is
// its slot, never reused), the active list the physics step walks, and the
// island tables of the step, which are rebuilt every step and reused.
//
// Islands share no MO and no joint, so the parallel parts of the step hand
// each pool task index ranges or whole islands: no two tasks ever
// write the same body, and every body sees the same floating-point work in
// the same order whatever thread runs it.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/IndexListPool.h"
#include "physics/IdPool.h"
#include "render/Mesh.h"

namespace SLV {

class ExplosionWave;
struct IslandScratch;
class Joint;
class JointList;
class MO;
struct MODrawOptions;
struct MOStepHooks;
struct PhysicsLinks;
class Scene;
class ThreadPool;
class WorldGrid;

class MOList : public DefaultMan<MO>
{
public:
    static constexpr int32_t DefaultMaxCount = 1024;
    static constexpr int BucketCount = 4;
    // Below this many active MOs a step runs on the calling thread alone: the
    // helpers' start and their waiting between calls cost more than their
    // ranges (a 253-box pile steps 5.6 ms alone against 7.2 ms on the pool;
    // the demo scene's helpers spun about 10 ms of CPU a frame).
    static constexpr int32_t ParallelMinActive = 256;
    // From this many active MOs the contact passes read the MOs whose lines
    // they meet from the grid's table of line owners; below it their records
    // stay in the cache and the table costs more than it saves (the demo
    // scene's step took 0.8 % more instructions with it).
    static constexpr int32_t LineOwnerTableMinActive = 64;

    MOList();
    ~MOList();
    MOList(const MOList&) = delete;
    MOList& operator=(const MOList&) = delete;

    // Sizes the list and its island tables for that many MOs; every id becomes free.
    void Init(int32_t maxCount);

    // A new MO inserted after that index (-1: at the front); null when the
    // maximum count is reached (logged once per run) or after is no index.
    MO* Add(int32_t after);
    // Deletes the MO at index with its ids; false for a bad index.
    bool Delete(int32_t index);
    void SetActive(MO* mo, bool active);
    void ActivateAll();
    // Empties the per-step contact and collision records of every active MO.
    void ResetContactLists();
    // The debug meshes of the given MOs; the island lines with the piles option.
    void ApplyDrawOptions(const MODrawOptions& options, const BasicArray<MO*>& mos);
    // Ends the overlap pairs of the active MOs that separated, then clears their touched marks.
    void UpdateOverlapPairs();

    // Draw order: a key per MO that grows along the list.
    void UpdateOrderKey(int32_t index);
    void RenumberOrderKeys();
    // Moves the MO at from to to; the selection stays on the selected MO.
    bool MoveItem(int32_t from, int32_t to);

    int32_t CountOutlinePoints() const;
    int32_t CountPenetrationRegions() const;
    // Rough bytes held by the MOs' per-point and contact arrays.
    int32_t EstimateMemory() const;

    MO* InsertNew(int32_t index);
    MO* AppendNew();
    bool DeleteAt(int32_t index);

    // The MO of an id; null for a free or invalid id.
    MO* GetMOByID(int32_t id) const;
    // Enters (or with null clears) the MO of an id, growing the table with
    // empty slots up to it; false for an id outside [0, mMaxCount).
    bool SetMOByID(int32_t id, MO* mo);
    int32_t IndexOf(const MO* mo) const;

    // The physics step: one fixed step of every active MO; the hooks are
    // the owner's per-MO passes within it.
    void StepPhysics(WorldGrid& grid, JointList& joints, DefaultMan<ExplosionWave>& waves, const MOStepHooks& hooks,
                     float dt);

    // Islands: built from the contact lists and joints of the active MOs;
    // within the step numbered step, from what the MOs noted of their lists.
    void BuildIslands(int32_t step = 0);
    // The same build in parts, for a step that gathers each MO's peers while
    // its contacts are at hand: the start, each active MO in list order, the
    // finish. Between the start and the finish nothing else may build.
    void StartIslandBuild();
    void GatherIslandPeers(MO& mo, int32_t step);
    void FinishIslandBuild();
    // Before the contact stages: an MO awake again wakes the MOs that fell
    // asleep in one island with it, so that they make contacts of their own.
    void WakeSleepersOfWokenIslands();
    // After the sleep tests: an island sleeps whole or not at all; one that
    // falls asleep keeps its MOs together under one key.
    void SettleIslandSleep();
    void SolveIsland(int32_t island, float dt);
    void SolveIslandSimple(int32_t island);
    // The islands in the order the solve's tasks claim them: the largest
    // first, so the last claims are the short ones.
    void OrderIslandsForClaims();
    void SolveBucketsInParallel(ThreadPool& pool, float dt);
    // Solves the claimed islands in each task slot of [begin, end).
    void SolveBucketRange(int32_t begin, int32_t end, float dt);
    void UpdatePredictedOutlinesRange(int32_t begin, int32_t end);
    // Runs range(list, begin, end, dt) over the at most four ranges of [0, n):
    // the calling thread takes ranges itself beside the pool's workers, and
    // returns when every range ran. Each range runs whole on one thread.
    using RangeFunction = void (*)(MOList& list, int32_t begin, int32_t end, float dt);
    void ParallelFor(ThreadPool& pool, int32_t n, RangeFunction range, float dt);
    // A stretch of ParallelFor calls over n items close together: the pool's
    // helpers wait between them instead of being queued and woken for each.
    // Outside a stretch each call is one of its own; n of one or none
    // queues nothing.
    void BeginParallelStretch(ThreadPool& pool, int32_t n);
    void EndParallelStretch();
    // The ranges ParallelFor hands out for n items; returns the task count.
    static int ParallelRanges(int32_t n, int32_t begins[BucketCount], int32_t ends[BucketCount]);
    void DrawIslandsDebug();

    // Sampled ticks of the line contacts, their pairing and the penetration
    // regions, which the step runs in one loop: each pass's share of its time.
    int64_t mContactStageTicks[3] = {};
    // The step goes to the pool from this many active MOs; tests lower it to
    // run small scenes on the pool.
    int32_t mParallelMinActive = ParallelMinActive;

    // The scene's tables its MOs ask through, handed to each MO it makes.
    const PhysicsLinks* mLinks = nullptr;
    IdPool mIDPool;
    BasicArray<MO*> mIDTable;
    BasicArray<MO*> mActiveList;
    // One list per island (its heads are the island heads); a node's index
    // is also its slot in mIslandNodeMOs.
    IndexListPool mIslandNodes;
    BasicArray<MO*> mIslandNodeMOs;
    BasicArray<MO*> mIslandStack;
    // The other MOs of each active MO's contacts, gathered by the island
    // build's first walk over the contact lists so that its second walk
    // reads a few pointers instead of the records: per run, the point
    // contacts' MOs from mBegin, the regions' from mRegions, the line
    // contacts' from mLines, up to mEnd.
    struct IslandPeerRun
    {
        int32_t mBegin = 0;
        int32_t mRegions = 0;
        int32_t mLines = 0;
        int32_t mEnd = 0;
    };
    BasicArray<MO*> mIslandPeers{4096};
    BasicArray<IslandPeerRun> mIslandPeerRuns{256};
    DefaultMan<BasicArray<Joint*>> mIslandJoints;
    DefaultMan<BasicArray<Joint*>> mIslandGearJoints;
    BasicArray<int32_t> mIslandCosts{256};
    // Per sleep key (an MO's pair index): one of its MOs is awake.
    BasicArray<uint8_t> mSleepGroupAwake;
    BasicArray<int32_t> mIslandOrder;
    int32_t mNextIsland = 0;  // the next claim into mIslandOrder
    int32_t mIslandCount = 0;
    int32_t mIslandBuildCount = 0;
    // The running step's hooks, and by active index which MOs' contacts may
    // set off a material effect (found on the pool, the effects run after).
    const MOStepHooks* mStepHooks = nullptr;
    BasicArray<uint8_t> mEffectsDue;
    // By active index, the grid record the step's re-index takes in its
    // grid's table (-1: none; -2: in a grid of its own).
    BasicArray<int32_t> mReindexRecords;
    // The push-out on the pool: by active index, the active MOs whose
    // outlines each MO's regions read (at most PushOutPeerCapacity, -1 ends
    // the list, -2 more), then the MOs grouped so that MOs that read each
    // other's outlines fall in one group, each group in list order, and the
    // group boundaries each task's span of mPushOutOrder ends at.
    static constexpr int32_t PushOutPeerCapacity = 6;
    // By grid object of the step's grid: the step and the active index of its MO.
    struct PushOutSlot
    {
        int32_t mStep;
        int32_t mIndex;
    };
    const WorldGrid* mStepGrid = nullptr;
    BasicArray<PushOutSlot> mPushOutSlots;
    BasicArray<int32_t> mPushOutPeers;
    BasicArray<int32_t> mPushOutGroups;
    BasicArray<int32_t> mPushOutOrder;
    int32_t mPushOutSpans[BucketCount + 1] = {};
    bool mPushOutGrouped = false;  // the last push-out ran by groups
    // Numbers the steps: what an MO notes for the step's later passes carries it.
    int32_t mStepCount = 0;
    Mesh mIslandMesh;
    int32_t mMaxCount = 0;

private:
    struct TaskSync;
    TaskSync* mTaskSync = nullptr;
    // Scratch of the same-spin groups and of the packed solve, one per task slot.
    BasicArray<MO*> mSpinGroups[BucketCount];
    IslandScratch* mIslandScratch[BucketCount] = {};
    void SolveIslandIn(int32_t island, float dt, int slot);
    // Entries of the island tables for that many islands; false when memory ran out.
    bool ReserveIslandEntries(int32_t islands);
    // False while every MO of the island sleeps and none of their joints
    // changed; a changed joint wakes its MOs. walked counts the MOs looked at.
    bool IsIslandAwake(int head, int& walked);
    // Groups the active MOs for the push-out on the pool and gives each task
    // its span; false where the push-out must run in list order.
    bool GroupForPushOut(ThreadPool& pool, const WorldGrid& grid);
};

// What both body lists report when they are full, once per run.
void ReportListFull(const char* what);

}  // namespace SLV
