// A worker thread of the mixer: created suspended with a stack size and a
// priority, then run, joined and destroyed by its owner.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SLV {

namespace win {
struct ThreadHandle;
}

struct AudioThread
{
    using StartFunction = int (*)(void* context);

    StartFunction mStart = nullptr;
    win::ThreadHandle* mHandle = nullptr;
    void* mContext = nullptr;
    uint32_t mThreadId = 0;
    int mPriorityIndex = 0;  // 0 normal, 1 below normal, 2 above normal, 3 highest, 4 above normal
    size_t mStackSize = 0;

    // A suspended thread that will call start(context); null on failure.
    static AudioThread* Create(StartFunction start, void* context, int priorityIndex, size_t stackSize);
    // Lets the thread run.
    int Run();
    // Waits without time limit for the start function to return.
    int Join();
    // Closes the handle and frees the object.
    void Destroy();
    static void Sleep(int milliseconds);
};

}  // namespace SLV
