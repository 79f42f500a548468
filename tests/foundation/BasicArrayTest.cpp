/*
 * Checks how BasicArray sizes, grows, copies and releases its storage, for plain and for aligned
 * memory. Most cases are tables of inputs with the exact capacities or contents they must give,
 * since callers can observe both. Aligned arrays are handled through the aligned calls from first
 * allocation to release. The statistics cases read the logger's counters through the LoggerTest
 * fixture, and the out-of-memory case runs in a separate process because it ends the program.
 */
#include "Fixtures.h"

#include "foundation/BasicArray.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace SLV {
namespace {

using test::LoggerTest;

// Fills 4 + 4 + 8 = 16 bytes with no padding between the members, so a bitwise comparison sees
// nothing but values that were set.
struct Record
{
    int32_t a;
    float b;
    uint8_t pad[8];
};

// Indexes of the logger counters read through Stat(). The three call counters start again with
// each frame, while Bytes is the amount currently held and survives the reset.
enum
{
    AllocCalls = 183,
    ReallocCalls = 184,
    FreeCalls = 185,
    Bytes = 186,
};

TEST(BasicArray, SetSizeRejectsInvalidSizesWithoutChange)
{
    BasicArray<int> array;
    ASSERT_TRUE(array.SetSize(2, 4));
    int* before = array.data;
    struct Case
    {
        int count, capacity;
    } cases[] = {{5, 3}, {-1, 4}, {0, -1}, {-3, -3}};
    // The rows cover a count above the capacity, each value negative alone, and both negative. In
    // the last, -3 is not above -3, so comparing the two is not enough to refuse it.
    for (const Case& c : cases)
    {
        EXPECT_FALSE(array.SetSize(c.count, c.capacity)) << c.count << "," << c.capacity;
        EXPECT_EQ(array.count, 2);
        EXPECT_EQ(array.capacity, 4);
        EXPECT_EQ(array.data, before);
    }
}

TEST(BasicArray, ResizeKeepsLeadingElements)
{
    BasicArray<int> array;
    for (int i = 0; i < 10; ++i)
        array.Add(i * 3);
    // Cuts ten elements to four and moves to smaller storage in one call; the next resize goes the
    // other way. The leading four have to survive both.
    ASSERT_TRUE(array.SetSize(4, 5));
    EXPECT_EQ(array.capacity, 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(array.data[i], i * 3);
    ASSERT_TRUE(array.SetSize(4, 500));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(array.data[i], i * 3);
    array.Free();
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 0);
}

// A step of 0 or less doubles the capacity starting from 1, and a positive step adds that many
// elements each time.
TEST(BasicArray, GrowStepRules)
{
    struct Case
    {
        int growStep;
        std::vector<int> capacities;  // after each append that grows
    } cases[] = {
        {0, {1, 2, 4, 8, 16}},
        {-5, {1, 2, 4, 8, 16}},
        {3, {3, 6, 9, 12}},
        {1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        BasicArray<int16_t> array(c.growStep);
        std::vector<int> seen;
        // Runs until as many growths were seen as the row lists. With step 3 they come at the 1st,
        // 4th, 7th and 10th append, giving 3, 6, 9 and 12.
        for (int i = 0; seen.size() < c.capacities.size(); ++i)
        {
            int before = array.capacity;
            array.Add(int16_t(i));
            if (array.capacity != before)
                seen.push_back(array.capacity);
            ASSERT_EQ(array.count, i + 1);
        }
        EXPECT_EQ(seen, c.capacities) << "growStep " << c.growStep;
        for (int i = 0; i < array.count; ++i)
            EXPECT_EQ(array.data[i], i);
    }
}

TEST(BasicArray, AddOfOwnElementWhenFull)
{
    BasicArray<Record> array;
    for (int i = 0; i < 64; ++i)
    {
        // Always full before the add: the argument lives in storage that moves.
        ASSERT_TRUE(array.SetSize(array.count, array.count));
        // Later records carry a non-zero a but are never added; each append copies element 0
        // instead. Any value other than 0 at the end would mean the argument was read after its
        // storage had moved.
        Record r{i, float(i), {}};
        if (i == 0)
            array.Add(r);
        else
            array.Add(array.data[0]);
    }
    for (int i = 0; i < array.count; ++i)
        EXPECT_EQ(array.data[i].a, 0);

    BasicArray<Record> slots;
    slots.Add(Record{7, 1.5f, {}});
    ASSERT_EQ(slots.capacity, 1);
    // The array is full at one element, so it has to grow while the value to repeat lies in the
    // old storage. The last copy is the one checked.
    slots.AddRepeated(slots.data[0], 3);
    ASSERT_EQ(slots.count, 4);
    EXPECT_EQ(slots.data[3].a, 7);
}

TEST(BasicArray, AddRepeatedGrowsUnlessStrictlyRoomy)
{
    struct Case
    {
        int count, capacity, growStep, n;
        int capacityAfter;
    } cases[] = {
        {1, 3, 0, 2, 3},    // 1 + 2 is not less than 3: resized to 1 + max(n, growStep)
        {1, 4, 0, 2, 4},    // fits with room to spare
        {1, 3, 10, 2, 11},  // grows by the larger step
        {0, 0, 0, 5, 5},
    };
    // The third row makes the strict comparison visible: 1 + 2 would just fit in 3, yet the array
    // goes to 1 + 10 = 11. The first row resizes too, but to the 3 it already had.
    for (const Case& c : cases)
    {
        BasicArray<int> array(c.growStep);
        ASSERT_TRUE(array.SetSize(c.count, c.capacity));
        for (int i = 0; i < c.count; ++i)
            array.data[i] = -1;
        array.AddRepeated(9, c.n);
        EXPECT_EQ(array.count, c.count + c.n);
        EXPECT_EQ(array.capacity, c.capacityAfter)
            << c.count << "/" << c.capacity << " step " << c.growStep;
        for (int i = c.count; i < array.count; ++i)
            EXPECT_EQ(array.data[i], 9);
    }
}

TEST(BasicArray, AddUniqueZeroedAndSlot)
{
    BasicArray<Record> array;
    Record r{1, 2.0f, {1, 2, 3}};
    EXPECT_TRUE(array.AddUnique(r));
    EXPECT_FALSE(array.AddUnique(r));
    r.pad[7] = 1;  // the comparison is bitwise, so every byte counts
    EXPECT_TRUE(array.AddUnique(r));
    EXPECT_EQ(array.count, 2);

    // The pointer leads into the array's storage, so it is read before the next append, which may
    // move the elements.
    Record* zero = array.AddZeroed();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero, array.data + 2);
    EXPECT_EQ(zero->a, 0);
    EXPECT_EQ(zero->pad[5], 0);

    // Only the position of the slot is checked, not its contents. With four elements the valid
    // indexes are 0 to 3.
    Record* slot = array.AppendSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(array.count, 4);
    EXPECT_TRUE(array.IsValidIndex(3));
    EXPECT_FALSE(array.IsValidIndex(4));
    EXPECT_FALSE(array.IsValidIndex(-1));
}

// Assign takes over growth step, count and capacity, not just the elements, and gives the copy
// storage of its own.
TEST(BasicArray, AssignCopiesShapeAndElements)
{
    BasicArray<int> source(7);
    ASSERT_TRUE(source.SetSize(3, 20));
    source.data[0] = 4;
    source.data[1] = 5;
    source.data[2] = 6;
    BasicArray<int> copy;
    copy.Add(1);
    copy.Assign(source);
    EXPECT_EQ(copy.growStep, 7);
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.capacity, 20);
    EXPECT_NE(copy.data, source.data);
    EXPECT_EQ(copy.data[2], 6);

    int* before = copy.data;
    // Assigning an array to itself must leave it alone; releasing the target first would destroy
    // the source.
    copy.Assign(copy);
    EXPECT_EQ(copy.data, before);
    EXPECT_EQ(copy.count, 3);

    BasicArray<int> empty;
    // An empty source leaves no storage behind, even though the copy held room for 20.
    copy.Assign(empty);
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.capacity, 0);
}

TEST(BasicArray, AlignedStorageFollowsSimdAlignment)
{
    // The alignment is global to the program, so its value is put back after the loop.
    int saved = SimdAlignment;
    for (int alignment : {16, 32})
    {
        SimdAlignment = alignment;
        BasicArray<float> floats;
        for (int i = 0; i < 1000; ++i)
        {
            floats.AddAligned(float(i));
            // Checked after each append because every growth may move the block, and the new one
            // must be aligned again.
            ASSERT_EQ(reinterpret_cast<uintptr_t>(floats.data) % uintptr_t(alignment), 0u);
        }
        ASSERT_TRUE(floats.SetSizeAligned(10, 13));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(floats.data) % uintptr_t(alignment), 0u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(floats.data[i], float(i));
        // Aligned storage is released with the aligned call, inside the loop, before the alignment
        // it was made for changes.
        floats.FreeAligned();
        EXPECT_EQ(floats.data, nullptr);
    }
    SimdAlignment = saved;
}

// The target is the index the element has afterwards. For 3 to 1, the 3 is taken out, 1 and 2 move
// up one place and the 3 lands at index 1. Moving to the same index succeeds and changes nothing.
TEST(BasicArray, MoveElementShiftsTheElementsBetween)
{
    struct Case
    {
        int from, to;
        bool ok;
        std::vector<int> result;
    } cases[] = {
        {0, 4, true, {1, 2, 3, 4, 0}},  {4, 0, true, {4, 0, 1, 2, 3}}, {1, 3, true, {0, 2, 3, 1, 4}},
        {3, 1, true, {0, 3, 1, 2, 4}},  {2, 2, true, {0, 1, 2, 3, 4}}, {-1, 2, false, {0, 1, 2, 3, 4}},
        {0, 5, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        BasicArray<int> array;
        // Room for 8 with 5 elements: target 5 lies inside the storage but past the count, and
        // must still be refused.
        array.SetSize(0, 8);
        for (int i = 0; i < 5; ++i)
            array.Add(i);
        EXPECT_EQ(array.MoveElement(c.from, c.to), c.ok) << c.from << "->" << c.to;
        EXPECT_EQ(std::vector<int>(array.data, array.data + array.count), c.result) << c.from << "->" << c.to;
    }
}

TEST(BasicArray, ShrinkAndAssignKeepElementsAndFamily)
{
    BasicArray<float> floats(7);
    floats.SetSizeAligned(0, 40);
    for (int i = 0; i < 9; ++i)
        floats.AddAligned(float(i));
    // Drops the spare room from 40 to the 9 elements in use, and the smaller block must be aligned
    // as well.
    floats.ShrinkToFitAligned();
    EXPECT_EQ(floats.capacity, 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(floats.data) % uintptr_t(SimdAlignment), 0u);

    BasicArray<float> copy;
    copy.AssignAligned(floats);
    EXPECT_EQ(copy.count, 9);
    EXPECT_EQ(copy.capacity, 9);
    EXPECT_EQ(copy.growStep, 7);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.data) % uintptr_t(SimdAlignment), 0u);
    EXPECT_EQ(std::vector<float>(copy.data, copy.data + 9), std::vector<float>(floats.data, floats.data + 9));
    copy.AssignAligned(copy);  // itself: nothing changes
    EXPECT_EQ(copy.count, 9);
    // Both arrays hold aligned storage of their own, so each is released with FreeAligned before
    // it goes out of scope.
    copy.FreeAligned();
    floats.FreeAligned();

    BasicArray<int> plain;
    plain.SetSize(2, 10);
    plain.ShrinkToFit();
    EXPECT_EQ(plain.capacity, 2);
    // Releases the storage, so the shrink that follows finds an array without data and must leave
    // it so.
    plain.SetSize(0, 0);
    plain.ShrinkToFit();
    EXPECT_EQ(plain.data, nullptr);
}

using BasicArrayStats = LoggerTest;

TEST_F(BasicArrayStats, StorageChangesAreCounted)
{
    {
        BasicArray<Record> array;
        EXPECT_TRUE(array.SetSize(0, 0));  // nothing to free: no statistics
        EXPECT_EQ(Stat(FreeCalls), 0);

        // Four records of 16 bytes make 64 bytes and one allocation.
        ASSERT_TRUE(array.SetSize(0, 4));
        EXPECT_EQ(Stat(AllocCalls), 1);
        EXPECT_EQ(Stat(Bytes), 4 * int(sizeof(Record)));

        // The capacity stays at 4, so the storage is not touched and the three call counters still
        // add up to 1.
        ASSERT_TRUE(array.SetSize(3, 4));  // count only
        EXPECT_EQ(Stat(AllocCalls) + Stat(ReallocCalls) + Stat(FreeCalls), 1);

        ASSERT_TRUE(array.SetSize(3, 10));
        // Growing to 10 and shrinking to 2 are one reallocation each. Bytes follows the current
        // capacity, 2 * 16 = 32, and is not a running total.
        ASSERT_TRUE(array.SetSize(1, 2));
        EXPECT_EQ(Stat(ReallocCalls), 2);
        EXPECT_EQ(Stat(Bytes), 2 * int(sizeof(Record)));

        mLogger->ResetFrameStats();
        EXPECT_EQ(Stat(AllocCalls), 0);
        EXPECT_EQ(Stat(ReallocCalls), 0);
        EXPECT_EQ(Stat(Bytes), 2 * int(sizeof(Record)));
    }
    // The destructor returns the storage like Free.
    EXPECT_EQ(Stat(FreeCalls), 1);
    EXPECT_EQ(Stat(Bytes), 0);
}

TEST_F(BasicArrayStats, CapacityWithoutDataIsRefused)
{
    BasicArray<int> array;
    array.capacity = 4;  // a damaged array: capacity but no storage
    EXPECT_FALSE(array.SetSize(0, 8));
    EXPECT_EQ(array.capacity, 4);
    EXPECT_EQ(SLVLogger::GetLastError(), "BasicArray - error 1, allocating data");
    // Undoes the damage before the destructor runs, so that it meets an ordinary empty array.
    array.capacity = 0;
}

// Each element is 2^24 bytes, so INT32_MAX of them come to almost 2^55 bytes: a size that 64 bits
// can hold but memory cannot supply.
struct Huge
{
    char bytes[1 << 24];
};

// The failure lines go to the engine log, so this runs in a private copy.
TEST(BasicArrayPrivateDeathTest, DISABLED_OutOfMemoryShowsBoxAndEnds)
{
    // In this style the child process starts the test again from the top, so WriteLogHeader runs
    // there too before the allocation fails.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteLogHeader();
    // More bytes than any address space holds: the allocation must fail.
    EXPECT_DEATH(
        {
            BasicArray<Huge> array;
            array.SetSize(0, INT32_MAX);
        },
        "BasicArray - error 2, allocating data(.|\n)*Error: Out of memory!");
    // The child has ended by now, so the parent can read the log it left, after checking its error
    // output with the pattern above.
    std::string log;
    ASSERT_TRUE(win::ReadWholeFile(ResolvePath(GetLogFilePath()), log));
    EXPECT_NE(log.find("\nSLV Out Of Memory! (BasicArray)\nError: Out of memory!\n"), std::string::npos) << log;
}

// Starts the disabled test above by its full name in a private copy; the DISABLED_ prefix keeps it
// out of ordinary runs, where its failure lines would land in the shared log.
TEST(BasicArray, OutOfMemoryShowsBoxAndEnds)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer reports the huge request itself";
#else
    EXPECT_TRUE(test::RunInPrivateCopy("BasicArrayPrivateDeathTest.DISABLED_OutOfMemoryShowsBoxAndEnds"));
#endif
}

}  // namespace
}  // namespace SLV
