/*
 * Runs Windows-style threads, sleeping and critical sections on pthreads. A new thread starts at
 * once but waits in ThreadMain on the handle's latch, until ResumeThread lets it run or
 * CloseThreadHandle cancels it. Creator and thread share the handle, so closing joins the thread
 * before freeing it, and the handle must not be used afterwards.
 */
#include "platform/win/WinThreads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace SLV::win {

struct ThreadHandle
{
    pthread_t thread{};
    ThreadStartRoutine start = nullptr;
    void* context = nullptr;
    // Guards resumed, cancelled and priority, which both threads touch.
    std::mutex latchMutex;
    std::condition_variable latch;
    bool resumed = false;
    bool cancelled = false;  // closed before it was ever resumed
    // Not guarded by latchMutex, so waiting and closing must not overlap on one handle.
    bool joined = false;
    int priority = THREAD_PRIORITY_NORMAL;
    uint32_t id = 0;
};

namespace {

void* ThreadMain(void* argument)
{
    ThreadHandle* handle = static_cast<ThreadHandle*>(argument);
    int priority;
    {
        std::unique_lock<std::mutex> lock(handle->latchMutex);
        // The condition covers a resume that came before this wait, and spurious wake-ups.
        handle->latch.wait(lock, [handle] { return handle->resumed; });
        if (handle->cancelled)
            return nullptr;
        priority = handle->priority;
    }
    if (priority != THREAD_PRIORITY_NORMAL)
    {
        // On Linux a thread id names one thread for setpriority; five nice
        // steps per priority level. Without the privilege the call fails and
        // the thread simply runs at normal priority.
        pid_t tid = pid_t(syscall(SYS_gettid));
        // -1 is a valid nice value, so only errno tells a failure. From nice 0, priority 2 asks
        // for -10 and priority -1 for 5.
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, id_t(tid));
        if (errno == 0)
            (void)setpriority(PRIO_PROCESS, id_t(tid), nice - priority * 5);
    }
    uint32_t code = handle->start(handle->context);
    return reinterpret_cast<void*>(uintptr_t(code));
}

}  // namespace

ThreadHandle* CreateThreadSuspended(size_t stackSize, ThreadStartRoutine start, void* context,
                                    uint32_t* threadId)
{
    if (!start)
        return nullptr;
    ThreadHandle* handle = new ThreadHandle;
    handle->start = start;
    handle->context = context;
    static std::atomic<uint32_t> nextId{1};
    handle->id = nextId++;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize > 0)
    {
        // pthreads refuses a stack below its minimum, so a smaller request is raised; 0 keeps the
        // default size.
        if (stackSize < size_t(PTHREAD_STACK_MIN))
            stackSize = size_t(PTHREAD_STACK_MIN);
        pthread_attr_setstacksize(&attributes, stackSize);
    }
    int result = pthread_create(&handle->thread, &attributes, ThreadMain, handle);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        delete handle;
        return nullptr;
    }
    if (threadId)
        *threadId = handle->id;
    return handle;
}

bool SetThreadPriority(ThreadHandle* thread, int priority)
{
    std::lock_guard<std::mutex> lock(thread->latchMutex);
    // The thread copies its priority once on waking, so a later change would have no effect.
    if (thread->resumed)
        return false;
    thread->priority = priority;
    return true;
}

void ResumeThread(ThreadHandle* thread)
{
    {
        std::lock_guard<std::mutex> lock(thread->latchMutex);
        thread->resumed = true;
    }
    thread->latch.notify_one();
}

uint32_t WaitForThread(ThreadHandle* thread)
{
    // A thread can be joined only once, so a repeated wait returns 0, not the exit code. Waiting
    // on a thread that was never resumed blocks.
    if (thread->joined)
        return 0;
    void* code = nullptr;
    pthread_join(thread->thread, &code);
    thread->joined = true;
    return uint32_t(reinterpret_cast<uintptr_t>(code));
}

void CloseThreadHandle(ThreadHandle* thread)
{
    if (!thread)
        return;
    bool wasResumed;
    {
        std::lock_guard<std::mutex> lock(thread->latchMutex);
        wasResumed = thread->resumed;
        if (!wasResumed)
        {
            // Both flags change under one lock, so the waking thread sees the cancellation and
            // returns without calling start.
            thread->cancelled = true;
            thread->resumed = true;
        }
    }
    if (!thread->joined)
    {
        if (!wasResumed)
            thread->latch.notify_one();
        // Even a cancelled thread still uses the handle's mutex as it wakes, so the delete must
        // follow the join. For a running thread this blocks until its routine returns.
        pthread_join(thread->thread, nullptr);
    }
    delete thread;
}

void Sleep(uint32_t milliseconds)
{
    timespec wait{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // nanosleep stores the time left in wait, so a signal does not restart the full delay.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}

// A section must be initialised before its first use and held by no thread when deleted.
void InitializeCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_init(&section->mutex, nullptr); }
void DeleteCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_destroy(&section->mutex); }
void EnterCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_lock(&section->mutex); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_unlock(&section->mutex); }

}  // namespace SLV::win
