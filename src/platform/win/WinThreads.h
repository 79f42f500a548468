// Stand-in for the Windows thread and lock services the audio mixer uses:
// threads created suspended with a stack size and a priority, resumed and
// joined; plain mutexes; millisecond sleep. Built on POSIX threads: a start
// latch holds a new thread until it is resumed, and the priority becomes the
// thread's nice value when it starts (a refusal is ignored: raising it needs
// privileges the game does not have).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace SLV::win {

struct ThreadHandle;

// The start function's result is the thread's exit code.
using ThreadStartRoutine = uint32_t (*)(void* context);

enum : int
{
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
};

// Creates a thread that waits until ResumeThread before it runs start.
// stackSize 0 takes the system's default. Null when no thread can be made.
ThreadHandle* CreateThreadSuspended(size_t stackSize, ThreadStartRoutine start, void* context,
                                    uint32_t* threadId);
// Stores the priority that the thread takes when it starts; false for a
// thread already resumed.
bool SetThreadPriority(ThreadHandle* thread, int priority);
void ResumeThread(ThreadHandle* thread);
// Waits without time limit for the thread to end; returns its exit code.
uint32_t WaitForThread(ThreadHandle* thread);
// Releases the handle. A thread never resumed ends without running its start
// function; a running one is waited for, since it still reads its handle.
void CloseThreadHandle(ThreadHandle* thread);

void Sleep(uint32_t milliseconds);

// A plain, non-recursive lock that lives wherever its owner puts it.
struct CRITICAL_SECTION
{
    pthread_mutex_t mutex;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

}  // namespace SLV::win
