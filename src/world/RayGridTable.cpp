#include "world/RayGridTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace SLV {

namespace {

// One of the eight walks: along the major axis one cell per step, crossing
// the minor axis's grid lines where the ray meets them. Cells are (major,
// minor) pairs here and turned into (x, y) on appending.
struct RayWalk
{
    bool majorIsX;
    float startMajor, startMinor;
    int32_t firstStep, lastStep;
    int32_t minor;           // current row or column
    int32_t minorStep;       // +1 or -1 per crossing
    int32_t lineOffset;      // the tested line is (minor + lineOffset) * cell size
    bool lowerCellSign;      // the "-" cases: a meeting point maps to the lower cell
    int32_t sideMajor, sideMinor;  // the side cell's offset from a main or crossed cell
    bool skipStepZeroMain;   // the start lies on the first line: step 0 crosses only
    bool lastStepNoSides;    // the last step leaves out both side cells
    bool lastStepNoCrossedSide;
};

class RayTracer
{
public:
    RayTracer(const RayWalk& walk, float endMajor, float endMinor, float cellSize, BasicArray<RayGridCell>& cells)
        : mWalk(walk), mEndMajor(endMajor), mEndMinor(endMinor), mCell(cellSize), mCells(cells)
    {
    }

    void Run()
    {
        const RayWalk& w = mWalk;
        int32_t minor = w.minor;
        int32_t direction = w.lastStep >= w.firstStep ? 1 : -1;
        int32_t crossing = CrossingIndex(minor);
        for (int32_t k = w.firstStep;; k += direction)
        {
            bool last = k == w.lastStep;
            if (!(w.skipStepZeroMain && k == w.firstStep))
            {
                Append(k, minor);
                if (!(last && w.lastStepNoSides))
                    Append(k + w.sideMajor, minor + w.sideMinor);
            }
            bool reached = direction > 0 ? k >= crossing : k <= crossing;
            if (reached)
            {
                int32_t crossed = minor + w.minorStep;
                Append(k, crossed);
                if (!(last && (w.lastStepNoSides || w.lastStepNoCrossedSide)))
                    Append(k + w.sideMajor, crossed + w.sideMinor);
                minor = crossed;
                crossing = CrossingIndex(minor);
            }
            if (last)
                break;
        }
    }

private:
    // The step at which the walk crosses the line of this row or column; the
    // last step when the ray does not meet it between its ends.
    int32_t CrossingIndex(int32_t minor) const
    {
        const RayWalk& w = mWalk;
        float line = float(minor + w.lineOffset) * mCell;
        float lowMinor = std::min(w.startMinor, mEndMinor), highMinor = std::max(w.startMinor, mEndMinor);
        float minorDelta = mEndMinor - w.startMinor;
        if (line < lowMinor || line > highMinor || minorDelta == 0.0f)
            return w.lastStep;
        float p = w.startMajor + (line - w.startMinor) / minorDelta * (mEndMajor - w.startMajor);
        if (p < std::min(w.startMajor, mEndMajor) || p > std::max(w.startMajor, mEndMajor))
            return w.lastStep;
        return w.lowerCellSign ? -int32_t(std::trunc(-p / mCell)) - 1 : int32_t(std::trunc(p / mCell));
    }

    void Append(int32_t major, int32_t minor)
    {
        RayGridCell cell = mWalk.majorIsX ? RayGridCell{major, minor, 0} : RayGridCell{minor, major, 0};
        mCells.Add(cell);
    }

    const RayWalk& mWalk;
    float mEndMajor, mEndMinor;
    float mCell;
    BasicArray<RayGridCell>& mCells;
};

int32_t Trunc(float v)
{
    return int32_t(std::trunc(v));
}

}  // namespace

void TraceGridRay(const VectorF& end, float c, BasicArray<RayGridCell>& cells)
{
    const int32_t first = cells.count;
    cells.Add(RayGridCell{0, 0, 0});
    const float X = end.mX, Y = end.mY;
    int quadrant;
    if (X > 0.0f)
        quadrant = Y >= 0.0f ? 1 : 4;
    else if (X == 0.0f)
        quadrant = Y > 0.0f ? 2 : 4;
    else
        quadrant = Y > 0.0f ? 2 : 3;

    // The start corners of cell (0, 0), one per quadrant.
    RayWalk w{};
    float sx = 0.0f, sy = 0.0f;
    switch (quadrant)
    {
    case 1:
        sx = c;
        if (X > Y)
            w = {true, sx, sy, 1, Trunc(X / c) + 1, 0, 1, 1, false, -1, 1, false, false, true};
        else
            w = {false, sy, sx, 0, Trunc(Y / c) + 1, 0, 1, 1, false, 1, -1, true, true, false};
        break;
    case 2:
        sx = c;
        sy = c;
        if (Y < -X)
            w = {true, sx, sy, 0, -Trunc(-X / c) - 1, 1, 1, 1, true, -1, -1, false, false, true};
        else
            w = {false, sy, sx, 1, Trunc(Y / c) + 1, 0, -1, 0, false, -1, -1, false, false, false};
        break;
    case 3:
        sy = c;
        if (X >= Y)
            w = {false, sy, sx, 0, -Trunc(-Y / c) - 1, -1, -1, 0, true, -1, 1, false, false, false};
        else
            w = {true, sx, sy, -1, -Trunc(-X / c) - 1, 0, -1, 0, true, 1, -1, false, false, false};
        break;
    default:
        if (X > -Y)
            w = {true, sx, sy, 0, Trunc(X / c), 0, -1, 0, false, 1, 1, true, false, false};
        else
            w = {false, sy, sx, -1, -Trunc(-Y / c) - 1, 0, 1, 1, true, 1, 1, false, false, false};
        break;
    }
    // The ray runs from the start corner by the end offset.
    const float endX = sx + X, endY = sy + Y;
    if (w.majorIsX)
        RayTracer(w, endX, endY, c, cells).Run();
    else
        RayTracer(w, endY, endX, c, cells).Run();

    cells.ShrinkToFit();
    const int32_t n = cells.count - first;
    for (int32_t k = 0; k < n; ++k)
        cells.data[first + k].mFraction = int32_t((int64_t(k) * 4096) / n);
}

void RayGridRay::BuildNewCells(const RayGridRay& previous)
{
    mNewCells.Assign(mCells);
    const int32_t n = mCells.count, m = previous.mCells.count;
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const RayGridCell& cell = mCells.data[i];
        const int32_t j0 = int32_t((int64_t(m) * i) / n);
        bool dropped = false;
        for (int32_t j = std::max(j0 - 3, 0); j <= std::min(j0 + 3, m - 1); ++j)
            if (previous.mCells.data[j].mX == cell.mX && previous.mCells.data[j].mY == cell.mY)
            {
                dropped = true;
                break;
            }
        if (!dropped)
            mNewCells.data[kept++] = cell;
    }
    mNewCells.SetSize(kept, kept);
}

void RayGridTable::Build(int32_t directionCount, float cellSize)
{
    Free();
    if (directionCount <= 0)
        return;
    mRays = new RayGridRay[size_t(directionCount)];
    mCount = mCapacity = directionCount;
    const int32_t reserve = 3 * (2 + Trunc(RayGridLength / cellSize));
    for (int32_t i = 0; i < mCount; ++i)
    {
        mRays[i].mCells.SetSize(0, reserve);
        mRays[i].mNewCells.SetSize(0, reserve);
    }
    const float step = 1.0f / float(directionCount);
    const float turn = -2.0f * std::numbers::pi_v<float>;
    for (int32_t i = 0; i < mCount; ++i)
    {
        const float a = float(i) * step * turn;
        TraceGridRay(VectorF(RayGridLength, 0.0f).GetRotatedRight(a), cellSize, mRays[i].mCells);
    }
    for (int32_t i = 0; i < mCount; ++i)
        mRays[i].BuildNewCells(mRays[i == 0 ? mCount - 1 : i - 1]);
    mPacked = true;
    for (int32_t i = 0; i < mCount && mPacked; ++i)
        for (int32_t k = 0; k < mRays[i].mCells.count; ++k)
        {
            const RayGridCell& cell = mRays[i].mCells.data[k];
            if (std::abs(cell.mX) >= PackedReach || std::abs(cell.mY) >= PackedReach)
            {
                mPacked = false;
                break;
            }
        }
    auto pack = [](const BasicArray<RayGridCell>& from, BasicArray<uint32_t>& to) {
        if (!to.SetSize(from.count, from.count))
            return false;
        for (int32_t k = 0; k < from.count; ++k)
            to.data[k] = PackRayGridCell(from.data[k]);
        return true;
    };
    for (int32_t i = 0; i < mCount; ++i)
    {
        mRays[i].mCells.ShrinkToFit();
        mRays[i].mNewCells.ShrinkToFit();
        if (mPacked)
            mPacked = pack(mRays[i].mCells, mRays[i].mPackedCells) &&
                      pack(mRays[i].mNewCells, mRays[i].mPackedNewCells);
    }
}

const RayGridTable& SharedRayGridTable(int32_t directionCount, float cellSize)
{
    struct Entry
    {
        int32_t mDirections;
        float mCellSize;
        std::unique_ptr<RayGridTable> mTable;
    };
    static std::mutex mutex;
    static std::vector<Entry> entries;
    std::lock_guard<std::mutex> lock(mutex);
    for (const Entry& e : entries)
        if (e.mDirections == directionCount && e.mCellSize == cellSize)
            return *e.mTable;
    auto table = std::make_unique<RayGridTable>();
    table->Build(directionCount, cellSize);
    entries.push_back(Entry{directionCount, cellSize, std::move(table)});
    return *entries.back().mTable;
}

void RayGridTable::Free()
{
    delete[] mRays;
    mRays = nullptr;
    mCount = mCapacity = 0;
    mPacked = false;
}

}  // namespace SLV
