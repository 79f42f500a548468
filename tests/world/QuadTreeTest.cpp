#include "world/QuadTree.h"

#include <gtest/gtest.h>

using namespace SLV;

namespace {

struct Thing
{
    int id;
};

std::vector<RectF> Bounds(const std::vector<QuadTreeNodeInfo>& nodes)
{
    std::vector<RectF> bounds;
    for (const QuadTreeNodeInfo& node : nodes)
        bounds.push_back(node.bounds);
    return bounds;
}

// Root (0,0)-(100,100), splitting above two items, at most two levels down.
class QuadTreeTest : public ::testing::Test
{
protected:
    QuadTree<Thing> mTree{RectF(0, 0, 100, 100), 2, 2};
    Thing mThings[8] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}};
};

}  // namespace

TEST_F(QuadTreeTest, ListsTheNodesOfOneDepthWithTheirItems)
{
    EXPECT_TRUE(mTree.GetNodesAtDepth(0).empty()) << "no root yet";

    mTree.Insert(&mThings[0], RectF(10, 10, 20, 20));
    mTree.Insert(&mThings[1], RectF(40, 40, 60, 60));  // across the middle: stays at the root
    std::vector<QuadTreeNodeInfo> root = mTree.GetNodesAtDepth(0);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].bounds, RectF(0, 0, 100, 100));
    EXPECT_EQ(root[0].changed, 1);
    EXPECT_EQ(root[0].itemRects, (std::vector<RectF>{RectF(10, 10, 20, 20), RectF(40, 40, 60, 60)}));
    EXPECT_TRUE(mTree.GetNodesAtDepth(1).empty()) << "a leaf above the depth adds nothing";

    // The third item splits the root; the straddling one stays there.
    mTree.Insert(&mThings[2], RectF(70, 70, 80, 80));
    mTree.Insert(&mThings[3], RectF(60, 10, 65, 15));
    EXPECT_EQ(mTree.mNodeCount, 5);
    EXPECT_EQ(mTree.mDeepestDepth, 1);
    root = mTree.GetNodesAtDepth(0);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].itemRects, (std::vector<RectF>{RectF(40, 40, 60, 60)}));

    std::vector<QuadTreeNodeInfo> level1 = mTree.GetNodesAtDepth(1);
    EXPECT_EQ(Bounds(level1), (std::vector<RectF>{RectF(0, 0, 50, 50), RectF(50, 0, 100, 50),
                                                  RectF(0, 50, 50, 100), RectF(50, 50, 100, 100)}));
    EXPECT_EQ(level1[0].itemRects, (std::vector<RectF>{RectF(10, 10, 20, 20)}));
    EXPECT_EQ(level1[1].itemRects, (std::vector<RectF>{RectF(60, 10, 65, 15)}));
    EXPECT_TRUE(level1[2].itemRects.empty());
    EXPECT_EQ(level1[3].itemRects, (std::vector<RectF>{RectF(70, 70, 80, 80)}));
    EXPECT_TRUE(mTree.GetNodesAtDepth(2).empty());
    EXPECT_TRUE(mTree.GetNodesAtDepth(7).empty());

    // Crowding one quadrant goes one level deeper; listing stops at that depth.
    mTree.Insert(&mThings[4], RectF(1, 1, 2, 2));
    mTree.Insert(&mThings[5], RectF(30, 30, 31, 31));
    std::vector<QuadTreeNodeInfo> level2 = mTree.GetNodesAtDepth(2);
    ASSERT_EQ(level2.size(), 4u);
    EXPECT_EQ(level2[0].bounds, RectF(0, 0, 25, 25));
    EXPECT_EQ(level2[0].itemRects, (std::vector<RectF>{RectF(10, 10, 20, 20), RectF(1, 1, 2, 2)}));
    EXPECT_EQ(level2[3].itemRects, (std::vector<RectF>{RectF(30, 30, 31, 31)}));
    EXPECT_EQ(mTree.GetNodesAtDepth(1).size(), 4u);
}

TEST_F(QuadTreeTest, ClearKeepsTheRootRectangleAndSettings)
{
    // A tree that never had a root: only counters and map are reset.
    mTree.mItemsInserted = 3;
    mTree.Clear();
    EXPECT_EQ(mTree.mItemsInserted, 0);
    EXPECT_EQ(mTree.mRoot, nullptr);

    for (int i = 0; i < 6; ++i)
        mTree.Insert(&mThings[i], RectF(float(i), float(i), float(i) + 1, float(i) + 1));
    ASSERT_GT(mTree.mNodeCount, 1);
    ASSERT_GT(mTree.mDeepestDepth, 0);
    mTree.Clear();
    EXPECT_EQ(mTree.mRoot, nullptr);
    EXPECT_EQ(mTree.mItemsInserted, 0);
    EXPECT_EQ(mTree.mItemCount, 0);
    EXPECT_EQ(mTree.mNodeCount, 0);
    EXPECT_EQ(mTree.mDeepestDepth, 0);
    EXPECT_TRUE(mTree.mItemNodes.empty());
    EXPECT_TRUE(mTree.GetNodesAtDepth(0).empty());
    EXPECT_EQ(mTree.mRootRect, RectF(0, 0, 100, 100));
    EXPECT_EQ(mTree.mMaxDepth, 2);
    EXPECT_EQ(mTree.mNodeCapacity, 2);

    mTree.Insert(&mThings[7], RectF(5, 5, 6, 6));
    ASSERT_NE(mTree.mRoot, nullptr);
    EXPECT_EQ(mTree.mRoot->rect, RectF(0, 0, 100, 100));
    EXPECT_EQ(mTree.mItemsInserted, 1);
    EXPECT_EQ(mTree.mItemCount, 1);
    EXPECT_EQ(mTree.mNodeCount, 1);
    EXPECT_EQ(mTree.mItemNodes.at(&mThings[7]), mTree.mRoot);
}
