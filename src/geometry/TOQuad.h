// The four-sided Bezier patch a terrain object's picture is stretched over.
//
// Edge i runs from corner i to corner i + 1 (edge 3 back to corner 0); every
// operation keeps each edge's end on the next edge's start. The inside is
// filled by cross curves interpolated between two opposite edges: with at
// least as many columns as rows one curve per grid row from edge 3 to edge 1,
// otherwise one per grid column from edge 0 to edge 2, so the denser
// direction is always sampled along a curve. The curves are rebuilt lazily.
//
// The editor drags the patch by 30 grips (handles, corners, edges, twirl,
// bend, move, stretch and swing grips); see TOQuad.cpp for each.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "geometry/BezierCurve.h"

namespace SLV {

class File;

// Grid counts beyond this are refused by the cross-curve builder.
constexpr int32_t MaxTOQuadGridCount = 4096;
constexpr int32_t TOQuadGripCount = 30;

class TOQuad
{
public:
    TOQuad() = default;
    TOQuad(const TOQuad& other);
    TOQuad& operator=(const TOQuad& other);

    // Straight edges around (x1, y1)-(x2, y2), handles a third of each edge.
    bool SetRect(const RectF& rect);
    void SetGridSize(int32_t columns, int32_t rows);
    bool BuildCrossCurves();
    // The point of grid coordinates (k, j), (0, 0) at corner 0 and
    // (columns, rows) at corner 2; false outside the grid or without a grid.
    bool GetGridPoint(const VectorI& cell, VectorF& out);
    // The patch point at (u, v) in 0..1, computed without the cross curves.
    VectorF PointAt(float u, float v) const;
    // This quad becomes source, its control points taken as positions in
    // rect and mapped through deforming's patch.
    void Remap(const TOQuad& deforming, const RectF& rect, const TOQuad& source);
    void Translate(const VectorF& d);
    // Mirror about the vertical line x = c (FlipX) or the line y = c (FlipY);
    // the edge order stays, so the winding reverses.
    void FlipX(float c);
    void FlipY(float c);
    // Average of the four corners.
    VectorF GetCenter() const;
    // Holds the corners and the eight inner control points.
    RectF GetBounds() const;
    // Opposite chords equal and every handle a third of its chord; lengths
    // (when given) receive the lengths of chords 0 and 1.
    bool IsParallelogram(VectorF* lengths = nullptr) const;
    // The grip under point within radius, or -1.
    int32_t HitTestGrip(const VectorF& point, float radius) const;
    // Drags grip by d; false for a negative grip or d = (0, 0).
    bool DragGrip(int32_t grip, const VectorF& d);
    VectorF GetCorner(int32_t i) const { return mEdges[i & 3].mStart; }

    void Save(File& file) const;
    // Version 1; any other version byte is the only byte read and leaves the quad.
    void Load(File& file);

    BezierCurve mEdges[4];
    int32_t mColumns = 0;
    int32_t mRows = 0;
    BasicArray<BezierCurve> mCrossCurves;
    // Columns >= rows: the cross curves run from edge 3 to edge 1, one per row.
    bool mOrientation = true;
    bool mDirty = true;

private:
    // Grip position for hit testing (not for 12-15).
    VectorF GetGripPosition(int32_t grip) const;
    void RotateAndScaleHandles(float startAngle, float endAngle, float scale);
    // Moves edge i's ends; the neighbours follow at the shared corners and
    // their handles turn and stretch with their chords.
    void MoveEdgeEnds(int32_t i, const VectorF& newStart, const VectorF& newEnd);
};

}  // namespace SLV
