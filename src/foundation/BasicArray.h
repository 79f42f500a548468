// The engine's growable array of plain values. Elements are copied bitwise
// and moved with realloc; no constructor or destructor of T ever runs, so
// growing costs no per-element work. Every instance shares one untyped body
// (BasicArray.cpp) that only needs the element size.
//
// The aligned variant is the same array driven through the *Aligned calls:
// its storage sits on SimdAlignment boundaries for the point kernels. An
// array must keep to one of the two families for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace SLV {

class File;

// Alignment of the aligned arrays in bytes: 16, or 32 once the AVX kernels
// are chosen at start-up (before any aligned array allocates).
extern int SimdAlignment;

namespace detail {

// Changes an array's count and storage; see BasicArray::SetSize.
bool ArraySetSize(void*& data, int32_t& count, int32_t& capacity, int newCount, int newCapacity, size_t elemSize,
                  bool aligned);
// Capacity after growing a full array; -1 when it cannot grow.
int ArrayGrownCapacity(int32_t capacity, int32_t growStep);
// Frees storage without touching count fields (destructor path).
void ArrayRelease(void* data, int32_t capacity, size_t elemSize);
// Reads an archived array of 4-byte elements; see BasicArray::Load.
bool ArrayLoad4(File& file, void*& data, int32_t& count, int32_t& capacity, bool aligned);

}  // namespace detail

template <typename T>
struct BasicArray
{
    static_assert(std::is_trivially_copyable_v<T>, "BasicArray moves its elements bitwise");

    T* data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Added to the capacity when an append finds the array full; 0 or less doubles.
    int32_t growStep = 0;

    BasicArray() = default;
    explicit BasicArray(int32_t step) : growStep(step) {}
    ~BasicArray() { detail::ArrayRelease(data, capacity, sizeof(T)); }
    BasicArray(const BasicArray&) = delete;
    BasicArray& operator=(const BasicArray&) = delete;
    BasicArray(BasicArray&& other) noexcept
        : data(other.data), count(other.count), capacity(other.capacity), growStep(other.growStep)
    {
        other.data = nullptr;
        other.count = other.capacity = 0;
    }

    // The one place where storage changes: false without change for a negative
    // size or count > capacity. Running out of memory ends the program.
    bool SetSize(int newCount, int newCapacity) { return Resize(newCount, newCapacity, false); }
    void Free() { SetSize(0, 0); }

    void Add(const T& value)
    {
        if (count < capacity)
            data[count++] = value;
        else
            AddGrowing(value, false);
    }
    // Whether any of the first count elements equals value.
    template <typename U>
    bool Contains(const U& value) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (data[i] == value)
                return true;
        return false;
    }
    // False when an equal element (bitwise) is already among the first count.
    bool AddUnique(const T& value)
    {
        for (int32_t i = 0; i < count; ++i)
            if (std::memcmp(&data[i], &value, sizeof(T)) == 0)
                return false;
        int32_t before = count;
        Add(value);
        return count > before;
    }
    void AddRepeated(const T& value, int n)
    {
        if (count + n >= capacity)
        {
            T copy = value;
            int64_t wanted = int64_t(count) + (n > growStep ? n : growStep);
            if (wanted > INT32_MAX || !SetSize(count, int(wanted)))
                return;
            Fill(copy, n);
            return;
        }
        Fill(value, n);
    }
    // Appends an all-zero element; null when the array cannot grow.
    T* AddZeroed()
    {
        T* slot = AppendSlot();
        if (slot)
            std::memset(static_cast<void*>(slot), 0, sizeof(T));
        return slot;
    }
    // Appends an unfilled element; null when the array cannot grow.
    T* AppendSlot()
    {
        if (count >= capacity && !Grow(false))
            return nullptr;
        return &data[count++];
    }
    // Exchanges storage with another array; nothing is copied or allocated.
    void Swap(BasicArray& other)
    {
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
        std::swap(growStep, other.growStep);
    }
    void Assign(const BasicArray& other)
    {
        if (&other == this)
            return;
        growStep = other.growStep;
        if (SetSize(other.count, other.capacity) && other.count > 0)
            std::memcpy(static_cast<void*>(data), other.data, size_t(other.count) * sizeof(T));
    }

    // Takes the element at from out and puts it at to, shifting those between
    // by one towards from; false when either index is outside the count.
    bool MoveElement(int from, int to)
    {
        if (from < 0 || from >= count || to < 0 || to >= count)
            return false;
        if (from == to)
            return true;
        T moved = data[from];
        if (from < to)
            std::memmove(static_cast<void*>(data + from), data + from + 1, size_t(to - from) * sizeof(T));
        else
            std::memmove(static_cast<void*>(data + to + 1), data + to, size_t(from - to) * sizeof(T));
        data[to] = moved;
        return true;
    }
    void ShrinkToFit() { SetSize(count, count); }

    bool SetSizeAligned(int newCount, int newCapacity) { return Resize(newCount, newCapacity, true); }
    void ShrinkToFitAligned() { SetSizeAligned(count, count); }
    void AssignAligned(const BasicArray& other)
    {
        if (&other == this)
            return;
        growStep = other.growStep;
        if (SetSizeAligned(other.count, other.capacity) && other.count > 0)
            std::memcpy(static_cast<void*>(data), other.data, size_t(other.count) * sizeof(T));
    }
    void FreeAligned() { SetSizeAligned(0, 0); }
    void AddAligned(const T& value)
    {
        if (count < capacity)
            data[count++] = value;
        else
            AddGrowing(value, true);
    }

    // An int32 count, then that many raw 4-byte elements (binary archives).
    // False, with the array unchanged, when the count or the elements are not there.
    bool Load(File& file) { return LoadRaw(file, false); }
    bool LoadAligned(File& file) { return LoadRaw(file, true); }

    T* At(int index) { return data + index; }
    const T* At(int index) const { return data + index; }
    bool IsValidIndex(int index) const { return index >= 0 && index < count; }

private:
    bool LoadRaw(File& file, bool aligned)
    {
        static_assert(sizeof(T) == 4, "archived arrays hold 4-byte elements");
        void* p = data;
        bool ok = detail::ArrayLoad4(file, p, count, capacity, aligned);
        data = static_cast<T*>(p);
        return ok;
    }
    bool Resize(int newCount, int newCapacity, bool aligned)
    {
        void* p = data;
        bool ok = detail::ArraySetSize(p, count, capacity, newCount, newCapacity, sizeof(T), aligned);
        data = static_cast<T*>(p);
        return ok;
    }
    bool Grow(bool aligned)
    {
        int grown = detail::ArrayGrownCapacity(capacity, growStep);
        return grown >= 0 && Resize(count, grown, aligned);
    }
    void AddGrowing(const T& value, bool aligned)
    {
        // The value may live inside this array: copy it before the storage moves.
        T copy = value;
        if (Grow(aligned))
            data[count++] = copy;
    }
    void Fill(const T& value, int n)
    {
        for (int i = 0; i < n; ++i)
            data[count++] = value;
    }
};

}  // namespace SLV
