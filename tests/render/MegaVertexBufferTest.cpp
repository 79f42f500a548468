#include <gtest/gtest.h>

#include "render/gl/MegaVertexBuffer.h"

namespace SLV::test {

namespace {

constexpr uint32_t KiB = 1024;

GLBufferSlot Take(MegaVertexBuffer& pool, uint32_t size)
{
    MegaVertexAllocation a = pool.Allocate(size);
    GLBufferSlot slot;
    slot.mBlock = a.mBlock;
    slot.mRange = a.mRange;
    slot.mOffset = a.mOffset;
    slot.mSize = int32_t(size);
    return slot;
}

TEST(MegaVertexBuffer, BestFitPrefersTheOlderBlock)
{
    MegaVertexBuffer pool("t");
    GLBufferSlot a = Take(pool, 600 * KiB);
    GLBufferSlot b = Take(pool, 600 * KiB);
    ASSERT_EQ(pool.GetBlocks().size(), 2u);
    EXPECT_NE(a.mBlock, b.mBlock);
    // Both blocks have 424 KiB left: the tie goes to the lower block id.
    MegaVertexAllocation c = pool.Allocate(300 * KiB);
    EXPECT_FALSE(c.mNewBuffer);
    EXPECT_EQ(c.mBlock, a.mBlock);
    EXPECT_EQ(c.mOffset, int32_t(600 * KiB));
    // The smallest free range that fits wins: 124 KiB in the first block.
    MegaVertexAllocation d = pool.Allocate(100 * KiB);
    EXPECT_EQ(d.mBlock, a.mBlock);
    EXPECT_EQ(d.mOffset, int32_t(900 * KiB));
}

TEST(MegaVertexBuffer, LargeRequestGetsABlockOfItsOwnSize)
{
    MegaVertexBuffer pool("t");
    Take(pool, 10 * KiB);
    MegaVertexAllocation big = pool.Allocate(2048 * KiB);
    EXPECT_TRUE(big.mNewBuffer);
    EXPECT_EQ(big.mBlockSize, 2048 * KiB);
    EXPECT_EQ(big.mBlock->mFreeBytes, 0);
    GLBufferSlot slot;
    slot.mBlock = big.mBlock;
    slot.mRange = big.mRange;
    slot.mOffset = big.mOffset;
    EXPECT_TRUE(pool.Free(slot));   // the block is gone with its last range
    EXPECT_EQ(slot.mOffset, -1);
    EXPECT_EQ(pool.GetBlocks().size(), 1u);
}

TEST(MegaVertexBuffer, FreedNeighboursMergeIntoOneRange)
{
    const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
    for (const auto& order : orders)
    {
        MegaVertexBuffer pool("t");
        GLBufferSlot slots[4] = {Take(pool, 100), Take(pool, 200), Take(pool, 300), Take(pool, 400)};
        MegaVertexBlock* block = slots[0].mBlock;
        for (int i : order)
            EXPECT_FALSE(pool.Free(slots[i]));
        // One free range of 600 bytes at the start, the used one, the block's free tail.
        EXPECT_EQ(block->mRangeCount, 3) << order[0] << order[1] << order[2];
        EXPECT_EQ(block->mFirst->mSize, 600u);
        EXPECT_FALSE(block->mFirst->mUsed);
        EXPECT_EQ(block->mFreeRanges, 2);
        EXPECT_EQ(block->mUsedRanges, 1);
        EXPECT_EQ(block->mUsedBytes, 400);
        EXPECT_EQ(pool.GetFreeRangeCount(), 2u);
        // The merged range is found again for a request that fits only there.
        MegaVertexAllocation again = pool.Allocate(600);
        EXPECT_EQ(again.mOffset, 0);
        EXPECT_EQ(again.mBlock, block);
    }
}

TEST(MegaVertexBuffer, PoolsSplitByUseAndData)
{
    EXPECT_EQ(MegaVertexBuffer::PoolIndex(0, true), 0);
    EXPECT_EQ(MegaVertexBuffer::PoolIndex(0, false), 1);
    EXPECT_EQ(MegaVertexBuffer::PoolIndex(1, true), 2);
    EXPECT_EQ(MegaVertexBuffer::PoolIndex(2, false), 3);
    EXPECT_EQ(MegaVertexBuffer::Pool(3).GetName(), "3");
}

}  // namespace

}  // namespace SLV::test
