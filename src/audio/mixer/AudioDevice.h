// The output device: one OpenAL device, context and source, fed by a queue
// of a few buffers of mixed blocks. OpenAL does no mixing, positioning or
// effects here; it only plays the stream of blocks.
#pragma once

#include "audio/mixer/AudioFormat.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace SLV {

enum AudioDeviceKind : int
{
    AudioDeviceClosed = 0,
    AudioDeviceOpenAL = 1,
    AudioDeviceDefault = -1,
};

struct AudioDevice
{
    int mKind = AudioDeviceClosed;
    int mBufferCount = 0;
    int mFramesPerBuffer = 0;
    AudioFormat mFormat;
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    ALuint* mBuffers = nullptr;
    ALuint mSource = 0;
    int mNextBuffer = 0;   // the buffer the next Queue fills
    int mFreeBuffers = 0;  // neither queued nor playing

    // kind -1 (default) or 1 opens the default OpenAL output; any other kind,
    // or a step that fails, gives null with nothing left open.
    static AudioDevice* Open(int kind, int bufferCount, int framesPerBuffer, const AudioFormat& format);
    // The same on a device the caller opened (a loopback device that renders
    // on demand), made current with the given context attributes. The device
    // is closed with this one, also when opening fails.
    static AudioDevice* OpenOnDevice(ALCdevice* device, const ALCint* contextAttributes, int bufferCount,
                                     int framesPerBuffer, const AudioFormat& format);
    // Unqueues the buffers OpenAL has played; returns how many are free. -1
    // for a device that is not OpenAL.
    int CheckFreeBuffers();
    // Queues frames per buffer frames of block in the device format and
    // restarts a source that ran dry. 1, or -1 on an OpenAL error.
    int Queue(const void* block);
    // Releases everything and frees the object. Returns 1.
    int Close();
};

// The text of an OpenAL error code.
const char* OpenALErrorText(int code);
// The code of the last OpenAL error seen by the device, 0 for none.
int GetLastOpenALError();

}  // namespace SLV
