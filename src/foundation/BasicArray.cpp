#include "foundation/BasicArray.h"

#include <atomic>

#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include <cstdlib>

namespace SLV {

int SimdAlignment = 16;

namespace {

enum ArrayStatSlot
{
    AllocateCalls = 183,
    ReallocateCalls = 184,
    FreeCalls = 185,
    AllocatedBytes = 186,
};

// Arrays are allocated on every thread (the loading task, the pools), so the
// counters are bumped with relaxed atomic adds: no lock, no lost counts.
// They are skipped while no logger exists.
void CountCall(int slot)
{
    if (gSLVLogger)
        std::atomic_ref<int32_t>(gSLVLogger->items[slot].Int()).fetch_add(1, std::memory_order_relaxed);
}

void CountBytes(int64_t delta)
{
    if (gSLVLogger)
    {
        // Wrapping add on the 32-bit slot, done on the unsigned view.
        auto& total = reinterpret_cast<uint32_t&>(gSLVLogger->items[AllocatedBytes].Int());
        std::atomic_ref<uint32_t>(total).fetch_add(uint32_t(uint64_t(delta)), std::memory_order_relaxed);
    }
}

[[noreturn]] void OutOfMemory()
{
    LogLine("SLV Out Of Memory! (BasicArray)");
    SLVLogger::Error("BasicArray - error 2, allocating data");
    win::MessageBox("Out of memory!", "Error");
    // The box does not log; the engine log keeps what it showed.
    LogLine("Error: Out of memory!");
    std::abort();
}

void* AlignedAllocate(size_t bytes)
{
    void* p = nullptr;
    return posix_memalign(&p, size_t(SimdAlignment), bytes) == 0 ? p : nullptr;
}

// There is no aligned realloc: move into a fresh aligned block.
void* AlignedReallocate(void* old, size_t oldBytes, size_t newBytes)
{
    void* p = AlignedAllocate(newBytes);
    if (!p)
        return nullptr;
    std::memcpy(p, old, oldBytes < newBytes ? oldBytes : newBytes);
    std::free(old);
    return p;
}

}  // namespace

namespace detail {

bool ArraySetSize(void*& data, int32_t& count, int32_t& capacity, int newCount, int newCapacity, size_t elemSize,
                  bool aligned)
{
    if (newCapacity < 0 || newCount < 0 || newCapacity < newCount)
        return false;
    if (newCapacity == 0)
    {
        if (data)
        {
            // Storage from either allocator can be returned with free().
            std::free(data);
            data = nullptr;
            CountCall(FreeCalls);
            CountBytes(-int64_t(capacity) * int64_t(elemSize));
        }
        count = capacity = 0;
        return true;
    }
    if (newCapacity != capacity)
    {
        size_t bytes = size_t(newCapacity) * elemSize;
        void* grown;
        if (capacity != 0)
        {
            if (!data)
            {
                SLVLogger::Error("BasicArray - error 1, allocating data");
                return false;
            }
            CountCall(ReallocateCalls);
            grown = aligned ? AlignedReallocate(data, size_t(capacity) * elemSize, bytes) : std::realloc(data, bytes);
        }
        else
        {
            CountCall(AllocateCalls);
            grown = aligned ? AlignedAllocate(bytes) : std::malloc(bytes);
        }
        CountBytes((int64_t(newCapacity) - capacity) * int64_t(elemSize));
        if (!grown)
            OutOfMemory();
        data = grown;
        capacity = newCapacity;
    }
    count = newCount;
    return true;
}

int ArrayGrownCapacity(int32_t capacity, int32_t growStep)
{
    int64_t grown = growStep > 0 ? int64_t(capacity) + growStep : int64_t(capacity) * 2;
    if (grown < 1)
        grown = 1;
    return grown > INT32_MAX ? -1 : int(grown);
}

void ArrayRelease(void* data, int32_t capacity, size_t elemSize)
{
    if (!data)
        return;
    std::free(data);
    CountCall(FreeCalls);
    CountBytes(-int64_t(capacity) * int64_t(elemSize));
}

}  // namespace detail

}  // namespace SLV
