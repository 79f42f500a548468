/*
 * Checks the lists of grid cells that a ray from the origin passes, as traced singly by
 * TraceGridRay and as kept for a full circle of directions by RayGridTable. Single rays go through
 * Trace and are compared with lists written out by hand. The other checks mostly read two tables
 * of 256 and 1024 directions, which SharedTables builds on first use and hands out as const, so
 * the tests can run in any order. In a table each ray has a full list, a list of the cells its
 * neighbour lacks and a packed copy of both, and these are checked against one another.
 */
#include "world/RayGridTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace SLV;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Traces with cells of 0.25 and returns the coordinates alone, so that lists compare with ==.
// Fractions are appended to the given vector in the same order, and the vector is not cleared
// first.
Cells Trace(const VectorF& end, std::vector<int>* fractions = nullptr)
{
    BasicArray<RayGridCell> list;
    // Count 0 with room for 606 cells: the tracer appends to an empty list. The table test below
    // holds each ray under that same number.
    list.SetSize(0, 606);
    TraceGridRay(end, 0.25f, list);
    Cells cells;
    for (int i = 0; i < list.count; ++i)
    {
        cells.emplace_back(list.data[i].mX, list.data[i].mY);
        if (fractions)
            fractions->push_back(list.data[i].mFraction);
    }
    return cells;
}

// Both tables are built once for the program: the 1024 table is about 8 MiB.
struct Tables
{
    Tables()
    {
        t256.Build(256, 0.25f);
        t1024.Build(1024, 0.25f);
    }
    RayGridTable t256, t1024;
};

// Copies the list into a vector for use in a range for. The temporary lives until the loop ends,
// so looping over the returned value directly is valid.
std::vector<RayGridCell> Span(const BasicArray<RayGridCell>& list)
{
    return std::vector<RayGridCell>(list.data, list.data + list.count);
}

const Tables& SharedTables()
{
    // A function's static is built on the first call, so a run that filters out the table tests
    // does not pay for the tables.
    static Tables tables;
    return tables;
}

}  // namespace

TEST(RayGridTableTest, EdgeRaysCoverTheListedCellsInOrder)
{
    struct Case
    {
        const char* name;
        VectorF end;
        Cells cells;
    };
    // Ends are in world units: (1.0, 0.3) lies in cell (4, 1), as 1.0 / 0.25 = 4 and 0.3 / 0.25 =
    // 1.2. The lists also hold neighbours beside the ray and run a little past that cell, here to
    // (5, 2).
    const Case cases[] = {
        {"quadrant 1 along x", VectorF(1.0f, 0.3f),
         {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {3, 0}, {2, 1}, {4, 0}, {3, 1}, {4, 1}, {3, 2}, {5, 1}, {4, 2},
          {5, 2}}},
        {"quadrant 1 along y", VectorF(0.3f, 1.0f),
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 4}, {2, 3}, {1, 4}, {2, 4}, {1, 5},
          {2, 5}, {3, 5}}},
        {"quadrant 2 past the end cell", VectorF(-1.0f, 0.3f),
         {{0, 0}, {0, 1}, {-1, 0}, {-1, 1}, {-2, 0}, {-2, 1}, {-3, 0}, {-3, 1}, {-4, 0}, {-3, 2}, {-4, 1}, {-4, 2},
          {-5, 1}, {-5, 2}, {-6, 1}, {-5, 3}}},
        {"quadrant 4 along y", VectorF(0.0f, -1.0f),
         {{0, 0}, {0, -1}, {1, 0}, {0, -2}, {1, -1}, {0, -3}, {1, -2}, {0, -4}, {1, -3}, {0, -5}, {1, -4}, {1, -5},
          {2, -4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(c.end), c.cells) << c.name;

    std::vector<int> fractions;
    Trace(VectorF(1.0f, 0.3f), &fractions);
    // Fractions follow the place in the list, not the distance: with 14 cells, cell k has 4096 x k
    // / 14 rounded down. Cell 1 gives 292 and cell 13 gives 3803, so the end value 4096 is never
    // reached.
    EXPECT_EQ(fractions, (std::vector<int>{0, 292, 585, 877, 1170, 1462, 1755, 2048, 2340, 2633, 2925, 3218, 3510,
                                            3803}));
}

TEST(RayGridTableTest, TracingFillsTheReservedListAndTrimsItOnce)
{
    BasicArray<RayGridCell> list;
    list.SetSize(0, 606);
    TraceGridRay(VectorF(30.0f, 40.0f), 0.25f, list);
    const int n = list.count;
    EXPECT_EQ(list.capacity, n);

    // Reserved at exactly its final size, the list never moves.
    BasicArray<RayGridCell> again;
    again.SetSize(0, n);
    RayGridCell* storage = again.data;
    TraceGridRay(VectorF(30.0f, 40.0f), 0.25f, again);
    // An unchanged pointer shows that neither the filling nor the final trim moved the storage.
    EXPECT_EQ(again.data, storage);
    EXPECT_EQ(again.count, n);
}

TEST(RayGridTableTest, TablesFanOutCounterClockwiseFromPlusX)
{
    const Tables& tables = SharedTables();
    for (const RayGridTable* table : {&tables.t256, &tables.t1024})
    {
        const int n = table->mCount;
        SCOPED_TRACE(n);
        ASSERT_TRUE(n == 256 || n == 1024);
        for (int i = 0; i < n; ++i)
        {
            const BasicArray<RayGridCell>& cells = table->mRays[i].mCells;
            ASSERT_GT(cells.count, 400) << i;
            ASSERT_LT(cells.count, 606) << i;
            EXPECT_EQ(cells.capacity, cells.count) << i;
            EXPECT_EQ(cells.data[0].mX, 0);
            EXPECT_EQ(cells.data[0].mY, 0);
            EXPECT_EQ(cells.data[0].mFraction, 0);
            // Fractions must rise strictly. Even at 605 cells the step is 4096 / 605, about 6.8,
            // so rounding down cannot make two neighbours equal.
            for (int k = 1; k < cells.count; ++k)
                ASSERT_TRUE(cells.data[k].mFraction > cells.data[k - 1].mFraction && cells.data[k].mFraction < 4096)
                    << i << " " << k;
        }
        // Direction 0 runs along +x, direction n/4 along +y: a band two cells wide.
        int reachX = 0, reachY = 0;
        for (const RayGridCell& cell : Span(table->mRays[0].mCells))
        {
            EXPECT_LE(std::abs(cell.mY), 2);
            reachX = std::max(reachX, cell.mX);
        }
        for (const RayGridCell& cell : Span(table->mRays[n / 4].mCells))
        {
            EXPECT_LE(std::abs(cell.mX), 2);
            reachY = std::max(reachY, cell.mY);
        }
        // 200 cells of 0.25 make a ray 50 units long. Either 200 or 201 is accepted for the last
        // cell reached.
        EXPECT_TRUE(reachX == 200 || reachX == 201) << reachX;
        EXPECT_TRUE(reachY == 200 || reachY == 201) << reachY;
    }
}

TEST(RayGridTableTest, PackedListsHoldEveryCellAsItIs)
{
    for (const RayGridTable* table : {&SharedTables().t256, &SharedTables().t1024})
    {
        ASSERT_TRUE(table->mPacked) << table->mCount;
        for (int i = 0; i < table->mCount; ++i)
        {
            const RayGridRay& ray = table->mRays[i];
            // The full and the new cells are packed separately, so both pairs go through the same
            // comparison.
            const std::pair<const BasicArray<RayGridCell>*, const BasicArray<uint32_t>*> lists[] = {
                {&ray.mCells, &ray.mPackedCells}, {&ray.mNewCells, &ray.mPackedNewCells}};
            for (const auto& [cells, packed] : lists)
            {
                ASSERT_EQ(packed->count, cells->count) << i;
                for (int k = 0; k < cells->count; ++k)
                {
                    const RayGridCell a = cells->data[k];
                    const RayGridCell b = UnpackRayGridCell(packed->data[k]);
                    ASSERT_TRUE(a.mX == b.mX && a.mY == b.mY && a.mFraction == b.mFraction)
                        << i << " " << k << ": " << a.mX << "," << a.mY << " " << b.mX << "," << b.mY;
                }
            }
        }
    }
    // Cells too far out for the packed form leave a table unpacked.
    RayGridTable coarse;
    // A length of 50 is 200 cells at 0.25 but 500 cells at 0.1, too far out for the packed form.
    coarse.Build(16, 0.1f);
    EXPECT_FALSE(coarse.mPacked);
}

TEST(RayGridTableTest, NewCellsAreThoseThePreviousDirectionLacks)
{
    // The sizes the lights are planned for: about 131,000 / 98,000 cells in the
    // full / new lists of the 256 table, 525,000 / 136,000 in the 1024 table.
    struct Size
    {
        const RayGridTable* table;
        double full, fresh;
    };
    // Both tables have about 512 cells per full ray. The new cells drop from about 383 per ray
    // with 256 directions to about 133 with 1024, because closer neighbours share more of their
    // way.
    for (const Size& size : {Size{&SharedTables().t256, 131000, 98000}, Size{&SharedTables().t1024, 525000, 136000}})
    {
        double full = 0, fresh = 0;
        for (int i = 0; i < size.table->mCount; ++i)
        {
            full += size.table->mRays[i].mCells.count;
            fresh += size.table->mRays[i].mNewCells.count;
        }
        EXPECT_NEAR(full / size.full, 1.0, 0.01) << full;
        EXPECT_NEAR(fresh / size.fresh, 1.0, 0.01) << fresh;
    }

    const RayGridTable& table = SharedTables().t256;
    const int n = table.mCount;
    for (int i : {0, 1, n / 4, n - 1})
    {
        const RayGridRay& ray = table.mRays[i];
        // The directions form a circle, so the one before direction 0 is the last.
        const RayGridRay& previous = table.mRays[i == 0 ? n - 1 : i - 1];
        RayGridRay rebuilt;
        rebuilt.mCells.Assign(ray.mCells);
        rebuilt.BuildNewCells(previous);
        ASSERT_EQ(rebuilt.mNewCells.count, ray.mNewCells.count) << i << ": built against the direction before";
        EXPECT_LT(ray.mNewCells.count, ray.mCells.count) << i;
        EXPECT_EQ(ray.mNewCells.capacity, ray.mNewCells.count);
        // Every kept cell is in the full list, in order, with its fraction; none
        // of them lies within three places of the same spot of the previous ray.
        int from = 0;
        // The search position is kept from one cell to the next and only moves forward. A cell out
        // of order would run it to the end of the list and fail the assertion.
        for (int k = 0; k < ray.mNewCells.count; ++k)
        {
            const RayGridCell& cell = ray.mNewCells.data[k];
            while (from < ray.mCells.count &&
                   (ray.mCells.data[from].mX != cell.mX || ray.mCells.data[from].mY != cell.mY))
                ++from;
            ASSERT_LT(from, ray.mCells.count) << i << " " << k;
            EXPECT_EQ(ray.mCells.data[from].mFraction, cell.mFraction);
            // Lists of neighbouring rays differ in length, so the same spot is found by
            // proportion: place 256 of 512 cells maps to 255 in a list of 510. The window around
            // it is cut off at both ends of the list.
            const int j0 = int((int64_t(previous.mCells.count) * from) / ray.mCells.count);
            for (int j = std::max(j0 - 3, 0); j <= std::min(j0 + 3, previous.mCells.count - 1); ++j)
                EXPECT_FALSE(previous.mCells.data[j].mX == cell.mX && previous.mCells.data[j].mY == cell.mY)
                    << i << " " << k;
        }
    }
    // Direction 0 against direction n - 1 differs from direction 0 against itself (nothing new).
    RayGridRay self;
    self.mCells.Assign(table.mRays[0].mCells);
    // Against its own list each cell meets itself at the very same place, so none counts as new.
    self.BuildNewCells(table.mRays[0]);
    EXPECT_EQ(self.mNewCells.count, 0);
}
