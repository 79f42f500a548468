/*
 * Wraps a platform thread whose owner calls Create, Run, Join and Destroy in that order.
 */
#include "audio/mixer/AudioThread.h"

#include "audio/mixer/AudioAllocator.h"
#include "platform/win/WinThreads.h"

namespace SLV {

namespace {

const int kThreadPriorities[5] = {
    win::THREAD_PRIORITY_NORMAL,       win::THREAD_PRIORITY_BELOW_NORMAL, win::THREAD_PRIORITY_ABOVE_NORMAL,
    win::THREAD_PRIORITY_HIGHEST,      win::THREAD_PRIORITY_ABOVE_NORMAL,
};

uint32_t ThreadEntry(void* context)
{
    AudioThread* thread = static_cast<AudioThread*>(context);
    return uint32_t(thread->mStart(thread->mContext));
}

}  // namespace

AudioThread* AudioThread::Create(StartFunction start, void* context, int priorityIndex, size_t stackSize)
{
    if (!start || priorityIndex < 0 || priorityIndex > 4)
        return nullptr;
    AudioThread* thread = AudioNew<AudioThread>();
    if (!thread)
        return nullptr;
    thread->mStart = start;
    thread->mContext = context;
    thread->mPriorityIndex = priorityIndex;
    thread->mStackSize = stackSize;
    // Created suspended so that the priority is set before start runs. The new thread reads its
    // start function and context from this object, which must therefore outlive it.
    thread->mHandle = win::CreateThreadSuspended(stackSize, ThreadEntry, thread, &thread->mThreadId);
    if (!thread->mHandle)
    {
        AudioDelete(thread);
        return nullptr;
    }
    win::SetThreadPriority(thread->mHandle, kThreadPriorities[priorityIndex]);
    return thread;
}

int AudioThread::Run()
{
    win::ResumeThread(mHandle);
    return 1;
}

int AudioThread::Join()
{
    win::WaitForThread(mHandle);
    return 1;
}

// Closing the handle does not stop the thread, so Join has to come first.
void AudioThread::Destroy()
{
    win::CloseThreadHandle(mHandle);
    AudioDelete(this);
}

// A negative time becomes 0; cast directly, -1 would turn into 4294967295 ms.
void AudioThread::Sleep(int milliseconds) { win::Sleep(milliseconds > 0 ? uint32_t(milliseconds) : 0); }

}  // namespace SLV
