#include "script/LuaBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace SLV;

namespace {

struct Held
{
    unsigned char* block;
    size_t size;
    unsigned char mark;
};

}  // namespace

// Blocks of every pooled size and a few large ones, spread over many slabs:
// each stays aligned and keeps what was written into it while the others are
// written, a given-back block is the next one of its size, and Release gives
// every slab back.
TEST(LuaBlockPool, BlocksStayApartAlignedAndAreReusedBySize)
{
    LuaBlockPool pool;
    std::vector<Held> held;
    for (int round = 0; round < 200; ++round)
        for (size_t size = LuaBlockPool::Granule; size <= LuaBlockPool::LargestPooled + 64; size += LuaBlockPool::Granule)
        {
            auto* block = static_cast<unsigned char*>(pool.Take(size));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
            const auto mark = static_cast<unsigned char>(held.size() * 7 + 1);
            std::memset(block, mark, size);
            held.push_back({block, size, mark});
        }
    EXPECT_GT(pool.GetSlabBytes(), size_t(1) << 20);
    for (const Held& h : held)
        for (size_t i = 0; i < h.size; ++i)
            ASSERT_EQ(h.block[i], h.mark) << h.size;

    // Last in, first out, per size; a large block never enters the slabs.
    const size_t slabs = pool.GetSlabBytes();
    pool.Give(held[3].block, held[3].size);
    pool.Give(held[5].block, held[5].size);
    EXPECT_EQ(pool.Take(held[3].size), held[3].block);
    EXPECT_EQ(pool.Take(held[5].size), held[5].block);
    void* large = pool.Take(LuaBlockPool::LargestPooled + 16);
    pool.Give(large, LuaBlockPool::LargestPooled + 16);
    EXPECT_EQ(pool.GetSlabBytes(), slabs);

    for (const Held& h : held)
        if (h.size > LuaBlockPool::LargestPooled)
            pool.Give(h.block, h.size);
    pool.Release();
    EXPECT_EQ(pool.GetSlabBytes(), 0u);
    EXPECT_NE(pool.Take(LuaBlockPool::Granule), nullptr);
}
