/*
 * Runs the recorded command buffers at frame end and switches between the instant, deferred and
 * threaded modes. In threaded mode EndFrame first takes the result of the previous job, so the
 * records, the buffers and the mesh states change only after that job is over; then it submits the
 * buffer just recorded. The mode flags, the mesh copies and the thread holding the context must
 * change together, which is why both mode switches set all three.
 */
#include "render/gl/GLFrames.h"

#include <SDL2/SDL_video.h>

#include <utility>

#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// The accessor belongs to the slot: here 133 to 136 are written as timers, 139 and 140 as floats,
// 172 and 173 as integers.
enum RenderStatSlot
{
    StatSwapData = 133,
    StatDeleteObjects = 134,
    StatProcessCommands = 135,
    StatFlipBuffer = 136,
    StatRenderThread = 139,
    StatWaitRenderThread = 140,
    StatTexturesDataSize = 172,
    StatPicturesDataSize = 173,
};

// Times a block into a timer slot of the statistics table.
class StatScope
{
public:
    explicit StatScope(int slot) : mSlot(slot), mStart(ReadPerformanceCounter()) {}
    ~StatScope()
    {
        // The logger is looked up when the block ends; without one the measurement is dropped.
        if (!gSLVLogger)
            return;
        StatTimerValue& t = gSLVLogger->items[mSlot].Timer();
        t.start = mStart;
        t.stop = ReadPerformanceCounter();
        t.ticks = t.stop - t.start;
        t.samples = 1;
    }

private:
    int mSlot;
    int64_t mStart;
};

void SetStatFloat(int slot, float value)
{
    if (gSLVLogger)
        gSLVLogger->items[slot].Float() = value;
}

// A failing counter gives the time stamp 1.
double NowMs()
{
    double now = GetTimeMs();
    return now > 0.0 ? now : 1.0;
}

}  // namespace

void GLFrames::SetModeText(const char* text)
{
    if (gSLVOptions)
        gSLVOptions->mRendererModeText = text;
}

// Also the way out of threaded mode, for either value of on: it ends the job, puts the mesh copies
// where the new mode reads them and takes the context back to the calling thread.
void GLFrames::SetInstantMode(bool on)
{
    // A matching instant flag is not enough while threaded, because the context still has to come
    // back to this thread.
    if (uint8_t(on) == mInstant && !mThreaded)
        return;
    // The job reads the render states and holds the context, so it must end before the exchange
    // and the MakeCurrent below.
    if (mThreaded)
        WaitForRenderJob(nullptr, nullptr, nullptr);
    if (on && !mInstant)
    {
        // The swap is an exchange, so a second one would undo the first; the flag keeps it to one
        // per entry.
        if (!mCopiesSwappedForInstant)
        {
            mRenderer.Records().SwapMeshCopies(true);
            mCopiesSwappedForInstant = 1;
        }
    }
    else if (!on && mInstant)
    {
        if (mCopiesSwappedForInstant)
        {
            mRenderer.Records().SwapMeshCopies(false);
            mCopiesSwappedForInstant = 0;
        }
    }
    mInstant = on ? 1 : 0;
    mThreaded = 0;
    mRenderer.mComs[0].mInstant = mInstant;
    mRenderer.mComs[1].mInstant = mInstant;
    if (mRenderer.Context().mWindow && mRenderer.Context().mContext)
        SDL_GL_MakeCurrent(mRenderer.Context().mWindow, static_cast<SDL_GLContext>(mRenderer.Context().mContext));
    SetModeText(on ? "instant" : "not instant, not threaded");
}

void GLFrames::StartThreadedMode()
{
    if (mThreaded)
        return;
    mThreaded = 1;
    // Leaving instant mode directly: the arrays go back to the render side before a job can read
    // them.
    if (mInstant && mCopiesSwappedForInstant)
    {
        mRenderer.Records().SwapMeshCopies(false);
        mCopiesSwappedForInstant = 0;
    }
    mInstant = 0;
    mRenderer.mComs[0].mInstant = 0;
    mRenderer.mComs[1].mInstant = 0;
    SetModeText("threaded");
    // A context can be current on one thread only, so it is let go here for RenderJob to pick up.
    if (mRenderer.Context().mWindow)
        SDL_GL_MakeCurrent(mRenderer.Context().mWindow, nullptr);
}

// The threaded preference wins over the instant one. With the defaults (threaded 0, instant 1)
// this ends in instant mode.
void GLFrames::ApplyPreferredMode()
{
    if (mPreferredThreaded)
        StartThreadedMode();
    else
        SetInstantMode(mPreferredInstant != 0);
}

void GLFrames::EndFrame()
{
    if (gSLVLogger)
    {
        gSLVLogger->items[StatTexturesDataSize].Int() = gTextureMan ? gTextureMan->mMemoryTotal.load() : 0;
        gSLVLogger->items[StatPicturesDataSize].Int() = gPictureMan ? gPictureMan->mByteTotal.load() : 0;
    }
    if (mThreaded)
    {
        {
            // In threaded mode this slot times the wait for the previous frame's job, not the
            // execution of commands on this thread.
            StatScope timer(StatProcessCommands);
            float jobTime = 0.0f;
            float waitTime = 0.0f;
            WaitForRenderJob(&jobTime, &waitTime, nullptr);
            SetStatFloat(StatRenderThread, jobTime);
            SetStatFloat(StatWaitRenderThread, waitTime);
        }
        {
            StatScope timer(StatDeleteObjects);
            // Must come before the buffer swap: the delete commands go to the current buffer,
            // behind the draws of the frame being finished.
            mRenderer.Records().CollectReleased();
            mRenderer.Records().DeleteCollected();
        }
        {
            StatScope timer(StatSwapData);
            // After this the other buffer is the frame just recorded, which RenderJob executes,
            // and the current one is the buffer the last job emptied.
            std::swap(mRenderer.mCurrentCom, mRenderer.mOtherCom);
            if (!mInstant)
                mRenderer.Records().HandOverMeshes();
        }
        {
            StatScope timer(StatFlipBuffer);
            // Submitted last, since the job starts reading the other buffer and the render states
            // at once.
            if (gThreadPoolPair)
                TaskWithArguments(gThreadPoolPair->mRenderPool, mPendingJob, &GLFrames::RenderJob, &mRenderer);
            else
            {
                // Without a render pool the job runs here; the result is taken as from the pool.
                std::promise<float> done;
                mPendingJob = done.get_future();
                done.set_value(RenderJob(&mRenderer));
            }
        }
        return;
    }
    {
        StatScope timer(StatDeleteObjects);
        // Recorded before ProcessBuffer below, so the deletions run in this same frame, after its
        // draws.
        mRenderer.Records().CollectReleased();
        mRenderer.Records().DeleteCollected();
    }
    {
        StatScope timer(StatSwapData);
        // In instant mode the handlers draw from the recorded state, so there is nothing to hand
        // over.
        if (!mInstant)
            mRenderer.Records().HandOverMeshes();
    }
    {
        StatScope timer(StatProcessCommands);
        mRenderer.mCurrentCom->ProcessBuffer();
        mRenderer.mCurrentCom->Empty();
    }
    StatScope flip(StatFlipBuffer);
}

// Takes the context for the length of the job and lets it go before returning, so that once the
// future is ready another thread can make it current.
float GLFrames::RenderJob(Renderer* renderer)
{
    double start = NowMs();
    SDL_Window* window = renderer->Context().mWindow;
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(renderer->Context().mContext));
    renderer->mOtherCom->ProcessBuffer();
    renderer->mOtherCom->Empty();
    SDL_GL_MakeCurrent(window, nullptr);
    renderer->mOtherCom->TakeBufferStats();
    return float(NowMs() - start);
}

bool GLFrames::WaitForRenderJob(float* jobTime, float* waitTime, int32_t* bufferStats)
{
    // Taking the result makes the future invalid, so a second call for the same job returns false
    // and leaves the outputs untouched.
    if (!mPendingJob.valid())
        return false;
    double start = GetTimeMs();
    float job = mPendingJob.get();
    double waited = GetTimeMs() - start;
    if (jobTime)
        *jobTime = job;
    if (waitTime)
        *waitTime = float(waited);
    // The array must have room for ten values. They come from the other buffer, so they belong to
    // this job only until the buffers are swapped again.
    if (bufferStats)
        for (int i = 0; i < 10; ++i)
            bufferStats[i] = mRenderer.mOtherCom->mBufferStats[i];
    return true;
}

}  // namespace SLV
