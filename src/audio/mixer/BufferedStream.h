// Streamed sounds: the stream thread decodes ahead into a ring buffer every
// pass, and the mix thread takes frames out of it through a StreamSource, so
// that decoding never runs on the mix thread. The StreamManager lists the
// live streams through StreamLinks, which a stream empties when it goes, so
// that the stream thread drops them on its next pass.
//
// Lock order: a link's stream mutex, then the ring mutex, then the position
// mutex. The ring counters are atomic: each side reads the other's without
// a lock and sees it only move forward.
#pragma once

#include "audio/mixer/AudioFormat.h"
#include "audio/mixer/AudioList.h"
#include "audio/mixer/SampleSource.h"

#include <atomic>
#include <cstdint>

namespace SLV {

struct AudioMutex;
struct BufferedStream;

// Frames of the ring of a streamed voice: 512 KiB of 16-bit stereo.
constexpr int kStreamBufferFrames = 131072;

struct AudioRingBuffer
{
    unsigned char* mData = nullptr;
    uint32_t mSize = 0;  // bytes, a power of two
    std::atomic<uint32_t> mReadCount{0};   // free-running
    std::atomic<uint32_t> mWriteCount{0};  // free-running

    // Null for a size that is 0 or not a power of two.
    static AudioRingBuffer* Create(uint32_t size);
    void Destroy();
    uint32_t Available() const { return mWriteCount.load() - mReadCount.load(); }
    uint32_t Free() const { return mSize - Available(); }
};

struct StreamLink
{
    AudioListNode mNode;
    int mRefCount = 1;
    AudioMutex* mStreamMutex = nullptr;  // guards mStream
    AudioMutex* mRefMutex = nullptr;
    BufferedStream* mStream = nullptr;

    void Acquire();
    void Release();
};

struct BufferedStream
{
    StreamLink* mLink = nullptr;
    SampleSource* mInner = nullptr;  // one reference
    AudioRingBuffer* mRing = nullptr;
    AudioMutex* mPositionMutex = nullptr;  // seek request and consumer position
    AudioMutex* mRingMutex = nullptr;      // reading the ring, and the discard of a seek
    int mRefCount = 1;
    AudioMutex* mRefMutex = nullptr;
    AudioFormat mFormat;
    std::atomic<int> mSeekRequest{0};  // frame to seek to before the next fill; -1 none
    int mConsumerPosition = 0;         // frames handed out since the last seek
    int mProducerPosition = 0;         // frames written since the last seek
    std::atomic<int> mEndFlag{0};      // the inner source ended and all it gave is in the ring
    int mFlags = 0;
    uint32_t mBufferSize = 0;

    // Stream thread: one filling pass.
    void Fill();
    // Mix thread: frames out of the ring.
    int Read(void* buffer, int frames);
    int Ready(int frames);
    int End();
    // Asks for a jump at the next fill; 0.
    int Seek(int frame);
    int Tell(int* totalOut);
    void Acquire();
    void Release();
};

// The sample source face of a BufferedStream (holds one reference of it).
struct StreamSource : SampleSource
{
    BufferedStream* mStream = nullptr;
};

struct StreamManager
{
    AudioList mLinks;  // newest first
    AudioMutex* mMutex = nullptr;

    static StreamManager* Create();
    // Releases the manager's reference of every link; live streams stay
    // until their holders release them.
    void Destroy();
    // A stream over source (acquired) with a ring of frames x frame size
    // bytes, wrapped in a StreamSource. Null when the ring cannot be made (a
    // frame size that is not a power of two).
    SampleSource* CreateStream(SampleSource* source, int frames);
    // Stream thread: fills every live stream once and drops emptied links.
    void Buffer();
};

}  // namespace SLV
