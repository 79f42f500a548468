// Builds terrain and MO outlines from bytes, enters them into one long-lived
// world grid (terrain rebuilt as the scene does it, MOs registered and
// re-indexed after a move), runs line collisions with pairing and the queries
// over them; each input takes out only what it added. Groups alternate
// between terrain objects and MOs. Input: groups of one count byte (3..34 points) followed by that many
// pairs of uint16 (x, y) in 1/8192 units over an 8 x 8 area at (100, 100);
// a pair of 0xFFFF bytes reads the next 8 bytes as two raw floats instead,
// so outside, infinite and NaN points come through too (inside ones are
// folded into the area).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"

using namespace SLV;

namespace {

SLVLogger* gLogger = nullptr;
WorldGrid* gGrid = nullptr;

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Take(void* out, size_t n)
    {
        if (size - at < n)
            return false;
        std::memcpy(out, data + at, n);
        at += n;
        return true;
    }
};

bool ReadPoint(Reader& reader, VectorF& point)
{
    uint16_t x, y;
    if (!reader.Take(&x, 2) || !reader.Take(&y, 2))
        return false;
    if (x == 0xFFFF && y == 0xFFFF)
    {
        float raw[2];
        if (!reader.Take(raw, sizeof(raw)))
            return false;
        point = VectorF(raw[0], raw[1]);
        // Points inside the grid are folded into the area so that walks stay short.
        if (PointToGridCell(point).mX != GridOutside)
            point = VectorF(100.0f + std::fmod(raw[0], 8.0f), 100.0f + std::fmod(raw[1], 8.0f));
        return true;
    }
    point = VectorF(100.0f + float(x) / 8192.0f, 100.0f + float(y) / 8192.0f);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gLogger)
        gLogger = new SLVLogger();
    if (!gGrid)
    {
        gGrid = new WorldGrid();
        gGrid->Init();
    }
    WorldGrid& grid = *gGrid;
    Reader reader{data, size};
    std::vector<std::unique_ptr<TO>> terrain;
    std::vector<std::unique_ptr<MO>> mos;
    std::vector<VectorF> points;
    uint8_t count;
    int groups = 0;
    while (groups < 6 && reader.Take(&count, 1))
    {
        points.resize(3 + count % 32);
        bool complete = true;
        for (VectorF& p : points)
            complete = complete && ReadPoint(reader, p);
        if (!complete)
            break;
        const int32_t n = int32_t(points.size());
        if (groups++ % 2 == 0)
        {
            auto object = std::make_unique<TO>();
            object->mOutline.mPoints.SetSize(n, n);
            object->mOutlineBounds.mP1 = object->mOutlineBounds.mP2 = points[0];
            for (int32_t i = 0; i < n; ++i)
            {
                const VectorF& p = points[size_t(i)];
                object->mOutline.mPoints.data[i] = p;
                object->mOutlineBounds.mP1 = VectorF(std::fmin(object->mOutlineBounds.mP1.mX, p.mX), std::fmin(object->mOutlineBounds.mP1.mY, p.mY));
                object->mOutlineBounds.mP2 = VectorF(std::fmax(object->mOutlineBounds.mP2.mX, p.mX), std::fmax(object->mOutlineBounds.mP2.mY, p.mY));
            }
            // Outlines with a point outside are refused and marked.
            grid.AddTerrainObject(object.get());
            terrain.push_back(std::move(object));
        }
        else
        {
            auto mo = std::make_unique<MO>();
            mo->mOutline.SetSize(n, n + 1);
            for (int32_t i = 0; i <= n; ++i)
                mo->mOutline.data[i] = points[size_t(i % n)];
            grid.AddMOObject(mo.get());
            mos.push_back(std::move(mo));
        }
    }
    grid.RemoveHiddenTerrainLines();
    grid.FinishTerrainCells();

    // Each MO moves a little and is re-indexed, then collides.
    LineContactList contacts(8);
    BasicArray<PointGridRecord> records;
    BasicArray<int32_t> stack;
    for (auto& mo : mos)
    {
        if (mo->mGridIndex < 0)
            continue;
        for (int32_t i = 0; i <= mo->mOutline.count; ++i)
            mo->mOutline.data[i] = mo->mOutline.data[i] + VectorF(0.05f, -0.03f);
        grid.UnIndexMOObjectLines(mo->mGridIndex);
        grid.IndexMOObjectLines(mo->mGridIndex);
        records.SetSize(mo->mOutline.count, mo->mOutline.count);
        if (grid.ComputeLineCollisions(mo->mOutline, contacts, true, true, nullptr, mo.get(), nullptr))
            grid.PairLineCrossings(contacts, records, stack);
    }

    // Sweeps and casts between the points read, and across the area.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const VectorF a = points[i], b = points[i + 1];
        VectorF hit;
        float t;
        TerrainLine* line = nullptr;
        MOLineRef* ref = nullptr;
        MO* mo = mos.empty() ? nullptr : mos[0].get();
        bool outside;
        (void)grid.RayCast(a, b, &hit, &t, &line, &ref, nullptr, nullptr, false);
        (void)grid.FindNearestLineHit(a, b, &hit, &t, &line, &ref, mo, nullptr, nullptr, &outside, false, nullptr);
        (void)grid.FindNearestLineHitOnMO(a, b, &hit, &line, &ref, mo, &outside);
        (void)grid.FindPushOutHit(a, b, VectorF(2.0f * b.mX - a.mX, 2.0f * b.mY - a.mY), &hit, mo);
        (void)grid.IsPointInsideTerrain(a);
        (void)grid.SegmentHitsTerrain(a, b);
        const VectorI cell = PointToGridCell(a);
        if (cell.mX != GridOutside)
            (void)grid.FindLightBlockInCell(RectF(a, b), cell.mX + (cell.mY << grid.mCellShift), &hit, &t, nullptr);
        (void)grid.GetGravityFromField(a);
        (void)grid.GetCellAtPoint(a);
    }

    // Undo: every added object leaves with its lines, cell entries and cell lists.
    for (auto& mo : mos)
        if (mo->mGridIndex >= 0)
            grid.DelMOObject(mo->mGridIndex);
    for (auto& object : terrain)
    {
        if (object->mGridIndex >= 0)
            grid.mTerrainLines.RemoveObject(object->mGridIndex);
        const VectorI low = PointToGridCell(object->mOutlineBounds.mP1), high = PointToGridCell(object->mOutlineBounds.mP2);
        if (low.mX == GridOutside || high.mX == GridOutside)
            continue;
        for (int32_t x = low.mX; x <= high.mX; ++x)
            for (int32_t y = low.mY; y <= high.mY; ++y)
            {
                const int32_t cell = x + (y << grid.mCellShift);
                CellLists& lists = grid.mTerrainObjectsPerCell;
                while (lists.GetHead(cell) >= 0)
                    lists.Remove(lists.GetHead(cell), cell);
                if (lists.GetHead(cell) != -1)
                    lists.MarkHead(cell, -1);
            }
    }
    grid.mTerrainLengthStat = -1.0f;
    return 0;
}
