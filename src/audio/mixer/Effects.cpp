// The reverb and the output filters share one mutex and one initialised
// flag, so they live in one file.
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"

#include "platform/win/WinThreads.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

namespace SLV {

namespace {

constexpr int kCombs = 16;
constexpr int kLines = 2 * kCombs;  // comb 0 left, comb 0 right, comb 1 left, ...
constexpr int kStages = 8;
constexpr double kToUnit = 1.0 / 32768.0;

// Delays in seconds, turned into frames by Init. At 48000 Hz the first entry gives 1214 frames on
// the left and, with kStereoSpread added, 1238 on the right, so the two channels do not repeat in
// step.
const double kCombDelays[kCombs] = {
    double(0.0253f), double(0.0269f), double(0.0290f), double(0.0307f), double(0.0321f), double(0.0337f),
    double(0.0353f), double(0.0367f), double(0.0239f), double(0.0277f), double(0.0301f), double(0.0313f),
    double(0.0331f), double(0.0347f), double(0.0361f), double(0.0379f),
};
const double kStereoSpread = double(0.0005f);

// One feedback delay line for one channel. delay is a ring of which only the first length entries
// are used, while output holds the current block by frame number, so that Process can sum the
// lines afterwards.
struct CombLine
{
    double delay[Reverb::kMaxFrames];
    double output[Reverb::kMaxFrames];
    uint16_t writeIndex;
    uint16_t length;
    double damping;
};

struct ReverbParams
{
    double crossfeed = 0.25;
    double dampening = double(0.8f);
    double feedback = double(0.9f);
    double wet = double(0.1f);
    double dry = double(0.9f);
};

// Setters write only target and the pending fields. Process takes the pending pair at the start of
// a block and moves coefficient toward target frame by frame.
struct FilterSlot
{
    // Indexed by stage, then channel: the last output of each low-pass stage, kept from block to
    // block.
    double state[kStages][2];
    bool highPass;
    bool pendingHighPass;
    int8_t stages;
    uint8_t pendingStages;
    double coefficient;
    double target;
    int32_t sampleRate;
};

struct EffectsState
{
    win::CRITICAL_SECTION mutex;
    // Atomic because the OutputFilter functions read it before they take the mutex.
    std::atomic<bool> initialised{false};
    ReverbParams stored;
    ReverbParams working;
    CombLine lines[kLines];
    double dry[2][Reverb::kMaxFrames];
    double input[2][Reverb::kMaxFrames];  // reused for the wet/dry result
    FilterSlot slots[2];
};

EffectsState gEffects;
std::once_flag gEffectsMutexMade;

// A critical section must be initialised exactly once before it is entered. Each lock passes
// through here, so getters and setters work before Reverb::Init has run.
void MakeEffectsMutex()
{
    std::call_once(gEffectsMutexMade, [] { win::InitializeCriticalSection(&gEffects.mutex); });
}

class EffectsLock
{
public:
    EffectsLock()
    {
        MakeEffectsMutex();
        win::EnterCriticalSection(&gEffects.mutex);
    }
    ~EffectsLock() { win::LeaveCriticalSection(&gEffects.mutex); }
};

// trunc(value) into int32, saturated where the cast would be undefined.
inline int32_t Truncate(double value)
{
    // NaN fails both comparisons and the sign test, so it ends as 0. Exactly -2147483648.0 also
    // reaches the last line and gives INT32_MIN.
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value > -2147483648.0)
        return int32_t(value);
    return value < 0.0 ? INT32_MIN : 0;
}

}  // namespace

void Reverb::Init(int sampleRate)
{
    EffectsLock lock;
    for (int j = 0; j < kCombs; ++j)
    {
        for (int c = 0; c < 2; ++c)
        {
            CombLine& line = gEffects.lines[2 * j + c];
            std::memset(line.delay, 0, sizeof(line.delay));
            std::memset(line.output, 0, sizeof(line.output));
            line.writeIndex = 0;
            line.damping = 0.0;
            int length = int((kCombDelays[j] + c * kStereoSpread) * sampleRate);
            // At least one entry keeps the ring index valid, and the upper bound keeps it inside
            // delay. The longest delay, 0.0384 s, is 1843 frames at 48000 Hz; at 192000 Hz it
            // would be 7372 and is cut to 4096.
            line.length = uint16_t(length < 1 ? 1 : length > kMaxFrames ? kMaxFrames : length);
        }
    }
    for (FilterSlot& slot : gEffects.slots)
    {
        // With target and coefficient both 0, each stage returns its input, so a slot filters
        // nothing until a cutoff is set, even though four stages are pending.
        slot.target = 0.0;
        slot.pendingStages = 4;
        slot.pendingHighPass = false;
        std::memset(slot.state, 0, sizeof(slot.state));
        slot.sampleRate = sampleRate;
        slot.highPass = false;
        slot.stages = 0;
        slot.coefficient = 0.0;
    }
    // Set last and under the mutex: a setter that sees the flag and then gets the lock finds a
    // sample rate in its slot.
    gEffects.initialised = true;
}

int Reverb::SetParams(double feedback, double dampening, double wet, double crossfeed)
{
    // The ranges are written as negated conditions so that NaN, which fails every comparison, is
    // refused too. Feedback must stay below 1 because the damping has unity gain for a steady
    // signal, which leaves feedback as the loop gain.
    if (!(feedback >= 0.0 && feedback < 1.0) || !(dampening > 0.0 && dampening < 1.0) ||
        !(wet >= 0.0 && wet <= 1.0) || !(crossfeed >= 0.0 && crossfeed <= 1.0))
        return -1;
    EffectsLock lock;
    gEffects.stored.feedback = feedback;
    gEffects.stored.dampening = dampening;
    gEffects.stored.wet = wet;
    gEffects.stored.dry = 1.0 - wet;
    gEffects.stored.crossfeed = crossfeed;
    return 1;
}

int Reverb::SetDampening(double dampening)
{
    if (!(dampening > 0.0 && dampening < 1.0))
        return -1;
    EffectsLock lock;
    gEffects.stored.dampening = dampening;
    return 1;
}

int Reverb::SetDecayTime(double seconds)
{
    if (!(seconds >= 0.0))
        return -1;
    // One second gives y of about 193.9 and a feedback of about 0.887; zero seconds gives 0. An
    // infinite time turns into NaN, and a huge finite one rounds to 1.0, so the test below refuses
    // both.
    double y = seconds / double(0.007f) * double(1.357f);
    double feedback = y / (y + double(24.8f));
    if (!(feedback < 1.0))
        return -1;  // an infinite time would never decay
    EffectsLock lock;
    gEffects.stored.feedback = feedback;
    return 1;
}

int Reverb::SetMix(double wet)
{
    if (!(wet >= 0.0 && wet <= 1.0))
        return -1;
    EffectsLock lock;
    gEffects.stored.wet = wet;
    gEffects.stored.dry = 1.0 - wet;
    return 1;
}

Reverb::Params Reverb::GetParams()
{
    EffectsLock lock;
    const ReverbParams& p = gEffects.stored;
    return {p.feedback, p.dampening, p.wet, p.dry, p.crossfeed};
}

void Reverb::Process(int32_t* samples, int count)
{
    // Held for the whole block: Init may clear the delay lines from the game
    // thread while the mix thread runs (once per block, rarely contended).
    EffectsLock lock;
    if (!gEffects.initialised)
        return;
    // An odd last sample is dropped, and frames past kMaxFrames stay as they were, since the block
    // buffers hold no more.
    const int frames = count / 2 < kMaxFrames ? count / 2 : kMaxFrames;
    gEffects.working = gEffects.stored;
    const ReverbParams& p = gEffects.working;
    const double m = p.crossfeed;
    for (int k = 0; k < frames; ++k)
    {
        const double left = samples[2 * k];
        const double right = samples[2 * k + 1];
        gEffects.dry[0][k] = double(float(samples[2 * k]) * float(kToUnit));
        gEffects.dry[1][k] = double(float(samples[2 * k + 1]) * float(kToUnit));
        // Crossfeed swaps a share of each channel into the other. With m = 0.25, a left sample of
        // 1000 and a silent right one feed 750 to the left lines and 250 to the right (before
        // scaling); m = 0.5 makes both inputs equal.
        gEffects.input[0][k] = (right * m + left * (1.0 - m)) * kToUnit;
        gEffects.input[1][k] = (right * (1.0 - m) + left * m) * kToUnit;
    }
    const double keep = 1.0 - p.dampening;
    for (int j = 0; j < kCombs; ++j)
    {
        for (int c = 0; c < 2; ++c)
        {
            CombLine& line = gEffects.lines[2 * j + c];
            const double* input = gEffects.input[c];
            unsigned index = line.writeIndex;
            double state = line.damping;
            for (int k = 0; k < frames; ++k)
            {
                // The slot is read before it is overwritten, which makes the delay exactly length
                // frames. The value read is low-passed through state: a lone 1.0 with dampening
                // 0.8 and feedback 0.9 comes back as 0.2 * 0.9 = 0.18.
                double y = line.delay[index];
                state = keep * y + p.dampening * state;
                double v = state * p.feedback + input[k];
                // The output includes the new input, so the wet signal starts at once and not
                // after the first delay.
                line.output[k] = v;
                line.delay[index] = v;
                if (++index >= line.length)
                    index = 0;
            }
            line.writeIndex = uint16_t(index);
            line.damping = state;
        }
    }
    for (int c = 0; c < 2; ++c)
    {
        for (int k = 0; k < frames; ++k)
        {
            double sum = 0.0;
            for (int j = 0; j < kCombs; ++j)
                sum += gEffects.lines[2 * j + c].output[k];
            // 0.0625 is 1/16, the mean over the combs. tanh then bends peaks instead of clipping
            // them: o = 1.0 gives 24955, and no level passes 32767.
            double o = sum * 0.0625 * p.wet + p.dry * gEffects.dry[c][k];
            samples[2 * k + c] = Truncate(std::tanh(o) * 32767.0);
        }
    }
}

int OutputFilter::Set(int slot, double cutoff, int stages, int highPass)
{
    // The flag is checked because the exponent below divides by the sample rate, which only Init
    // sets.
    if (slot < 0 || slot > 1 || stages < 0 || stages > kStages || !(cutoff >= 0.0) || !gEffects.initialised)
        return -1;
    EffectsLock lock;
    FilterSlot& s = gEffects.slots[slot];
    s.pendingHighPass = highPass != 0;
    s.pendingStages = uint8_t(stages);
    // One-pole coefficient exp(-2 pi fc / fs): 1000 Hz at 48000 Hz gives about 0.877. A cutoff of
    // 0 gives 1.0, which makes a stage hold its old value; high cutoffs approach 0, which lets the
    // input through.
    s.target = std::exp(cutoff * -6.2831852 / s.sampleRate);
    return 1;
}

int OutputFilter::SetCutoff(int slot, double cutoff)
{
    if (slot < 0 || slot > 1 || !(cutoff >= 0.0) || !gEffects.initialised)
        return -1;
    EffectsLock lock;
    FilterSlot& s = gEffects.slots[slot];
    s.target = std::exp(cutoff * -6.2831852 / s.sampleRate);
    return 1;
}

int OutputFilter::SetHighPass(int slot, int on)
{
    if (slot < 0 || slot > 1 || !gEffects.initialised)
        return -1;
    EffectsLock lock;
    gEffects.slots[slot].pendingHighPass = on != 0;
    return 1;
}

double OutputFilter::GetTarget(int slot)
{
    if (slot < 0 || slot > 1)
        return 0.0;
    EffectsLock lock;
    return gEffects.slots[slot].target;
}

bool OutputFilter::GetHighPass(int slot)
{
    if (slot < 0 || slot > 1)
        return false;
    EffectsLock lock;
    return gEffects.slots[slot].pendingHighPass;
}

void OutputFilter::Process(int slot, int32_t* samples, int count)
{
    if (!gEffects.initialised || slot < 0 || slot > 1)
        return;
    EffectsLock lock;
    FilterSlot& s = gEffects.slots[slot];
    s.highPass = s.pendingHighPass;
    s.stages = int8_t(s.pendingStages);
    const int frames = count / 2;
    for (int k = 0; k < frames; ++k)
    {
        const double x[2] = {samples[2 * k] * kToUnit, samples[2 * k + 1] * kToUnit};
        // The gap to the target shrinks by 1 % per frame, so about 37 % of it is left after 100
        // frames. This avoids a jump in the sound when the cutoff changes. Both channels use the
        // same value.
        const double a = s.target * 0.01 + s.coefficient * 0.99;
        s.coefficient = a;
        for (int c = 0; c < 2; ++c)
        {
            double y = x[c];
            for (int stage = 0; stage < s.stages; ++stage)
            {
                // Each stage filters the output of the one before. With no stages y stays equal to
                // the input, so the low-pass form passes the signal and the high-pass form gives
                // silence.
                y = (1.0 - a) * y + a * s.state[stage][c];
                s.state[stage][c] = y;
            }
            // The high-pass difference can be up to twice as large as the input, so a very loud
            // bus may leave the int32 range; Truncate saturates it.
            samples[2 * k + c] = Truncate((s.highPass ? x[c] - y : y) * 32767.0);
        }
    }
}

}  // namespace SLV
