// How spans of the performance counter become times for the scripts'
// performance logs: mode 1 gives microseconds, mode 2 units of 10
// microseconds with negative spans as 0, any other mode 0.
#pragma once

#include <cstdint>

namespace SLV {

// Process-wide, like the counter; 1 unless a tool asks for another.
extern int32_t gPerformanceTimingMode;

// A span of ticks of ClockFrequency in the current timing mode.
int64_t PerformanceTicksToTime(int64_t ticks);

}  // namespace SLV
