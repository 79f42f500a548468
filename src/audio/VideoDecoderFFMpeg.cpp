// FFmpeg 5 decodes through send/receive calls: one packet may give no picture
// or several, and a decoder that holds pictures back gives them up when it is
// sent the end of the stream, so the last pictures of the file are drained.
#include "audio/VideoDecoderFFMpeg.h"

#include "foundation/SLVLogger.h"

#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace SLV {

namespace {

// What one run of the decoder thread holds; freed at every ending.
struct DecodeWork
{
    AVFrame* mDecodedFrame = nullptr;
    AVFrame* mRGBAFrame = nullptr;
    AVPacket* mPacket = nullptr;
    SwsContext* mScaleContext = nullptr;
    // The pixels behind mRGBAFrame. av_image_fill_arrays only points the frame at them, so freeing
    // the frame leaves them and the destructor frees them itself.
    uint8_t* mBuffer = nullptr;
    int mBufferSize = 0;
    int mFrameIndex = 0;

    // Each of these calls accepts null, so a run that failed halfway through its allocations is
    // cleaned up the same way.
    ~DecodeWork()
    {
        av_packet_free(&mPacket);
        av_frame_free(&mRGBAFrame);
        av_frame_free(&mDecodedFrame);
        sws_freeContext(mScaleContext);
        av_free(mBuffer);
    }
};

enum class Delivery
{
    GoOn,
    CallbackEnded,
};

}  // namespace

// Opens the container, finds the first video and the first audio stream and opens a codec for
// each. Both streams are required. Each failure releases what was opened before it and returns
// null; on success the new decoder owns all three contexts.
std::unique_ptr<VideoDecoderFFMpeg> VideoDecoderFFMpeg::Open(const std::string& path)
{
    // Only plain files: a file that names others (a playlist) must not reach the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* formatContext = nullptr;
    const int opened = avformat_open_input(&formatContext, path.c_str(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike. After a failed open the format context is already freed and null.
    av_dict_free(&options);
    if (opened != 0)
    {
        SLVLogger::Error("VideoDecoder: Couldn't open file");
        return nullptr;
    }
    if (avformat_find_stream_info(formatContext, nullptr) < 0)
    {
        SLVLogger::Error("VideoDecoder: Couldn't find stream information");
        avformat_close_input(&formatContext);
        return nullptr;
    }
    int videoStream = -1;
    int audioStream = -1;
    for (unsigned i = 0; i < formatContext->nb_streams && (videoStream < 0 || audioStream < 0); ++i)
    {
        const AVMediaType type = formatContext->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && videoStream < 0)
            videoStream = int(i);
        else if (type == AVMEDIA_TYPE_AUDIO && audioStream < 0)
            audioStream = int(i);
    }
    if (videoStream < 0)
    {
        SLVLogger::Error("VideoDecoder: Didn't find a video stream");
        avformat_close_input(&formatContext);
        return nullptr;
    }
    if (audioStream < 0)
    {
        SLVLogger::Error("VideoDecoder: Didn't find a audio stream");
        avformat_close_input(&formatContext);
        return nullptr;
    }
    AVCodecContext* videoCodec = OpenCodec(formatContext, videoStream);
    if (!videoCodec)
    {
        avformat_close_input(&formatContext);
        return nullptr;
    }
    AVCodecContext* audioCodec = OpenCodec(formatContext, audioStream);
    if (!audioCodec)
    {
        avcodec_free_context(&videoCodec);
        avformat_close_input(&formatContext);
        return nullptr;
    }
    const int64_t frameCount = formatContext->streams[videoStream]->nb_frames;
    return std::unique_ptr<VideoDecoderFFMpeg>(new VideoDecoderFFMpeg(formatContext, videoCodec, videoStream,
                                                                      audioCodec, audioStream, frameCount));
}

// Returns an opened context that the caller must free, or null after logging the reason.
AVCodecContext* VideoDecoderFFMpeg::OpenCodec(AVFormatContext* formatContext, int streamIndex)
{
    const AVCodecParameters* parameters = formatContext->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
    {
        SLVLogger::Error("VideoDecoder: Unsupported codec");
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // The stream's parameters have to be in the context before avcodec_open2, as decoders read
    // their setup data from it. avcodec_free_context also takes the null of a failed allocation.
    if (!context || avcodec_parameters_to_context(context, parameters) < 0)
    {
        SLVLogger::Error("VideoDecoder: Couldn't copy codec context");
        avcodec_free_context(&context);
        return nullptr;
    }
    if (avcodec_open2(context, codec, nullptr) < 0)
    {
        SLVLogger::Error("VideoDecoder: Could not open codec");
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

// Size and sound format are copied out because DecodeLoop frees the codec contexts when it ends,
// while the getters must still answer.
VideoDecoderFFMpeg::VideoDecoderFFMpeg(AVFormatContext* formatContext, AVCodecContext* videoCodecContext,
                                       int videoStreamIndex, AVCodecContext* audioCodecContext,
                                       int audioStreamIndex, int64_t frameCount)
    : mFormatContext(formatContext),
      mVideoCodecContext(videoCodecContext),
      mVideoStreamIndex(videoStreamIndex),
      mFrameCount(frameCount),
      mAudioCodecContext(audioCodecContext),
      mAudioStreamIndex(audioStreamIndex),
      mWidth(videoCodecContext->width),
      mHeight(videoCodecContext->height),
      mChannels(audioCodecContext->ch_layout.nb_channels),
      mSampleRate(audioCodecContext->sample_rate)
{
}

// The thread has to be joined first: it uses the callback and the contexts released here.
VideoDecoderFFMpeg::~VideoDecoderFFMpeg()
{
    Stop();
    mFrameCallback = nullptr;
    CloseInput();
}

bool VideoDecoderFFMpeg::Start(FrameCallback callback)
{
    // Assigning to a thread that is still joinable ends the program, so an earlier run is joined
    // first. Stop also raises the stop flag, so it has to be lowered afterwards, before the new
    // thread can see it.
    Stop();
    mStopFlag.exchange(false);
    mFinishedFlag.exchange(false);
    mFrameCallback = std::move(callback);
    mDecoderThread = std::thread(&VideoDecoderFFMpeg::DecodeLoop, this);
    return true;
}

// The loop looks at the flag only between packets, so this waits for the current packet's pictures
// and their callbacks. It can be called repeatedly or before Start.
void VideoDecoderFFMpeg::Stop()
{
    mStopFlag.exchange(true);
    if (mDecoderThread.joinable())
        mDecoderThread.join();
}

bool VideoDecoderFFMpeg::IsFinished() const
{
    return mFinishedFlag.load();
}

void VideoDecoderFFMpeg::GetVideoSize(int& width, int& height) const
{
    width = mWidth;
    height = mHeight;
}

int64_t VideoDecoderFFMpeg::GetFrameCount() const
{
    return mFrameCount;
}

void VideoDecoderFFMpeg::GetAudioFormat(int& channels, int& sampleRate) const
{
    channels = mChannels;
    sampleRate = mSampleRate;
}

// FFmpeg sets each freed pointer to null, so the destructor may call this after DecodeLoop already
// has, and a later run sees the null format context.
void VideoDecoderFFMpeg::CloseInput()
{
    avcodec_free_context(&mVideoCodecContext);
    avcodec_free_context(&mAudioCodecContext);
    avformat_close_input(&mFormatContext);
}

namespace {

// Hands every picture the video decoder has ready to the callback.
Delivery DeliverPictures(AVCodecContext* codec, const AVStream* stream, DecodeWork& work, int width, int height,
                         const VideoDecoder::FrameCallback& callback)
{
    AVFrame* frame = work.mDecodedFrame;
    // Anything but a picture (more input needed, the end, a damaged picture) is passed over.
    while (avcodec_receive_frame(codec, frame) >= 0)
    {
        // The picture keeps the size of the open; a stream that changes size or
        // format mid-way is scaled to it rather than overrunning the buffer.
        work.mScaleContext = sws_getCachedContext(work.mScaleContext, frame->width, frame->height,
                                                  AVPixelFormat(frame->format), width, height, AV_PIX_FMT_RGBA,
                                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
        // No conversion for this format: the picture is dropped and the frame index does not
        // advance.
        if (!work.mScaleContext)
        {
            av_frame_unref(frame);
            continue;
        }
        sws_scale(work.mScaleContext, frame->data, frame->linesize, 0, frame->height, work.mRGBAFrame->data,
                  work.mRGBAFrame->linesize);

        // The timestamps are read before av_frame_unref, which resets them.
        int64_t pts = frame->pts;
        if (pts == AV_NOPTS_VALUE)
            pts = frame->best_effort_timestamp;
        av_frame_unref(frame);

        auto info = std::make_unique<VideoDecoder::VideoDataInfo>();
        // A copy, since the next picture overwrites the buffer while the callback may keep this
        // one.
        info->mBytes.assign(work.mBuffer, work.mBuffer + work.mBufferSize);
        info->mLineSize = work.mRGBAFrame->linesize[0];
        // Timestamps count in units of the stream's time base: 180000 at 1/90000 is 2 seconds.
        // Without one the time is 0.
        info->mTime = pts == AV_NOPTS_VALUE ? 0.0f : float(double(pts) * av_q2d(stream->time_base));
        info->mFrameIndex = work.mFrameIndex++;
        std::unique_ptr<VideoDecoder::AudioDataInfo> audio;
        if (!callback(std::move(info), std::move(audio)))
            return Delivery::CallbackEnded;
    }
    return Delivery::GoOn;
}

}  // namespace

// Runs on the decoder thread and closes the input on its way out. mFinishedFlag is raised after
// the packet loop or when there was no input, but not when the callback ended decoding or memory
// ran out.
void VideoDecoderFFMpeg::DecodeLoop()
{
    // The input of an earlier run is closed: nothing is left to decode.
    if (!mFormatContext)
    {
        mFinishedFlag.exchange(true);
        return;
    }
    try
    {
        DecodeWork work;
        work.mDecodedFrame = av_frame_alloc();
        work.mRGBAFrame = av_frame_alloc();
        work.mPacket = av_packet_alloc();
        // Alignment 1 means rows without padding: 640 by 480 needs 640 * 4 * 480 = 1228800 bytes.
        // A size that is not positive leaves mBuffer null and ends in the bad_alloc below.
        work.mBufferSize = av_image_get_buffer_size(AV_PIX_FMT_RGBA, mWidth, mHeight, 1);
        if (work.mBufferSize > 0)
            work.mBuffer = static_cast<uint8_t*>(av_mallocz(size_t(work.mBufferSize)));
        if (!work.mDecodedFrame || !work.mRGBAFrame || !work.mPacket || !work.mBuffer ||
            av_image_fill_arrays(work.mRGBAFrame->data, work.mRGBAFrame->linesize, work.mBuffer, AV_PIX_FMT_RGBA,
                                 mWidth, mHeight, 1) < 0)
            throw std::bad_alloc();

        const AVStream* videoStream = mFormatContext->streams[mVideoStreamIndex];
        AVPacket* packet = work.mPacket;
        do
        {
            if (av_read_frame(mFormatContext, packet) < 0)
            {
                // The end of the file (or a read error): collect the pictures held back.
                if (avcodec_send_packet(mVideoCodecContext, nullptr) >= 0 &&
                    DeliverPictures(mVideoCodecContext, videoStream, work, mWidth, mHeight, mFrameCallback) ==
                        Delivery::CallbackEnded)
                {
                    CloseInput();
                    return;
                }
                break;
            }
            if (packet->stream_index == mVideoStreamIndex)
            {
                // A packet the decoder rejects is skipped. Taking out every ready picture after
                // each send leaves the decoder able to accept the next packet.
                if (avcodec_send_packet(mVideoCodecContext, packet) >= 0 &&
                    DeliverPictures(mVideoCodecContext, videoStream, work, mWidth, mHeight, mFrameCallback) ==
                        Delivery::CallbackEnded)
                {
                    av_packet_unref(packet);
                    CloseInput();
                    return;
                }
            }
            else if (packet->stream_index == mAudioStreamIndex)
            {
                // The sound plays separately: decoded only to notice a broken stream.
                int result = avcodec_send_packet(mAudioCodecContext, packet);
                // Receives until the decoder wants more input, which is the normal end; a failed
                // send skips the loop and meets the same check below.
                while (result >= 0)
                {
                    result = avcodec_receive_frame(mAudioCodecContext, work.mDecodedFrame);
                    av_frame_unref(work.mDecodedFrame);
                }
                if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
                {
                    SLVLogger::Error("VideoDecoder: decode audio");
                    av_packet_unref(packet);
                    break;
                }
            }
            // Packets of other streams end up here too; av_read_frame hands out a new reference
            // each time, so the old one must be released.
            av_packet_unref(packet);
        } while (!mStopFlag.load());
    }
    catch (const std::bad_alloc&)
    {
        // The copy of a picture's bytes in DeliverPictures can also throw this.
        SLVLogger::Error("VideoDecoder: alloc");
        CloseInput();
        return;
    }
    // Closed before the flag is raised, so whoever sees IsFinished return true knows the contexts
    // are no longer in use.
    CloseInput();
    mFinishedFlag.exchange(true);
}

}  // namespace SLV
