// The live and total counters every script handle type keeps, so that
// handles scripts never gave back show up (the statistics pass and the
// shut-down leak line read them). Scripts run on the main thread only, so
// plain integers do.
#pragma once

#include <cstdint>

namespace SLV {

template <typename Handle>
class CountedHandle
{
public:
    CountedHandle()
    {
        ++sLive;
        ++sTotal;
    }
    CountedHandle(const CountedHandle&)
    {
        ++sLive;
        ++sTotal;
    }
    CountedHandle& operator=(const CountedHandle&) { return *this; }
    ~CountedHandle() { --sLive; }

    // Handles alive now, and handles ever made.
    static int32_t GetLiveCount() { return sLive; }
    static int32_t GetTotalCount() { return sTotal; }

private:
    static inline int32_t sLive = 0;
    static inline int32_t sTotal = 0;
};

}  // namespace SLV
