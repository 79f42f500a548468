// The one world grid of a test program, shared by its cases: each starts
// from a freshly cleared grid.
#pragma once

#include <memory>

#include "physics/grid/WorldGrid.h"
#include "common/SharedLinkTables.h"

namespace SLV::test {

// The program's grid, set up on first use and returned to its state after
// set-up (enabled, empty) on every call.
inline WorldGrid& SharedWorldGrid()
{
    static std::unique_ptr<WorldGrid> grid;
    if (!grid)
    {
        grid = std::make_unique<WorldGrid>();
        grid->mLinks = &SharedLinkTables().physics;
        grid->Init();
        return *grid;
    }
    grid->mEnabled = true;
    grid->Clear();
    return *grid;
}

}  // namespace SLV::test
