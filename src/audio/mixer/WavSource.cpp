/*
 * Plays the samples of a RIFF WAVE stream through the SampleSource callbacks. Create takes a
 * reference on the data source, has ReadHeader walk the chunks until both "fmt " and "data" are
 * known, and then installs the callbacks. ReadHeader leaves the stream at the first sample byte,
 * so playback starts at frame 0 without a seek. From then on the stream position and mPosition
 * have to move together, which is why the callbacks touch them under the source's mutex.
 */
#include "audio/mixer/WavSource.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "foundation/SLVLogger.h"

#include <climits>
#include <cstring>
#include <string>

namespace SLV {

namespace {

// Returns the failure code itself, so ReadHeader can warn and give up in one statement.
int Refuse(const std::string& why)
{
    SLVLogger::Warning("WAV file refused: " + why);
    return -1;
}

bool ReadBytes(AudioDataSource* data, void* out, size_t size) { return data->Read(out, size, 1) == 1; }

// Little-endian whatever the host's byte order: the bytes 34 12 give 0x1234.
bool ReadU16(AudioDataSource* data, uint16_t* value)
{
    unsigned char bytes[2];
    if (!ReadBytes(data, bytes, 2))
        return false;
    *value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
// would reach the sign bit.
bool ReadU32(AudioDataSource* data, uint32_t* value)
{
    unsigned char bytes[4];
    if (!ReadBytes(data, bytes, 4))
        return false;
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

int WavRead(SampleSource* base, void* buffer, int frames)
{
    WavSource* source = static_cast<WavSource*>(base);
    int total = source->mHeader.mDataSize / source->mFrameSize;
    AudioLock lock(source->mMutex);
    // Cut to the frames left, so chunks that follow the samples are not played as sound: with 1000
    // frames in total and 900 played, a request for 256 reads 100.
    int n = frames < total - source->mPosition ? frames : total - source->mPosition;
    if (n <= 0)
        return 0;
    int got = int(source->mData->Read(buffer, size_t(source->mFrameSize), size_t(n)));
    // Advances by what was delivered, not by what was asked, so a short read keeps the position
    // true.
    source->mPosition += got;
    return got;
}

int WavEnd(SampleSource* base)
{
    WavSource* source = static_cast<WavSource*>(base);
    AudioLock lock(source->mMutex);
    return source->mHeader.mDataSize / source->mFrameSize == source->mPosition;
}

int WavSeek(SampleSource* base, int frame)
{
    WavSource* source = static_cast<WavSource*>(base);
    if (frame < 0)
        return -1;
    AudioLock lock(source->mMutex);
    // In 64 bits, since a large frame number times the frame size can pass 2 GiB. The position
    // changes only when the seek succeeds.
    int64_t offset = int64_t(source->mHeader.mDataOffset) + int64_t(frame) * source->mFrameSize;
    int result = source->mData->Seek(offset, 0);
    if (result == 0)
        source->mPosition = frame;
    return result;
}

int WavTell(SampleSource* base, int* totalOut)
{
    WavSource* source = static_cast<WavSource*>(base);
    // The total is fixed once Create has returned, so it needs no lock; the position does.
    if (totalOut)
        *totalOut = source->mHeader.mDataSize / source->mFrameSize;
    AudioLock lock(source->mMutex);
    return source->mPosition;
}

// Gives back the reference and the mutex that Create obtained; the source object itself is not
// freed here.
void WavClose(SampleSource* base)
{
    WavSource* source = static_cast<WavSource*>(base);
    source->mData->Release();
    source->mMutex->Destroy();
}

}  // namespace

int WavSource::ReadHeader(AudioDataSource* data, WavHeader* header)
{
    char id[4];
    uint32_t value;
    if (!ReadBytes(data, id, 4) || std::memcmp(id, "RIFF", 4) != 0)
        return Refuse("it does not start with \"RIFF\"");
    if (!ReadU32(data, &value))
        return Refuse("the file ends inside its header");
    header->mRiffSize = int32_t(value);
    if (!ReadBytes(data, id, 4) || std::memcmp(id, "WAVE", 4) != 0)
        return Refuse("no \"WAVE\" after the RIFF size");

    const bool seekable = (data->mFlags & AudioSourceSeekable) != 0;
    // "RIFF", its size and "WAVE" are already read, four bytes each.
    int64_t offset = 12;
    bool fmtSeen = false;
    bool dataSeen = false;
    bool dataFirst = false;
    // Takes the two chunks in either order and stops once both are seen. Unknown chunks and
    // repeated ones are skipped in the last branch.
    while (!(fmtSeen && dataSeen))
    {
        uint32_t size;
        if (!ReadBytes(data, id, 4) || !ReadU32(data, &size))
            return Refuse(fmtSeen ? "no \"data\" chunk before the end of the file"
                                  : "no \"fmt \" chunk before the end of the file");
        offset += 8;
        if (!fmtSeen && std::memcmp(id, "fmt ", 4) == 0)
        {
            // 16 bytes is what the fields below take up; a longer chunk has its rest skipped, 2
            // bytes for a size of 18.
            if (size < 16 || size > INT32_MAX)
                return Refuse("its \"fmt \" chunk has a size of " + std::to_string(size));
            uint32_t rate, byteRate;
            header->mFmtChunkSize = int32_t(size);
            if (!ReadU16(data, &header->mFormatTag) || !ReadU16(data, &header->mChannels) ||
                !ReadU32(data, &rate) || !ReadU32(data, &byteRate) || !ReadU16(data, &header->mBlockAlign) ||
                !ReadU16(data, &header->mBitsPerSample) || data->Skip(int64_t(size) - 16) != 0)
                return Refuse("the file ends inside its \"fmt \" chunk");
            header->mSampleRate = int32_t(rate);
            header->mByteRate = int32_t(byteRate);
            offset += size;
            fmtSeen = true;
        }
        else if (!dataSeen && std::memcmp(id, "data", 4) == 0)
        {
            header->mDataSize = size > INT32_MAX ? INT32_MAX : int32_t(size);
            // The offset already counts this chunk's own id and size: after a lone 16-byte "fmt "
            // chunk it is 12 + 8 + 16 + 8 = 44.
            header->mDataOffset = int32_t(offset);
            dataSeen = true;
            if (!fmtSeen)
            {
                // The samples are not chunk headers: step over them when the
                // source can come back, else the format can never be known.
                if (!seekable)
                    return Refuse("its \"data\" chunk comes before \"fmt \" and the file cannot be read twice");
                if (data->Skip(size) != 0)
                    return Refuse("its \"data\" chunk runs past the end of the file");
                dataFirst = true;
                offset += size;
            }
        }
        else
        {
            if (data->Skip(size) != 0)
                return Refuse("a chunk runs past the end of the file");
            offset += size;
        }
        if (offset > INT32_MAX)
            return Refuse("its chunks run past 2 GiB");
    }

    // Either could make the frame size zero, and the callbacks divide by it.
    if (header->mChannels == 0 || header->mBitsPerSample < 8)
        return Refuse("it states " + std::to_string(header->mChannels) + " channels of " +
                      std::to_string(header->mBitsPerSample) + " bits");
    // A stated rate above INT32_MAX turned negative when stored, so the lower bound catches it
    // too.
    if (header->mSampleRate <= 0 || header->mSampleRate > kMaxSourceSampleRate)
        return Refuse("it states a sample rate of " + std::to_string(header->mSampleRate) + " Hz");

    if (seekable)
    {
        // A stated data size beyond the end of the file is cut to what is there.
        int64_t here = data->Tell();
        if (here >= 0 && data->Seek(0, 2) == 0)
        {
            int64_t end = data->Tell();
            int64_t held = end - header->mDataOffset;
            if (held < 0)
                held = 0;
            // With samples from byte 44 in a file of 1044 bytes, a stated 4000 becomes 1000.
            if (held < header->mDataSize)
                header->mDataSize = int32_t(held);
            if (data->Seek(here, 0) != 0)
                return Refuse("it cannot be read back");
        }
    }
    // With "data" first, the stream now stands behind "fmt " and must go back to the samples.
    if (dataFirst && data->Seek(header->mDataOffset, 0) != 0)
        return Refuse("it cannot be read back");
    return 1;
}

SampleSource* WavSource::Create(AudioDataSource* data)
{
    if (!data)
        return nullptr;
    data->Acquire();
    WavSource* source = AudioNew<WavSource>();
    if (!source || !InitSampleSource(source))
    {
        AudioDelete(source);
        data->Release();
        return nullptr;
    }
    source->mData = data;
    // The mutex is made last, so the failure path below has none to destroy. mClose is not set
    // yet, so that path undoes the earlier steps by hand.
    if (ReadHeader(data, &source->mHeader) != 1 || !(source->mMutex = AudioMutex::Create()))
    {
        source->mRefMutex->Destroy();
        AudioDelete(source);
        data->Release();
        return nullptr;
    }
    const WavHeader& header = source->mHeader;
    source->mFormat = {header.mSampleRate, header.mBitsPerSample, header.mChannels};
    source->mFrameSize = source->mFormat.FrameSize();
    source->mFlags = data->mFlags & AudioSourceSeekable;
    source->mRead = WavRead;
    source->mEnd = WavEnd;
    source->mClose = WavClose;
    if (source->mFlags & AudioSourceSeekable)
    {
        source->mSeek = WavSeek;
        source->mTell = WavTell;
    }
    return source;
}

}  // namespace SLV
