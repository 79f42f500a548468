// The serial of an engine object that scripts can reach: unique for the run
// and never reused, so a script handle that kept one finds its own object or
// nothing, even after the object's id went to a newer one. A copied object
// is another object and draws a new serial; assignment keeps the target's.
// A serial is live from its object's construction to its destruction, which
// is what lets a script's kept reference know that its object is gone.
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

// Whether the object that drew this serial still lives. Any thread.
bool IsObjectSerialLive(uint64_t serial);

struct ObjectSerial
{
    ObjectSerial();
    ObjectSerial(const ObjectSerial&);
    ObjectSerial& operator=(const ObjectSerial&) { return *this; }
    ~ObjectSerial();

    uint64_t Get() const { return mValue; }

    uint64_t mValue;
};

}  // namespace SLV
