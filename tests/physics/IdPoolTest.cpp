/*
 * Checks that an id pool hands out ids from 0 up to its size, reuses released ones, and links the
 * ids in use newest first. The tests change the pool through Reset, Take and Release, and UsedIds
 * then compares the links with the stored tail and count. An id of -1 means none, both as a result
 * and as a list end.
 */
#include "physics/IdPool.h"
#include "physics/MOList.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

// Walks the used list from its head, checking the back links and the tail.
std::vector<int32_t> UsedIds(const IdPool& pool)
{
    std::vector<int32_t> ids;
    int32_t previous = -1;
    // The size bound ends the walk even if a broken link makes the list circular.
    for (int32_t id = pool.mUsedHead; id >= 0 && ids.size() < size_t(pool.mNodes.count); id = pool.mNodes.data[id].mNext)
    {
        EXPECT_EQ(pool.mNodes.data[id].mPrev, previous);
        ids.push_back(id);
        previous = id;
    }
    // After the walk, previous is the last id visited, or still -1 for an empty list.
    EXPECT_EQ(pool.mUsedTail, previous);
    EXPECT_EQ(int32_t(ids.size()), pool.mUsedCount);
    return ids;
}

TEST(IdPool, TakesInOrderUntilExhausted)
{
    IdPool pool;
    pool.Reset(3);
    EXPECT_EQ(pool.Take(), 0);
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(pool.Take(), 2);
    EXPECT_EQ(pool.Take(), -1);
    EXPECT_EQ(UsedIds(pool), (std::vector<int32_t>{2, 1, 0}));
    // With three ids the valid range is 0 to 2, so 3 and -1 are both refused and the count stays.
    EXPECT_EQ(pool.Release(3), -1);
    EXPECT_EQ(pool.Release(-1), -1);
    EXPECT_EQ(pool.mUsedCount, 3);
}

TEST(IdPool, ReleasedIdComesBackFirst)
{
    IdPool pool;
    pool.Reset(3);
    for (int i = 0; i < 3; ++i)
        pool.Take();
    EXPECT_EQ(pool.Release(1), 0);  // its older neighbour
    EXPECT_EQ(UsedIds(pool), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(UsedIds(pool), (std::vector<int32_t>{1, 2, 0}));

    // Head and tail releases keep the list whole.
    pool.Release(1);
    pool.Release(0);
    EXPECT_EQ(UsedIds(pool), (std::vector<int32_t>{2}));
    pool.Release(2);
    EXPECT_EQ(pool.mUsedHead, -1);
    EXPECT_EQ(pool.mUsedTail, -1);
    EXPECT_EQ(pool.mUsedCount, 0);
    // Released in the order 1, 0, 2, the ids return as 2, 0, 1: last released, first taken.
    EXPECT_EQ(pool.Take(), 2);
    EXPECT_EQ(pool.Take(), 0);
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(pool.Take(), -1);
}

TEST(IdPool, ResetKeepsLargerCapacityAndEmptiesTheList)
{
    IdPool pool;
    pool.Reset(10);
    pool.Take();
    const int32_t capacity = pool.mNodes.capacity;
    // The storage stays large, yet only ids 0 and 1 may be taken: the requested size sets the
    // limit, not the capacity.
    pool.Reset(2);
    EXPECT_EQ(pool.mNodes.capacity, capacity);
    EXPECT_EQ(pool.mUsedHead, -1);
    EXPECT_EQ(pool.Take(), 0);
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(pool.Take(), -1);
    pool.Reset(0);
    EXPECT_EQ(pool.Take(), -1);
}

TEST(MOList, IsSizedFor1024MOs)
{
    MOList list;
    EXPECT_EQ(list.mMaxCount, 1024);
    int32_t taken = 0;
    // Id 0 is valid, so only a negative result ends the count.
    while (list.mIDPool.Take() >= 0)
        ++taken;
    EXPECT_EQ(taken, 1024);
}

}  // namespace
}  // namespace SLV
