// The FFmpeg video decoder. Open checks the file and its two streams on the
// caller's thread; Start decodes on a thread of its own. Every ending of the
// thread frees what FFmpeg gave it, so a decoder plays its file once.
#pragma once

#include "audio/VideoDecoder.h"

#include <atomic>
#include <string>
#include <thread>

struct AVCodecContext;
struct AVFormatContext;

namespace SLV {

class VideoDecoderFFMpeg : public VideoDecoder
{
public:
    // The decoder of a file (a full native path), or none after logging why.
    static std::unique_ptr<VideoDecoderFFMpeg> Open(const std::string& path);

    ~VideoDecoderFFMpeg() override;
    VideoDecoderFFMpeg(const VideoDecoderFFMpeg&) = delete;
    VideoDecoderFFMpeg& operator=(const VideoDecoderFFMpeg&) = delete;

    bool Start(FrameCallback callback) override;
    void Stop() override;
    bool IsFinished() const override;
    void GetVideoSize(int& width, int& height) const override;
    int64_t GetFrameCount() const override;
    void GetAudioFormat(int& channels, int& sampleRate) const override;

private:
    VideoDecoderFFMpeg(AVFormatContext* formatContext, AVCodecContext* videoCodecContext, int videoStreamIndex,
                       AVCodecContext* audioCodecContext, int audioStreamIndex, int64_t frameCount);

    // An opened decoder context for a stream of the file, or none after logging why.
    static AVCodecContext* OpenCodec(AVFormatContext* formatContext, int streamIndex);
    void DecodeLoop();
    // Frees the codecs and the input; the thread's endings and the destructor.
    void CloseInput();

    FrameCallback mFrameCallback;
    std::thread mDecoderThread;
    std::atomic<bool> mStopFlag{false};
    AVFormatContext* mFormatContext = nullptr;
    AVCodecContext* mVideoCodecContext = nullptr;
    int mVideoStreamIndex = -1;
    int64_t mFrameCount = 0;
    std::atomic<bool> mFinishedFlag{false};
    AVCodecContext* mAudioCodecContext = nullptr;
    int mAudioStreamIndex = -1;

    // Read on the caller's thread while the decoder thread may be freeing the
    // codec contexts, so they are kept from the open.
    int mWidth = 0;
    int mHeight = 0;
    int mChannels = 0;
    int mSampleRate = 0;
};

}  // namespace SLV
