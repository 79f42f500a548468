// The script's value of a playing sound (Lua class "Sound"): the Sound's
// serial, never its address. Scripts keep it and hand it back to the stop
// calls; once the Sound is deleted the serial finds nothing, so a kept
// value can neither stop a newer Sound made at the same address nor read
// freed memory.
#pragma once

#include <cstdint>

namespace SLV {

class Sound;

struct SoundWrap
{
    uint64_t mSerial = 0;

    // The playing Sound, null once it is gone.
    Sound* Get() const;
};

}  // namespace SLV
