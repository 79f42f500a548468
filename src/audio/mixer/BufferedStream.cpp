/*
 * Carries decoded frames from the stream thread to the mix thread through a ring buffer. Buffer
 * visits the links and calls Fill, which decodes into the ring; the functions set on the
 * StreamSource pass the mixer's calls on to the stream. Fill alone moves the write counter, and
 * Read moves the read counter. A seek is only noted by its caller and carried out by the next
 * Fill. When the wrapper closes, the stream empties its link, and Buffer drops that link later.
 */
#include "audio/mixer/BufferedStream.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "foundation/SLVLogger.h"

#include <cstring>
#include <string>

namespace SLV {

AudioRingBuffer* AudioRingBuffer::Create(uint32_t size)
{
    // A power of two lets count & (size - 1) give the storage index, even after the 32-bit
    // counters wrap. Zero needs its own test because 0 & (0 - 1) is 0.
    if (size == 0 || (size & (size - 1)) != 0)
        return nullptr;
    AudioRingBuffer* ring = AudioNew<AudioRingBuffer>();
    if (!ring)
        return nullptr;
    ring->mData = static_cast<unsigned char*>(AudioAlloc(size));
    if (!ring->mData)
    {
        AudioDelete(ring);
        return nullptr;
    }
    ring->mSize = size;
    return ring;
}

void AudioRingBuffer::Destroy()
{
    AudioFree(mData);
    AudioDelete(this);
}

void StreamLink::Acquire()
{
    AddAudioRef(mRefMutex, mRefCount);
}

void StreamLink::Release()
{
    if (!DropAudioRef(mRefMutex, mRefCount))
        return;
    mStreamMutex->Destroy();
    mRefMutex->Destroy();
    AudioDelete(this);
}

void BufferedStream::Fill()
{
    const uint32_t frameSize = uint32_t(mFormat.FrameSize());
    AudioRingBuffer* ring = mRing;
    // Taken once: Read can only make more room meanwhile, so this stays a lower bound. After a
    // seek, the space freed by the discard waits for the next pass.
    uint32_t room = ring->Free();
    if (mSeekRequest.load() >= 0)
    {
        AudioLock ringLock(mRingMutex);
        AudioLock positionLock(mPositionMutex);
        // Read again under the lock, since Seek may have replaced the request after the first
        // test. The ring lock keeps Read out while unread data is dropped by moving the read
        // counter up to the write counter.
        int request = mSeekRequest.load();
        if (request >= 0)
        {
            mConsumerPosition = request;
            mProducerPosition = request;
            mSeekRequest = -1;
            mInner->Seek(request);
            ring->mReadCount = ring->mWriteCount.load();
        }
    }
    while (room > 0)
    {
        // One fill step: into the writable region up to the end of the
        // storage; the rest continues at the start in the next step.
        uint32_t start = ring->mWriteCount.load() & (ring->mSize - 1);
        uint32_t bytes = room;
        if (bytes > ring->mSize - start)
            bytes = ring->mSize - start;
        int frames = int(bytes / frameSize);
        int got = frames > 0 ? mInner->Read(ring->mData + start, frames) : 0;
        if (got < 0)
            got = 0;
        // Advanced only after the bytes are in place, because Read takes whatever lies below this
        // counter.
        ring->mWriteCount += uint32_t(got) * frameSize;
        mProducerPosition += got;
        if (uint32_t(got) * frameSize < room && mInner->End())
        {
            mEndFlag = 1;
            break;
        }
        // A source that gives nothing without ending gets another try next pass.
        if (got == 0)
            break;
        room -= uint32_t(got) * frameSize;
    }
}

int BufferedStream::Read(void* buffer, int frames)
{
    if (frames <= 0)
        return 0;
    const uint32_t frameSize = uint32_t(mFormat.FrameSize());
    AudioLock ringLock(mRingMutex);
    AudioRingBuffer* ring = mRing;
    uint32_t length = ring->Available();
    if (uint64_t(length) > uint64_t(frames) * frameSize)
        length = uint32_t(frames) * frameSize;
    length -= length % frameSize;
    uint32_t start = ring->mReadCount.load() & (ring->mSize - 1);
    uint32_t first = length < ring->mSize - start ? length : ring->mSize - start;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // A span over the end of the storage is copied in two parts: in a ring of 524288 bytes, 1000
    // bytes from 524000 give 288 at the end and 712 from the start.
    std::memcpy(out, ring->mData + start, first);
    std::memcpy(out + first, ring->mData, length - first);
    ring->mReadCount += length;
    int delivered = int(length / frameSize);
    AudioLock positionLock(mPositionMutex);
    mConsumerPosition += delivered;
    return delivered;
}

// Wants the asked frames and a ring more than half full, above 262144 bytes for a 512 KiB ring, so
// a voice waits for a reserve. Once the source has ended no more will come, so the remainder is
// released whatever its size.
int BufferedStream::Ready(int frames)
{
    if (mEndFlag)
        return 1;
    uint32_t available = mRing->Available();
    return uint64_t(available) >= uint64_t(frames > 0 ? frames : 0) * uint32_t(mFormat.FrameSize()) &&
           float(available) > float(mBufferSize) * 0.5f;
}

// The flag alone is not enough: frames still in the ring have to be played first.
int BufferedStream::End() { return mEndFlag && mRing->Available() == 0; }

// Only notes the frame; a second call before the next fill replaces the first. Negative frames are
// refused because -1 stands for no request.
int BufferedStream::Seek(int frame)
{
    if (frame < 0)
        return -1;
    AudioLock lock(mPositionMutex);
    mSeekRequest = frame;
    return 0;
}

int BufferedStream::Tell(int* totalOut)
{
    if (totalOut)
        mInner->Tell(totalOut);
    AudioLock lock(mPositionMutex);
    // A pending seek is reported as the position at once, before Fill has carried it out.
    int request = mSeekRequest;
    return request >= 0 ? request : mConsumerPosition;
}

void BufferedStream::Acquire()
{
    AddAudioRef(mRefMutex, mRefCount);
}

void BufferedStream::Release()
{
    if (!DropAudioRef(mRefMutex, mRefCount))
        return;
    {
        // Waits for a fill in progress; the next pass drops the emptied link.
        AudioLock lock(mLink->mStreamMutex);
        mLink->mStream = nullptr;
    }
    // Fill uses the mutexes, the ring and the inner source, so they go only after the link has
    // been emptied.
    mLink->Release();
    mPositionMutex->Destroy();
    mRingMutex->Destroy();
    mRefMutex->Destroy();
    mRing->Destroy();
    mInner->Release();
    AudioDelete(this);
}

namespace {

// The cast holds because these functions are installed only on the StreamSource that CreateStream
// makes.
BufferedStream* StreamOf(SampleSource* source) { return static_cast<StreamSource*>(source)->mStream; }

int StreamRead(SampleSource* source, void* buffer, int frames) { return StreamOf(source)->Read(buffer, frames); }
int StreamEnd(SampleSource* source) { return StreamOf(source)->End(); }
int StreamReady(SampleSource* source, int frames) { return StreamOf(source)->Ready(frames); }
int StreamSeek(SampleSource* source, int frame) { return StreamOf(source)->Seek(frame); }
int StreamTell(SampleSource* source, int* totalOut) { return StreamOf(source)->Tell(totalOut); }
// Gives back the stream's initial reference, which the wrapper took over without an Acquire.
void StreamClose(SampleSource* source) { StreamOf(source)->Release(); }

template <typename T>
void DestroyMutexes(T* object, AudioMutex* T::*first, AudioMutex* T::*second)
{
    if (object->*first)
        (object->*first)->Destroy();
    if (object->*second)
        (object->*second)->Destroy();
}

}  // namespace

StreamManager* StreamManager::Create()
{
    StreamManager* manager = AudioNew<StreamManager>();
    if (!manager)
        return nullptr;
    if (!(manager->mMutex = AudioMutex::Create()))
    {
        AudioDelete(manager);
        return nullptr;
    }
    return manager;
}

// Buffer walks the list without the manager's lock, so the stream thread must have ended. A stream
// still alive keeps its link through its own reference but is no longer filled.
void StreamManager::Destroy()
{
    AudioListNode* end = mLinks.End();
    for (AudioListNode* node = mLinks.First(); node != end;)
    {
        AudioListNode* next = node->mNext;
        StreamLink* link = static_cast<StreamLink*>(node->mPayload);
        {
            AudioLock lock(mMutex);
            AudioList::Unlink(node);
        }
        link->Release();
        node = next;
    }
    mMutex->Destroy();
    AudioDelete(this);
}

SampleSource* StreamManager::CreateStream(SampleSource* source, int frames)
{
    if (!source || frames <= 0)
        return nullptr;
    const AudioFormat format = source->GetFormat();
    // 131072 frames of 4 bytes make 524288, a power of two; frames of 6 bytes make 786432 and are
    // refused. The product is taken in 64 bits so that it cannot wrap before the test.
    const uint64_t size = uint64_t(frames) * uint64_t(format.FrameSize() > 0 ? format.FrameSize() : 0);
    if (size == 0 || size > UINT32_MAX || (size & (size - 1)) != 0)
    {
        SLVLogger::Warning("Stream refused: " + std::to_string(format.FrameSize()) +
                           " bytes per frame do not make a ring of a power of two bytes");
        return nullptr;
    }

    BufferedStream* stream = AudioNew<BufferedStream>();
    StreamLink* link = stream ? AudioNew<StreamLink>() : nullptr;
    StreamSource* wrapper = link ? AudioNew<StreamSource>() : nullptr;
    bool made = wrapper && InitSampleSource(wrapper);
    if (made)
    {
        stream->mRing = AudioRingBuffer::Create(uint32_t(size));
        stream->mPositionMutex = AudioMutex::Create();
        stream->mRingMutex = AudioMutex::Create();
        stream->mRefMutex = AudioMutex::Create();
        link->mStreamMutex = AudioMutex::Create();
        link->mRefMutex = AudioMutex::Create();
        made = stream->mRing && stream->mPositionMutex && stream->mRingMutex && stream->mRefMutex &&
               link->mStreamMutex && link->mRefMutex;
    }
    if (!made)
    {
        if (stream)
        {
            if (stream->mRing)
                stream->mRing->Destroy();
            DestroyMutexes(stream, &BufferedStream::mPositionMutex, &BufferedStream::mRingMutex);
            if (stream->mRefMutex)
                stream->mRefMutex->Destroy();
        }
        if (link)
            DestroyMutexes(link, &StreamLink::mStreamMutex, &StreamLink::mRefMutex);
        if (wrapper && wrapper->mRefMutex)
            wrapper->mRefMutex->Destroy();
        AudioDelete(wrapper);
        AudioDelete(link);
        AudioDelete(stream);
        return nullptr;
    }

    // Acquired only after the last step that can fail, so the clean-up above leaves source alone.
    source->Acquire();
    stream->mInner = source;
    stream->mFormat = format;
    stream->mFlags = source->mFlags & AudioSourceSeekable;
    stream->mBufferSize = uint32_t(size);
    stream->mSeekRequest = 0;  // the first fill puts the source at frame 0
    link->Acquire();           // one for the manager's list, one for the stream
    stream->mLink = link;
    {
        // The stream thread may fill the stream as soon as the link is listed, so the stream's
        // fields are complete by now. The wrapper can follow later, as Fill does not use it.
        AudioLock lock(mMutex);
        link->mStream = stream;
        mLinks.Insert(&link->mNode, link);
    }

    wrapper->mStream = stream;
    wrapper->mFormat = format;
    wrapper->mFlags = stream->mFlags;
    wrapper->mRead = StreamRead;
    wrapper->mEnd = StreamEnd;
    wrapper->mReady = StreamReady;
    wrapper->mClose = StreamClose;
    if (stream->mFlags & AudioSourceSeekable)
    {
        wrapper->mSeek = StreamSeek;
        wrapper->mTell = StreamTell;
    }
    return wrapper;
}

void StreamManager::Buffer()
{
    AudioListNode* end = mLinks.End();
    for (AudioListNode* node = mLinks.First(); node != end;)
    {
        AudioListNode* next = node->mNext;
        StreamLink* link = static_cast<StreamLink*>(node->mPayload);
        bool emptied;
        {
            AudioLock lock(link->mStreamMutex);
            emptied = link->mStream == nullptr;
            if (!emptied)
                link->mStream->Fill();
        }
        // Done after the stream mutex is let go, because the last release destroys that mutex with
        // the link.
        if (emptied)
        {
            {
                AudioLock lock(mMutex);
                AudioList::Unlink(node);
            }
            link->Release();
        }
        node = next;
    }
}

}  // namespace SLV
