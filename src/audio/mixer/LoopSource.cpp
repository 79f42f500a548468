#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "audio/mixer/SoundBuffer.h"

namespace SLV {

namespace {

int LoopRead(SampleSource* base, void* buffer, int frames)
{
    LoopSource* source = static_cast<LoopSource*>(base);
    SampleSource* inner = source->mInner;
    int trigger, target;
    {
        AudioLock lock(source->mMutex);
        trigger = source->mTrigger;
        target = source->mTarget;
    }
    int total = -1;
    int position = inner->Tell(&total);
    if (target >= 0 && trigger <= 0)
        trigger = total;
    // Without a place to jump to, or past the trigger, it is a plain read; a
    // source that cannot seek cannot loop either.
    if (target < 0 || trigger <= 0 || position > trigger || !(inner->mFlags & AudioSourceSeekable))
        return inner->Read(buffer, frames);
    if (frames <= 0)
        return 0;

    unsigned char* out = static_cast<unsigned char*>(buffer);
    int delivered = 0;
    int idle = 0;
    while (frames > 0)
    {
        int distance = trigger - position;
        int take = frames < distance ? frames : distance;
        if (take < 0)
            take = 0;
        int got = take > 0 ? inner->Read(out, take) : 0;
        delivered += got;
        out += got * source->mFrameSize;
        if (distance <= frames && got == take)
        {
            inner->Seek(target);
            ++source->mLoopCount;
        }
        frames -= got;
        position = inner->Tell(nullptr);
        // A wrap that gives nothing is normal once (a read that stopped right
        // at the trigger); twice in a row means the source has no frames to
        // give, and the read ends instead of spinning.
        idle = got > 0 ? 0 : idle + 1;
        if (idle >= 2)
            break;
    }
    return delivered;
}

int LoopEnd(SampleSource* base) { return static_cast<LoopSource*>(base)->mInner->End(); }

int LoopReady(SampleSource* base, int frames) { return static_cast<LoopSource*>(base)->mInner->Ready(frames); }

int LoopSeek(SampleSource* base, int frame) { return static_cast<LoopSource*>(base)->mInner->Seek(frame); }

int LoopTell(SampleSource* base, int* totalOut) { return static_cast<LoopSource*>(base)->mInner->Tell(totalOut); }

void LoopClose(SampleSource* base)
{
    LoopSource* source = static_cast<LoopSource*>(base);
    source->mInner->Release();
    source->mMutex->Destroy();
}

}  // namespace

LoopSource* LoopSource::Create(SampleSource* inner)
{
    if (!inner)
        return nullptr;
    LoopSource* source = AudioNew<LoopSource>();
    if (!source || !InitLockedSampleSource(source, source->mMutex))
    {
        AudioDelete(source);
        return nullptr;
    }
    inner->Acquire();
    source->mInner = inner;
    source->mFormat = inner->GetFormat();
    source->mFrameSize = source->mFormat.FrameSize();
    source->mFlags = inner->mFlags & AudioSourceSeekable;
    source->mRead = LoopRead;
    source->mEnd = LoopEnd;
    source->mReady = LoopReady;
    source->mSeek = LoopSeek;
    source->mTell = LoopTell;
    source->mClose = LoopClose;
    return source;
}

void LoopSource::SetLoop(int trigger, int target)
{
    AudioLock lock(mMutex);
    mTrigger = trigger;
    mTarget = target;
    mLoopCount = 0;
}

}  // namespace SLV
