// Free functions on points, segments, triangles and point arrays shared by
// physics, polygons, particles and the editor. Single-precision floats
// throughout; nothing allocates or keeps state.
//
// The segment tests share one set of tie rules: a crossing exactly at the
// second segment's start A is never reported (A on the first segment's line
// counts as no crossing), one exactly at its end B is; parallel and collinear
// segments never intersect.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class Angle;
class RectF;

// A segment record is a RectF: mP1 = P, mP2 = Q.

// Crossing of P-Q with A-B; t is the parameter along A->B.
bool IntersectSegmentWithSegment(const RectF& segment, const VectorF& a, const VectorF& b, VectorF& out, float& t);
bool GetSegmentsIntersection(const VectorF& p, const VectorF& q, const VectorF& a, const VectorF& b, VectorF& out);
bool SegmentIntersectsSegment(const RectF& segment, const VectorF& a, const VectorF& b);
// The same test under the name the grid and polygon code use.
bool SegmentCrossesSegment(const RectF& segment, const VectorF& a, const VectorF& b);
bool SegmentsIntersect(const VectorF& p, const VectorF& q, const VectorF& a, const VectorF& b);
bool SegmentsIntersectXY(const float& x1, const float& y1, const float& x2, const float& y2,
                         const float& ax, const float& ay, const float& bx, const float& by);
// Crossing of the infinite lines A-B and C-D; false when they are parallel.
bool GetLinesIntersection(const VectorF& a, const VectorF& b, const VectorF& c, const VectorF& d, VectorF& out);

// Strictly inside, either winding: edges and corners are outside.
bool IsPointInTriangle(const VectorF& a, const VectorF& b, const VectorF& c, const VectorF& p);

class Triangle
{
public:
    VectorF mP0;
    VectorF mP1;
    VectorF mP2;

    // The value at p, linear over the triangle; a degenerate case gives v0.
    VectorF Interpolate(const VectorF& p, const VectorF& v0, const VectorF& v1, const VectorF& v2) const;
};

// As Triangle::Interpolate, but a degenerate case gives p itself.
void InterpolateInTriangle(VectorF& out, const VectorF& p, const VectorF& p0, const VectorF& p1, const VectorF& p2,
                           const VectorF& v0, const VectorF& v1, const VectorF& v2);

// Centre of the circle through the three points; a when they are collinear.
VectorF GetCircumcenter(const VectorF& a, const VectorF& b, const VectorF& c);

// Bounds through the active kernels; the zero rectangle for n <= 0.
RectF GetPointsBounds(const VectorF* points, int n);
// Plain running sums in array order; (0, 0) for n <= 0.
VectorF SumPoints(const VectorF* points, int n);
VectorF GetPointsAverage(const VectorF* points, int n);
// (smallest y, largest y); (0, 0) for n <= 0.
VectorF GetPointsYRange(const VectorF* points, int n);
// The part of the horizontal line at y inside a convex polygon (either
// winding), x0 <= x1; false when the line misses it.
bool ConvexPolygonSpanAtY(const VectorF* points, int n, float y, float& x0, float& x1);
// First index of the smallest y; -1 for n <= 0.
int FindMinYIndex(const VectorF* points, int n);
// First index of the smallest squared distance to p; -1 for n <= 0.
int FindNearestPointIndex(const VectorF& p, const VectorF* points, int n);
void RotatePointsRight(VectorF* points, int n, const Angle& a);
void ScalePoints(VectorF* points, int n, const VectorF& s);

// a turned towards b the shorter way by the fraction t of the angle between
// them; with morphLength its length also moves linearly from |a| to |b|.
void MorphVectorByAngle(VectorF& out, const VectorF& a, const VectorF& b, const float& t, const bool& morphLength);
// p taken into a frame turned right by r, moved from one rectangle to the
// other, turned back.
void MapPointBetweenRects(VectorF& p, const RectF& from, const RectF& to, const Angle& r);

}  // namespace SLV
