/*
 * Serves small blocks from a free list per size, then from the rest of the newest slab, then from
 * a new slab. Slabs go back only in Release, so LuaMan closes its state first.
 */
#include "script/LuaBlockPool.h"

#include <cstdlib>

namespace SLV {

LuaBlockPool::~LuaBlockPool()
{
    Release();
}

void* LuaBlockPool::Take(size_t size)
{
    if (size > LargestPooled)
        return std::aligned_alloc(Granule, size);
    // Size 16 uses list 0 and size 512 list 31; size 0 would wrap the index.
    FreeBlock*& head = mFree[size / Granule - 1];
    if (FreeBlock* block = head)
    {
        head = block->mNext;
        return block;
    }
    if (size_t(mEnd - mCursor) < size)
    {
        // The few bytes left at the end of the old slab stay unused.
        void* slab = std::aligned_alloc(Granule, SlabBytes);
        if (!slab)
            return nullptr;
        try
        {
            // If the vector cannot grow, the caller gets null as for any failed allocation, and no
            // exception passes through Lua.
            mSlabs.push_back(slab);
        }
        catch (...)
        {
            std::free(slab);
            return nullptr;
        }
        mCursor = static_cast<char*>(slab);
        mEnd = mCursor + SlabBytes;
    }
    void* block = mCursor;
    mCursor += size;
    return block;
}

void LuaBlockPool::Give(void* block, size_t size)
{
    if (!block)
        return;
    if (size > LargestPooled)
    {
        std::free(block);
        return;
    }
    FreeBlock*& head = mFree[size / Granule - 1];
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    // The link overwrites the block's first bytes.
    freed->mNext = head;
    head = freed;
}

void LuaBlockPool::Release()
{
    for (void* slab : mSlabs)
        std::free(slab);
    mSlabs.clear();
    mSlabs.shrink_to_fit();
    for (FreeBlock*& head : mFree)
        head = nullptr;
    mCursor = nullptr;
    mEnd = nullptr;
}

}  // namespace SLV
