// Feeds arbitrary bytes to the sound-file readers through in-memory data
// sources: as a WAV file and as an Ogg file, each decoded whole into a
// sound buffer, played through memory and loop sources with seeks, and read
// straight from the decoder. Ogg pages carry checksums that random bytes
// never match, so a second form wraps the input, cut into packets, in valid
// Ogg pages: the Vorbis headers and audio packets are then what is fuzzed.
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/SampleSource.h"
#include "audio/mixer/SoundBuffer.h"

using namespace SLV;

namespace {

// Frames that fit a read buffer of at most 1 MiB.
int FramesFor(const AudioFormat& format, int wanted)
{
    int frameSize = std::max(1, format.FrameSize());
    return std::max(1, std::min(wanted, (1 << 20) / frameSize));
}

void Exercise(SampleSource* source, std::vector<unsigned char>& buffer)
{
    const AudioFormat format = source->GetFormat();
    const int frames = FramesFor(format, 1024);
    buffer.resize(size_t(frames) * size_t(std::max(1, format.FrameSize())));

    SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
    if (sound)
    {
        const int total = sound->GetFrameCount();
        if (size_t(sound->mMemory->mSize) != size_t(total) * size_t(std::max(1, format.FrameSize())) && total > 0)
            __builtin_trap();
        SampleSource* memory = MemorySource::Create(sound);
        LoopSource* loop = memory ? LoopSource::Create(memory) : nullptr;
        if (loop)
        {
            loop->SetLoop(-1, 0);
            for (int i = 0; i < 3; ++i)
                if (loop->Read(buffer.data(), frames) > frames)
                    __builtin_trap();
            loop->Seek(total / 2);
            loop->SetLoop(total / 3, total / 4);
            loop->Read(buffer.data(), frames);
            if (memory->Seek(total) != 0 || memory->Seek(total + 1) != -1 || !memory->End())
                __builtin_trap();
            loop->Release();
        }
        if (memory)
            memory->Release();
        sound->Release();
    }

    // The decoder itself: seek back, read, seek into the middle, read.
    int total = -1;
    source->Tell(&total);
    source->Seek(0);
    source->Read(buffer.data(), frames);
    source->Seek(total > 0 ? total / 2 : 1);
    if (source->Read(buffer.data(), frames) > frames)
        __builtin_trap();
    source->End();
}

void Decode(const uint8_t* data, size_t size, const char* type, bool seekable, std::vector<unsigned char>& buffer)
{
    AudioDataSource* bytes = CreateMemoryDataSource(data, size);
    if (!bytes)
        return;
    if (!seekable)
    {
        bytes->mFlags = 0;
        bytes->mSeek = nullptr;
        bytes->mTell = nullptr;
    }
    SampleSource* source = SampleSource::Create(type, bytes);
    bytes->Release();
    if (!source)
        return;
    Exercise(source, buffer);
    source->Release();
}

// The input as Ogg packets: each packet is a length byte and that many
// bytes; pages get correct checksums from libogg.
std::string WrapInOggPages(const uint8_t* data, size_t size)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string out;
    ogg_page page;
    int64_t granule = 0;
    size_t at = 0;
    for (int packetNo = 0; at < size; ++packetNo)
    {
        size_t length = std::min<size_t>(size_t(data[at]) * 4, size - at - 1);
        ogg_packet packet{};
        packet.packet = const_cast<unsigned char*>(data + at + 1);
        packet.bytes = long(length);
        packet.b_o_s = packetNo == 0;
        at += 1 + length;
        packet.e_o_s = at >= size;
        granule += packetNo >= 3 ? 256 : 0;
        packet.granulepos = packetNo >= 3 ? granule : 0;
        packet.packetno = packetNo;
        ogg_stream_packetin(&stream, &packet);
        while (packetNo < 3 ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    }
    while (ogg_stream_flush(&stream, &page))
    {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
    ogg_stream_clear(&stream);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    static std::vector<unsigned char> buffer;
    Decode(data, size, "wav", true, buffer);
    Decode(data, size, "wav", false, buffer);
    Decode(data, size, "ogg", true, buffer);
    const std::string pages = WrapInOggPages(data, size);
    Decode(reinterpret_cast<const uint8_t*>(pages.data()), pages.size(), "ogg", true, buffer);
    Decode(reinterpret_cast<const uint8_t*>(pages.data()), pages.size(), "ogg", false, buffer);
    return 0;
}
