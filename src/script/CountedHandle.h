// The live and total counters every script handle type keeps, so that
// handles scripts never gave back show up (the statistics pass and the
// shut-down leak line read them). A pool worker opens a scene's state and
// registers the API while the main thread runs another scene's scripts, so
// the counters are atomic; they order nothing, so relaxed adds do.
#pragma once

#include <atomic>
#include <cstdint>

namespace SLV {

template <typename Handle>
class CountedHandle
{
public:
    CountedHandle() { Count(); }
    CountedHandle(const CountedHandle&) { Count(); }
    CountedHandle& operator=(const CountedHandle&) { return *this; }
    ~CountedHandle() { sLive.fetch_sub(1, std::memory_order_relaxed); }

    // Handles alive now, and handles ever made.
    static int32_t GetLiveCount() { return sLive.load(std::memory_order_relaxed); }
    static int32_t GetTotalCount() { return sTotal.load(std::memory_order_relaxed); }

private:
    static void Count()
    {
        sLive.fetch_add(1, std::memory_order_relaxed);
        sTotal.fetch_add(1, std::memory_order_relaxed);
    }

    static inline std::atomic<int32_t> sLive{0};
    static inline std::atomic<int32_t> sTotal{0};
};

}  // namespace SLV
