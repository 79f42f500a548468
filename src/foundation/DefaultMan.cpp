/*
 * Sizes the pointer array behind DefaultMan as untyped slots, so one compiled routine serves every
 * element type; the template casts its array to void** and back around the call. It moves pointers
 * only.
 */
#include "foundation/DefaultMan.h"

#include "foundation/SLVLogger.h"

#include <cstdlib>

namespace SLV::detail {

bool SlotsSetSize(void**& data, int32_t& count, int32_t& capacity, int newCount, int newCapacity)
{
    if (newCapacity < 0 || newCount < 0 || newCapacity < newCount)
        return false;
    if (newCapacity == 0)
    {
        std::free(data);
        data = nullptr;
        count = capacity = 0;
        return true;
    }
    if (newCapacity != capacity)
    {
        if (capacity != 0 && !data)
            return false;
        // The result stays out of data until it is checked, because a failed realloc leaves the
        // old block valid.
        void* grown = std::realloc(data, size_t(newCapacity) * sizeof(void*));
        if (!grown)
        {
            LogLine("SLV Out Of Memory! (DefaultMan)");
            return false;
        }
        data = static_cast<void**>(grown);
        capacity = newCapacity;
    }
    count = newCount;
    return true;
}

int SlotsGrownCapacity(int32_t count, int32_t growStep)
{
    // With growStep 0, count 2 gives 4 and count 3 gives 6.
    int64_t grown = growStep != 0 ? int64_t(count) + growStep : (count * int64_t(2) > 4 ? count * int64_t(2) : 4);
    // A size no int can hold fails in SlotsSetSize like any invalid size.
    return grown > INT32_MAX ? -1 : int(grown);
}

}  // namespace SLV::detail
