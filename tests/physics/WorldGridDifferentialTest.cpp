// The tiled world grid held against the dense reference (dense/): the same
// random terrain objects, zones, heat, gravity, MOs, assemblies, moves and
// removals go into both, then every kind of query must give the same answer.
// Objects are twins (one per grid) because each remembers its index in its grid.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/SharedWorldGrid.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/dense/DenseWorldGrid.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;
using DenseGrid = test::dense::WorldGrid;

// A star-shaped outline of n points around centre.
std::vector<VectorF> Star(std::mt19937& random, VectorF centre, float radius, int n)
{
    // Each point's distance from the centre is drawn between 0.35 and 1 times the radius, so the
    // outline is jagged but never collapses onto its centre.
    std::uniform_real_distribution<float> spread(0.35f, 1.0f);
    std::vector<VectorF> points;
    for (int i = 0; i < n; ++i)
    {
        // Equal steps round the circle keep the points in angular order, so the outline cannot
        // cross itself; with n = 4 the angles are about 0, 1.57, 3.14 and 4.71.
        const float angle = 6.2831853f * float(i) / float(n);
        const float r = radius * spread(random);
        points.emplace_back(centre.mX + r * std::cos(angle), centre.mY + r * std::sin(angle));
    }
    return points;
}

// Writes the outline and its bounding box straight into the object. There must be at least one
// point, and the first one is not repeated at the end, unlike in SetMOOutline.
void SetTerrainOutline(TO& object, const std::vector<VectorF>& points)
{
    const int32_t n = int32_t(points.size());
    object.mOutline.mPoints.SetSize(n, n);
    // The box starts as the first point itself; starting from zero would stretch it to the origin
    // for objects that lie far from there.
    object.mOutlineBounds.mP1 = object.mOutlineBounds.mP2 = points[0];
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF& p = points[size_t(i)];
        object.mOutline.mPoints.data[i] = p;
        object.mOutlineBounds.mP1 = VectorF(std::fmin(object.mOutlineBounds.mP1.mX, p.mX), std::fmin(object.mOutlineBounds.mP1.mY, p.mY));
        object.mOutlineBounds.mP2 = VectorF(std::fmax(object.mOutlineBounds.mP2.mX, p.mX), std::fmax(object.mOutlineBounds.mP2.mY, p.mY));
    }
}

// Stores n points plus a copy of the first in slot n, past the count, so that edge i can be read
// as points i and i + 1 without wrapping. With three points, data[3] equals points[0].
void SetMOOutline(MO& mo, const std::vector<VectorF>& points)
{
    const int32_t n = int32_t(points.size());
    mo.mOutline.SetSize(n, n + 1);
    for (int32_t i = 0; i <= n; ++i)
        mo.mOutline.data[i] = points[size_t(i % n)];
}

// Terrain objects and MOs in pairs: [0] is entered into the tiled grid, [1] into the reference.
struct Twins
{
    // Held by pointer, so the addresses used as keys in index stay valid while the vectors grow.
    std::vector<std::unique_ptr<TO>> terrain[2];
    std::vector<std::unique_ptr<MO>> mos[2];
    // Maps an object's address to a number shared by its twins. This lets answers from the two
    // grids be compared although their pointers differ.
    std::map<const void*, int> index;

    // An address that was never entered, null included, gives -1, so "no object" reads the same
    // for both grids.
    int Of(const void* object) const
    {
        const auto found = index.find(object);
        return found == index.end() ? -1 : found->second;
    }
    // Builds both twins from the same points and returns their common number, which is also their
    // position in terrain[0] and terrain[1].
    int AddTerrain(const std::vector<VectorF>& points)
    {
        const int k = int(terrain[0].size());
        for (int side = 0; side < 2; ++side)
        {
            terrain[side].push_back(std::make_unique<TO>());
            SetTerrainOutline(*terrain[side].back(), points);
            index[terrain[side].back().get()] = k;
        }
        return k;
    }
    // Builds an MO pair as AddTerrain does for terrain; neither twin is in a grid until the caller
    // adds it.
    int AddMO(const std::vector<VectorF>& points, float slippery)
    {
        const int k = int(mos[0].size());
        for (int side = 0; side < 2; ++side)
        {
            mos[side].push_back(std::make_unique<MO>());
            SetMOOutline(*mos[side].back(), points);
            mos[side].back()->mSlippery = slippery;
            // MOs with an even number block light and odd ones do not, so the light query meets
            // both kinds.
            mos[side].back()->mStopsRayLight = k % 2 == 0;
            // The offset keeps MO numbers apart from terrain numbers: MO 5 is 1000005, terrain
            // object 5 is 5.
            index[mos[side].back().get()] = 1000000 + k;
        }
        return k;
    }
    // A line as (owner, point or edge), the same for both grids.
    std::string Line(const TerrainLine* terrainLine, const MOLineRef* moLine) const
    {
        // Terrain wins if both pointers are set. Edge 2 of terrain object 4 becomes "T4.2", the
        // same edge of MO 4 "M1000004.2".
        if (terrainLine)
            return "T" + std::to_string(Of(terrainLine->mOwner)) + "." + std::to_string(terrainLine->mPointIndex);
        if (moLine)
            return "M" + std::to_string(Of(moLine->mMO)) + "." + std::to_string(moLine->mEdge);
        return "-";
    }
};

// Hexadecimal floats write the value exactly, so two points that differ in the last bit give
// different text, which a rounded decimal would hide.
std::string Point(const VectorF& p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%a, %a)", double(p.mX), double(p.mY));
    return text;
}

// Every query kind over one segment, written out so that the two grids can be compared as text.
template <typename Grid>
std::string AskSegment(Grid& grid, const Twins& twins, int side, const VectorF& a, const VectorF& b, int moIndex)
{
    // A negative moIndex asks without an MO. Otherwise side must match the grid, because each twin
    // is known only to its own grid.
    MO* mo = moIndex >= 0 ? twins.mos[side][size_t(moIndex)].get() : nullptr;
    std::string out;
    // These start values are recognisable in the text, and hit and t carry over from query to
    // query. If one grid writes them on a miss and the other does not, the texts differ.
    VectorF hit(-1.0f, -1.0f);
    float t = -1.0f;
    TerrainLine* line = nullptr;
    MOLineRef* ref = nullptr;
    bool outside = false;
    bool found = grid.FindNearestLineHit(a, b, &hit, &t, &line, &ref, mo, nullptr, nullptr, &outside, false, nullptr);
    out += "nearest " + std::to_string(found) + Point(hit) + std::to_string(t) + twins.Line(line, ref) + std::to_string(outside);
    found = grid.FindNearestLineHitOnMO(a, b, &hit, &line, &ref, mo, &outside);
    out += " onMO " + std::to_string(found) + Point(hit) + twins.Line(line, ref) + std::to_string(outside);
    // Cleared so that the ray's part of the text shows what RayCast itself sets and not a line
    // left by the queries above.
    line = nullptr;
    ref = nullptr;
    // The last argument is true for MOs 0, 3, 6 and so on. For moIndex -1 the remainder is -1, so
    // it stays false.
    found = grid.RayCast(a, b, &hit, &t, &line, &ref, mo, nullptr, moIndex % 3 == 0);
    out += " ray " + std::to_string(found) + Point(hit) + std::to_string(t) + twins.Line(line, ref);
    // The third point continues the segment by its own length: a = (1, 1) and b = (2, 3) give (3,
    // 5).
    found = grid.FindPushOutHit(a, b, b + (b - a), &hit, mo);
    out += " push " + std::to_string(found) + Point(hit);
    out += " terrain " + std::to_string(grid.SegmentHitsTerrain(a, b));
    out += " otherMO " + std::to_string(grid.SegmentHitsOtherMO(a, b, nullptr));
    // The light query works on one cell, here the one holding a, so it is left out when a lies
    // outside the grid. The cell number packs 4096 cells to a row: cell (5, 2) is 5 + 2 * 4096 =
    // 8197.
    const VectorI cell = PointToGridCell(a);
    if (cell.mX != GridOutside)
    {
        bool isMO = false;
        found = grid.FindLightBlockInCell(RectF(a, b), cell.mX + (cell.mY << 12), &hit, &t, &isMO);
        out += " light " + std::to_string(found) + Point(hit) + std::to_string(isMO);
    }
    return out;
}

// The two grids store their heating field differently; this overload and the next hide that, so
// AskPoint can be one template.
const HeatingRecord& HeatOf(const WorldGrid& grid, int32_t fragment)
{
    return grid.mHeatingField[fragment];
}

const HeatingRecord& HeatOf(const DenseGrid& grid, int32_t fragment)
{
    return grid.mHeatingField.data[fragment];
}

// Writes what the grid knows about one point as text: inside or not, gravity, the zones of its
// cell and the heat of its fragment.
template <typename Grid>
std::string AskPoint(Grid& grid, const Twins& twins, const VectorF& p)
{
    std::string out = "inside " + std::to_string(grid.IsPointInsideTerrain(p));
    out += " gravity " + Point(grid.GetGravityFromField(p));
    out += " zones";
    // Follows the cell's chain of zone nodes until a negative node. The zones are written in chain
    // order, so the same zones in another order count as a difference.
    for (int32_t node = *grid.GetCellAtPoint(p); node >= 0; node = grid.mFragmentZones.GetNext(node))
        out += " " + std::to_string(twins.Of(grid.mZoneTerrainObjects.data[node]));
    const VectorI cell = PointToGridCell(p);
    if (cell.mX != GridOutside)
    {
        // A heat fragment covers 4 by 4 cells, with 1024 fragments to a row: cell (13, 6) falls in
        // fragment 3 + 1 * 1024 = 1027.
        const HeatingRecord& heat = HeatOf(grid, (cell.mX >> 2) + ((cell.mY >> 2) << 10));
        out += " heat " + std::to_string(heat.mHeat) + " " + std::to_string(heat.mMinTemperature) + " " +
               std::to_string(heat.mMaxTemperature);
    }
    return out;
}

// The line collisions of an MO's outline and their pairing, as text.
template <typename Grid>
std::string AskCollisions(Grid& grid, const Twins& twins, int side, int moIndex)
{
    MO& mo = *twins.mos[side][size_t(moIndex)];
    LineContactList contacts(8);
    BasicArray<PointGridRecord> records;
    records.SetSize(mo.mOutline.count, mo.mOutline.count);
    // The pairing leaves the edge marks alone when nothing crosses, as the
    // grid's own callers expect: start from clear records, as they do.
    for (int32_t i = 0; i < records.count; ++i)
        records.data[i] = PointGridRecord();
    BasicArray<int32_t> stack;
    // The contacts found here are the input of the pairing below, so the two calls must stay in
    // this order; both return values go into the text.
    std::string out = std::to_string(grid.ComputeLineCollisions(mo.mOutline, contacts, true, true, nullptr, &mo, nullptr));
    out += std::to_string(grid.PairLineCrossings(contacts, records, stack));
    for (int32_t i = 0; i < contacts.count; ++i)
    {
        const MOContact& c = contacts.data[i];
        // Lines are written by twin number and edge, since their pointers belong to one grid. The
        // contacts' order counts too, as they are written in list order.
        out += " [" + std::to_string(c.mIndex) + Point(c.mHitPoint) + std::to_string(c.mEdgeT) +
               twins.Line(c.mTerrainLine, c.mMOLine) + std::to_string(c.mEntering) + std::to_string(c.mPairedContact) +
               Point(c.mNormal) + "]";
    }
    // One record for each outline point, written even when there are no contacts, so a stray mark
    // shows up as well.
    for (int32_t i = 0; i < records.count; ++i)
        out += " " + std::to_string(twins.Of(records.data[i].mInsideTO)) + "/" +
               std::to_string(twins.Of(records.data[i].mInsideMO)) + std::to_string(records.data[i].mEdgeInside);
    return out;
}

// The reference grid is created on the first call and kept for later ones; Init runs on every
// call, after the link tables have been set.
DenseGrid& Reference()
{
    static std::unique_ptr<DenseGrid> grid;
    if (!grid)
    {
        grid = std::make_unique<DenseGrid>();
        grid->mLinks = &test::SharedLinkTables().physics;
    }
    grid->Init();
    return *grid;
}

// Drives both grids through the same edits in the same order and compares after each stage. A new
// step must be made on both sides, or the twins drift apart and later comparisons mean nothing.
TEST(WorldGridDifferential, AnswersAsTheDenseGridDoes)
{
    SLVLogger logger;
    WorldGrid& tiled = SharedWorldGrid();
    DenseGrid& dense = Reference();
    // The fixed seed repeats the same run for the same build, so a segment or point number in a
    // failure can be found again. An added draw shifts everything after it.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Twins twins;

    // Terrain in a busy patch, at the grid's low and high edges, and one object reaching outside.
    std::vector<VectorF> centres;
    for (int i = 0; i < 24; ++i)
        centres.emplace_back(60.0f + 90.0f * unit(random), 60.0f + 90.0f * unit(random));
    centres.emplace_back(1.5f, 1.5f);
    centres.emplace_back(1022.0f, 1022.5f);
    centres.emplace_back(1023.0f, 500.0f);
    for (size_t i = 0; i < centres.size(); ++i)
    {
        // Objects 24 and 25 get radius 1.4 and just fit: 1.5 - 1.4 = 0.1 and 1022.5 + 1.4 =
        // 1023.9. The last gets 3.0 at x = 1023, so its first point is at 1023 + 0.35 * 3 =
        // 1024.05 or further right.
        const float radius = i < 24 ? 0.4f + 14.0f * unit(random) : 1.4f;
        twins.AddTerrain(Star(random, centres[i], i + 1 == centres.size() ? 3.0f : radius, 3 + int(random() % 30)));
    }
    // Enters both twins and notes the index and bounds in each object, because RemoveTerrainObject
    // is later given exactly these.
    auto enterTerrain = [&](int k) {
        for (int side = 0; side < 2; ++side)
        {
            TO& object = *twins.terrain[side][size_t(k)];
            const int32_t index = side == 0 ? tiled.AddTerrainObject(&object) : dense.AddTerrainObject(&object);
            object.mGridIndex = index;
            object.mGridBounds = object.mOutlineBounds;
        }
    };
    for (size_t k = 0; k < centres.size(); ++k)
        enterTerrain(int(k));
    EXPECT_TRUE(twins.terrain[0].back()->mOutsideGrid);
    // Hidden lines are removed after the last object is in and before the cells are finished; the
    // rebuild further down keeps the same order.
    EXPECT_TRUE(tiled.RemoveHiddenTerrainLines());
    EXPECT_TRUE(dense.RemoveHiddenTerrainLines());
    tiled.FinishTerrainCells();
    dense.FinishTerrainCells();

    // Removed and entered again after the finish, as a terrain edit does it.
    for (int k : {3, 7, 11})
    {
        TO& a = *twins.terrain[0][size_t(k)];
        TO& b = *twins.terrain[1][size_t(k)];
        EXPECT_TRUE(tiled.RemoveTerrainObject(&a, a.mGridIndex, a.mGridBounds.mP1, a.mGridBounds.mP2));
        EXPECT_TRUE(dense.RemoveTerrainObject(&b, b.mGridIndex, b.mGridBounds.mP1, b.mGridBounds.mP2));
        if (k != 7)
            enterTerrain(k);
    }

    tiled.ResetHeatingField(400.0f, -10.0f);
    dense.ResetHeatingField(400.0f, -10.0f);
    // Even numbers only, so the removed object 7 gets neither a zone nor heat.
    for (int k = 0; k < 27; k += 2)
    {
        tiled.AddZoneTerrainObject(twins.terrain[0][size_t(k)].get());
        dense.AddZoneTerrainObject(twins.terrain[1][size_t(k)].get());
        // Runs from -3 at k = 0 through 0 at k = 6 to 10 at k = 26, which covers cooling, no
        // change and heating.
        const float heat = 0.5f * float(k) - 3.0f;
        tiled.AddTerrainHeat(twins.terrain[0][size_t(k)]->mOutline.mPoints, heat, -5.0f * float(k), 50.0f * float(k));
        dense.AddTerrainHeat(twins.terrain[1][size_t(k)]->mOutline.mPoints, heat, -5.0f * float(k), 50.0f * float(k));
    }
    tiled.SetGravity(true, VectorF(0.0f, -9.81f), VectorF(100.0f, 90.0f), 12.0f);
    dense.SetGravity(true, VectorF(0.0f, -9.81f), VectorF(100.0f, 90.0f), 12.0f);

    // MOs among the terrain; some move, some leave and come back.
    for (int i = 0; i < 30; ++i)
    {
        const VectorF centre(55.0f + 100.0f * unit(random), 55.0f + 100.0f * unit(random));
        const int k = twins.AddMO(Star(random, centre, 0.3f + 5.0f * unit(random), 3 + int(random() % 14)), 0.1f * float(i % 4));
        // Both grids must hand out the same MO index, not merely accept the MO.
        EXPECT_EQ(tiled.AddMOObject(twins.mos[0][size_t(k)].get()), dense.AddMOObject(twins.mos[1][size_t(k)].get()));
    }
    // Shifts both twins and re-indexes them. The outline has already moved when the old lines are
    // taken out, so the grid cannot rely on it to find the old cells.
    auto move = [&](int k, const VectorF& by) {
        for (int side = 0; side < 2; ++side)
        {
            MO& mo = *twins.mos[side][size_t(k)];
            // Runs to count inclusive to move the closing copy of the first point too; otherwise
            // the last edge would still end at the old place.
            for (int32_t i = 0; i <= mo.mOutline.count; ++i)
                mo.mOutline.data[i] = mo.mOutline.data[i] + by;
        }
        const int32_t a = twins.mos[0][size_t(k)]->mGridIndex, b = twins.mos[1][size_t(k)]->mGridIndex;
        EXPECT_EQ(tiled.UnIndexMOObjectLines(a), dense.UnIndexMOObjectLines(b));
        EXPECT_EQ(tiled.IndexMOObjectLines(a), dense.IndexMOObjectLines(b));
    };
    // Round 0 moves all 30 MOs, round 1 every second and round 2 every third: 30 + 15 + 10 = 55
    // moves.
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 30; k += 1 + round)
            move(k, VectorF(4.0f * unit(random) - 2.0f, 4.0f * unit(random) - 2.0f));
    for (int k : {2, 9, 17, 25})
    {
        EXPECT_TRUE(tiled.DelMOObject(twins.mos[0][size_t(k)]->mGridIndex));
        EXPECT_TRUE(dense.DelMOObject(twins.mos[1][size_t(k)]->mGridIndex));
    }
    // MOs 9 and 25 return while 2 and 17 stay out; the indexes must agree again now that there are
    // freed places to reuse.
    for (int k : {9, 25})
        EXPECT_EQ(tiled.AddMOObject(twins.mos[0][size_t(k)].get()), dense.AddMOObject(twins.mos[1][size_t(k)].get()));

    // Segments: short sweeps as particles and outline points make them, long casts, and ones leaving the grid.
    for (int q = 0; q < 6000; ++q)
    {
        const VectorF a(40.0f + 130.0f * unit(random), 40.0f + 130.0f * unit(random));
        // Multiples of 10 reach up to 80 units, other multiples of 3 up to 6 and the rest up to
        // 0.6: q = 30 is long, 33 middling, 31 short.
        const float reach = q % 10 == 0 ? 80.0f : q % 3 == 0 ? 6.0f : 0.6f;
        VectorF b = a + VectorF(reach * (2.0f * unit(random) - 1.0f), reach * (2.0f * unit(random) - 1.0f));
        // Every 97th segment ends left of the grid, to compare the handling of the outside.
        if (q % 97 == 0)
            b = VectorF(-3.0f, b.mY);
        // One query in four has no MO. The others may also pick MO 2 or 17, which are not in the
        // grid at this point.
        const int mo = q % 4 == 0 ? -1 : int(random() % 30);
        // ASSERT stops at the first difference, which keeps one fault from printing thousands of
        // long texts.
        ASSERT_EQ(AskSegment(tiled, twins, 0, a, b, mo), AskSegment(dense, twins, 1, a, b, mo)) << "segment " << q;
    }
    // The random segments start in the patch, so the two grid corners and the object crossing the
    // right edge are asked for by hand.
    for (const auto& [a, b] : {std::pair{VectorF(0.1f, 0.1f), VectorF(3.0f, 2.9f)},
                               std::pair{VectorF(1023.9f, 1023.9f), VectorF(1020.0f, 1021.0f)},
                               std::pair{VectorF(1023.0f, 495.0f), VectorF(1023.5f, 505.0f)}})
        EXPECT_EQ(AskSegment(tiled, twins, 0, a, b, 0), AskSegment(dense, twins, 1, a, b, 0));
    for (int q = 0; q < 20000; ++q)
    {
        const VectorF p = q % 50 == 0 ? VectorF(1024.0f * unit(random), 1024.0f * unit(random))
                                      : VectorF(40.0f + 130.0f * unit(random), 40.0f + 130.0f * unit(random));
        ASSERT_EQ(AskPoint(tiled, twins, p), AskPoint(dense, twins, p)) << "point " << q;
    }
    for (int k = 0; k < 30; ++k)
        if (twins.mos[0][size_t(k)]->mGridIndex >= 0)
        {
            EXPECT_EQ(AskCollisions(tiled, twins, 0, k), AskCollisions(dense, twins, 1, k)) << "MO " << k;
        }
    // Assemblies by block, some placed outside the grid; twins again, as each remembers its node.
    std::vector<std::unique_ptr<MO>> bodies[2];
    std::vector<std::unique_ptr<Assembly>> assemblies[2];
    for (int i = 0; i < 40; ++i)
    {
        // x runs from -8 to 1032, so some assemblies fall off either side. Those with an even
        // number share a band 40 units high, which makes shared blocks more likely.
        const VectorF at(1040.0f * unit(random) - 8.0f, i % 2 == 0 ? 90.0f + 40.0f * unit(random) : 1024.0f * unit(random));
        for (int side = 0; side < 2; ++side)
        {
            bodies[side].push_back(std::make_unique<MO>());
            for (int p = 0; p < 3; ++p)
                bodies[side].back()->mOutline.Add(VectorF());
            bodies[side].back()->mPosition = at;
            assemblies[side].push_back(std::make_unique<Assembly>());
            assemblies[side].back()->mMOs.Add(bodies[side].back().get());
            twins.index[assemblies[side].back().get()] = i;
        }
        EXPECT_EQ(tiled.AddAssembly(assemblies[0].back().get()), dense.AddAssembly(assemblies[1].back().get()));
    }
    // The answers are compared, not expected to be true, since one of these may have been placed
    // outside the grid.
    for (int i : {3, 8, 21, 22})
        EXPECT_EQ(tiled.DelAssembly(assemblies[0][size_t(i)]->mWorldGridRef),
                  dense.DelAssembly(assemblies[1][size_t(i)]->mWorldGridRef));
    for (int32_t block = 0; block < 4096; ++block)
    {
        BasicArray<Assembly*> listed[2];
        EXPECT_EQ(tiled.GetAssembliesAtFragment2(block, listed[0]), dense.GetAssembliesAtFragment2(block, listed[1]));
        // Must be an ASSERT: the loop below reads both lists up to the first one's count.
        ASSERT_EQ(listed[0].count, listed[1].count) << "block " << block;
        for (int32_t i = 0; i < listed[0].count; ++i)
            EXPECT_EQ(twins.Of(listed[0].data[i]), twins.Of(listed[1].data[i])) << "block " << block;
    }
    // The shared grid outlives this test, so it must not keep pointers to assemblies that are
    // about to be destroyed.
    for (auto& assembly : assemblies[0])
        if (assembly->mWorldGridRef >= 0)
            tiled.DelAssembly(assembly->mWorldGridRef);

    const RectF rect = tiled.GetTerrainCellRect(), denseRect = dense.GetTerrainCellRect();
    EXPECT_EQ(Point(rect.mP1) + Point(rect.mP2), Point(denseRect.mP1) + Point(denseRect.mP2));
    EXPECT_EQ(tiled.GetTerrainLengthStat(), dense.GetTerrainLengthStat());

    // A rebuild after the edits and a scene reset answer alike too.
    tiled.ResetTerrainIndex();
    dense.ResetTerrainIndex();
    // The indexes from before the reset are replaced as enterTerrain stores new ones; object 7
    // stays out as before.
    for (size_t k = 0; k < centres.size(); ++k)
        if (k != 7)
            enterTerrain(int(k));
    tiled.RemoveHiddenTerrainLines();
    dense.RemoveHiddenTerrainLines();
    tiled.FinishTerrainCells();
    dense.FinishTerrainCells();
    tiled.ResetForScene();
    dense.ResetForScene();
    for (int k = 0; k < 30; k += 3)
        EXPECT_EQ(tiled.AddMOObject(twins.mos[0][size_t(k)].get()), dense.AddMOObject(twins.mos[1][size_t(k)].get()));
    for (int q = 0; q < 3000; ++q)
    {
        const VectorF a(40.0f + 130.0f * unit(random), 40.0f + 130.0f * unit(random));
        const VectorF b = a + VectorF(3.0f * unit(random) - 1.5f, 3.0f * unit(random) - 1.5f);
        // Picks from 0, 3, ... 27, exactly the ten MOs entered again above.
        const int mo = 3 * int(random() % 10);
        ASSERT_EQ(AskSegment(tiled, twins, 0, a, b, mo), AskSegment(dense, twins, 1, a, b, mo))
            << "after the rebuild, segment " << q;
        ASSERT_EQ(AskPoint(tiled, twins, a), AskPoint(dense, twins, a)) << "after the rebuild, point " << q;
    }
    const RectF after = tiled.GetTerrainCellRect(), denseAfter = dense.GetTerrainCellRect();
    EXPECT_EQ(Point(after.mP1) + Point(after.mP2), Point(denseAfter.mP1) + Point(denseAfter.mP2));

    // Takes the MOs out of the shared grid before twins destroys them.
    for (int k = 0; k < 30; ++k)
        if (twins.mos[0][size_t(k)]->mGridIndex >= 0)
            tiled.DelMOObject(twins.mos[0][size_t(k)]->mGridIndex);
}

}  // namespace
}  // namespace SLV
