// Turns the browser's PNG frames into RGBA pixel buffers on a thread of its
// own, so neither the main thread nor the pipe's reader waits for a decode.
// Each view has one slot that keeps only its newest frame.
//
// The browser sends a view's next frame only once the last one is
// acknowledged. A frame is acknowledged as soon as it is decoded when the one
// before it was taken, else when it is taken: a page that paints at 60 frames
// a second reaches a shown view at the decoder's pace, and a view that nobody
// shows holds the browser after one frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SLV {

struct FrameSlot
{
    std::mutex mMutex;
    std::vector<uint8_t> mPixels;  // RGBA, bottom row first
    int mWidth = 0;
    int mHeight = 0;
    uint64_t mSerial = 0;  // raised by each decoded frame
    bool mTaken = true;    // the newest frame was taken (or there is none yet)
    // The acknowledgements of the frames decoded since the last take, held
    // until the newest is taken (the browser may have a few frames out).
    std::vector<std::function<void()>> mHeldAcks;
};

// Decodes a base64 PNG into RGBA pixels, bottom row first; false when it is
// not one. scratch holds the PNG bytes and is kept for the next frame.
bool DecodePngFrame(const std::string& base64, std::vector<uint8_t>& pixels, int& width, int& height,
                    std::string& scratch);

class FrameDecoder
{
public:
    using Ack = std::function<void()>;

    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Queues a frame with its acknowledgement (any thread; none for a frame
    // the engine asked for); a frame for the same slot still waiting is
    // replaced, and acknowledged at once.
    void Queue(const std::shared_ptr<FrameSlot>& slot, std::string base64, Ack ack);
    // Waits until nothing is queued or being decoded.
    void Drain();
    // Marks the slot's newest frame taken and sends its held acknowledgement.
    static void FrameTaken(FrameSlot& slot);

private:
    struct Job
    {
        std::shared_ptr<FrameSlot> mSlot;
        std::string mData;
        Ack mAck;
    };
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Job> mJobs;
    bool mBusy = false;
    bool mQuit = false;
    std::thread mThread;
};

}  // namespace SLV
