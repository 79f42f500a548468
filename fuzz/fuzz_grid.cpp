// Builds terrain outlines from bytes, enters them into one long-lived world
// grid and runs the queries over them; each input takes out only what it
// added. Input: groups of one count byte (3..34 points) followed by that many
// pairs of uint16 (x, y) in 1/8192 units over an 8 x 8 area at (100, 100);
// a pair of 0xFFFF bytes reads the next 8 bytes as two raw floats instead,
// so outside, infinite and NaN points come through too (inside ones are
// folded into the area).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/SLVLogger.h"
#include "physics/grid/WorldGrid.h"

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
    std::vector<int32_t> added;
    std::vector<VectorF> points;
    uint8_t count;
    while (added.size() < 6 && reader.Take(&count, 1))
    {
        points.resize(3 + count % 32);
        bool complete = true;
        for (VectorF& p : points)
            complete = complete && ReadPoint(reader, p);
        if (!complete)
            break;
        const int32_t k = grid.mTerrainLines.AddObject(nullptr);
        if (k < 0)
            break;
        added.push_back(k);
        // Outlines with a point outside are indexed too: the walk must refuse them.
        grid.RegisterTerrainLines(k, points.data(), int32_t(points.size()));
        grid.IndexTerrainObjectLines(k);
    }

    // Sweeps and casts between the points read, and across the area.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const VectorF a = points[i], b = points[i + 1];
        VectorF hit;
        float t;
        TerrainLine* line = nullptr;
        bool outside;
        (void)grid.RayCast(a, b, &hit, &t, &line, nullptr, nullptr, nullptr, false);
        (void)grid.FindNearestLineHit(a, b, &hit, &t, &line, nullptr, nullptr, nullptr, nullptr, &outside, false,
                                      nullptr);
        (void)grid.FindPushOutHit(a, b, VectorF(2.0f * b.mX - a.mX, 2.0f * b.mY - a.mY), &hit, nullptr);
        (void)grid.IsSegmentBlockedByTerrain(a, b);
        const VectorI cell = PointToGridCell(a);
        if (cell.mX != GridOutside)
            (void)grid.FindLightBlockInCell(RectF(a, b), cell.mX + (cell.mY << grid.mCellShift), &hit, &t, nullptr);
        (void)grid.GetGravityFromField(a);
        (void)grid.GetCellAtPoint(a);
    }

    // Undo: every added object leaves with its lines and cell entries.
    for (int32_t k : added)
        grid.mTerrainLines.RemoveObject(k);
    grid.mTerrainLengthStat = -1.0f;
    return 0;
}
