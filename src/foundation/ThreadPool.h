// Worker thread pools. One queue per pool, taken from the front, so tasks
// start in the order they were queued; a pool with one worker (the render
// pool) also finishes them in that order.
//
// Tasks with a result go through a shared packaged task: the caller's future
// keeps the shared state alive after the queue entry and even the pool are gone.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace SLV {

class ThreadPool
{
public:
    // Starts workerCount workers (at least one).
    explicit ThreadPool(size_t workerCount);
    // Runs every task still queued, then joins the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Wakes the workers and joins them once they drained the queue. Never
    // call it from one of this pool's own workers.
    void Stop();

    size_t GetWorkerCount() const { return mWorkers.size(); }

    // Open for batch queuing: lock mMutex once, push several tasks at the
    // back of mTasks, unlock, then mWake.notify_all().
    std::recursive_mutex mMutex;
    std::condition_variable_any mWake;
    std::vector<std::thread> mWorkers;
    std::deque<std::function<void()>> mTasks;
    bool mStop = false;

private:
    void WorkerLoop();
};

// The cores this process may run on (its affinity), at least 1: workers
// beyond them would only take turns.
size_t UsableCoreCount();

// Queues a plain task. A task that throws ends the process.
void TaskNoArguments(ThreadPool& pool, std::function<void()> function);

namespace detail {
void QueueTask(ThreadPool& pool, std::function<void()>&& task, const char* stoppedMessage);
}

// Queues function(args...) and stores its future in out before queuing; the
// result or the exception of the call reaches that future. Returns out.
template <class R, class F, class... Args>
std::future<R>& TaskWithArguments(ThreadPool& pool, std::future<R>& out, F&& function, Args&&... args)
{
    auto task = std::make_shared<std::packaged_task<R()>>(
        [function = std::forward<F>(function),
         arguments = std::make_tuple(std::forward<Args>(args)...)]() mutable -> R {
            return std::apply(function, std::move(arguments));
        });
    out = task->get_future();
    detail::QueueTask(pool, [task] { (*task)(); }, "TaskWithArguments stopped!");
    return out;
}

// The engine's two pools: the main pool with one worker per hardware thread,
// and the render pool whose single worker is the render thread.
class ThreadPoolPair
{
public:
    ThreadPoolPair();
    ~ThreadPoolPair();
    ThreadPoolPair(const ThreadPoolPair&) = delete;
    ThreadPoolPair& operator=(const ThreadPoolPair&) = delete;

private:
    // Sets gThreadPoolPair before the pools exist and clears it after both
    // drained, so tasks running during shut-down still reach the pair.
    struct InstanceSlot
    {
        explicit InstanceSlot(ThreadPoolPair* pair);
        ~InstanceSlot();
    };
    InstanceSlot mInstance;

public:
    ThreadPool mMainPool;
    ThreadPool mRenderPool;
};

extern ThreadPoolPair* gThreadPoolPair;

}  // namespace SLV
