/*
 * Pushes the outline points of active MOs away from a centre, finding them through the grid's
 * per-cell chains of MO lines instead of going over all MOs. The push fades linearly to zero at
 * the radius, and an optional inner zone adds a second vector of constant strength.
 */
#include "physics/ExplosionWave.h"

#include <cmath>

#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

void ExplosionWave::Apply(WorldGrid& grid)
{
    if (mDelay > 0.0f)
        return;
    const VectorF reach{mRadius, mRadius};
    const VectorI low = PointToGridCell(mPosition - reach);
    const VectorI high = PointToGridCell(mPosition + reach);
    // One corner outside the grid drops the whole wave, not just the part beyond the edge.
    if (low.mX == GridOutside || high.mX == GridOutside || grid.mMOLines.mCellHeads.count < grid.mCellCount)
        return;
    const bool inner = mInnerRadius > 0.0f && mInnerStrength > 0.0f;
    VectorF hit;
    GridLineIndex& lines = grid.mMOLines;
    for (int32_t x = low.mX; x <= high.mX; ++x)
        for (int32_t y = low.mY; y <= high.mY; ++y)
            for (int32_t e = lines.mCellHeads[x + (y << grid.mCellShift)]; e >= 0; e = lines.mCellEntries.data[e].mNext)
            {
                const MOLineRef& ref = grid.mMOLineRefs[lines.mCellEntries.data[e].mLine];
                MO* mo = ref.mMO;
                if (!mo || !mo->mActive || ref.mEdge < 0 || ref.mEdge >= mo->mOutline.count)
                    continue;
                const VectorF p = mo->mOutline.data[ref.mEdge];
                if (!mThroughTerrain && grid.SegmentHitsTerrain(mPosition, p))
                    continue;
                const VectorF d = p - mPosition;
                const float sq = d.GetLengthSquared();
                if (!(sq < mRadiusSqr))
                    continue;
                const float u = std::sqrt(sq);
                // A point exactly at the centre has no direction; it takes +X, which avoids a
                // division by zero.
                const VectorF n = u > 0.0f ? d * (1.0f / u) : VectorF(1.0f, 0.0f);
                if (inner)
                    hit = sq <= mInnerRadiusSqr ? n * mInnerStrength : VectorF();
                // With radius 10, a point 4 away gets 1 - 0.4 = 0.6 of the strength.
                mo->ApplyBlastPush(ref.mEdge, n * ((1.0f - u / mRadius) * mStrength), hit);
            }
}

}  // namespace SLV
