#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "PileScene.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneUpdate.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "physics/SceneLinks.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

#include "common/CountedNew.h"
#include "common/PhysicsSceneFixture.h"
#include "common/SharedOwners.h"
#include "particles/PS.h"
#include "world/scene/Scene.h"

// In parallel mode the pool's task records are the only blocks the physics
// step may take (counted by common/CountedNew.h).
namespace SLV {
namespace {

constexpr int StatMOs = 38;
constexpr int StatPass1 = 40;
constexpr int StatPass2 = 42;
constexpr int StatPass2b = 44;
constexpr int StatPass11 = 64;
constexpr int StatPass11b = 66;
constexpr int StatLast = 68;

// One set-up scene per program, emptied between cases.
class ScenePhysicsTest : public test::PhysicsSceneFixture
{
protected:
    void SetUp() override
    {
        test::ClearScenePhysics(Core());
        test::AddGround(Core(), mGround, 80.0f);
        // These cases are about the physics step; which MOs simulate is the active sets' test.
        Stepping().mAllActive = true;
        sConfig->mParallelismEnabled = false;
        // The cases on the pool are small scenes: they go to it at any size.
        ListsOf(Core()).mMOs.mParallelMinActive = 0;
        for (int n = 1; n <= SLVConfig::MOSubPlayCount; ++n)
            sConfig->SetMOSubPlayEnabled(n, true);
        for (int slot = StatMOs; slot <= StatLast + 1; ++slot)
            sLogger->items[slot].Timer() = {};
    }

    // The demo: a pile, a pendulum on a world joint, two bodies on a motorised joint with a spring.
    struct Demo
    {
        std::vector<MO*> pile;
        MO* bob = nullptr;
        Joint* pendulum = nullptr;
        MO* wheelA = nullptr;
        MO* wheelB = nullptr;
        Joint* motor = nullptr;
    };
    static Demo BuildDemo()
    {
        Demo d;
        for (VectorF c : test::PileCentres(4))
            d.pile.push_back(test::AddBox(Core(), c, 1.0f));
        d.bob = test::AddBox(Core(), {543.0f, 110.0f}, 1.0f);
        d.pendulum = AddJoint(d.bob, nullptr, {-3.0f, 0.0f}, {});
        d.wheelA = test::AddBox(Core(), {480.0f, 100.5f}, 1.0f);
        d.wheelB = test::AddBox(Core(), {481.0f, 100.5f}, 1.0f);
        d.motor = AddJoint(d.wheelA, d.wheelB, {0.5f, 0.0f}, {-0.5f, 0.0f});
        d.motor->mMotorEnabled = true;
        d.motor->mMotorForceTarget = 0.3f;
        d.motor->mMotorForceHold = true;
        d.motor->mAngularSpringPower = 20.0f;
        d.motor->mAngularSpringAngle = 0.2f;
        return d;
    }

    // Three small piles, each an island of its own.
    static void BuildParallelScene()
    {
        for (float x : {470.0f, 512.0f, 554.0f})
            for (VectorF c : test::PileCentres(4, x))
                test::AddBox(Core(), c + VectorF(0.0f, 0.05f), 1.0f);
    }

    static int64_t Samples(int slot) { return sLogger->items[slot].Timer().samples; }

    // Poses, velocities and outlines of every MO, byte for byte.
    static std::string Snapshot()
    {
        std::string out;
        auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
        const MOList& list = ListsOf(Core()).mMOs;
        for (int i = 0; i < list.count; ++i)
        {
            const MO& mo = *list.data[i];
            put(&mo.mPosition, sizeof(VectorF));
            put(&mo.mOrientation, sizeof(float));
            put(&mo.mVelocity, sizeof(VectorF));
            put(&mo.mAngularVelocity, sizeof(float));
            put(&mo.mNewVelocity, sizeof(VectorF));
            put(&mo.mNewAngularVelocity, sizeof(float));
            put(mo.mOutline.data, size_t(mo.mOutline.count) * sizeof(VectorF));
        }
        return out;
    }

    static SceneContent& Content() { return Own<SceneContent>(); }

    TO mGround;
};

TEST_F(ScenePhysicsTest, DemoSettlesSwingsAndTimesEveryPass)
{
    const Demo d = BuildDemo();
    const std::vector<VectorF> rest = test::PileCentres(4);
    const VectorF anchor = d.pendulum->mWorldPoint;
    float lowest = 1e9f, leftmost = 1e9f, rightmost = -1e9f;
    const int steps = 360;
    for (int step = 0; step < steps; ++step)
    {
        Stepping().Update();
        const VectorF p = d.bob->mPosition;
        lowest = std::min(lowest, p.mY);
        leftmost = std::min(leftmost, p.mX);
        rightmost = std::max(rightmost, p.mX);
        // The pendulum keeps its length.
        EXPECT_NEAR((p - anchor).GetLength(), 3.0f, 0.05f) << step;
        // The motorised pair keeps its anchors together.
        EXPECT_LT((d.motor->GetWorldPositionA() - d.motor->GetWorldPositionB()).GetLength(), 0.05f) << step;
    }
    // It swung down through the bottom and out to the other side.
    EXPECT_LT(lowest, anchor.mY - 2.9f);
    EXPECT_LT(leftmost, anchor.mX - 1.0f);
    EXPECT_GT(rightmost, anchor.mX + 2.0f);
    for (size_t i = 0; i < rest.size(); ++i)
    {
        const MO& box = *d.pile[i];
        EXPECT_NEAR(box.mPosition.mX, rest[i].mX, 0.3f) << i;
        EXPECT_NEAR(box.mPosition.mY, rest[i].mY, 0.05f) << i;
        EXPECT_LT(box.mVelocity.GetLength(), 0.1f) << i;
    }
    EXPECT_GT(d.wheelA->mPosition.mY, 100.0f);

    for (int slot = StatMOs; slot <= StatLast; slot += 2)
    {
        EXPECT_EQ(Samples(slot), 1) << sLogger->items[slot].name;
        EXPECT_EQ(Samples(slot + 1), steps) << sLogger->items[slot + 1].name;
        EXPECT_GE(sLogger->items[slot].Timer().ticks, 0) << sLogger->items[slot].name;
    }
}

TEST_F(ScenePhysicsTest, SwitchesLeaveTheirPassesAndTimersAlone)
{
    SceneCore& s = Core();
    for (VectorF c : test::PileCentres(3))
        test::AddBox(Core(), c + VectorF(0.0f, 0.3f), 1.0f);
    Stepping().Update();

    // Switch 11 off: no commit, and its timers keep their values.
    sConfig->SetMOSubPlayEnabled(11, false);
    const StatTimerValue before11 = sLogger->items[StatPass11].Timer();
    const StatTimerValue before11b = sLogger->items[StatPass11b + 1].Timer();
    const VectorF pose = ListsOf(s).mMOs.data[0]->mPosition;
    Stepping().Update();
    EXPECT_EQ(ListsOf(s).mMOs.data[0]->mPosition, pose);
    EXPECT_EQ(std::memcmp(&sLogger->items[StatPass11].Timer(), &before11, sizeof before11), 0);
    EXPECT_EQ(std::memcmp(&sLogger->items[StatPass11b + 1].Timer(), &before11b, sizeof before11b), 0);
    EXPECT_EQ(Samples(StatPass1 + 1), 2);
    sConfig->SetMOSubPlayEnabled(11, true);

    // Switch 2 off: "MOs 2" and "MOs 2b" stay as they were.
    sConfig->SetMOSubPlayEnabled(2, false);
    const int64_t runs2 = Samples(StatPass2 + 1);
    const int64_t runs2b = Samples(StatPass2b + 1);
    Stepping().Update();
    EXPECT_EQ(Samples(StatPass2 + 1), runs2);
    EXPECT_EQ(Samples(StatPass2b + 1), runs2b);
    sConfig->SetMOSubPlayEnabled(2, true);

    // Switch 6 off: no point contacts are made, but islands still come from the lists as they stand.
    Stepping().Update();
    sConfig->SetMOSubPlayEnabled(6, false);
    const int builds = ListsOf(s).mMOs.mIslandBuildCount;
    Stepping().Update();
    EXPECT_EQ(ListsOf(s).mMOs.mIslandBuildCount, builds + 1);
    EXPECT_GE(ListsOf(s).mMOs.mIslandCount, 1);
    EXPECT_LT(ListsOf(s).mMOs.mIslandCount, ListsOf(s).mMOs.count);
}

// The step asks its owner's per-MO passes through the hooks it is handed:
// each visible MO in turn gets the three, in order, with the given context;
// a hidden MO and an absent hook are skipped.
TEST_F(ScenePhysicsTest, StepHooksRunPerVisibleMOInOrder)
{
    SceneCore& s = Core();
    MO* shown = test::AddBox(Core(), {500.0f, 100.0f}, 1.0f);
    MO* hidden = test::AddBox(Core(), {505.0f, 100.0f}, 1.0f);
    MO* last = test::AddBox(Core(), {510.0f, 100.0f}, 1.0f);
    hidden->mHidden = true;
    struct Call
    {
        char hook;
        MO* mo;
    };
    struct Record
    {
        std::vector<Call> calls;
        static void Note(void* context, MO* mo, char hook) { static_cast<Record*>(context)->calls.push_back({hook, mo}); }
    } record;
    MOStepHooks hooks;
    hooks.context = &record;
    hooks.triggerMaterialEffects = [](void* context, MO* mo) { Record::Note(context, mo, 'e'); };
    hooks.updateThermalEffects = [](void* context, MO* mo) { Record::Note(context, mo, 't'); };
    hooks.updateAuriumCharge = [](void* context, MO* mo) { Record::Note(context, mo, 'a'); };

    ListsOf(s).mMOs.StepPhysics(ListsOf(s).mWorldGrid, ListsOf(s).mJoints, ListsOf(s).mExplosionWaves, hooks,
                                StepOf(s).mDt);
    std::string order;
    std::vector<MO*> mos;
    for (const Call& call : record.calls)
    {
        order += call.hook;
        mos.push_back(call.mo);
    }
    EXPECT_EQ(order, "etaeta");
    EXPECT_EQ(mos, (std::vector<MO*>{shown, shown, shown, last, last, last}));

    hooks.updateThermalEffects = nullptr;
    record.calls.clear();
    ListsOf(s).mMOs.StepPhysics(ListsOf(s).mWorldGrid, ListsOf(s).mJoints, ListsOf(s).mExplosionWaves, hooks,
                                StepOf(s).mDt);
    EXPECT_EQ(record.calls.size(), 4u);
}

TEST_F(ScenePhysicsTest, EmptySceneRunsEveryTimerAndQueuesNothing)
{
    SceneCore& s = Core();
    ThreadPoolPair pools;
    sConfig->mParallelismEnabled = true;
    Stepping().Update();
    for (int slot = StatMOs; slot <= StatLast; slot += 2)
        EXPECT_EQ(Samples(slot + 1), 1) << sLogger->items[slot].name;
    EXPECT_EQ(ListsOf(s).mMOs.mIslandCount, 0);
    std::lock_guard<std::recursive_mutex> lock(pools.mMainPool.mMutex);
    EXPECT_TRUE(pools.mMainPool.mTasks.empty());
}

TEST_F(ScenePhysicsTest, ParallelStepMatchesSerialBitForBit)
{
    ThreadPoolPair pools;
    const int steps = 120;
    std::vector<std::string> runs[3];
    int groupedPushOuts = 0;
    for (int run = 0; run < 3; ++run)
    {
        test::ClearScenePhysics(Core());
        TO ground;
        test::AddGround(Core(), ground, 80.0f);
        BuildParallelScene();
        BuildDemo();
        sConfig->mParallelismEnabled = run != 0;
        for (int step = 0; step < steps; ++step)
        {
            Stepping().Update();
            runs[run].push_back(Snapshot());
            groupedPushOuts += ListsOf(Core()).mMOs.mPushOutGrouped;
        }
        test::ClearScenePhysics(Core());
    }
    // The piles read no outline of each other: their push-outs ran apart.
    EXPECT_GT(groupedPushOuts, steps);
    for (int step = 0; step < steps; ++step)
    {
        ASSERT_TRUE(runs[0][size_t(step)] == runs[1][size_t(step)]) << "parallel, step " << step;
        ASSERT_TRUE(runs[1][size_t(step)] == runs[2][size_t(step)]) << "second parallel run, step " << step;
    }
}

// The step's result pinned bit for bit: any change to the solver or the
// passes' order that moves one bit of one pose shows here, threaded or not.
// A pile without sleep solves as one packed island; three piles and the demo
// make many islands on the pool and take the joints' path.
TEST_F(ScenePhysicsTest, StateHashAfterTwoHundredStepsIsPinned)
{
    struct Case
    {
        const char* name;
        void (*build)();
        uint64_t hash;
    };
    const Case cases[] = {
        {"pile", [] {
             for (VectorF c : test::PileCentres(12))
                 if (MO* box = test::AddBox(Core(), c, 1.0f))
                     box->mAllowSleep = false;
         },
         0x52e995968aa7ad8aull},
        {"piles and joints", [] {
             BuildParallelScene();
             BuildDemo();
         },
         0x6be446c7c1309a67ull},
    };
    ThreadPoolPair pools;
    const bool sleeping = sConfig->mSleepingEnabled;
    sConfig->mSleepingEnabled = false;
    for (const Case& c : cases)
        for (bool parallel : {false, true})
        {
            test::ClearScenePhysics(Core());
            TO ground;
            test::AddGround(Core(), ground, 80.0f);
            c.build();
            sConfig->mParallelismEnabled = parallel;
            for (int step = 0; step < 200; ++step)
                Stepping().Update();
            const std::string state = Snapshot();
            uint64_t hash = 0xcbf29ce484222325ull;
            for (char byte : state)
                hash = (hash ^ uint8_t(byte)) * 0x100000001b3ull;
            EXPECT_EQ(hash, c.hash) << c.name << (parallel ? ", parallel" : ", serial") << std::hex << " 0x" << hash;
            test::ClearScenePhysics(Core());
        }
    sConfig->mSleepingEnabled = sleeping;
}

// A box resting on the ground counts its quiet steps one per update, sleeps on
// the twentieth and then stays put without waking itself.
TEST_F(ScenePhysicsTest, RestingBoxSleepsOnItsTwentiethQuietStepAndStays)
{
    MO* box = test::AddBox(Core(), {test::PileCentreX, test::PileGroundY + 0.5f}, 1.0f);
    ASSERT_NE(box, nullptr);
    int sleptAt = -1;
    int32_t counter = 0;
    for (int step = 0; step < 400 && sleptAt < 0; ++step)
    {
        Stepping().Update();
        if (box->mSleepCounter > 0)
        {
            EXPECT_EQ(box->mSleepCounter, counter + 1) << "step " << step;
        }
        counter = box->mSleepCounter;
        if (box->mSleeping)
            sleptAt = step;
    }
    ASSERT_GE(sleptAt, 0) << "never slept";
    EXPECT_EQ(box->mSleepCounter, box->mSleepAfterSteps);
    const VectorF pose = box->mPosition;
    const float angle = box->mOrientation;
    for (int step = 0; step < 100; ++step)
    {
        Stepping().Update();
        ASSERT_TRUE(box->mSleeping) << "woke after " << step << " steps";
    }
    EXPECT_EQ(box->mPosition, pose);
    EXPECT_EQ(box->mOrientation, angle);
    EXPECT_EQ(box->mVelocity, VectorF());
}

// The contact lists of the MOs may still grow when a jittering pile reaches a
// new largest contact count; every other array of the step stays as it is.
int32_t ContactListGrowths(const MOList& list, std::vector<int32_t>& capacities)
{
    std::vector<int32_t> now;
    for (int i = 0; i < list.count; ++i)
    {
        const MO& mo = *list.data[i];
        for (int32_t c : {mo.mLineContacts.capacity, mo.mPointContacts.capacity, mo.mIntList.capacity,
                          mo.mHitByMOs.capacity, mo.mPenetrationRegions.capacity, mo.mCollidedMOIDs.capacity,
                          mo.mBlastHits.capacity})
            now.push_back(c);
    }
    int32_t growths = 0;
    for (size_t k = 0; k < now.size() && k < capacities.size(); ++k)
        growths += now[k] != capacities[k];
    capacities = now;
    return growths;
}

TEST_F(ScenePhysicsTest, SettledPileStepsWithoutArrayAllocations)
{
    ThreadPoolPair pools;
    SceneCore& s = Core();
    BuildParallelScene();
    BuildDemo();
    for (int step = 0; step < 600; ++step)
        Stepping().Update();
    for (bool parallel : {false, true})
    {
        sConfig->mParallelismEnabled = parallel;
        Stepping().Update();
        std::vector<int32_t> capacities;
        ContactListGrowths(ListsOf(s).mMOs, capacities);
        int32_t growths = 0;
        for (int slot : {183, 184, 185})
            sLogger->items[slot].Int() = 0;
        for (int step = 0; step < 500; ++step)
        {
            Stepping().Update();
            growths += ContactListGrowths(ListsOf(s).mMOs, capacities);
        }
        EXPECT_EQ(sLogger->items[183].Int() + sLogger->items[184].Int() + sLogger->items[185].Int(), growths)
            << (parallel ? "parallel" : "serial");
        EXPECT_LE(growths, 5) << (parallel ? "parallel" : "serial");
    }
}

// With parallelism on, a step's pool tasks fit in their queue entries, and
// nothing else of the step takes heap memory, whatever the size of the
// piles. Three piles make three islands, so the island solve goes to the
// pool too.
TEST_F(ScenePhysicsTest, ParallelStepTakesNoHeapMemoryButThePoolQueuesBlocks)
{
    sConfig->mParallelismEnabled = true;
    const int steps = 30;
    int64_t taken[2] = {};
    int64_t most[2] = {};
    const int bases[2] = {8, 25};  // 108 and 975 boxes
    for (int k = 0; k < 2; ++k)
    {
        // A fresh pool each time, so its task queue starts from the same state.
        ThreadPoolPair pools;
        test::ClearScenePhysics(Core());
        TO ground;
        test::AddGround(Core(), ground, 80.0f);
        for (float x : {470.0f, 512.0f, 554.0f})
            for (VectorF c : test::PileCentres(bases[k], x))
                ASSERT_NE(test::AddBox(Core(), c + VectorF(0.0f, 0.05f), 1.0f), nullptr);
        for (int step = 0; step < 60; ++step)
            Stepping().Update();
        for (int step = 0; step < steps; ++step)
        {
            const int64_t before = test::gNewCount.load();
            Stepping().Update();
            const int64_t n = test::gNewCount.load() - before;
            taken[k] += n;
            most[k] = std::max(most[k], n);
        }
        test::ClearScenePhysics(Core());
    }
    // Three helpers for each of the eight parallel stretches, sixteen to a
    // block of the pool's queue, whose blocks come and go as the workers take
    // them: a little over one block a step for either size.
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_LE(taken[k], steps * 2) << bases[k];
        EXPECT_LE(most[k], 3) << bases[k];
    }
}

// A step of few MOs stays on the caller: nothing is queued on the pool, so
// no helper starts or waits; from the threshold on it goes to the pool.
TEST_F(ScenePhysicsTest, SmallScenesStepWithoutThePool)
{
    sConfig->mParallelismEnabled = true;
    ListsOf(Core()).mMOs.mParallelMinActive = MOList::ParallelMinActive;
    for (const int base : {8, 22})  // 108 and 759 boxes in three piles
    {
        ThreadPoolPair pools;
        test::ClearScenePhysics(Core());
        TO ground;
        test::AddGround(Core(), ground, 80.0f);
        int32_t boxes = 0;
        for (float x : {470.0f, 512.0f, 554.0f})
            for (VectorF c : test::PileCentres(base, x))
            {
                ASSERT_NE(test::AddBox(Core(), c + VectorF(0.0f, 0.05f), 1.0f), nullptr);
                ++boxes;
            }
        const bool pooled = boxes >= MOList::ParallelMinActive;
        const int64_t before = test::gNewCount.load();
        for (int step = 0; step < 10; ++step)
            Stepping().Update();
        const int64_t taken = test::gNewCount.load() - before;
        if (pooled)
            EXPECT_GT(taken, 0) << base;
        else
            EXPECT_EQ(taken, 0) << base;
        test::ClearScenePhysics(Core());
    }
}

TEST_F(ScenePhysicsTest, OverlapPairsLastUntilTheMOsSeparate)
{
    SceneCore& s = Core();
    MO* a = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    MO* b = test::AddBox(Core(), {500.2f, 110.0f}, 1.0f);
    ASSERT_TRUE(a && b);
    a->AddOverlapID(b->mID);
    PairFlags& pairs = ListsOf(s).mMOPairs;
    const int32_t pa = a->mPairIndex, pb = b->mPairIndex;
    ASSERT_TRUE(pairs.Overlaps(pa, pb));
    ASSERT_TRUE(pairs.Touched(pb, pa));

    // A new pair counts as touched once; its mark is cleared for the next step.
    ListsOf(s).mMOs.UpdateOverlapPairs();
    EXPECT_EQ(a->mOverlapIDs.count, 1);
    EXPECT_FALSE(pairs.Touched(pa, pb));
    // Untouched, but each centre still lies inside the other.
    ListsOf(s).mMOs.UpdateOverlapPairs();
    EXPECT_EQ(a->mOverlapIDs.count, 1);

    b->SetPositionAndOrientation({505.0f, 110.0f}, 0.0f, true);
    pairs.Touch(pa, pb);
    ListsOf(s).mMOs.UpdateOverlapPairs();
    EXPECT_EQ(a->mOverlapIDs.count, 1) << "touched in the step";
    b->mSleeping = true;
    ListsOf(s).mMOs.UpdateOverlapPairs();
    EXPECT_EQ(a->mOverlapIDs.count, 1) << "a sleeping partner ends nothing";
    b->mSleeping = false;
    ListsOf(s).mMOs.UpdateOverlapPairs();
    EXPECT_EQ(a->mOverlapIDs.count, 0);
    EXPECT_EQ(b->mOverlapIDs.count, 0);
    EXPECT_FALSE(pairs.Overlaps(pa, pb));
    EXPECT_EQ(pairs.Count(), 0);
}

// In play, not only at the reset: a pair holds while the two still overlap
// and ends in the step after they have moved apart.
TEST_F(ScenePhysicsTest, AnOverlapPairEndsInPlayOnceItsMOsSeparate)
{
    SceneCore& s = Core();
    MO* a = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    MO* b = test::AddBox(Core(), {500.2f, 110.0f}, 1.0f);
    ASSERT_TRUE(a && b);
    a->AddOverlapID(b->mID);
    for (int step = 0; step < 10; ++step)
        Stepping().Update();
    ASSERT_EQ(a->mOverlapIDs.count, 1) << "still inside each other";
    ASSERT_TRUE(ListsOf(s).mMOPairs.Overlaps(a->mPairIndex, b->mPairIndex));

    b->SetPositionAndOrientation({510.0f, b->mPosition.mY}, 0.0f, true);
    Stepping().Update();
    Stepping().Update();
    EXPECT_EQ(a->mOverlapIDs.count, 0);
    EXPECT_EQ(b->mOverlapIDs.count, 0);
    EXPECT_EQ(ListsOf(s).mMOPairs.Count(), 0);
}

TEST_F(ScenePhysicsTest, DrawOptionsReachTheGivenMOsAndThePiles)
{
    SceneCore& s = Core();
    MO* a = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    MO* b = test::AddBox(Core(), {501.0f, 110.0f}, 1.0f);
    MO* c = test::AddBox(Core(), {520.0f, 110.0f}, 1.0f);
    AddJoint(a, b, {0.5f, 0.0f}, {-0.5f, 0.0f});
    Stepping().Update();
    ASSERT_GT(ListsOf(s).mMOs.mIslandCount, 0);
    BasicArray<MO*> shown;
    shown.Add(a);
    MODrawOptions options;
    options.mStamp = 7;
    options.mCollisions = true;
    ListsOf(s).mMOs.ApplyDrawOptions(options, shown);
    EXPECT_EQ(a->mMeshStamps[1], 7);
    EXPECT_EQ(c->mMeshStamps[1], -1) << "only the given MOs";
    EXPECT_EQ(ListsOf(s).mMOs.mIslandMesh.mVertices.count, 0);
    options.mStamp = 8;
    options.mMOPiles = true;
    ListsOf(s).mMOs.ApplyDrawOptions(options, shown);
    EXPECT_GT(ListsOf(s).mMOs.mIslandMesh.mVertices.count, 0);
}

TEST_F(ScenePhysicsTest, TwinMOsGoToTheBlueprintEditorsList)
{
    SceneCore& s = Core();
    MO* world = Content().AddMO(false);
    MO* twin = Content().AddMO(true);
    ASSERT_TRUE(world && twin);
    EXPECT_EQ(ListsOf(s).mMOs.IndexOf(twin), -1);
    EXPECT_EQ(BlueprintEditListsOf(s).mBlueprintEditMOs.IndexOf(twin), 0);
    EXPECT_TRUE(twin->mInBlueprintEditorList);
    EXPECT_EQ(twin->mScene, NamesOf(s).mScene);
    EXPECT_EQ(twin->mPairs, nullptr);
    EXPECT_EQ(twin->mGrid, nullptr);
    EXPECT_NE(world->mGrid, nullptr);
    EXPECT_TRUE(BlueprintEditListsOf(s).mBlueprintEditMOs.Delete(0));
}

TEST_F(ScenePhysicsTest, FlyOutLinksLastWhileThePairKeepsTouching)
{
    SceneCore& s = Core();
    std::vector<uint8_t> pairs(16, 0), touched(16, 0);
    Assembly* a = ListsOf(s).mAssemblies.Add();
    Assembly* b = ListsOf(s).mAssemblies.Add();
    Assembly* c = ListsOf(s).mAssemblies.Add();
    ASSERT_TRUE(a && b && c);
    for (Assembly* x : {a, b, c})
    {
        PutInScene(*x, NamesOf(s));
        x->mFlyOutPairs = pairs.data();
        x->mFlyOutTouched = touched.data();
        x->mPairRowCount = 4;
        x->mPairShift = 2;
    }
    const size_t ab = size_t((a->mPairIndex << 2) + b->mPairIndex);
    a->AddFlyOutAssembly(b->mID);
    a->AddFlyOutAssembly(b->mID);
    a->AddFlyOutAssembly(a->mID);
    b->AddFlyOutAssembly(a->mID);
    ASSERT_EQ(a->mFlyOutAssemblies.count, 1);
    ASSERT_EQ(b->mFlyOutAssemblies.count, 1);
    EXPECT_EQ(pairs[ab], 1);

    // A new link survives its first update; a step without contact ends it.
    ListsOf(s).mAssemblies.UpdateFlyOutLinks();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);
    EXPECT_EQ(touched[ab], 0);
    touched[ab] = 1;  // the step met the pair
    ListsOf(s).mAssemblies.UpdateFlyOutLinks();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);
    ListsOf(s).mAssemblies.UpdateFlyOutLinks();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 0);
    EXPECT_EQ(b->mFlyOutAssemblies.count, 0);
    EXPECT_EQ(pairs[ab], 0);

    // A deleted assembly takes its links with it, on both sides.
    a->AddFlyOutAssembly(c->mID);
    Assembly* d = ListsOf(s).mAssemblies.Add();
    ASSERT_TRUE(d);
    PutInScene(*d, NamesOf(s));
    a->AddFlyOutAssembly(d->mID);
    ASSERT_EQ(a->mFlyOutAssemblies.count, 2);
    ASSERT_TRUE(ListsOf(s).mAssemblies.Delete(d));
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);

    // A link to an assembly that is gone (one that kept no link back): reported
    // while it stays, dropped at the next update.
    c->mFlyOutAssemblies.SetSize(0, c->mFlyOutAssemblies.capacity);
    ASSERT_TRUE(ListsOf(s).mAssemblies.Delete(c));
    sLogger->errors.Clear();
    a->ClearFlyOutPairs();
    ASSERT_EQ(sLogger->errors.count, 1);
    EXPECT_EQ(sLogger->errors.entries[sLogger->errors.index], "fly out assemblies error 6");
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);
    ListsOf(s).mAssemblies.UpdateFlyOutLinks();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 0);
    ASSERT_TRUE(ListsOf(s).mAssemblies.Delete(a));
    ASSERT_TRUE(ListsOf(s).mAssemblies.Delete(b));
}

}  // namespace
}  // namespace SLV

namespace SLV {
namespace {

// A new frequency reaches every world MO (with its elasticity term), joint
// and particle system: after a switch to 60 Hz a body steps 1/60 s.
TEST_F(ScenePhysicsTest, PhysicsFrequencyReachesEveryBodyJointAndPS)
{
    MO* a = test::AddBox(Core(), {500.0f, 101.0f}, 1.0f);
    MO* b = test::AddBox(Core(), {501.0f, 101.0f}, 1.0f);
    Joint* j = AddJoint(a, b, {0.5f, 0.0f}, {-0.5f, 0.0f});
    PS* ps = ListsOf(Core()).mPSs.AddPS();
    ASSERT_NE(ps, nullptr);
    const int32_t before = int32_t(std::lround(StepOf(Core()).mPhysicsFrequency));
    sScene->SetPhysicsFrequency(60);
    for (MO* mo : {a, b})
    {
        EXPECT_FLOAT_EQ(mo->mDeltaTime, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(mo->mInvDeltaTime, 60.0f);
        EXPECT_FLOAT_EQ(mo->mHalfDeltaTimeSquared, 0.5f / 3600.0f);
        EXPECT_FLOAT_EQ(mo->mElasticityFactor, 60.0f * sConfig->mElasticityNew);
    }
    EXPECT_FLOAT_EQ(j->mDeltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(j->mInvDeltaTime, 60.0f);
    EXPECT_FLOAT_EQ(ps->mTimeStep, 1.0f / 60.0f);

    // A body moving at 6 units/s moves 0.1 in one step.
    const VectorF start = a->mPosition;
    a->mApplyGravity = b->mApplyGravity = false;
    a->mAirFriction = b->mAirFriction = 0.0f;
    j->mActive = false;
    a->mVelocity = a->mNewVelocity = {0.0f, 6.0f};
    b->mVelocity = b->mNewVelocity = {0.0f, 6.0f};
    Stepping().Update();
    EXPECT_NEAR(a->mPosition.mY - start.mY, 0.1f, 1e-4f);
    sScene->SetPhysicsFrequency(before);
    ListsOf(Core()).mPSs.DeletePS(ps->mID);
}

}  // namespace
}  // namespace SLV
