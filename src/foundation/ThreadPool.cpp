/*
 * Runs queued functions on worker threads and finishes the queue before those threads are joined.
 * QueueTask pushes onto the pool's deque and signals mWake; a worker in WorkerLoop wakes, takes
 * the front task and runs it. The deque and the stop flag are shared under one mutex. Shutting
 * down sets the flag, wakes the workers and joins them once they have emptied the deque.
 */
#include "foundation/ThreadPool.h"

#include "foundation/SLVLogger.h"

#include <cassert>

#if defined(__linux__)
#include <sched.h>
#endif

namespace SLV {

ThreadPoolPair* gThreadPoolPair = nullptr;

ThreadPool::ThreadPool(size_t workerCount)
{
    if (workerCount == 0)
    {
        LogLine("Thread pool have a one thread minimum");
        workerCount = 1;
    }
    mWorkers.reserve(workerCount);
    // Threads start in the body, when the mutex, deque and stop flag are already constructed,
    // because a worker may enter WorkerLoop at once.
    for (size_t i = 0; i < workerCount; ++i)
        mWorkers.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mStop = true;
    }
    Stop();
}

void ThreadPool::Stop()
{
    {
        // Setting the flag here too keeps a direct call from waiting forever.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mStop = true;
        mWake.notify_all();
    }
    for (std::thread& worker : mWorkers)
    {
        assert(worker.get_id() != std::this_thread::get_id());
        // After a direct call to Stop the destructor comes through here again; the threads are
        // joined by then, and joining twice would throw.
        if (worker.joinable())
            worker.join();
    }
}

void ThreadPool::WorkerLoop()
{
    for (;;)
    {
        std::function<void()> task;
        {
            std::unique_lock<std::recursive_mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStop || !mTasks.empty(); });
            if (mStop && mTasks.empty())
                return;
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        // Run with the lock released, so a long task holds up neither the other workers nor
        // callers that queue more.
        task();
    }
}

namespace detail {

void QueueTask(ThreadPool& pool, std::function<void()>&& task, const char* stoppedMessage)
{
    std::lock_guard<std::recursive_mutex> lock(pool.mMutex);
    // Still queued: a worker that is draining will run it.
    if (pool.mStop)
        LogLine(stoppedMessage);
    pool.mTasks.push_back(std::move(task));
    pool.mWake.notify_one();
}

}  // namespace detail

void TaskNoArguments(ThreadPool& pool, std::function<void()> function)
{
    detail::QueueTask(pool, std::move(function), "TaskNoArguments stopped!");
}

size_t UsableCoreCount()
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return size_t(CPU_COUNT(&set));
#endif
    // The standard lets this return 0 when the count is unknown, hence the fallback to 1.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

ThreadPoolPair::InstanceSlot::InstanceSlot(ThreadPoolPair* pair) { gThreadPoolPair = pair; }

ThreadPoolPair::InstanceSlot::~InstanceSlot() { gThreadPoolPair = nullptr; }

ThreadPoolPair::ThreadPoolPair()
    : mInstance(this), mMainPool(UsableCoreCount()), mRenderPool(1)
{
}

// Members go in reverse: render pool, main pool, then the global pointer.
ThreadPoolPair::~ThreadPoolPair() = default;

}  // namespace SLV
