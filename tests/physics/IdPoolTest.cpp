#include "physics/IdPool.h"
#include "physics/MOList.h"

#include <gtest/gtest.h>

namespace SLV {
namespace {

// Walks the free list from its head and checks both links.
std::vector<int32_t> FreeIds(const IdPool& pool)
{
    std::vector<int32_t> ids;
    int32_t previous = -1;
    for (int32_t id = pool.mFirstFree; id >= 0 && ids.size() <= size_t(pool.mCount); id = pool.mNext.data[id])
    {
        EXPECT_EQ(pool.mPrevious.data[id], previous);
        ids.push_back(id);
        previous = id;
    }
    return ids;
}

TEST(IdPool, ResetFreesEveryIdInOrder)
{
    IdPool pool;
    pool.Reset(4);
    EXPECT_EQ(FreeIds(pool), (std::vector<int32_t>{0, 1, 2, 3}));
    pool.Reset(1);
    EXPECT_EQ(FreeIds(pool), (std::vector<int32_t>{0}));
    for (int32_t count : {0, -5})
    {
        pool.Reset(count);
        EXPECT_EQ(pool.mFirstFree, -1);
        EXPECT_EQ(pool.mCount, 0);
    }
}

TEST(MOList, IsSizedFor1024MOs)
{
    MOList list;
    EXPECT_EQ(list.mMaxCount, 1024);
    EXPECT_EQ(FreeIds(list.mIdPool).size(), 1024u);
}

}  // namespace
}  // namespace SLV
