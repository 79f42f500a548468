// Turns the browser's PNG frames into RGBA pixel buffers on a thread of its
// own, so neither the main thread nor the pipe's reader waits for a decode.
// Each view has one slot that keeps only its newest frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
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
    uint64_t mSerial = 0;   // raised by each decoded frame
    uint64_t mQueued = 0;   // frames handed to the decoder and not yet done
    uint64_t mRequest = 0;  // the capture asked of the browser and not yet answered, 0 for none
};

// Decodes a base64 PNG into RGBA pixels, bottom row first; false when it is not one.
bool DecodePngFrame(const std::string& base64, std::vector<uint8_t>& pixels, int& width, int& height);

class FrameDecoder
{
public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Queues a frame; a frame for the same slot still waiting is replaced.
    void Queue(const std::shared_ptr<FrameSlot>& slot, std::string base64);
    // Waits until nothing is queued or being decoded.
    void Drain();

private:
    struct Job
    {
        std::shared_ptr<FrameSlot> mSlot;
        std::string mData;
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
