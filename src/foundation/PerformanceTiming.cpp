/*
 * Scales a span of counter ticks by ClockFrequency, multiplying before dividing so that
 * whole-number division keeps the part below one second.
 */
#include "foundation/PerformanceTiming.h"

#include "foundation/SLVLogger.h"

namespace SLV {

int32_t gPerformanceTimingMode = 1;

int64_t PerformanceTicksToTime(int64_t ticks)
{
    const int64_t frequency = ClockFrequency > 0 ? ClockFrequency : 1;
    switch (gPerformanceTimingMode)
    {
    case 1:
        return ticks * 1000000 / frequency;
    case 2:
        return ticks < 0 ? 0 : ticks * 100000 / frequency;
    default:
        return 0;
    }
}

}  // namespace SLV
