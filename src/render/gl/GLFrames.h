// Where recorded commands run. Instant: each recording operation runs at
// once. Deferred: the whole buffer at frame end, on the main thread.
// Threaded: frame end hands the buffer to the render thread and the main
// thread records the next frame meanwhile. The context is current on exactly
// one thread: the main thread in the first two modes, the render thread
// during a job in threaded mode.
#pragma once

#include <cstdint>
#include <future>

namespace SLV {

class Renderer;

class GLFrames
{
public:
    explicit GLFrames(Renderer& renderer) : mRenderer(renderer) {}

    void SetInstantMode(bool on);
    void StartThreadedMode();
    void ApplyPreferredMode();

    // Finishes the frame recorded in the renderer's current buffer.
    void EndFrame();
    // Waits for the job last submitted when its result was not taken; outputs may be null.
    bool WaitForRenderJob(float* jobTime, float* waitTime, int32_t* bufferStats);
    // The task of the render thread; returns the milliseconds it took.
    static float RenderJob(Renderer* renderer);

    uint8_t mInstant = 0;
    uint8_t mThreaded = 0;
    uint8_t mPreferredInstant = 1;
    uint8_t mPreferredThreaded = 0;
    // The meshes' render copies stand swapped in for instant mode.
    uint8_t mCopiesSwappedForInstant = 1;
    std::future<float> mPendingJob;

private:
    void SetModeText(const char* text);

    Renderer& mRenderer;
};

}  // namespace SLV
