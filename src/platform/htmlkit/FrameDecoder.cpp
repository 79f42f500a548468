/*
 * Decodes queued PNG frames on one worker thread and hands them over through each view's slot.
 * Queue adds a job or overwrites the waiting one, Run decodes it and swaps the pixels into the
 * slot, and FrameTaken releases the acknowledgements held there. The queue and the slots have
 * separate mutexes, and acknowledgements are called with neither held.
 */
#include "platform/htmlkit/FrameDecoder.h"

#include <pthread.h>

#include <cstring>

#include <stb_image.h>

#include "platform/htmlkit/BrowserMessages.h"

namespace SLV {

bool DecodePngFrame(const std::string& base64, std::vector<uint8_t>& pixels, int& width, int& height,
                    std::string& scratch)
{
    // stb_image takes the length as an int, hence the upper limit.
    if (!DecodeBase64(base64, scratch) || scratch.empty() || scratch.size() > size_t(INT32_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(scratch.data()), int(scratch.size()), &w,
                                          &h, &channels, 4);
    if (!data)
        return false;
    // Bottom row first, as GL textures hold pictures: the upload then needs no flip.
    const size_t row = size_t(w) * 4;
    pixels.resize(row * size_t(h));
    // With h = 3, decoded row 0 lands in row 2 and row 2 in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + size_t(h - 1 - y) * row, data + size_t(y) * row, row);
    stbi_image_free(data);
    width = w;
    height = h;
    return true;
}

// mThread is declared last, so the mutex, conditions and queue exist before Run uses them.
FrameDecoder::FrameDecoder() : mThread([this] { Run(); })
{
}

FrameDecoder::~FrameDecoder()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    mThread.join();
}

void FrameDecoder::Queue(const std::shared_ptr<FrameSlot>& slot, std::string base64, Ack ack)
{
    Ack replaced;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A job already being decoded has left mJobs, so a newer frame for its slot is queued
        // behind it.
        bool found = false;
        for (Job& job : mJobs)
            if (job.mSlot == slot)
            {
                job.mData = std::move(base64);
                replaced = std::move(job.mAck);
                job.mAck = std::move(ack);
                found = true;
                break;
            }
        if (!found)
            mJobs.push_back({slot, std::move(base64), std::move(ack)});
    }
    // The browser counts the frames it sent and waits for their acknowledgements.
    if (replaced)
        replaced();
    mWake.notify_one();
}

void FrameDecoder::Drain()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return mJobs.empty() && !mBusy; });
}

void FrameDecoder::FrameTaken(FrameSlot& slot)
{
    std::vector<Ack> held;
    {
        std::lock_guard<std::mutex> lock(slot.mMutex);
        slot.mTaken = true;
        held.swap(slot.mHeldAcks);
    }
    for (Ack& ack : held)
        if (ack)
            ack();
}

void FrameDecoder::Run()
{
    pthread_setname_np(pthread_self(), "slv-frames");
    std::vector<uint8_t> pixels;
    std::string scratch;
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // Cleared only here, after the last job's acknowledgement ran, so Drain also waits for
            // that call.
            mBusy = false;
            mIdle.notify_all();
            mWake.wait(lock, [this] { return mQuit || !mJobs.empty(); });
            if (mQuit)
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            mBusy = true;
        }
        int w = 0, h = 0;
        const bool ok = DecodePngFrame(job.mData, pixels, w, h, scratch);
        Ack now;
        {
            std::lock_guard<std::mutex> lock(job.mSlot->mMutex);
            // Must read mTaken before it is reset below. The first frame finds it true and is
            // acknowledged at once; a second, decoded before FrameTaken, has its acknowledgement
            // held. A failed decode leaves nothing to take, so it is acknowledged immediately.
            if (!ok || job.mSlot->mTaken)
                now = std::move(job.mAck);
            else if (job.mAck)
                job.mSlot->mHeldAcks.push_back(std::move(job.mAck));
            if (ok)
            {
                // The swap hands back the slot's old buffer, whose memory the next decode reuses.
                job.mSlot->mPixels.swap(pixels);
                job.mSlot->mWidth = w;
                job.mSlot->mHeight = h;
                job.mSlot->mTaken = false;
                ++job.mSlot->mSerial;
            }
        }
        if (now)
            now();
    }
}

}  // namespace SLV
