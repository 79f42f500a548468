/*
 * Draws synthetic pictures and a sine tone, encodes them with FFmpeg and muxes them into one file.
 * WriteVideo picks an encoder, opens the streams, writes the header, then alternates one picture
 * with one picture's worth of sound before draining both encoders and writing the trailer. A
 * single Writer holds the FFmpeg objects, and both streams share its frame and packet. Everything
 * encoded passes through Encode, which needs the header to be written already.
 */
#include "media/VideoWriter.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace SLV::media {

namespace {

// Owns what a run allocates, so that WriteVideo can return at any step. Members not yet reached
// stay null, which the FFmpeg free functions accept. The two stream pointers are borrowed: they
// belong to format and go with it.
struct Writer
{
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;

    ~Writer()
    {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format)
        {
            // Freeing the format context doesn't close the output file, so that happens first,
            // while pb can still be reached.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Sends a frame (or the end, for none) and writes every packet that comes out.
bool Encode(Writer& w, AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
    // A null frame puts the encoder into draining mode, after which it takes no more input.
    if (avcodec_send_frame(codec, frame) < 0)
        return false;
    for (;;)
    {
        int result = avcodec_receive_packet(codec, w.packet);
        // EAGAIN means the encoder wants another frame, and EOF that draining is complete; both
        // are normal ends of this loop.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // Encoder timestamps count codec ticks, while the muxer may have chosen another stream
        // time base when the header was written. At 25 fps, frame 3 becomes 120 in a stream
        // counted in milliseconds.
        av_packet_rescale_ts(w.packet, codec->time_base, stream->time_base);
        w.packet->stream_index = stream->index;
        // The call takes over the packet's reference and leaves it blank, so the same packet can
        // be received into again without an unref.
        if (av_interleaved_write_frame(w.format, w.packet) < 0)
            return false;
    }
}

bool OpenVideo(Writer& w, const VideoParams& params, const AVCodec* codec)
{
    w.video = avcodec_alloc_context3(codec);
    w.video->width = params.width;
    w.video->height = params.height;
    w.video->time_base = {1, params.fps};
    w.video->framerate = {params.fps, 1};
    // The encoder's first listed pixel format is taken; the scaler and the frames below follow
    // whatever is chosen here.
    w.video->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    w.video->gop_size = 12;
    // Without B-frames, packets leave in the order the pictures went in.
    w.video->max_b_frames = 0;
    // Fine quantisation, so the flat quadrants come back close to their colours.
    w.video->flags |= AV_CODEC_FLAG_QSCALE;
    w.video->global_quality = FF_QP2LAMBDA * 2;
    // Some containers keep codec headers in the file header instead of in the packets. The flag
    // has to be set before the encoder opens, since opening produces the extradata that is then
    // copied to the stream.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.video, codec, nullptr) < 0)
        return false;
    w.videoStream = avformat_new_stream(w.format, nullptr);
    w.videoStream->time_base = w.video->time_base;
    avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
    // Source and target sizes are equal, so this converts only the pixel format, from packed RGB
    // to the encoder's own.
    w.scale = sws_getContext(params.width, params.height, AV_PIX_FMT_RGB24, params.width, params.height, w.video->pix_fmt,
                             SWS_POINT, nullptr, nullptr, nullptr);
    return w.scale != nullptr;
}

bool OpenAudio(Writer& w, const VideoParams& params)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec)
        return false;
    w.audio = avcodec_alloc_context3(codec);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = params.sampleRate;
    av_channel_layout_default(&w.audio->ch_layout, params.channels);
    w.audio->time_base = {1, params.sampleRate};
    if (avcodec_open2(w.audio, codec, nullptr) < 0)
        return false;
    w.audioStream = avformat_new_stream(w.format, nullptr);
    w.audioStream->time_base = w.audio->time_base;
    avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    return true;
}

bool WriteVideoFrame(Writer& w, const VideoParams& params, int index)
{
    std::vector<uint8_t> rgb(size_t(params.width * params.height * 3));
    for (int y = 0; y < params.height; ++y)
        for (int x = 0; x < params.width; ++x)
        {
            // The lower half adds 2 and the right half adds 1. In a 160 x 90 picture, x = 100, y =
            // 20 gives quadrant 1, and x = 100, y = 45 gives 3.
            const Rgb c = QuadrantColour(index, (y >= params.height / 2 ? 2 : 0) + (x >= params.width / 2 ? 1 : 0));
            uint8_t* p = &rgb[size_t((y * params.width + x) * 3)];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
        }
    // Fresh buffers are allocated for each picture because the encoder may still hold a reference
    // to the previous ones; unref drops only this side's hold.
    av_frame_unref(w.frame);
    w.frame->format = w.video->pix_fmt;
    w.frame->width = params.width;
    w.frame->height = params.height;
    if (av_frame_get_buffer(w.frame, 0) < 0)
        return false;
    const uint8_t* source[1] = {rgb.data()};
    const int sourceLine[1] = {params.width * 3};
    sws_scale(w.scale, source, sourceLine, 0, params.height, w.frame->data, w.frame->linesize);
    // The video time base is one frame, so the index serves directly as the timestamp.
    w.frame->pts = index;
    return Encode(w, w.video, w.videoStream, w.frame);
}

// Appends count samples per channel, starting at sample, and advances sample so that the next call
// continues the wave without a jump in phase.
bool WriteAudioFrame(Writer& w, const VideoParams& params, int64_t& sample, int count)
{
    av_frame_unref(w.frame);
    w.frame->format = w.audio->sample_fmt;
    w.frame->sample_rate = params.sampleRate;
    av_channel_layout_copy(&w.frame->ch_layout, &w.audio->ch_layout);
    w.frame->nb_samples = count;
    if (av_frame_get_buffer(w.frame, 0) < 0)
        return false;
    auto* out = reinterpret_cast<int16_t*>(w.frame->data[0]);
    // The format is interleaved 16-bit, so all channels of one instant lie side by side and get
    // the same value, peaking at 2000 of 32767.
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < params.channels; ++c)
            out[i * params.channels + c] = int16_t(2000 * std::sin(double(sample + i) * 0.05));
    w.frame->pts = sample;
    sample += count;
    return Encode(w, w.audio, w.audioStream, w.frame);
}

}  // namespace

Rgb QuadrantColour(int frame, int quadrant)
{
    // Distinct hues per quadrant; the grey level of the first follows the frame.
    switch (quadrant)
    {
    // Grey runs from 40 at frame 0 to 232 at frame 24, and fits a byte up to frame 26 (248).
    case 0: return {40 + 8 * frame, 40 + 8 * frame, 40 + 8 * frame};
    case 1: return {200, 40, 40};
    case 2: return {40, 180, 60};
    default: return {50, 60, 210};
    }
}

std::string WriteVideo(const std::string& path, const VideoParams& params, std::string& error)
{
    Writer w;
    if (avformat_alloc_output_context2(&w.format, nullptr, params.container.c_str(), path.c_str()) < 0)
    {
        error = "no muxer " + params.container;
        return {};
    }
    // Stays "none" when no encoder is asked for, so a successful return is never the empty string
    // that signals failure.
    std::string used = "none";
    if (!params.videoCodecs.empty())
    {
        const AVCodec* codec = nullptr;
        for (const std::string& name : params.videoCodecs)
        {
            const AVCodec* c = avcodec_find_encoder_by_name(name.c_str());
            // An encoder must both exist in this FFmpeg build and be storable in the container;
            // the first name meeting both wins. Any answer other than 1, including "unknown",
            // moves on to the next name.
            if (c && avformat_query_codec(w.format->oformat, c->id, FF_COMPLIANCE_NORMAL) == 1)
            {
                codec = c;
                used = name;
                break;
            }
        }
        if (!codec)
        {
            error = "none of the video encoders exists";
            return {};
        }
        if (!OpenVideo(w, params, codec))
        {
            error = "video encoder " + used + " did not open";
            return {};
        }
    }
    if (params.audio && !OpenAudio(w, params))
    {
        error = "no PCM encoder";
        return {};
    }
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    // Both streams must exist by now, because the header describes them, and the file must be open
    // before the header can go out.
    if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(w.format, nullptr) < 0)
    {
        error = "cannot write " + path;
        return {};
    }
    // Sound per picture, in samples: 11025 / 25 = 441. The division is whole, so rates that are
    // multiples of fps keep both streams equally long.
    const int samplesPerFrame = params.sampleRate / params.fps;
    int64_t sample = 0;
    for (int i = 0; i < params.frames; ++i)
    {
        if ((w.video && !WriteVideoFrame(w, params, i)) ||
            (w.audio && !WriteAudioFrame(w, params, sample, samplesPerFrame)))
        {
            error = "encoding failed";
            return {};
        }
    }
    // Draining comes before the trailer, as packets still held by an encoder can't be added once
    // the file is finalised.
    if ((w.video && !Encode(w, w.video, w.videoStream, nullptr)) ||
        (w.audio && !Encode(w, w.audio, w.audioStream, nullptr)) || av_write_trailer(w.format) < 0)
    {
        error = "finishing failed";
        return {};
    }
    return used;
}

}  // namespace SLV::media
