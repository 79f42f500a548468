// Array copies shared by the mesh builders and the GPU-side mesh copy. The
// aligned arrays (positions, UVs) must only ever be sized through the aligned
// calls, so each helper comes in both forms.
#pragma once

#include <cstring>

#include "foundation/BasicArray.h"

namespace SLV::detail {

// dst becomes a copy of src's elements; dst keeps a larger capacity it already has.
template <typename T>
void CopyElements(BasicArray<T>& dst, const BasicArray<T>& src, bool aligned)
{
    if (&dst == &src)
        return;
    const int n = src.count > 0 ? src.count : 0;
    const int capacity = dst.capacity > n ? dst.capacity : n;
    const bool ok = aligned ? dst.SetSizeAligned(n, capacity) : dst.SetSize(n, capacity);
    if (ok && n > 0)
        std::memcpy(static_cast<void*>(dst.data), src.data, size_t(n) * sizeof(T));
}

// dst becomes an exact copy of src: count, capacity and grow step.
template <typename T>
void CopyArrayExact(BasicArray<T>& dst, const BasicArray<T>& src, bool aligned)
{
    if (&dst == &src)
        return;
    dst.growStep = src.growStep;
    const bool ok = aligned ? dst.SetSizeAligned(src.count, src.capacity) : dst.SetSize(src.count, src.capacity);
    if (ok && src.count > 0)
        std::memcpy(static_cast<void*>(dst.data), src.data, size_t(src.count) * sizeof(T));
}

// Count 0 with at least the given capacity (the storage is kept when it is large enough).
template <typename T>
void EmptyWithCapacity(BasicArray<T>& array, int capacity, bool aligned)
{
    if (capacity < array.capacity)
        capacity = array.capacity;
    if (aligned)
        array.SetSizeAligned(0, capacity);
    else
        array.SetSize(0, capacity);
}

// Count n, keeping a larger capacity; false when the array cannot be sized.
template <typename T>
bool SizeTo(BasicArray<T>& array, int n, bool aligned)
{
    const int capacity = array.capacity > n ? array.capacity : n;
    return aligned ? array.SetSizeAligned(n, capacity) : array.SetSize(n, capacity);
}

template <typename T>
void FreeArray(BasicArray<T>& array, bool aligned)
{
    if (aligned)
        array.FreeAligned();
    else
        array.Free();
}

template <typename T>
void SwapStorage(BasicArray<T>& a, BasicArray<T>& b)
{
    T* data = a.data;
    a.data = b.data;
    b.data = data;
    int32_t v = a.count;
    a.count = b.count;
    b.count = v;
    v = a.capacity;
    a.capacity = b.capacity;
    b.capacity = v;
    v = a.growStep;
    a.growStep = b.growStep;
    b.growStep = v;
}

}  // namespace SLV::detail
