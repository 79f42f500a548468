#include "foundation/ThreadPool.h"

#include "Fixtures.h"

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>

#if defined(__linux__)
#include <sched.h>
#endif

using namespace SLV;

namespace {

// The engine log, created when missing (LogLine never creates it).
std::string ReadLog()
{
    std::string content;
    if (!win::ReadWholeFile(ResolvePath(GetLogFilePath()), content))
    {
        WriteLogHeader();
        win::ReadWholeFile(ResolvePath(GetLogFilePath()), content);
    }
    return content;
}

size_t CountOf(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// Blocks a worker until the pool's destruction has begun.
void WaitForStop(ThreadPool& pool)
{
    for (;;)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(pool.mMutex);
            if (pool.mStop)
                return;
        }
        std::this_thread::yield();
    }
}

struct Doubler
{
    int factor = 2;
    int Apply(int value) { return value * factor; }
};

}  // namespace

TEST(ThreadPool, OneWorkerRunsTasksInQueueOrderOnItsWorker)
{
    std::vector<int> order;
    std::vector<std::thread::id> ran;
    {
        ThreadPool pool(1);
        ASSERT_EQ(pool.GetWorkerCount(), 1u);
        // The worker waits until all are queued, so the order comes from the queue.
        std::promise<void> queued;
        TaskNoArguments(pool, [gate = queued.get_future().share()] { gate.wait(); });
        for (int i = 0; i < 5; ++i)
            TaskNoArguments(pool, [&, i] {
                order.push_back(i);
                ran.push_back(std::this_thread::get_id());
            });
        queued.set_value();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (std::thread::id id : ran)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(ThreadPoolPrivate, DISABLED_DestructionDrainsQueueIncludingTasksQueuedWhileStopping)
{
    ReadLog();
    std::atomic<int> done{0};
    std::atomic<bool> lateRan{false};
    {
        ThreadPool pool(1);
        TaskNoArguments(pool, [&] { WaitForStop(pool); });
        for (int i = 0; i < 20; ++i)
            TaskNoArguments(pool, [&] { ++done; });
        // Runs during the drain and queues once more on the stopping pool.
        TaskNoArguments(pool, [&] { TaskNoArguments(pool, [&] { lateRan = true; }); });
    }
    EXPECT_EQ(done, 20);
    EXPECT_TRUE(lateRan);
    EXPECT_NE(ReadLog().find("TaskNoArguments stopped!"), std::string::npos);
}

TEST(ThreadPool, IdlePoolsStopPromptly)
{
    // Every worker is waiting; only the stop can wake them.
    for (size_t n : {1u, 3u, 8u})
    {
        ThreadPool pool(n);
        EXPECT_EQ(pool.GetWorkerCount(), n);
    }
}

TEST(ThreadPoolPrivate, DISABLED_ZeroWorkersIsRaisedToOneAndLogged)
{
    const size_t before = CountOf(ReadLog(), "Thread pool have a one thread minimum");
    std::atomic<bool> ran{false};
    {
        ThreadPool pool(0);
        EXPECT_EQ(pool.GetWorkerCount(), 1u);
        TaskNoArguments(pool, [&] { ran = true; });
    }
    EXPECT_TRUE(ran);
    EXPECT_GT(CountOf(ReadLog(), "Thread pool have a one thread minimum"), before);
}

TEST(ThreadPool, FuturesCarryResultsAndExceptionsBeyondThePool)
{
    std::future<int> sum, member, thrown;
    std::future<std::unique_ptr<int>> moved;
    Doubler doubler{3};
    {
        ThreadPool pool(2);
        std::future<int>& same = TaskWithArguments(pool, sum, [](int a, int b) { return a + b; }, 40, 2);
        EXPECT_EQ(&same, &sum);
        // A member function with its object, as the renderer's job is queued.
        TaskWithArguments(pool, member, &Doubler::Apply, &doubler, 7);
        TaskWithArguments(pool, thrown, []() -> int { throw std::runtime_error("bad frame"); });
        // Arguments are moved, not copied.
        TaskWithArguments(pool, moved, [](std::unique_ptr<int> p) { return p; }, std::make_unique<int>(9));
    }
    ASSERT_TRUE(sum.valid());
    EXPECT_EQ(sum.get(), 42);
    EXPECT_EQ(member.get(), 21);
    EXPECT_THROW(thrown.get(), std::runtime_error);
    EXPECT_EQ(*moved.get(), 9);
}

TEST(ThreadPool, WorkersRunConcurrentlyAndBatchesWakeThemAll)
{
    constexpr int workers = 4;
    ThreadPool pool(workers);
    // Each task waits for all others, so this ends only if all four run at once.
    std::latch together(workers);
    std::vector<std::future<int>> futures(workers);
    std::vector<std::shared_ptr<std::packaged_task<int()>>> tasks;
    for (int i = 0; i < workers; ++i)
    {
        tasks.push_back(std::make_shared<std::packaged_task<int()>>([&together, i] {
            together.arrive_and_wait();
            return i * i;
        }));
        futures[i] = tasks.back()->get_future();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(pool.mMutex);
        for (auto& task : tasks)
            pool.mTasks.push_back([task] { (*task)(); });
    }
    pool.mWake.notify_all();
    for (int i = 0; i < workers; ++i)
        EXPECT_EQ(futures[i].get(), i * i);
}

#if defined(__linux__)
// On a machine lent out by cores (a CI runner, taskset), the main pool has a
// worker per core the process may use, not per core the machine has.
TEST(ThreadPool, MainPoolFollowsTheCoresTheProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all))
        {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const size_t restricted = UsableCoreCount();
    size_t workers = 0;
    {
        ThreadPoolPair pair;
        workers = pair.mMainPool.GetWorkerCount();
    }
    sched_setaffinity(0, sizeof(all), &all);
    EXPECT_EQ(restricted, 1u);
    EXPECT_EQ(workers, 1u);
    EXPECT_EQ(UsableCoreCount(), size_t(CPU_COUNT(&all)));
}
#endif

TEST(ThreadPool, PairSetsItsInstanceAroundThePools)
{
    ASSERT_EQ(gThreadPoolPair, nullptr);
    std::atomic<bool> sawPair{false};
    {
        ThreadPoolPair pair;
        EXPECT_EQ(gThreadPoolPair, &pair);
        EXPECT_GE(pair.mMainPool.GetWorkerCount(), 1u);
        EXPECT_EQ(pair.mRenderPool.GetWorkerCount(), 1u);
        // A task still draining at shut-down can reach the pair.
        TaskNoArguments(pair.mRenderPool, [&] {
            WaitForStop(gThreadPoolPair->mRenderPool);
            sawPair = gThreadPoolPair != nullptr;
        });
    }
    EXPECT_TRUE(sawPair);
    EXPECT_EQ(gThreadPoolPair, nullptr);
}

// These two read the engine log, which parallel test processes share beside
// the program: run them in a private copy.
TEST(ThreadPool, DestructionDrainsQueueIncludingTasksQueuedWhileStopping)
{
    EXPECT_TRUE(test::RunInPrivateCopy("ThreadPoolPrivate.DISABLED_DestructionDrainsQueueIncludingTasksQueuedWhileStopping"));
}

TEST(ThreadPool, ZeroWorkersIsRaisedToOneAndLogged)
{
    EXPECT_TRUE(test::RunInPrivateCopy("ThreadPoolPrivate.DISABLED_ZeroWorkersIsRaisedToOneAndLogged"));
}
