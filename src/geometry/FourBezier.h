// The four Bezier edges of a deformable quad (a terrain object's outline),
// with the grid of Bezier lines derived from them. Segment k ends where
// segment k + 1 starts; corner k is the start of segment k. Only what the
// mesh builders use lives here so far: the grid is made of row lines between
// edge 0 and edge 2 (reversed), from a point of edge 3 to one of edge 1.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"
#include "geometry/BezierCurve.h"

namespace SLV {

class FourBezier
{
public:
    // Sets the grid size; the grid lines are rebuilt on the next lookup.
    void SetGridSize(int32_t columns, int32_t rows);
    // The point of cell (column, row); false, out untouched, outside 0..columns x 0..rows.
    bool GetGridPoint(const VectorI& cell, VectorF& out);

    BezierCurve mEdges[4];
    int32_t mColumns = 1;
    int32_t mRows = 1;
    BasicArray<BezierCurve> mGridLines;   // one per row, 0 .. rows
    bool mGridDirty = true;

private:
    bool BuildGrid();
};

}  // namespace SLV
