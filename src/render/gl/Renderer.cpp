/*
 * Owns the GL context and decides when and on which thread recorded commands reach GL. Commands
 * are recorded into mCurrentCom; in threaded mode EndFrame swaps it with mOtherCom and RenderJob
 * plays that one, while otherwise EndFrame plays mCurrentCom on the calling thread. A GL context
 * can be current on one thread at a time, so RenderJob takes it and lets it go again, and
 * SetInstantMode waits for the job before it takes the context back. Create ends in threaded mode,
 * and Resize and ReleaseGL switch to instant mode before they touch GL.
 */
#include "render/Renderer.h"

#include <SDL2/SDL_video.h>

#include <cstdlib>

#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

Renderer* gRenderer = nullptr;

namespace {

// Indices into gSLVLogger->items, so the numbers must agree with the layout of that table.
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
        // Without a logger the measurement is dropped. The slot is written when the scope ends, so
        // a timed block needs braces of its own.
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

Renderer::Renderer() : mGL(std::make_unique<GLFunctions>())
{
    gRenderer = this;
    // Tests and benchmarks run unsynchronised.
    if (std::getenv("SLV_NO_VSYNC"))
        mVerticalSync = 0;
    // Both command buffers point at the function table that mGL owns.
    mComs[0].mGL = mGL.get();
    mComs[1].mGL = mGL.get();
}

Renderer::~Renderer()
{
    Destroy();
}

void Renderer::StoreSize(const VectorI& size)
{
    mGivenWidth = size.mX;
    mGivenHeight = size.mY;
    mGivenSize = size;
    mGivenSizeF = VectorF(float(size.mX), float(size.mY));
}

// The size must not be zero, as its inverses are taken here. On success the calling thread no
// longer holds the context when this returns; on failure threaded mode is not started and the
// result is false.
bool Renderer::Create(SDL_Window* window, const VectorI& size)
{
    StoreSize(size);
    mWidth = size.mX;
    mHeight = size.mY;
    mWidthInv = 1.0f / float(size.mX);
    mHeightInv = 1.0f / float(size.mY);
    mContextOk = 0;
    mContextOk = CreateContext(window) ? 1 : 0;
    if (mContextOk)
        Init();
    mCreatedOk = mContextOk;
    if (mContextOk)
    {
        mPreferredInstant = 0;
        mPreferredThreaded = 1;
        StartThreadedMode();
    }
    return mCreatedOk;
}

void Renderer::SetContextAttributes()
{
    // 32-bit colour, double-buffered, no depth or stencil, and a compatibility
    // context as the programs expect.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Acts on the context current on this thread. SDL returns 0 on success, so the plain interval 1 is
// tried when the driver refuses adaptive sync.
bool Renderer::ApplyVerticalSync()
{
    if (!mVerticalSync)
        return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync lets a late frame go at once instead of waiting a whole refresh.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool Renderer::CreateContext(SDL_Window* window)
{
    LogLine("Creating GL rendering context");
    mWindow = window;
    SetContextAttributes();
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return false;
    // Kept before the context is made current, so ReleaseGL can still delete it if that step
    // fails.
    mContext = context;
    bool current = SDL_GL_MakeCurrent(window, context) == 0;
    if (current)
        ApplyVerticalSync();

    mGL->Load();
    mComs[0].mGL = mGL.get();
    mComs[1].mGL = mGL.get();

    if (gSLVOptions)
    {
        auto text = [](GLenum name) {
            // glGetString returns null on an error, and a std::string must not be built from null.
            const GLubyte* s = glGetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        gSLVOptions->mGLVendor = text(GL_VENDOR);
        gSLVOptions->mGLRenderer = text(GL_RENDERER);
        gSLVOptions->mGLVersion = text(GL_VERSION);
        gSLVOptions->mGLExtensions = text(GL_EXTENSIONS);
    }
    return current;
}

void Renderer::Init()
{
    if (!mContextOk)
        return;
    LogLine("Initializing Renderer");
    for (GLRenderCom& com : mComs)
    {
        com.mWidth = mWidth;
        com.mHeight = mHeight;
        com.mWidthInv = mWidthInv;
        com.mHeightInv = mHeightInv;
        GLint framebuffer = 0;
        // The window's framebuffer is asked for instead of taken as 0; ApplySize binds this name
        // again later.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        com.mDefaultFramebuffer = uint32_t(framebuffer);
    }
    LogLine("Creating render textures");
    LogLine("Loading shaders...");
    mShaders.LoadShaders();
    mShaders.ShareWithComs();
    LogLine("...shaders loaded");
    mRecords.mMainRenderTexture = mRecords.CreateRenderTexture(VectorI(mWidth, mHeight), 3, true);
    mComs[0].mLightMap = mRecords.mMainRenderTexture;
    mComs[1].mLightMap = mRecords.mMainRenderTexture;
    mCurrentCom->Empty();
}

void Renderer::Destroy()
{
    // ReleaseGL clears both members, so a Destroy from the destructor after an explicit one does
    // not release GL twice.
    if (mContext || mCreatedOk)
        ReleaseGL();
    mBytes.Free();
    if (gRenderer == this)
        gRenderer = nullptr;
}

bool Renderer::ReleaseGL()
{
    // Ends a running job and brings the context to this thread, which the deletions below need.
    SetInstantMode(true);
    mCurrentCom->Empty();
    mRecords.ReleaseAll();
    mRecords.CollectReleased();
    mRecords.DeleteCollected();
    mRecords.CollectReleased();
    mRecords.DeleteCollected();
    mCurrentCom->Empty();
    mRecords.mTouchedMeshes.count = 0;
    if (mWindow)
        SDL_GL_MakeCurrent(mWindow, nullptr);
    if (mContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mContextOk = 0;
    mRecords.mGLTextures.DeleteAll();
    mCreatedOk = 0;
    return true;
}

// Leaves the renderer in instant mode; ApplyPreferredMode brings back the preferred one.
bool Renderer::Resize(const VectorI& size)
{
    SetInstantMode(true);
    StoreSize(size);
    mCreatedOk = ApplySize(size) ? 1 : 0;
    return mCreatedOk;
}

bool Renderer::ApplySize(const VectorI& size)
{
    // An unchanged size skips the costly part: new render textures and a shader reload.
    if (size.mX == mWidth && size.mY == mHeight)
        return true;
    mWidth = size.mX;
    mHeight = size.mY;
    mWidthInv = 1.0f / float(size.mX);
    mHeightInv = 1.0f / float(size.mY);
    for (GLRenderCom& com : mComs)
    {
        com.mWidth = mWidth;
        com.mHeight = mHeight;
        com.mWidthInv = mWidthInv;
        com.mHeightInv = mHeightInv;
    }
    if (mGL->mFramebuffersComplete)
        mGL->glBindFramebuffer(GL_FRAMEBUFFER, mCurrentCom->mDefaultFramebuffer);
    mCurrentCom->mLightMapBound = 0;
    glViewport(0, 0, mWidth, mHeight);
    mRecords.ResizeRenderTextures(size);
    // Loading writes the inverse size into the programs that use it, so the new size must be
    // stored before this.
    mShaders.ReloadShaders();
    mResized = 1;
    mCurrentCom->Empty();
    return true;
}

void Renderer::SetModeText(const char* text)
{
    if (gSLVOptions)
        gSLVOptions->mRendererModeText = text;
}

// Moves to one of the two unthreaded modes and makes the context current on the calling thread.
// The early return needs mThreaded to be off, because threaded mode has mInstant at 0 as well and
// a plain comparison would take it for the "not instant" mode.
void Renderer::SetInstantMode(bool on)
{
    if (uint8_t(on) == mInstant && !mThreaded)
        return;
    // The job may still hold the context and be playing mOtherCom, so it must finish before
    // anything changes.
    if (mThreaded)
        WaitForRenderJob(nullptr, nullptr, nullptr);
    if (on && !mInstant)
    {
        // The flag pairs the swaps: one on entering instant mode, one on leaving it, here or in
        // StartThreadedMode.
        if (!mCopiesSwappedForInstant)
        {
            mRecords.SwapMeshCopies(true);
            mCopiesSwappedForInstant = 1;
        }
    }
    else if (!on && mInstant)
    {
        if (mCopiesSwappedForInstant)
        {
            mRecords.SwapMeshCopies(false);
            mCopiesSwappedForInstant = 0;
        }
    }
    mInstant = on ? 1 : 0;
    mThreaded = 0;
    mComs[0].mInstant = mInstant;
    mComs[1].mInstant = mInstant;
    if (mWindow && mContext)
        SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    SetModeText(on ? "instant" : "not instant, not threaded");
}

// Starts no thread itself: it undoes the instant mode's mesh swap and lets go of the context so
// that RenderJob can take it. The first job is issued by the next EndFrame.
void Renderer::StartThreadedMode()
{
    if (mThreaded)
        return;
    mThreaded = 1;
    if (mInstant && mCopiesSwappedForInstant)
    {
        mRecords.SwapMeshCopies(false);
        mCopiesSwappedForInstant = 0;
    }
    mInstant = 0;
    mComs[0].mInstant = 0;
    mComs[1].mInstant = 0;
    SetModeText("threaded");
    if (mWindow)
        SDL_GL_MakeCurrent(mWindow, nullptr);
}

void Renderer::ApplyPreferredMode()
{
    if (mPreferredThreaded)
        StartThreadedMode();
    else
        SetInstantMode(mPreferredInstant != 0);
}

// Closes a frame. With a render pool, the commands of frame 1 play while frame 2 is being
// recorded, and the EndFrame of frame 2 waits for them before it hands over its own, so at most
// one job is pending.
void Renderer::EndFrame()
{
    if (gSLVLogger)
    {
        gSLVLogger->items[StatTexturesDataSize].Int() = gTextureMan ? gTextureMan->mMemoryTotal.load() : 0;
        gSLVLogger->items[StatPicturesDataSize].Int() = gPictureMan ? gPictureMan->mByteTotal.load() : 0;
    }
    if (mThreaded)
    {
        {
            StatScope timer(StatProcessCommands);
            float jobTime = 0.0f;
            float waitTime = 0.0f;
            // On the first threaded frame no job is pending, and both times stay 0.
            WaitForRenderJob(&jobTime, &waitTime, nullptr);
            SetStatFloat(StatRenderThread, jobTime);
            SetStatFloat(StatWaitRenderThread, waitTime);
        }
        {
            StatScope timer(StatDeleteObjects);
            // The last job has ended and the next has not begun, so no job is playing commands
            // while released objects are collected.
            mRecords.CollectReleased();
            mRecords.DeleteCollected();
        }
        {
            StatScope timer(StatSwapData);
            // RenderJob emptied mOtherCom, so recording goes on in an empty buffer while the
            // finished frame waits in the other.
            std::swap(mCurrentCom, mOtherCom);
            if (!mInstant)
                mRecords.HandOverMeshes();
        }
        {
            StatScope timer(StatFlipBuffer);
            if (gThreadPoolPair)
                TaskWithArguments(gThreadPoolPair->mRenderPool, mPendingJob, &Renderer::RenderJob, this);
            else
            {
                // Without a render pool the job runs here; the result is taken as from the pool.
                std::promise<float> done;
                // The future is taken before the promise goes out of scope; the shared state lives
                // on in mPendingJob, so the next wait gets the value.
                mPendingJob = done.get_future();
                done.set_value(RenderJob(this));
            }
        }
        return;
    }
    {
        StatScope timer(StatDeleteObjects);
        mRecords.CollectReleased();
        mRecords.DeleteCollected();
    }
    {
        StatScope timer(StatSwapData);
        if (!mInstant)
            mRecords.HandOverMeshes();
    }
    {
        StatScope timer(StatProcessCommands);
        mCurrentCom->ProcessBuffer();
        mCurrentCom->Empty();
    }
    // Nothing runs in this scope, so the slot shows close to zero instead of an old threaded time.
    StatScope flip(StatFlipBuffer);
}

// Plays and empties mOtherCom, which the recording side must leave alone until WaitForRenderJob
// returns. The context is released before the end so that another thread can take it. Returns the
// elapsed milliseconds.
float Renderer::RenderJob(Renderer* renderer)
{
    double start = NowMs();
    SDL_Window* window = renderer->mWindow;
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(renderer->mContext));
    renderer->mOtherCom->ProcessBuffer();
    renderer->mOtherCom->Empty();
    SDL_GL_MakeCurrent(window, nullptr);
    renderer->mOtherCom->TakeBufferStats();
    return float(NowMs() - start);
}

// Blocks until the pending job is done. Taking the result invalidates the future, so a second call
// returns false and leaves the outputs untouched. Each output may be null; bufferStats needs room
// for ten values, read after the job has finished with them.
bool Renderer::WaitForRenderJob(float* jobTime, float* waitTime, int32_t* bufferStats)
{
    if (!mPendingJob.valid())
        return false;
    double start = GetTimeMs();
    float job = mPendingJob.get();
    double waited = GetTimeMs() - start;
    if (jobTime)
        *jobTime = job;
    if (waitTime)
        *waitTime = float(waited);
    if (bufferStats)
        for (int i = 0; i < 10; ++i)
            bufferStats[i] = mOtherCom->mBufferStats[i];
    return true;
}

}  // namespace SLV
