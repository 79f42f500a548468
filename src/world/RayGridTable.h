// Ray-to-grid-cell tables: for a fan of ray directions around a centre, the
// grid cells each ray covers, as offsets from the centre's cell in walking
// order. Ray lights walk these lists shifted to their own cell instead of
// tracing rays through the world grid every frame; for each ray after the
// first only the cells the previous ray did not cover need a first look.
// The tables hold no scene content: every scene builds the same ones.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

struct RayGridCell
{
    int32_t mX;         // cell offset from the centre cell, positive to the right
    int32_t mY;         // positive upward
    int32_t mFraction;  // 0..4095: place along the ray by list position, in 1/4096 of its length
};

// A cell in one word, for the cast's walk: a third of the memory it reads.
// The low 12 bits hold the fraction, the rest (signed) the offset
// mY * PackedRow + mX, the cell's place in a bit square PackedRow bits wide.
inline constexpr int32_t PackedRow = 512;
inline constexpr int32_t PackedReach = PackedRow / 2;  // |mX| and |mY| below this
inline constexpr uint32_t PackedFractionMask = 4095;

inline uint32_t PackRayGridCell(const RayGridCell& cell)
{
    return (uint32_t(cell.mY * PackedRow + cell.mX) << 12) | uint32_t(cell.mFraction);
}
inline int32_t PackedCellOffset(uint32_t packed)
{
    return int32_t(packed) >> 12;
}
inline RayGridCell UnpackRayGridCell(uint32_t packed)
{
    const int32_t u = PackedCellOffset(packed) + PackedReach * PackedRow + PackedReach;
    return RayGridCell{(u & (PackedRow - 1)) - PackedReach, (u / PackedRow) - PackedReach,
                       int32_t(packed & PackedFractionMask)};
}

struct RayGridRay
{
    // Fills mNewCells with the cells of mCells that previous holds nowhere near the same place.
    void BuildNewCells(const RayGridRay& previous);

    BasicArray<RayGridCell> mCells{16};  // every covered cell, from the centre cell (0, 0)
    BasicArray<RayGridCell> mNewCells{16};
    // The same two lists packed, when the table is (mPacked).
    BasicArray<uint32_t> mPackedCells{16};
    BasicArray<uint32_t> mPackedNewCells{16};
};

// One ray per direction; ray i points 2 pi i / count counter-clockwise from +x.
class RayGridTable
{
public:
    RayGridTable() = default;
    ~RayGridTable() { Free(); }
    RayGridTable(const RayGridTable&) = delete;
    RayGridTable& operator=(const RayGridTable&) = delete;

    // Traces every direction with cells of cellSize; lists end trimmed to their counts.
    void Build(int32_t directionCount, float cellSize);
    void Free();

    RayGridRay* mRays = nullptr;
    int32_t mCount = 0;
    int32_t mCapacity = 0;
    // Every cell lies within PackedReach of the centre, and the rays hold packed lists.
    bool mPacked = false;
};

// The table of this many directions for cells of cellSize, built on first
// use and kept for the rest of the program: tables hold no scene content, so
// every scene shares them instead of building its own. Any thread.
const RayGridTable& SharedRayGridTable(int32_t directionCount, float cellSize);

// Length of every ray (world units): also the largest radius of a ray light.
inline constexpr float RayGridLength = 50.0f;

// Appends the cells covered by the ray from the centre cell to end (an offset),
// then numbers their fractions. Reserve the list beforehand: it trims once at the end.
void TraceGridRay(const VectorF& end, float cellSize, BasicArray<RayGridCell>& cells);

}  // namespace SLV
