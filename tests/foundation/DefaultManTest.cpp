/*
 * Exercises DefaultMan, a growable list that owns its heap elements through a pointer array and
 * keeps a selected index. Item counts its live instances in a static and can log ids as they are
 * destroyed, so ownership is observed from outside the list. The fixture zeroes that count before
 * each test, while Fill and Ids turn list contents into plain id vectors to compare.
 */
#include "foundation/DefaultMan.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

// Counts live instances so deletions can be checked.
struct Item
{
    static inline int sLive = 0;
    // Points at a vector local to a test, so it must go back to null before that vector dies.
    static inline std::vector<int>* sDeleted = nullptr;
    int id = 0;
    Item() { ++sLive; }
    ~Item()
    {
        --sLive;
        // The id is read at destruction, so a value assigned after AddNew is the one logged.
        if (sDeleted)
            sDeleted->push_back(id);
    }
};

class DefaultManTest : public ::testing::Test
{
protected:
    void SetUp() override { Item::sLive = 0; }
    // A list of n items with ids 0..n-1.
    void Fill(DefaultMan<Item>& list, int n)
    {
        for (int i = 0; i < n; ++i)
            list.AddNew()->id = i;
    }
    std::vector<int> Ids(const DefaultMan<Item>& list)
    {
        std::vector<int> ids;
        for (int i = 0; i < list.count; ++i)
            ids.push_back(list.data[i]->id);
        return ids;
    }
};

TEST_F(DefaultManTest, AddNewCapacitiesAndFirstSelection)
{
    struct Case
    {
        // Zero starts at 4 slots and doubles; a positive step is added each time, so 3 gives 3, 6,
        // 9, 12.
        int growStep;
        std::vector<int> capacities;
    } cases[] = {{0, {4, 8, 16, 32}}, {3, {3, 6, 9, 12}}};
    for (const Case& c : cases)
    {
        DefaultMan<Item> list(c.growStep);
        std::vector<int> seen;
        for (int i = 0; seen.size() < c.capacities.size(); ++i)
        {
            int before = list.capacity;
            ASSERT_NE(list.AddNew(), nullptr);
            if (list.capacity != before)
                seen.push_back(list.capacity);
            // The first element added becomes the selection, and later additions leave it there.
            EXPECT_EQ(list.selected, 0);
        }
        EXPECT_EQ(seen, c.capacities);
    }
    EXPECT_EQ(Item::sLive, 0);  // the destructor deletes what is left
}

TEST_F(DefaultManTest, InsertNewKeepsSelectionOnItsElement)
{
    DefaultMan<Item> list;
    Fill(list, 3);
    list.selected = 1;
    // Valid positions run from 0 to count. With three elements 4 is refused, but after the insert
    // at the front it is the end position.
    EXPECT_EQ(list.InsertNew(-1), nullptr);
    EXPECT_EQ(list.InsertNew(4), nullptr);
    Item* front = list.InsertNew(0);
    ASSERT_NE(front, nullptr);
    front->id = 9;
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 0, 1, 2}));
    EXPECT_EQ(list.selected, 2);
    list.InsertNew(4)->id = 8;  // at the end, after the selection
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 0, 1, 2, 8}));
    EXPECT_EQ(list.selected, 2);
    // Three filled plus two inserted: the refused calls left no element behind.
    EXPECT_EQ(Item::sLive, 5);
}

TEST_F(DefaultManTest, DeleteSelectionRule)
{
    struct Case
    {
        int selected, deleted;
        int selectedAfter;
        std::vector<int> idsAfter;
    } cases[] = {
        {3, 3, 2, {0, 1, 2}},   // selected last element: the new last
        {2, 0, 1, {1, 2, 3}},   // before the selection: same element stays selected
        {1, 1, 1, {0, 2, 3}},   // on the selection: the next element moves into place
        {0, 2, 0, {0, 1, 3}},   // after the selection: unchanged
        {-1, 2, -1, {0, 1, 3}}, // nothing selected stays so
    };
    for (const Case& c : cases)
    {
        DefaultMan<Item> list;
        Fill(list, 4);
        list.selected = c.selected;
        EXPECT_TRUE(list.Delete(c.deleted));
        EXPECT_EQ(list.selected, c.selectedAfter) << c.selected << " delete " << c.deleted;
        EXPECT_EQ(Ids(list), c.idsAfter);
        // The list of the previous case is already destroyed here, so only this one's four minus
        // one remain.
        EXPECT_EQ(Item::sLive, 3);
    }

    DefaultMan<Item> one;
    Fill(one, 1);
    EXPECT_FALSE(one.Delete(1));
    EXPECT_FALSE(one.Delete(-1));
    EXPECT_TRUE(one.Delete(0));
    // Removing the sole element leaves no index to select, so the selection falls from 0 to -1.
    EXPECT_EQ(one.selected, -1);
}

TEST_F(DefaultManTest, ClearAndDeleteAllGoFromLastToFirst)
{
    std::vector<int> deleted;
    Item::sDeleted = &deleted;
    DefaultMan<Item> list;
    Fill(list, 3);
    list.Clear();
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.capacity, 4);  // storage stays for reuse

    deleted.clear();
    Fill(list, 3);
    // Taken out of the list, this element belongs to the test, which deletes it after logging is
    // switched off.
    Item* orphan = list.data[1];
    list.data[1] = nullptr;  // a null slot is skipped
    list.DeleteAll();
    EXPECT_EQ(deleted, (std::vector<int>{2, 0}));
    // Unlike Clear, this gives up the pointer array too.
    EXPECT_EQ(list.data, nullptr);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(list.selected, -1);
    Item::sDeleted = nullptr;
    delete orphan;
}

TEST_F(DefaultManTest, SetSizeNeverTouchesElements)
{
    DefaultMan<Item> list;
    // The first argument may be neither negative nor above the second.
    EXPECT_FALSE(list.SetSize(5, 3));
    EXPECT_FALSE(list.SetSize(-1, 3));
    ASSERT_TRUE(list.SetSize(0, 10));
    EXPECT_EQ(list.capacity, 10);
    // Reserving makes empty slots, not elements, and the two additions below then fit without
    // growth.
    EXPECT_EQ(Item::sLive, 0);
    Fill(list, 2);
    EXPECT_EQ(list.capacity, 10);
}

}  // namespace
}  // namespace SLV
