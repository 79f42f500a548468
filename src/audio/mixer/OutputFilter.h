// The mixer's two filter slots: up to eight cascaded one-pole low-pass
// stages each, with an optional high-pass form (input minus the low-pass).
// Slot 0 filters the reverb bus after the reverb, slot 1 the whole mix.
// Setters write pending values and a target coefficient; each block takes
// the pending values, and the coefficient glides 1 % toward its target per
// frame. Static state, initialised by Reverb::Init.
#pragma once

#include <cstdint>

namespace SLV {

class OutputFilter
{
public:
    // slot 0 or 1, cutoff >= 0 Hz, 0 <= stages <= 8. 1, or -1 and nothing
    // changed; -1 too before Reverb::Init gives the slots their rate.
    static int Set(int slot, double cutoff, int stages, int highPass);
    static int SetCutoff(int slot, double cutoff);
    static int SetHighPass(int slot, int on);
    // The coefficient the slot glides toward and its next high-pass form;
    // 0 and false for a slot other than 0 or 1.
    static double GetTarget(int slot);
    static bool GetHighPass(int slot);
    // count interleaved stereo 32-bit samples; holds the effects mutex for
    // the whole block.
    static void Process(int slot, int32_t* samples, int count);
};

}  // namespace SLV
