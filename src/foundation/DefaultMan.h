// An owning list of heap objects with one selected index. The list creates
// its elements (AddNew, InsertNew) and deletes them (Delete, Clear,
// DeleteAll); owners add their own lookups by scanning data[0..count).
// Running out of memory is reported and survived here, unlike BasicArray.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

namespace SLV {

namespace detail {

// Resizes a slot array as BasicArray::SetSize does, without statistics; an
// allocation failure is logged and gives false with nothing changed.
bool SlotsSetSize(void**& data, int32_t& count, int32_t& capacity, int newCount, int newCapacity);
// Slot capacity for one more element: count + growStep, or max(4, 2 * count) for 0.
int SlotsGrownCapacity(int32_t count, int32_t growStep);

}  // namespace detail

template <typename T>
struct DefaultMan
{
    T** data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Slots added when full; 0 doubles with a minimum of 4.
    int32_t growStep = 0;
    int32_t selected = -1;

    DefaultMan() = default;
    explicit DefaultMan(int32_t step) : growStep(step) {}
    ~DefaultMan() { DeleteAll(); }
    DefaultMan(const DefaultMan&) = delete;
    DefaultMan& operator=(const DefaultMan&) = delete;

    // Resizes the slot array only; never creates or deletes elements.
    bool SetSize(int newCount, int newCapacity)
    {
        void** slots = reinterpret_cast<void**>(data);
        bool ok = detail::SlotsSetSize(slots, count, capacity, newCount, newCapacity);
        data = reinterpret_cast<T**>(slots);
        return ok;
    }

    // Appends a default-constructed element; the first one becomes selected.
    T* AddNew()
    {
        if (!MakeRoom())
            return nullptr;
        T* item = new (std::nothrow) T();
        if (!item)
            return nullptr;
        data[count++] = item;
        if (count == 1)
            selected = 0;
        return item;
    }

    // Creates an element at index; the selection stays on the same element.
    T* InsertNew(int index)
    {
        if (index < 0 || index > count || !MakeRoom())
            return nullptr;
        T* item = new (std::nothrow) T();
        if (!item)
            return nullptr;
        std::memmove(static_cast<void*>(data + index + 1), data + index, size_t(count - index) * sizeof(T*));
        data[index] = item;
        ++count;
        if (selected >= index)
            ++selected;
        return item;
    }

    bool Delete(int index)
    {
        if (index < 0 || index >= count)
            return false;
        delete data[index];
        std::memmove(static_cast<void*>(data + index), data + index + 1, size_t(count - index - 1) * sizeof(T*));
        --count;
        // A selection on the deleted index now names the element that moved into its place.
        if (selected > index)
            --selected;
        if (selected > count - 1)
            selected = count - 1;
        return true;
    }

    // Delete, and a non-empty list never keeps a negative selection.
    bool RemoveAt(int index)
    {
        if (!Delete(index))
            return false;
        if (count > 0 && selected < 0)
            selected = 0;
        return true;
    }

    // Takes over an element made elsewhere and appends it; the first one
    // becomes selected. False (the caller keeps it) when no room can be made.
    bool Append(T* item)
    {
        if (!item || !MakeRoom())
            return false;
        data[count++] = item;
        if (count == 1)
            selected = 0;
        return true;
    }

    // Takes the element at index out without destroying it; the selection
    // moves as in Delete. Null outside [0, count).
    T* Release(int index)
    {
        if (index < 0 || index >= count)
            return nullptr;
        T* item = data[index];
        std::memmove(static_cast<void*>(data + index), data + index + 1, size_t(count - index - 1) * sizeof(T*));
        --count;
        if (selected > index)
            --selected;
        if (selected > count - 1)
            selected = count - 1;
        return item;
    }

    // Deletes every element; the slot storage stays.
    void Clear()
    {
        for (int i = count - 1; i >= 0; --i)
            delete data[i];
        count = 0;
        selected = -1;
    }

    // Deletes every element and frees the slot storage.
    void DeleteAll()
    {
        while (count > 0)
        {
            delete data[count - 1];
            --count;
        }
        SetSize(0, 0);
        selected = -1;
    }

private:
    bool MakeRoom()
    {
        return count < capacity || SetSize(count, detail::SlotsGrownCapacity(count, growStep));
    }
};

}  // namespace SLV
