/*
 * Turns a quad bounded by four curves into a lattice of points, one row curve at a time.
 * GetGridPoint checks the cell, rebuilds the row curves if they are stale, then evaluates the
 * cell's row at its column fraction. After a build only SetGridSize marks them stale here, so code
 * that edits mEdges has to raise mGridDirty itself.
 */
#include "geometry/FourBezier.h"

namespace SLV {

namespace {

// Keeps the line table small whatever a file says.
constexpr int32_t MaxGridLines = 4096;

}  // namespace

void FourBezier::SetGridSize(int32_t columns, int32_t rows)
{
    mColumns = columns;
    mRows = rows;
    mGridDirty = true;
}

bool FourBezier::BuildGrid()
{
    // mRows + 1 lines are made, so 4095 rows already reach the limit.
    if (mColumns <= 0 || mRows <= 0 || mRows >= MaxGridLines)
        return false;
    if (!mGridLines.SetSize(0, mRows + 1))
        return false;
    const BezierCurve& bottom = mEdges[0];
    const BezierCurve& right = mEdges[1];
    const BezierCurve& top = mEdges[2];
    const BezierCurve& left = mEdges[3];
    for (int32_t r = 0; r <= mRows; ++r)
    {
        const float t = float(r) / float(mRows);
        BezierCurve line;
        // Edge 3 runs from the last row back to row 0, hence 1 - t: with 4 rows, row 1 reads it at
        // 0.75.
        line.mStart = r == 0 ? bottom.mStart : r == mRows ? top.mEnd : left.GetPoint(1.0f - t);
        line.mEnd = r == 0 ? bottom.mEnd : r == mRows ? top.mStart : right.GetPoint(t);
        // Edge 2 runs right to left: its end handle belongs to the row's start.
        line.mStartHandle = bottom.mStartHandle * (1.0f - t) + top.mEndHandle * t;
        line.mEndHandle = bottom.mEndHandle * (1.0f - t) + top.mStartHandle * t;
        mGridLines.Add(line);
    }
    mGridDirty = false;
    return true;
}

bool FourBezier::GetGridPoint(const VectorI& cell, VectorF& out)
{
    if (cell.mX < 0 || cell.mY < 0 || cell.mX > mColumns || cell.mY > mRows)
        return false;
    if ((mGridDirty || mGridLines.count != mRows + 1) && !BuildGrid())
        return false;
    out = mGridLines.data[cell.mY].GetPoint(float(cell.mX) / float(mColumns));
    return true;
}

}  // namespace SLV
