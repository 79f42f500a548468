// The serial of an engine object that scripts can reach: unique for the run
// and never reused, so a script handle that kept one finds its own object or
// nothing, even after the object's id went to a newer one. A copied object
// is another object and draws a new serial; assignment keeps the target's.
#pragma once

#include <atomic>
#include <cstdint>

namespace SLV {

// The next serial; never 0, so 0 can mean "no object". Any thread.
inline uint64_t NewObjectSerial()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct ObjectSerial
{
    ObjectSerial() = default;
    ObjectSerial(const ObjectSerial&) : mValue(NewObjectSerial()) {}
    ObjectSerial& operator=(const ObjectSerial&) { return *this; }

    uint64_t Get() const { return mValue; }

    uint64_t mValue = NewObjectSerial();
};

}  // namespace SLV
