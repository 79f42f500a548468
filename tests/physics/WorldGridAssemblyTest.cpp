// Assemblies listed by block in the world grid.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assembly/Assembly.h"
#include "common/SharedWorldGrid.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Copies the grid's answer out of the BasicArray into a std::vector, so the cases below can
// compare whole lists with ==. A failed query is reported but does not stop the test.
std::vector<Assembly*> Listed(WorldGrid& grid, int32_t block)
{
    BasicArray<Assembly*> out;
    EXPECT_TRUE(grid.GetAssembliesAtFragment2(block, out));
    return std::vector<Assembly*>(out.data, out.data + out.count);
}

// Blocks are 16 units wide with 64 to a row, so the index is column + (row << 6). For (100.5,
// 200.5) that is 100.5 / 16 -> 6 and 200.5 / 16 -> 12. The coordinate 1024 already counts as
// outside, while 1023.9 still falls in column 63.
TEST(WorldGridAssembly, AssembliesAreListedUnderTheBlockOfTheirPosition)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    MO mo;
    // A body counts for the assembly's position with three outline points.
    for (int i = 0; i < 3; ++i)
        mo.mOutline.Add(VectorF());
    Assembly assembly;
    assembly.mMOs.Add(&mo);
    const struct
    {
        VectorF position;
        int32_t block;
    } cases[] = {
        {{100.5f, 200.5f}, 6 + (12 << 6)},
        {{1023.9f, 0.1f}, 63},
        {{-5.0f, 300.0f}, 0},   // outside: block (0, 0)
        {{40.0f, 1024.0f}, 0},
    };
    // Starts at -1 because the first case has no former block. The last two cases share block 0,
    // where the assembly must still be listed, so the emptiness check is skipped for them.
    int32_t previous = -1;
    for (const auto& c : cases)
    {
        mo.mPosition = c.position;
        assembly.mApproxPosValid = false;  // as the scene renews it each step
        const int32_t node = grid.AddAssembly(&assembly);
        ASSERT_GE(node, 0);
        EXPECT_EQ(assembly.mWorldGridRef, node);
        EXPECT_EQ(assembly.mWorldGridFragment, c.block);
        EXPECT_EQ(Listed(grid, c.block), std::vector<Assembly*>{&assembly});
        // Listing again takes it out of its former block.
        if (previous >= 0 && previous != c.block)
        {
            EXPECT_TRUE(Listed(grid, previous).empty());
        }
        previous = c.block;
    }
    EXPECT_TRUE(grid.DelAssembly(assembly.mWorldGridRef));
    EXPECT_EQ(assembly.mWorldGridRef, -1);
    EXPECT_TRUE(Listed(grid, 0).empty());
    // Done last, because the grid refuses every listing from here to the end of the case.
    grid.mEnabled = false;
    EXPECT_EQ(grid.AddAssembly(&assembly), -1);
}

TEST(WorldGridAssembly, UnlistingReportsWrongNodes)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    Assembly a, b;
    const int32_t nodeA = grid.AddAssembly(&a);
    const int32_t nodeB = grid.AddAssembly(&b);
    ASSERT_GE(nodeA, 0);
    ASSERT_GE(nodeB, 0);
    // Index 10000 is the first one past the ten thousand nodes, while 9000 is in range but holds
    // no assembly, so the two fail with different messages.
    const struct
    {
        int32_t node;
        const char* message;
    } cases[] = {
        {-1, "WorldGrid::DelAssembly - wrong index"},
        {10000, "WorldGrid::DelAssembly - wrong index"},
        {9000, "WorldGrid::DelAssembly - nullptr"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(grid.DelAssembly(c.node));
        EXPECT_EQ(SLVLogger::GetLastError(), c.message);
    }
    // A node whose assembly claims another node: logged, cleared, still true.
    a.mWorldGridRef = nodeB;
    EXPECT_TRUE(grid.DelAssembly(nodeA));
    EXPECT_EQ(SLVLogger::GetLastError(), "WorldGrid::DelAssembly - wrong reference");
    EXPECT_EQ(a.mWorldGridRef, -1);
    EXPECT_EQ(grid.mAssemblyPointers.data[nodeA], nullptr);
    // Both assemblies have no bodies and are listed under block 0. The node must still be linked
    // there, either as the head or right after nodeB, although its assembly pointer is now null.
    EXPECT_EQ(grid.mBlockAssemblies.mHeads.data[0] == nodeA || grid.mBlockAssemblies.mNodes.data[nodeB].next == nodeA,
              true);
}

// Assemblies without bodies all land in block 0, so one list takes all ten thousand nodes. The
// next listing fails with -1 and leaves that assembly's own reference at -1.
TEST(WorldGridAssembly, TheBlockListsHoldTenThousand)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    std::vector<std::unique_ptr<Assembly>> assemblies;
    for (int i = 0; i < 10001; ++i)
        assemblies.push_back(std::make_unique<Assembly>());
    for (int i = 0; i < 10000; ++i)
        ASSERT_GE(grid.AddAssembly(assemblies[size_t(i)].get()), 0) << i;
    EXPECT_EQ(grid.AddAssembly(assemblies.back().get()), -1);
    EXPECT_EQ(assemblies.back()->mWorldGridRef, -1);
    EXPECT_EQ(Listed(grid, 0).size(), 10000u);
}

}  // namespace
}  // namespace SLV
