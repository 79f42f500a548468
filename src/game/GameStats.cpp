/*
 * Writes frame statistics into the logger's numbered slots. A timer pair keeps its own start
 * count, so Start must come before Stop, and Stop takes the duration from that count rather than
 * from the slot.
 */
#include "game/GameStats.h"

#include "foundation/SLVLogger.h"

namespace SLV {

void StatTimerPair::Start()
{
    mStart = ReadPerformanceCounter();
    if (gSLVLogger)
    {
        gSLVLogger->items[mLast].Timer().start = mStart;
        gSLVLogger->items[mAverage].Timer().start = mStart;
    }
}

void StatTimerPair::Stop()
{
    if (!gSLVLogger)
        return;
    const int64_t stop = ReadPerformanceCounter();
    StatTimerValue& last = gSLVLogger->items[mLast].Timer();
    last.stop = stop;
    last.ticks = stop - mStart;
    last.samples = 1;
    StatTimerValue& average = gSLVLogger->items[mAverage].Timer();
    average.stop = stop;
    // The average slot only gathers: stops of 10, 20 and 30 ticks leave 60 ticks and 3 samples, a
    // mean of 20.
    average.ticks += stop - mStart;
    average.samples += 1;
}

void SetGameStat(int32_t slot, int32_t value)
{
    if (gSLVLogger)
        gSLVLogger->items[slot].Int() = value;
}

void SetGameStatPair(int32_t slot, int32_t a, int32_t b)
{
    if (!gSLVLogger)
        return;
    gSLVLogger->items[slot].Ints()[0] = a;
    gSLVLogger->items[slot].Ints()[1] = b;
}

void SetGameStatFloatPair(int32_t slot, float a, float b)
{
    if (!gSLVLogger)
        return;
    gSLVLogger->items[slot].Floats()[0] = a;
    gSLVLogger->items[slot].Floats()[1] = b;
}

}  // namespace SLV
