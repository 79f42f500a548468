// Shared outlines and checks of the polygon tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/BasicArray.h"
#include "foundation/SLVLogger.h"
#include "foundation/Vector.h"
#include "geometry/Polygon.h"

namespace SLV::test {

struct NamedOutline
{
    std::string name;
    std::vector<VectorF> points;
};

// Hand-made outlines, all positively oriented: convex, concave, comb, star,
// thin sliver and collinear runs.
const std::vector<NamedOutline>& HandOutlines();
// Outlines traced from small pictures (rows from the top, '#' opaque).
std::vector<NamedOutline> TracedOutlines();
NamedOutline TraceArt(const std::string& name, const std::vector<std::string>& rows);

void Fill(BasicArray<VectorF>& array, const std::vector<VectorF>& points);
// Creates the polygon from an outline; the error byte comes back in error.
bool Make(Polygon& polygon, const std::vector<VectorF>& points, float size, bool full, uint8_t* error = nullptr);

// The invariants every created polygon keeps.
void ExpectCreatedShape(const Polygon& polygon, int outlineCount, bool full);

// A live logger for the test's duration, so errors and statistics are kept.
class PolygonTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    int Stat(int slot) { return mLogger->items[slot].Int(); }
    // Array allocations, reallocations and frees since the last reset.
    int ArrayCalls() { return Stat(183) + Stat(184) + Stat(185); }
    void ResetArrayCalls()
    {
        for (int slot : {183, 184, 185})
            mLogger->items[slot].Int() = 0;
    }

    std::unique_ptr<SLVLogger> mLogger;
};

}  // namespace SLV::test
