// The video decoder interface: a decoder opened on one file delivers its
// pictures as RGBA on a thread of its own to a frame callback that the video
// player supplies. The player owns the decoder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace SLV {

class VideoDecoder
{
public:
    // One delivered picture.
    struct VideoDataInfo
    {
        std::vector<uint8_t> mBytes;   // RGBA, 4 bytes per pixel, rows top to bottom
        int mLineSize = 0;             // bytes per row
        float mTime = 0.0f;            // presentation time in seconds
        int mFrameIndex = 0;           // 0 for the first delivered picture
    };
    // 16-bit samples; the decoder never fills one.
    struct AudioDataInfo
    {
        std::vector<int16_t> mSamples;
    };
    // Runs on the decoder's thread. It may move the pictures out of the
    // pointers; what it leaves is deleted after the call. False ends decoding.
    using FrameCallback =
        std::function<bool(std::unique_ptr<VideoDataInfo>&&, std::unique_ptr<AudioDataInfo>&&)>;

    virtual ~VideoDecoder() = default;
    // Starts decoding on the decoder's own thread; an opened decoder is started once.
    virtual bool Start(FrameCallback callback) = 0;
    // Joins the thread. Never from inside the callback; a blocked callback must
    // be released by its owner first.
    virtual void Stop() = 0;
    // True once the thread left its packet loop at the end of the file, on an
    // audio error or on Stop.
    virtual bool IsFinished() const = 0;
    virtual void GetVideoSize(int& width, int& height) const = 0;
    // The container's frame count of the video; 0 when it does not state one.
    virtual int64_t GetFrameCount() const = 0;
    virtual void GetAudioFormat(int& channels, int& sampleRate) const = 0;
};

}  // namespace SLV
