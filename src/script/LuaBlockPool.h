// The small blocks of one Lua state. A state with the whole script API holds
// tens of thousands of small objects; handing each to malloc and back made
// opening and closing a scene's state cost more than the rest of its load.
// Here they are cut from large slabs and kept on one free list per size, so
// taking or giving back a block is a pointer swap, and closing the state
// returns the slabs at once.
#pragma once

#include <cstddef>
#include <vector>

namespace SLV {

class LuaBlockPool
{
public:
    // Block sizes are multiples of Granule; blocks up to LargestPooled come
    // from the slabs, larger ones from the system. Every block is 16-aligned.
    static constexpr size_t Granule = 16;
    static constexpr size_t LargestPooled = 512;

    LuaBlockPool() = default;
    ~LuaBlockPool();
    LuaBlockPool(const LuaBlockPool&) = delete;
    LuaBlockPool& operator=(const LuaBlockPool&) = delete;

    // A block of size bytes (a non-zero multiple of Granule); null when memory runs out.
    void* Take(size_t size);
    // Gives back a block that Take handed out with the same size.
    void Give(void* block, size_t size);
    // Returns every slab to the system; no pooled block may still be in use.
    void Release();

    // Bytes of slabs held (for tests and statistics).
    size_t GetSlabBytes() const { return mSlabs.size() * SlabBytes; }

private:
    struct FreeBlock
    {
        FreeBlock* mNext;
    };
    static constexpr size_t ClassCount = LargestPooled / Granule;
    static constexpr size_t SlabBytes = size_t(64) << 10;

    FreeBlock* mFree[ClassCount] = {};
    std::vector<void*> mSlabs;
    // The unused rest of the newest slab.
    char* mCursor = nullptr;
    char* mEnd = nullptr;
};

}  // namespace SLV
