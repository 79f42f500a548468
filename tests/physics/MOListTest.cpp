/*
 * These tests drive MOList and AssemblyList directly and read back what each insertion, deletion,
 * move or activation leaves behind: array order, draw-order keys, ids, pair indices and the active
 * list. The last two tests turn to the parallel side, first the arithmetic that cuts a count into
 * ranges, then a real run over a thread pool. The fixture sets up a logger, a configuration and
 * the assembly links before each list is made, because the limit tests read the logged errors and
 * the warning mark kept in the configuration.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "assembly/Assembly.h"
#include "assembly/AssemblyPhysicsLinks.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyList.h"
#include "physics/MO.h"
#include "physics/MOList.h"

namespace SLV {
namespace {

// Each test gets a new configuration, so a limit warning raised in one test cannot silence the
// next. The links live in the fixture and therefore outlast the lists that point at them.
class BodyLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mConfig = std::make_unique<SLVConfig>();
        // An assembly list makes its assemblies through the set a scene hands it.
        LinkAssembliesToPhysics(mLinks.assembly);
    }
    // Torn down in the reverse of the order in SetUp, so the logger is still there while the
    // configuration goes.
    void TearDown() override
    {
        mConfig.reset();
        mLogger.reset();
    }

    // Only an entry equal to the whole text counts; each comparison adds 0 or 1 to the sum.
    int CountErrors(const std::string& text) const
    {
        int n = 0;
        for (const std::string& e : mLogger->errors.entries)
            n += e == text;
        return n;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<SLVConfig> mConfig;
    PhysicsLinks mLinks;
};

TEST_F(BodyLists, FirstMOAtTheFrontGetsIndexAndKeyZero)
{
    MOList list;
    // The argument is the index to insert behind, so -1 means the front and is the one value an
    // empty list accepts.
    MO* mo = list.Add(-1);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.data[0], mo);
    EXPECT_EQ(mo->mDrawOrderKey, 0);
    EXPECT_EQ(mo->mID, 0);
    EXPECT_EQ(mo->mPairIndex, 0);
    EXPECT_EQ(list.mActiveList.count, 1);
    EXPECT_EQ(list.GetMOByID(0), mo);
    // An index that names no MO is refused.
    EXPECT_EQ(list.Add(1), nullptr);
    EXPECT_EQ(list.Add(-2), nullptr);
}

TEST_F(BodyLists, KeysGrowAlongTheListAndRenumberWhenNoGapIsLeft)
{
    MOList list;
    MO* a = list.Add(-1);
    MO* b = list.Add(0);
    MO* front = list.Add(-1);
    EXPECT_EQ(a->mDrawOrderKey, 0);
    EXPECT_EQ(b->mDrawOrderKey, 1024);
    EXPECT_EQ(front->mDrawOrderKey, -1024);
    // The order is now front, a, b. Inserting behind index 1 lands between keys 0 and 1024, and
    // the new key is their midpoint, 512. At either end the key is instead 1024 beyond its
    // neighbour.
    MO* middle = list.Add(1);
    EXPECT_EQ(middle->mDrawOrderKey, 512);

    // Keys 0 and 1 around the insertion point leave no room.
    list.data[0]->mDrawOrderKey = 0;
    list.data[1]->mDrawOrderKey = 1;
    list.data[2]->mDrawOrderKey = 2;
    list.data[3]->mDrawOrderKey = 3;
    // No whole number lies between 0 and 1, so the insertion renumbers the entire list: five
    // entries get 0, 1024, 2048, 3072 and 4096. Any key remembered from before such an insertion
    // is stale.
    list.Add(0);
    for (int i = 0; i < list.count; ++i)
        EXPECT_EQ(list.data[i]->mDrawOrderKey, i * 1024) << i;
}

TEST_F(BodyLists, TemperaturePhasesRunOverSixteenIds)
{
    MOList list;
    // count - 1 is the last index, and -1 while the list is empty, so this appends every time and
    // ids match positions.
    for (int i = 0; i < 17; ++i)
        list.Add(list.count - 1);
    EXPECT_FLOAT_EQ(list.data[0]->mTemperatureTime, 0.0f);
    EXPECT_FLOAT_EQ(list.data[1]->mTemperatureTime, 0.005133333f);
    // The phase is the id modulo 16 times 0.077 / 15: id 1 gets 0.005133, id 15 the full 0.077,
    // and id 16 starts again at zero.
    EXPECT_NEAR(list.data[15]->mTemperatureTime, 0.077f, 1e-6f);
    EXPECT_FLOAT_EQ(list.data[16]->mTemperatureTime, 0.0f);
}

TEST_F(BodyLists, DeletedMOFreesItsPairIndexButNeverItsIDSlot)
{
    MOList list;
    list.Add(-1);
    MO* second = list.Add(0);
    ASSERT_EQ(second->mPairIndex, 1);
    ASSERT_EQ(second->mID, 1);
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(list.GetMOByID(1), nullptr);
    EXPECT_EQ(list.mActiveList.count, 1);
    // Pair index 1 was given back by the deletion and is handed out again, while the id counter
    // moves on to 2. An id held for the deleted MO therefore never comes to name its successor.
    MO* next = list.Add(0);
    EXPECT_EQ(next->mPairIndex, 1);
    EXPECT_EQ(next->mID, 2);
    EXPECT_EQ(list.GetMOByID(2), next);
    EXPECT_FALSE(list.Delete(5));
    EXPECT_FALSE(list.Delete(-1));
}

TEST_F(BodyLists, FullListsRefuseAndReportOncePerRun)
{
    const std::string moText = "Maximum MOs count reached! Some MOs haven't been added to simulation.";
    const std::string assemblyText =
        "Maximum Assemblies count reached! Some Assemblies haven't been added to simulation.";
    MOList list;
    list.Init(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(list.Add(list.count - 1), nullptr);
    // Index 2 is valid here, so the refusal can only come from the limit of three. The second
    // refusal has to stay silent.
    EXPECT_EQ(list.Add(2), nullptr);
    EXPECT_EQ(list.Add(2), nullptr);
    EXPECT_EQ(CountErrors(moText), 1);
    EXPECT_EQ(list.count, 3);
    // The limit applies to the MOs present, not to the number ever added, so one deletion makes
    // room for one more.
    ASSERT_TRUE(list.Delete(0));
    EXPECT_NE(list.Add(1), nullptr);

    // The once-per-run mark is shared: a full assembly list says nothing more.
    AssemblyList assemblies;
    assemblies.mLinks = &mLinks;
    assemblies.Init(1);
    ASSERT_NE(assemblies.Add(), nullptr);
    EXPECT_EQ(assemblies.Add(), nullptr);
    EXPECT_EQ(CountErrors(assemblyText), 0);

    // Clearing the mark by hand allows one more report: the first refusal logs and sets it again,
    // the second adds nothing.
    mConfig->mMaxCountWarned = false;
    EXPECT_EQ(assemblies.Add(), nullptr);
    EXPECT_EQ(assemblies.Add(), nullptr);
    EXPECT_EQ(CountErrors(assemblyText), 1);
    ASSERT_TRUE(assemblies.Delete(assemblies.data[0]));
    EXPECT_NE(assemblies.Add(), nullptr);
}

TEST_F(BodyLists, AssembliesAppendWithIdsAndActiveList)
{
    AssemblyList list;
    list.mLinks = &mLinks;
    list.Init(8);
    Assembly* a = list.Add();
    Assembly* b = list.Add();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mID, 0);
    EXPECT_EQ(b->mID, 1);
    EXPECT_EQ(b->mPairIndex, 1);
    EXPECT_EQ(list.mActiveList.count, 2);
    EXPECT_TRUE(list.Delete(a));
    EXPECT_EQ(list.GetByID(0), nullptr);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.mActiveList.count, 1);
    EXPECT_FALSE(list.Delete(nullptr));
    // Only b is left and it keeps pair index 1, so c fills the freed 0. Its id is still new.
    Assembly* c = list.Add();
    EXPECT_EQ(c->mID, 2);
    EXPECT_EQ(c->mPairIndex, 0);
}

// The selection is an index, so it has to shift whenever a move passes over it. Moving 0 to 3
// turns the order 0 1 2 3 4 into 1 2 3 0 4, and a selection at 2 follows its MO to 1. Moving 4 to
// 1 gives 0 4 1 2 3, and the selection goes from 2 to 3.
TEST_F(BodyLists, MoveItemKeepsTheSelectionOnTheSelectedMO)
{
    struct Case
    {
        const char* name;
        int from, to, selected, expected;
    };
    const Case cases[] = {
        {"selected moves forward", 1, 3, 1, 3},  {"selected moves back", 3, 0, 3, 0},
        {"forward over it", 0, 3, 2, 1},         {"forward onto it", 0, 2, 2, 1},
        {"back over it", 4, 1, 2, 3},            {"back onto it", 4, 2, 2, 3},
        {"elsewhere", 0, 1, 3, 3},
    };
    for (const Case& c : cases)
    {
        MOList list;
        for (int i = 0; i < 5; ++i)
            list.Add(list.count - 1);
        // Both pointers are taken before the move, as the indices name other MOs afterwards.
        MO* chosen = list.data[c.selected];
        MO* moved = list.data[c.from];
        list.selected = c.selected;
        EXPECT_TRUE(list.MoveItem(c.from, c.to)) << c.name;
        EXPECT_EQ(list.selected, c.expected) << c.name;
        EXPECT_EQ(list.data[list.selected], chosen) << c.name;
        EXPECT_EQ(list.data[c.to], moved) << c.name;
    }
    MOList list;
    list.Add(-1);
    EXPECT_FALSE(list.MoveItem(0, 1));
    EXPECT_FALSE(list.MoveItem(-1, 0));
    EXPECT_TRUE(list.MoveItem(0, 0));
}

TEST_F(BodyLists, ActiveListFollowsTheActiveFlag)
{
    MOList list;
    MO* a = list.Add(-1);
    MO* b = list.Add(0);
    // A contact is planted so that the emptied array below shows deactivation dropping it.
    a->mLineContacts.AddZeroed();
    list.SetActive(a, false);
    EXPECT_FALSE(a->mActive);
    EXPECT_EQ(a->mLineContacts.count, 0);
    ASSERT_EQ(list.mActiveList.count, 1);
    EXPECT_EQ(list.mActiveList.data[0], b);
    list.SetActive(b, false);
    EXPECT_EQ(list.mActiveList.count, 0);
    list.ActivateAll();
    EXPECT_EQ(list.mActiveList.count, 2);
    EXPECT_TRUE(a->mActive && b->mActive);
}

TEST_F(BodyLists, ParallelRangesSplitIntoAtMostFourTasks)
{
    struct Case
    {
        int n;
        int tasks;
        int ends[4];
    };
    // The ends match a range length of n / 4 rounded up: 10 gives 3 and the ends 3, 6, 9, 10. For
    // 5 the length is 2, so three tasks are enough and the last one is shorter.
    const Case cases[] = {
        {0, 0, {}}, {1, 1, {1}}, {3, 3, {1, 2, 3}}, {5, 3, {2, 4, 5}}, {10, 4, {3, 6, 9, 10}},
        {13, 4, {4, 8, 12, 13}}, {990, 4, {248, 496, 744, 990}},
    };
    for (const Case& c : cases)
    {
        int32_t begins[4], ends[4];
        ASSERT_EQ(MOList::ParallelRanges(c.n, begins, ends), c.tasks) << c.n;
        for (int i = 0; i < c.tasks; ++i)
        {
            EXPECT_EQ(begins[i], i == 0 ? 0 : ends[i - 1]) << c.n;
            EXPECT_EQ(ends[i], c.ends[i]) << c.n;
        }
    }
}

// Each range of a parallel run runs once and whole, alone or within a
// stretch whose helpers wait between the calls. The caller takes ranges
// itself, so a pool whose only worker is busy elsewhere cannot hold the run
// up; the helper queued meanwhile runs later, finds nothing left, and the
// list's end waits for it instead of leaving it a freed list.
TEST_F(BodyLists, ParallelForRunsEveryRangeOnceWithoutWaitingForABusyPool)
{
    // Static, so the lambda can reach the counters without capturing anything.
    static std::atomic<int> sItems[10];
    static std::atomic<int> sRanges;
    // A wrong time step adds 100 instead of 1, so the same item check also catches a dt that was
    // not passed through.
    const MOList::RangeFunction count = [](MOList&, int32_t begin, int32_t end, float dt) {
        sRanges.fetch_add(1);
        for (int32_t i = begin; i < end; ++i)
            sItems[i].fetch_add(dt == 0.5f ? 1 : 100);
    };
    for (bool busy : {false, true})
        for (bool stretch : {false, true})
        {
            ThreadPool pool(2);
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            if (busy)
                for (int i = 0; i < 2; ++i)
                    TaskNoArguments(pool, [released] { released.wait(); });
            {
                // This scope ends the list while the pool is still alive. In the busy case the
                // blockers must be released before it closes: the list's end waits for its queued
                // helper, which cannot start while they occupy the worker.
                auto list = std::make_unique<MOList>();
                if (stretch)
                    list->BeginParallelStretch(pool, 10);
                for (int call = 0; call < 3; ++call)
                {
                    for (std::atomic<int>& item : sItems)
                        item = 0;
                    sRanges = 0;
                    list->ParallelFor(pool, 10, count, 0.5f);
                    EXPECT_EQ(sRanges.load(), 4) << busy << stretch;
                    for (int i = 0; i < 10; ++i)
                        EXPECT_EQ(sItems[i].load(), 1) << busy << stretch << " item " << i;
                    // A pause longer than the helpers' spin: they sleep and are woken.
                    if (call == 1)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                // Left open: the list's end closes the stretch.
                if (busy)
                    release.set_value();
            }
            // A promise may be fulfilled only once, so this covers just the case that did not
            // release above.
            if (!busy)
                release.set_value();
        }
}

}  // namespace
}  // namespace SLV
