/*
 * Synthesises a sine and encodes it as Ogg Vorbis wholly in memory. Float samples go into the
 * analysis state, come out as blocks, pass through the bitrate manager as packets, and are cut
 * into Ogg pages appended to the result string. Header packets go first, and the encoder state is
 * torn down in reverse order of its setup.
 */
#include "media/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace SLV::media {

std::string MakeOgg(int channels, int rate, int frames, float period)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::string out;
    ogg_page page;
    // With all unset, only pages that libogg considers full are taken; with it set, a part-filled
    // page is forced out too.
    auto flush = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio has to begin on a fresh page, so the headers are forced out before any sound is
    // queued.
    flush(true);

    const int chunk = 1024;
    // The condition includes equality so that one last pass runs with n at 0. For 2500 frames the
    // passes take 1024, 1024, 452 and 0.
    for (int done = 0; done <= frames;)
    {
        int n = std::min(chunk, frames - done);
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer[c][i] = 0.5f * std::sin(6.2831853f * float(done + i + 7 * c) / period);
        }
        // A count of 0 tells the encoder that the input has ended, which releases the remaining
        // blocks and marks the last packet as end of stream.
        vorbis_analysis_wrote(&dsp, n);
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
        if (n == 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace SLV::media
