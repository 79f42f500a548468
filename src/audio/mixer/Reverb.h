// The reverb of the mixer's reverb bus: 16 damped feedback comb lines per
// channel with crossfeed, a wet/dry mix and tanh saturation. One instance in
// static storage, sized for blocks of up to 4096 frames, so that processing
// allocates nothing. Setters run on the main thread under the effects mutex;
// Process runs on the mix thread and copies the parameters once per block.
#pragma once

#include <cstdint>

namespace SLV {

class Reverb
{
public:
    // Largest block that Process takes, in frames.
    static constexpr int kMaxFrames = 4096;

    // Clears the comb lines and the filter slots for this rate; the stored
    // reverb parameters stay. Before it both effects leave blocks untouched.
    static void Init(int sampleRate);
    // 0 <= feedback < 1, 0 < dampening < 1, 0 <= wet <= 1, 0 <= crossfeed <= 1;
    // dry = 1 - wet. 1, or -1 and nothing changed.
    static int SetParams(double feedback, double dampening, double wet, double crossfeed);
    // 0 < dampening < 1.
    static int SetDampening(double dampening);
    // Seconds, >= 0; sets the feedback that decays in about that time.
    static int SetDecayTime(double seconds);
    // 0 <= wet <= 1; dry = 1 - wet.
    static int SetMix(double wet);
    // The parameters the next block takes.
    struct Params
    {
        double feedback, dampening, wet, dry, crossfeed;
    };
    static Params GetParams();
    // count interleaved stereo 32-bit samples, at most 2 x kMaxFrames.
    static void Process(int32_t* samples, int count);
};

}  // namespace SLV
