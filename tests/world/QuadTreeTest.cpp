/*
 * Checks a quad tree of item pointers: how nodes split, how the root grows, and which items a
 * query returns in what order. Items are inserted and then moved by changing their rectangle and
 * calling Update, and queries must list them in their sequence wherever in the tree they are
 * filed. The fixture supplies a tree with known limits and a row of small items. The last test
 * repeats these operations at random and compares the tree with a plain list.
 */
#include "world/QuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/SLVLogger.h"

using namespace SLV;

namespace {

// The tree files pointers to these, so a Thing must stay at its address while it is in the tree.
// Changing mRect has to be followed by Update.
struct Thing
{
    RectF mRect;
};

struct ThingInfo
{
    static RectF GetRect(Thing* thing) { return thing->mRect; }
};

using ThingTree = QuadTree<Thing*, ThingInfo>;

// Gives 0 when there is no logger, which is why checks that expect a warning first test
// gSLVLogger.
int WarningsLogged()
{
    return gSLVLogger ? gSLVLogger->warnings.count : 0;
}

// A layer's tree: (-1000, -1000)-(2000, 2000), threshold 16, depth limit 6.
class QuadTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTree.Init(RectF(-1000, -1000, 2000, 2000), 16, 6);
        // Sized once, since growing the vector later would move the items and leave the tree with
        // stale pointers.
        mThings.resize(64);
    }

    std::vector<Thing*> Query(const RectF& rect)
    {
        BasicArray<Thing*> out;
        mTree.Query(rect, out);
        return std::vector<Thing*>(out.data, out.data + out.count);
    }

    // Small items spread over the lower-left quarter of the root.
    void FillLowerLeft(int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            // Items are 10 wide and 20 apart: item 0 spans x from -900 to -890, item 63 from 360
            // to 370. That is still left of the root's centre at 500, so they crowd into one
            // quarter.
            mThings[size_t(i)].mRect = RectF(-900.0f + float(i) * 20, -900, -890.0f + float(i) * 20, -890);
            mTree.Insert(&mThings[size_t(i)]);
        }
    }

    ThingTree mTree;
    std::vector<Thing> mThings;
};

TEST_F(QuadTreeTest, SeventeenthItemSplitsAndCentreItemsStay)
{
    // Sixteen items equal the threshold and stay in the root. The seventeenth exceeds it, and as
    // all of them fit into one quarter, the root is left empty.
    FillLowerLeft(0, 16);
    EXPECT_FALSE(mTree.GetRoot()->mHasChildren);
    EXPECT_EQ(mTree.GetRoot()->mEntries.size(), 16u);
    FillLowerLeft(16, 17);
    ASSERT_TRUE(mTree.GetRoot()->mHasChildren);
    EXPECT_TRUE(mTree.GetRoot()->mEntries.empty());

    // Across the root's centre (500, 500): contained in no quarter, overlapping four.
    Thing centre{RectF(490, 490, 510, 510)};
    mTree.Insert(&centre);
    const QuadTreeNode* root = mTree.GetRoot();
    ASSERT_EQ(root->mEntries.size(), 1u);
    EXPECT_EQ(root->mEntries[0].mItem, &centre);
    // The grown rectangle is filed.
    EXPECT_FLOAT_EQ(root->mEntries[0].mRect.mP1.mX, 490.0f - 0.0001f);
}

TEST_F(QuadTreeTest, EdgesTouchingTheQueryCount)
{
    Thing left{RectF(0, 0, 10, 10)};
    Thing right{RectF(20, 0, 30, 10)};
    Thing far{RectF(40, 0, 50, 10)};
    mTree.Insert(&left);
    mTree.Insert(&right);
    mTree.Insert(&far);
    // The query spans x from 10 to 20, meeting left and right only at their edges. The second
    // query lies in the gap between them and finds nothing.
    EXPECT_EQ(Query(RectF(10, 0, 20, 10)), (std::vector<Thing*>{&left, &right}));
    EXPECT_TRUE(Query(RectF(11, 11, 19, 19)).empty());
}

TEST_F(QuadTreeTest, QueriesKeepInsertionOrderThroughUpdatesAndRebuilds)
{
    // Filed at different depths: the big one in the root, the small ones deep down.
    FillLowerLeft(0, 20);
    // Spans the root's centre, so it cannot sink into a quarter. It was inserted last and must
    // come last, though it is filed above the others.
    Thing big{RectF(-950, -950, 1900, 1900)};
    mTree.Insert(&big);
    std::vector<Thing*> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(&mThings[size_t(i)]);
    expected.push_back(&big);
    EXPECT_EQ(Query(RectF(-1000, -1000, 2000, 2000)), expected);

    // Moved across the root: keeps its place.
    mThings[3].mRect = RectF(1500, 1500, 1510, 1510);
    EXPECT_TRUE(mTree.Update(&mThings[3]));
    EXPECT_EQ(Query(RectF(-1000, -1000, 2000, 2000)), expected);
    EXPECT_EQ(Query(RectF(1400, 1400, 1600, 1600)), (std::vector<Thing*>{&mThings[3], &big}));

    // Moved outside: the root grows, with one warning, and the order stays.
    const int warnings = WarningsLogged();
    mThings[5].mRect = RectF(2500, 0, 2600, 10);
    EXPECT_TRUE(mTree.Update(&mThings[5]));
    if (gSLVLogger)
    {
        EXPECT_EQ(WarningsLogged(), warnings + 1);
    }
    // Only the right side moves, to the item's edge at 2600 plus the 0.0001 margin by which filed
    // rectangles are grown.
    EXPECT_EQ(mTree.GetRootRect(), RectF(-1000, -1000, 2600.0001f, 2000));
    EXPECT_EQ(Query(RectF(-1000, -1000, 3000, 2000)), expected);
    EXPECT_EQ(mTree.GetItemCount(), 21);

    // Re-sequencing: to the front and to the back.
    mTree.BringToFront(&mThings[0]);
    mTree.SendToBack(&big);
    std::vector<Thing*> reordered = expected;
    reordered.erase(reordered.begin());
    reordered.pop_back();
    reordered.insert(reordered.begin(), &big);
    reordered.push_back(&mThings[0]);
    EXPECT_EQ(Query(RectF(-1000, -1000, 3000, 2000)), reordered);
}

TEST_F(QuadTreeTest, RegrowthOfAnEmptyTreeAndOfAFilledOne)
{
    const int warnings = WarningsLogged();
    Thing outside{RectF(3000, 3000, 3010, 3010)};
    mTree.Insert(&outside);
    // An empty tree grows without a warning; the second growth, with items already filed, logs
    // one.
    EXPECT_EQ(WarningsLogged(), warnings);
    EXPECT_EQ(mTree.GetRootRect(), RectF(-1000, -1000, 3010.0001f, 3010.0001f));

    FillLowerLeft(0, 20);
    Thing further{RectF(-5000, 0, -4990, 10)};
    mTree.Insert(&further);
    if (gSLVLogger)
    {
        EXPECT_EQ(WarningsLogged(), warnings + 1);
    }
    EXPECT_EQ(mTree.GetRootRect(), RectF(-5000.0001f, -1000, 3010.0001f, 3010.0001f));
    // Neighbours are 10 units apart, so each item's own rectangle finds just that item. A count of
    // 0 would mean it was lost when the tree was rebuilt.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Query(mThings[size_t(i)].mRect).size(), 1u) << i;
    EXPECT_EQ(Query(further.mRect), (std::vector<Thing*>{&further}));
    EXPECT_EQ(Query(outside.mRect), (std::vector<Thing*>{&outside}));
}

TEST_F(QuadTreeTest, RemovingEverythingKeepsTheNodesUnoccupied)
{
    FillLowerLeft(0, 40);
    const int nodes = mTree.mNodeCount;
    ASSERT_GT(nodes, 1);
    for (int i = 0; i < 40; ++i)
        mTree.Remove(&mThings[size_t(i)]);
    mTree.Remove(&mThings[0]);  // twice: nothing
    // Removal empties nodes but does not take them away, so the count stays and each node has to
    // report itself unoccupied.
    EXPECT_EQ(mTree.mNodeCount, nodes);
    EXPECT_EQ(mTree.GetItemCount(), 0);
    for (int depth = 0; depth <= mTree.GetDeepestNodeLevel(); ++depth)
        for (const QuadTreeNodeInfo& node : mTree.GetNodesAtDepth(depth))
            EXPECT_FALSE(node.mOccupied) << depth;
    EXPECT_TRUE(Query(RectF(-1000, -1000, 2000, 2000)).empty());

    Thing stranger{RectF(0, 0, 1, 1)};
    // Updating an item that was not inserted returns false and does not add it.
    EXPECT_FALSE(mTree.Update(&stranger));
    EXPECT_EQ(mTree.GetItemCount(), 0);
}

// Inserts, updates, removes and re-sequencing against a plain list.
TEST_F(QuadTreeTest, MatchesABruteForceList)
{
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(7);
    // The highest start plus the largest extent is 1690 + 300 = 1990, inside the root's edge at
    // 2000, so the root does not need to grow here.
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1690.0f);
    std::uniform_real_distribution<float> extent(0.0f, 300.0f);
    std::vector<Thing> things(300);
    std::vector<std::pair<Thing*, int>> filed;  // item and its order key
    // New and fronted items take rising keys from 0, and items sent to the back take falling ones
    // from -1, so no two keys coincide. A move keeps its key, as an Update must keep the item's
    // place.
    int nextKey = 0;
    int lowestKey = 0;
    auto place = [&](Thing& t) {
        const float x = coordinate(random), y = coordinate(random);
        t.mRect = RectF(x, y, x + extent(random), y + extent(random) * 0.2f);
    };
    auto find = [&](Thing* t) {
        return std::find_if(filed.begin(), filed.end(), [t](const auto& e) { return e.first == t; });
    };
    for (int step = 0; step < 3000; ++step)
    {
        Thing* t = &things[size_t(random() % things.size())];
        auto at = find(t);
        // For a filed item, 0 to 3 moves it, 4 to 6 removes it, 7 brings it to the front, and 8 or
        // 9 sends it to the back.
        const int action = int(random() % 10);
        if (at == filed.end())
        {
            place(*t);
            mTree.Insert(t);
            filed.push_back({t, nextKey++});
        }
        else if (action < 4)
        {
            place(*t);
            ASSERT_TRUE(mTree.Update(t));
        }
        else if (action < 7)
        {
            mTree.Remove(t);
            filed.erase(at);
        }
        else if (action == 7)
        {
            mTree.BringToFront(t);
            at->second = nextKey++;
        }
        else
        {
            mTree.SendToBack(t);
            at->second = --lowestKey;
        }
        // The full comparison runs at every fiftieth step, 60 times over the 3000 steps.
        if (step % 50 != 0)
            continue;
        const float x = coordinate(random), y = coordinate(random);
        const RectF query(x, y, x + extent(random) * 3, y + extent(random) * 3);
        std::vector<std::pair<int, Thing*>> expected;
        for (const auto& [item, key] : filed)
        {
            const RectF& r = item->mRect;
            // The plain list applies the tree's margin and counts touching edges as hits;
            // otherwise borderline items would differ.
            const RectF g(r.mP1.mX - 0.0001f, r.mP1.mY - 0.0001f, r.mP2.mX + 0.0001f, r.mP2.mY + 0.0001f);
            if (g.mP2.mX >= query.mP1.mX && g.mP1.mX <= query.mP2.mX && g.mP2.mY >= query.mP1.mY &&
                g.mP1.mY <= query.mP2.mY)
                expected.push_back({key, item});
        }
        // Sorting by key gives the order the tree has to return. As keys are unique, the pointers
        // do not affect it.
        std::sort(expected.begin(), expected.end());
        std::vector<Thing*> items;
        for (const auto& e : expected)
            items.push_back(e.second);
        ASSERT_EQ(Query(query), items) << "step " << step;
        ASSERT_EQ(mTree.GetItemCount(), int(filed.size()));
    }
}

}  // namespace
