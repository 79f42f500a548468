/*
 * Steers one sound: its state, its mixing parameters, its finish callback and its position.
 * Changes of state or parameters are made under the handle's mutex, while Tell asks the sample
 * source directly.
 */
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/AudioMutex.h"
#include "audio/mixer/SampleSource.h"

namespace SLV {

int AudioHandle::Play()
{
    AudioLock lock(mMutex);
    // States from AudioHandleFinished upwards are final for Play and Stop, so a sound that ended
    // cannot be restarted through its handle.
    if (mState >= AudioHandleFinished)
        return -1;
    mState = AudioHandlePlaying;
    return 1;
}

int AudioHandle::Stop()
{
    AudioLock lock(mMutex);
    if (mState >= AudioHandleFinished)
        return -1;
    mState = AudioHandleStopped;
    return 1;
}

// Only marks the state, whatever it was before; no memory is freed here.
int AudioHandle::Destroy()
{
    AudioLock lock(mMutex);
    mState = AudioHandleDestroyed;
    return 1;
}

int AudioHandle::SetParamFloat(int param, float value)
{
    AudioLock lock(mMutex);
    switch (param)
    {
    case AudioHandleParamPan: mPan = value; return 1;
    case AudioHandleParamPitch: mPitch = value; return 1;
    case AudioHandleParamGain: mGain = value; return 1;
    default: return -1;
    }
}

int AudioHandle::SetParamInt(int param, int value)
{
    if (param != AudioHandleParamReverbSend)
        return -1;
    AudioLock lock(mMutex);
    mReverbSend = value;
    return 1;
}

int AudioHandle::SetFinishCallback(FinishCallback callback, void* context)
{
    mFinishCallback = callback;
    mFinishContext = context;
    return 1;
}

int AudioHandle::Tell(int which)
{
    // Stays -1 as the answer for which = 1 if the source writes no total.
    int total = -1;
    int current = mSource->Tell(&total);
    switch (which)
    {
    case 0: return current;
    case 1: return total;
    default: return -1;
    }
}

}  // namespace SLV
