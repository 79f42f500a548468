/*
 * Walks a segment over the grid cell by cell, moving to a side neighbour each time. Start sets the
 * first cell, the number of steps and the first place where the segment leaves its current column
 * (or row), and must run before Step. Step then runs along the longer axis up to that place,
 * crosses over by one and works out the next.
 */
#include "physics/grid/GridWalker.h"

#include <cstdlib>

#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// Solves the segment's line for the row at the column edge mNextX, so mNextX must be set first and
// the segment must not be vertical.
int32_t CrossingRow(const GridWalker& w)
{
    return TruncateToInt((float(w.mNextX) - w.mStartScaled.mX) / w.mDeltaScaled.mX * w.mDeltaScaled.mY +
                         w.mStartScaled.mY);
}

int32_t CrossingColumn(const GridWalker& w)
{
    return TruncateToInt((float(w.mNextY) - w.mStartScaled.mY) / w.mDeltaScaled.mY * w.mDeltaScaled.mX +
                         w.mStartScaled.mX);
}

}  // namespace

void GridWalker::Start(GridWalker& w, const VectorF& a, const VectorF& b)
{
    const VectorI end = PointToGridCellUnclamped(b);
    const VectorI start = PointToGridCellUnclamped(a);
    w.mEndCellX = end.mX;
    w.mEndCellY = end.mY;
    w.mStartCellX = start.mX;
    w.mStartCellY = start.mY;
    w.mCellX = start.mX;
    w.mCellY = start.mY;
    // An end outside the grid has no cell to walk to; callers test for it.
    if (start.mX == GridOutside || end.mX == GridOutside)
    {
        // Step returns false at once, so the fields left unset here are not read.
        w.mStepsLeft = 0;
        return;
    }
    const int32_t columns = std::abs(end.mX - start.mX);
    const int32_t rows = std::abs(end.mY - start.mY);
    // The start cell is not counted: a caller handles it before the first Step.
    w.mStepsLeft = columns + rows;
    if (w.mStepsLeft == 0)
        return;
    w.mStartScaled = VectorF(a.mX * 4.0f, a.mY * 4.0f);
    w.mEndScaled = VectorF(b.mX * 4.0f, b.mY * 4.0f);
    w.mDeltaScaled = w.mEndScaled - w.mStartScaled;
    // On a tie columns lead, so the other branch has at least one column to cross and its step of
    // 1 or -1 is right.
    w.mSteep = rows > columns;
    if (w.mSteep)
    {
        w.mStepY = end.mY > start.mY ? 1 : -1;
        if (end.mX == start.mX)
        {
            // The steps run out just as mCellY reaches mNextY, so CrossingRow and its division by
            // a zero width are never reached.
            w.mStepX = 0;
            w.mNextX = end.mX;
            w.mNextY = end.mY;
        }
        else
        {
            w.mStepX = end.mX > start.mX ? 1 : -1;
            // The edge ahead is the cell's far side going right, its own number going left.
            w.mNextX = end.mX > start.mX ? w.mCellX + 1 : w.mCellX;
            w.mNextY = CrossingRow(w);
        }
    }
    else
    {
        w.mStepX = end.mX > start.mX ? 1 : -1;
        if (end.mY == start.mY)
        {
            w.mStepY = 0;
            w.mNextX = end.mX;
            w.mNextY = end.mY;
        }
        else
        {
            w.mStepY = end.mY > start.mY ? 1 : -1;
            w.mNextY = end.mY > start.mY ? w.mCellY + 1 : w.mCellY;
            w.mNextX = CrossingColumn(w);
        }
    }
}

bool GridWalker::Step(GridWalker& w)
{
    if (w.mStepsLeft <= 0)
        return false;
    --w.mStepsLeft;
    if (w.mSteep)
    {
        // From (0.5, 0.5) to (2.5, 4.5) in scaled units, mNextX 1 gives row 1.5, cut to 1: one
        // step down, then one across, and the next crossing is row 3.
        if (w.mCellY != w.mNextY)
            w.mCellY += w.mStepY;
        else
        {
            w.mCellX += w.mStepX;
            w.mNextX += w.mStepX;
            w.mNextY = CrossingRow(w);
        }
    }
    else
    {
        if (w.mCellX != w.mNextX)
            w.mCellX += w.mStepX;
        else
        {
            w.mCellY += w.mStepY;
            w.mNextY += w.mStepY;
            w.mNextX = CrossingColumn(w);
        }
    }
    return true;
}

}  // namespace SLV
