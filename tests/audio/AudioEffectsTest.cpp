/*
 * Checks the reverb and the output filter by working out the expected samples with the same
 * arithmetic in the test. Both effects change interleaved stereo samples in place, dividing by
 * 32768 on the way in and multiplying by 32767 on the way out. Their settings and history are
 * shared by all callers and last from block to block. Each test therefore begins with ResetEffects
 * or Reverb::Init, and the order of its Process calls is part of what it checks.
 */
#include "Fixtures.h"

#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"

#include <cmath>

namespace SLV::test {

namespace {

// Left is a sine and right a cosine of another frequency, so exchanged or wrongly blended channels
// give different numbers. Frame 0 is 0 on the left and the full scale on the right.
std::vector<int32_t> Ramp(int frames, int32_t scale)
{
    std::vector<int32_t> out(size_t(2 * frames));
    for (int k = 0; k < frames; ++k)
    {
        out[2 * k] = int32_t(std::lround(scale * std::sin(k * 0.05)));
        out[2 * k + 1] = int32_t(std::lround(scale * std::cos(k * 0.031)));
    }
    return out;
}

// Works on a copy, so the caller keeps the dry input to compare with. The length passed on counts
// samples, not frames, and each call moves the reverb's history forward.
std::vector<int32_t> Reverbed(const std::vector<int32_t>& in)
{
    std::vector<int32_t> out = in;
    Reverb::Process(out.data(), int(out.size()));
    return out;
}

}  // namespace

TEST(ReverbTest, SilenceWithoutTailStaysExactSilence)
{
    ResetEffects();
    std::vector<int32_t> silence(1024, 0);
    for (int block = 0; block < 3; ++block)
    {
        Reverb::Process(silence.data(), 1024);
        ASSERT_TRUE(std::all_of(silence.begin(), silence.end(), [](int32_t s) { return s == 0; }));
    }
    // After a sound, the tail goes on into the silent blocks that follow
    // (the shortest comb line echoes 1053 frames later).
    std::vector<int32_t> loud = Ramp(512, 20000);
    Reverb::Process(loud.data(), 1024);
    bool tail = false;
    // The loud block starts at frame 0 and its first echo at 1053, which falls into the second
    // silent block, frames 1024 to 1535. Three blocks are therefore enough.
    for (int block = 0; block < 3; ++block)
    {
        // Process writes its output over the buffer, so it must be zeroed again or the tail would
        // be fed back in as input.
        std::fill(silence.begin(), silence.end(), 0);
        Reverb::Process(silence.data(), 1024);
        tail = tail || std::any_of(silence.begin(), silence.end(), [](int32_t s) { return s != 0; });
    }
    EXPECT_TRUE(tail);
}

TEST(ReverbTest, WetZeroIsTheDrySignalThroughTanh)
{
    ResetEffects();
    ASSERT_EQ(Reverb::SetParams(0.9, 0.5, 0.0, 0.3), 1);
    const std::vector<int32_t> in = Ramp(512, 60000);
    const std::vector<int32_t> out = Reverbed(in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        // The input is scaled in float before widening to double, since the comparison is exact
        // and the rounding has to agree. A peak of 60000 becomes about 1.83, and tanh brings it to
        // about 0.95, inside the 16-bit range.
        double dry = double(float(in[i]) * float(1.0 / 32768.0));
        ASSERT_EQ(out[i], int32_t(std::tanh(1.0 * dry) * 32767.0)) << i;
    }
}

TEST(ReverbTest, FeedbackZeroMakesEveryCombOutputItsInput)
{
    ResetEffects();
    const double m = 0.25;
    ASSERT_EQ(Reverb::SetParams(0.0, 0.5, 1.0, m), 1);
    const std::vector<int32_t> in = Ramp(512, 12000);
    const std::vector<int32_t> out = Reverbed(in);
    for (int k = 0; k < 512; ++k)
    {
        const double left = in[2 * k], right = in[2 * k + 1];
        // With m at 0.25 each side is three quarters itself and one quarter the other channel.
        const double inputs[2] = {(right * m + left * (1.0 - m)) / 32768.0,
                                  (right * (1.0 - m) + left * m) / 32768.0};
        for (int c = 0; c < 2; ++c)
        {
            // Sixteen equal comb outputs times 0.0625, which is 1/16, give the input back. Wet is
            // 1, so the dry part adds 0.
            double sum = 0.0;
            for (int j = 0; j < 16; ++j)
                sum += inputs[c];
            ASSERT_EQ(out[2 * k + c], int32_t(std::tanh(sum * 0.0625 * 1.0 + 0.0) * 32767.0)) << k << " " << c;
        }
    }
}

TEST(ReverbTest, SettersRefuseOutOfRangeAndChangeNothing)
{
    ResetEffects();
    const std::vector<int32_t> in = Ramp(512, 15000);
    const std::vector<int32_t> reference = Reverbed(in);

    struct Case
    {
        const char* name;
        int result;
    };
    // The setters run while the table is being built, so all the refused calls have been made
    // before the first result is checked.
    const Case cases[] = {
        {"dampening 0", Reverb::SetDampening(0.0)},
        {"dampening 1", Reverb::SetDampening(1.0)},
        {"negative decay time", Reverb::SetDecayTime(-0.5)},
        {"feedback 1", Reverb::SetParams(1.0, 0.5, 0.5, 0.5)},
        {"wet above 1", Reverb::SetMix(1.5)},
        {"filter slot 2", OutputFilter::Set(2, 1000.0, 2, 0)},
        {"filter slot -1", OutputFilter::Set(-1, 1000.0, 2, 0)},
        {"nine stages", OutputFilter::Set(1, 1000.0, 9, 0)},
        {"negative cutoff", OutputFilter::SetCutoff(1, -1.0)},
        {"cutoff of slot 2", OutputFilter::SetCutoff(2, 100.0)},
        {"high-pass of slot 2", OutputFilter::SetHighPass(2, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.name;

    // Same state as before: a fresh start gives the same block.
    Reverb::Init(44100);
    EXPECT_EQ(Reverbed(in), reference);
    std::vector<int32_t> filtered = in;
    OutputFilter::Process(1, filtered.data(), int(filtered.size()));
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(filtered[i], int32_t(in[i] / 32768.0 * 32767.0)) << "slot 1 still at 0 stages, " << i;

    EXPECT_EQ(Reverb::SetDecayTime(1.0), 1);
    EXPECT_EQ(Reverb::SetMix(0.0), 1);
    EXPECT_EQ(Reverb::SetDampening(0.5), 1);
}

TEST(OutputFilterTest, StageCountZeroPassesInLowPassAndSilencesInHighPass)
{
    ResetEffects();
    const std::vector<int32_t> in = Ramp(512, 40000);
    for (int highPass : {0, 1})
    {
        ASSERT_EQ(OutputFilter::Set(1, 3000.0, 0, highPass), 1);
        std::vector<int32_t> out = in;
        OutputFilter::Process(1, out.data(), int(out.size()));
        // Nothing is clamped here: an input of 40000 comes out as 39998 in low-pass form.
        // High-pass is the input less an unchanged copy of itself, so 0.
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(out[i], highPass ? 0 : int32_t(in[i] / 32768.0 * 32767.0)) << "high-pass " << highPass << " " << i;
    }
}

TEST(OutputFilterTest, CoefficientGlidesOnePercentPerFrameFromZero)
{
    Reverb::Init(44100);
    const double cutoff = 2000.0;
    ASSERT_EQ(OutputFilter::Set(0, cutoff, 1, 0), 1);
    const double target = std::exp(cutoff * -6.2831852 / 44100);
    std::vector<int32_t> in(2 * 64, 16384);
    std::vector<int32_t> out = in;
    OutputFilter::Process(0, out.data(), int(out.size()));
    double a = 0.0, state = 0.0;
    for (int k = 0; k < 64; ++k)
    {
        // The coefficient moves once per frame and both channels share it. The target is about
        // 0.752, so the first step gives 0.0075 and an input of 0.5 comes out as about 16260.
        a = target * 0.01 + a * 0.99;
        double y = (1.0 - a) * 0.5 + a * state;
        state = y;
        ASSERT_EQ(out[2 * k], int32_t(y * 32767.0)) << k;
        ASSERT_EQ(out[2 * k + 1], int32_t(y * 32767.0)) << k;
    }

    // High-pass form: the input less the low-pass.
    ASSERT_EQ(OutputFilter::SetHighPass(0, 1), 1);
    out = in;
    OutputFilter::Process(0, out.data(), int(out.size()));
    // Switching the form resets nothing, so the expected values continue from the coefficient and
    // state that the 64 frames left behind.
    a = target * 0.01 + a * 0.99;
    double y = (1.0 - a) * 0.5 + a * state;
    EXPECT_EQ(out[0], int32_t((0.5 - y) * 32767.0));
}

TEST(OutputFilterTest, CutoffZeroFreezesTheLowPass)
{
    Reverb::Init(44100);
    ASSERT_EQ(OutputFilter::Set(1, 0.0, 2, 0), 1);
    // Let the coefficient reach 1 on a steady signal, then change the input.
    std::vector<int32_t> steady(2 * 4096, 8000);
    // A cutoff of 0 makes the target exp(0) = 1. After 4096 frames the gap left is 0.99 to the
    // power 4096, about 1e-18, so new input has practically no weight and each stage repeats its
    // last value.
    OutputFilter::Process(1, steady.data(), int(steady.size()));
    // Both channels had the same steady input, so one frozen value holds for left and right alike.
    const int32_t frozen = steady.back();
    std::vector<int32_t> changed = Ramp(512, 30000);
    OutputFilter::Process(1, changed.data(), int(changed.size()));
    for (int32_t s : changed)
        ASSERT_EQ(s, frozen);
}

}  // namespace SLV::test
