#include "foundation/IndexListPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace SLV;

namespace {

// The chain of a list from its head, checking that prev mirrors next.
std::vector<int> Chain(const IndexListPool& pool, int list)
{
    std::vector<int> nodes;
    int prev = -1;
    for (int n = pool.GetHead(list); n >= 0 && nodes.size() < 100; n = pool.GetNext(n))
    {
        EXPECT_EQ(pool.GetPrev(n), prev) << "node " << n;
        nodes.push_back(n);
        prev = n;
    }
    return nodes;
}

}  // namespace

TEST(IndexListPool, PushesUntilThePoolIsExhausted)
{
    IndexListPool pool;
    ASSERT_TRUE(pool.Init(2, 3));
    EXPECT_EQ(pool.GetListCount(), 2);
    EXPECT_EQ(pool.GetHead(0), -1);
    EXPECT_EQ(pool.PushFront(0), 0);
    EXPECT_EQ(pool.PushFront(0), 1);
    EXPECT_EQ(pool.PushFront(0), 2);
    EXPECT_EQ(pool.PushFront(1), -1);
    EXPECT_EQ(Chain(pool, 0), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(Chain(pool, 1).empty());
    // Lists that do not exist are refused, not written past the heads.
    EXPECT_EQ(pool.PushFront(2), -1);
    EXPECT_EQ(pool.PushFront(-1), -1);
    EXPECT_FALSE(pool.Init(-1, 3));
}

TEST(IndexListPool, RemoveUnlinksAndRecyclesTheNode)
{
    IndexListPool pool;
    pool.Init(2, 4);
    for (int i = 0; i < 3; ++i)
        pool.PushFront(0);  // chain 2 -> 1 -> 0
    EXPECT_EQ(pool.Remove(1, 0), 0);
    EXPECT_EQ(Chain(pool, 0), (std::vector<int>{2, 0}));
    // The freed node is the next one handed out.
    EXPECT_EQ(pool.PushFront(1), 1);
    EXPECT_EQ(pool.PushFront(1), 3);
    EXPECT_EQ(pool.PushFront(1), -1);

    EXPECT_EQ(pool.Remove(2, 0), 0) << "removing the head moves it on";
    EXPECT_EQ(Chain(pool, 0), (std::vector<int>{0}));
    EXPECT_EQ(pool.Remove(0, 0), -1) << "the last node has no next";
    EXPECT_TRUE(Chain(pool, 0).empty());

    // The sentinel, a negative node or a missing list change nothing.
    const int freeHead = pool.mFreeHead;
    EXPECT_EQ(pool.Remove(4, 1), -1);
    EXPECT_EQ(pool.Remove(-1, 1), -1);
    EXPECT_EQ(pool.Remove(3, 5), -1);
    EXPECT_EQ(pool.mFreeHead, freeHead);
    EXPECT_EQ(Chain(pool, 1), (std::vector<int>{3, 1}));
}

TEST(IndexListPool, RemoveListFreesItsNodesAndShiftsTheLaterLists)
{
    IndexListPool pool;
    pool.Init(3, 5);
    pool.PushFront(0);  // 0
    pool.PushFront(0);  // 1
    pool.PushFront(1);  // 2
    pool.PushFront(2);  // 3
    ASSERT_TRUE(pool.RemoveList(0));
    EXPECT_EQ(pool.GetListCount(), 2);
    EXPECT_EQ(Chain(pool, 0), (std::vector<int>{2}));
    EXPECT_EQ(Chain(pool, 1), (std::vector<int>{3}));
    EXPECT_FALSE(pool.RemoveList(2));
    EXPECT_FALSE(pool.RemoveList(-1));
    // Every node is free again except the two still in lists.
    std::vector<int> handed;
    for (int n = pool.PushFront(0); n >= 0; n = pool.PushFront(0))
        handed.push_back(n);
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, (std::vector<int>{0, 1, 4}));
}

TEST(IndexListPool, CopyIsIndependent)
{
    IndexListPool pool;
    pool.Init(2, 3);
    pool.mHeads.growStep = 7;
    pool.PushFront(1);
    IndexListPool copy;
    copy.CopyFrom(pool);
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.mHeads.growStep, 7);
    EXPECT_EQ(copy.mNodes.capacity, pool.mNodes.capacity);
    EXPECT_EQ(Chain(copy, 1), (std::vector<int>{0}));
    copy.PushFront(1);
    EXPECT_EQ(Chain(copy, 1), (std::vector<int>{1, 0}));
    EXPECT_EQ(Chain(pool, 1), (std::vector<int>{0}));
}

TEST(IndexListPool, EmptyListsFreesTheFirstListsNodesAndKeepsTheRest)
{
    IndexListPool pool;
    pool.Init(3, 6);
    pool.PushFront(0);
    pool.PushFront(1);
    pool.PushFront(1);
    pool.PushFront(2);
    pool.PushFront(0);
    pool.EmptyLists(2);
    EXPECT_EQ(pool.GetListCount(), 3);
    EXPECT_TRUE(Chain(pool, 0).empty());
    EXPECT_TRUE(Chain(pool, 1).empty());
    EXPECT_EQ(Chain(pool, 2), (std::vector<int>{3}));
    // Every freed node is handed out again before the pool is full.
    std::vector<int> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(pool.PushFront(0));
    EXPECT_EQ(pool.PushFront(0), -1);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 4, 5}));
    // A count past the lists empties them all.
    pool.EmptyLists(7);
    EXPECT_TRUE(Chain(pool, 2).empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(pool.PushFront(2), 0);
    EXPECT_EQ(pool.PushFront(2), -1);
}
