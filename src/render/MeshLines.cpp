// Line drawings for editor overlays and debug views: pairs of points, one
// colour per point, so a segment can fade from one colour to another.
#include <cmath>

#include "foundation/Pi.h"
#include "geometry/BezierCurve.h"
#include "geometry/Polygon.h"
#include "render/Mesh.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

namespace {

// Arrow barbs at 0.5 radians.
constexpr float BarbCos = 0.87758255f;
constexpr float BarbSin = 0.47942555f;
// Handle tips: 25.30 degrees, and the second barb 50.60 degrees clockwise of the first.
constexpr float HandleBarbCos = 0.90407217f;
constexpr float HandleBarbSin = 0.42737985f;
constexpr float HandleSpreadCos = 0.63469297f;
constexpr float HandleSpreadSin = 0.77276444f;
// A segment of absurd length (from a broken file) must not ask for billions of points.
constexpr int MaxBezierArrowSegments = 65536;

const ColorRGBA MarkWhite{255, 255, 255, 155};
const ColorRGBA MarkYellow{255, 255, 0, 255};

// Rotates counter-clockwise where y points up, given the angle's cosine and sine: (1, 0) with c =
// 0 and s = 1 becomes (0, 1). TurnRight is the inverse and gives (0, -1) for the same input.
// Passing both values in lets callers use precomputed constants.
VectorF TurnLeft(const VectorF& v, float c, float s)
{
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

VectorF TurnRight(const VectorF& v, float c, float s)
{
    return {v.mX * c + v.mY * s, -v.mX * s + v.mY * c};
}

// v scaled to length, or (length, 0) for a zero vector.
VectorF ScaledOrX(const VectorF& v, float length)
{
    const float l = std::sqrt(v.mX * v.mX + v.mY * v.mY);
    // Written as a negated test so that a NaN length also takes the fallback instead of reaching
    // the division. Otherwise (3, 4) scaled to 10 has l = 5 and becomes (6, 8).
    if (!(l > 0.0f))
        return {length, 0.0f};
    return v * (length / l);
}

// Adds two points and two colours together, which keeps both arrays the same length and the point
// count even, as a list of separate lines needs.
void AddSegment(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, const VectorF& a, const VectorF& b,
                const ColorRGBA& ca, const ColorRGBA& cb)
{
    points.Add(a);
    points.Add(b);
    colors.Add(ca);
    colors.Add(cb);
}

// A handle line from base to its tip with a small arrow head at the tip.
void AddHandle(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, const VectorF& base,
               const VectorF& handle, const ColorRGBA& color)
{
    const VectorF tip = base + handle;
    // The factor -0.1 points the barb back from the tip and makes it a tenth of the handle's
    // length, so the head shrinks with the handle and collapses to a point for a zero handle.
    const VectorF first = TurnLeft(handle * -0.1f, HandleBarbCos, HandleBarbSin);
    // Turning the first barb 50.60 degrees back from +25.30 leaves it at -25.30, mirrored across
    // the handle line.
    const VectorF second = TurnRight(first, HandleSpreadCos, HandleSpreadSin);
    AddSegment(points, colors, base, tip, color, color);
    AddSegment(points, colors, tip, tip + first, color, color);
    AddSegment(points, colors, tip, tip + second, color, color);
}

ColorRGBA WithAlpha(ColorRGBA color, uint8_t alpha)
{
    color.mAlpha = alpha;
    return color;
}

}  // namespace

void AppendCircleLines(const VectorF& center, float radius, int segments, const ColorRGBA& color,
                       BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors)
{
    // Fewer than three segments cannot enclose an area, so zero and negative counts also give a
    // triangle. The circle adds 2 * n points, 20 for n = 10.
    const int n = segments > 3 ? segments : 3;
    const VectorF start = center + VectorF(radius, 0.0f);
    VectorF current = start;
    for (int i = 1; i <= n; ++i)
    {
        const float a = float(i) * TwoPi / float(n);
        // The last segment ends on the stored start point, because the cosine and sine of a full
        // turn may differ from it by rounding and leave a gap. The negated sine makes positive
        // angles run clockwise where y points up.
        const VectorF next = i == n ? start : center + VectorF(radius * std::cos(a), -radius * std::sin(a));
        AddSegment(points, colors, current, next, color, color);
        current = next;
    }
}

// Angles are in radians and turn the same way as in AppendCircleLines; a negative sweep runs
// backwards. The piece count is fixed, so an arc adds 60 points whatever its sweep. Its end is
// computed, not snapped to the start, even for a full turn.
void AppendArcLines(const VectorF& center, float radius, float startAngle, float sweep, const ColorRGBA& color,
                    BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors)
{
    constexpr int Segments = 30;
    VectorF current = center + VectorF(radius * std::cos(startAngle), -radius * std::sin(startAngle));
    for (int i = 1; i <= Segments; ++i)
    {
        const float a = startAngle + float(i) * sweep / float(Segments);
        const VectorF next = center + VectorF(radius * std::cos(a), -radius * std::sin(a));
        AddSegment(points, colors, current, next, color, color);
        current = next;
    }
}

void AppendStarLines(const VectorF& center, const ColorRGBA& color, BasicArray<VectorF>& points,
                     BasicArray<ColorRGBA>& colors)
{
    // Cosine and sine of a fourteenth of a turn, about 25.71 degrees. Two such steps lead from one
    // tip of the seven-pointed star to the next, and one step leads to the notch between them.
    constexpr float StepCos = 0.90096885f;
    constexpr float StepSin = 0.43388376f;
    const ColorRGBA clear = WithAlpha(color, 0);
    VectorF v(0.9749279f, 0.22252093f);
    for (int i = 0; i < 7; ++i)
    {
        // v is the current tip at distance 1, w the direction of the notch, drawn at 0.2, and u
        // the next tip. Each pass draws a spoke and both sides of the notch, fading to transparent
        // at the tips; seven passes add 42 points.
        const VectorF w = TurnRight(v, StepCos, StepSin);
        const VectorF u = TurnRight(w, StepCos, StepSin);
        AddSegment(points, colors, center, center + v, color, clear);
        AddSegment(points, colors, center + v, center + w * 0.2f, clear, color);
        AddSegment(points, colors, center + w * 0.2f, center + u, color, clear);
        v = u;
    }
}

void Mesh::AddArrow(const VectorF& from, const VectorF& to, const ColorRGBA& color, float headLength)
{
    // d runs from the tip back along the shaft. An arrow of no length has no direction, so its
    // head is laid out along the x axis.
    const VectorF d = from == to ? VectorF(headLength, 0.0f) : ScaledOrX(from - to, headLength);
    const VectorF points[6] = {from, to, to, to + TurnLeft(d, BarbCos, BarbSin), to, to + TurnRight(d, BarbCos, BarbSin)};
    for (int i = 0; i < 6; ++i)
    {
        mVertices.AddAligned(points[i]);
        // Entries 3 and 5 are the outer ends of the barbs; their zero alpha makes the head fade
        // out away from the tip.
        mColors.Add(i == 3 || i == 5 ? WithAlpha(color, 0) : color);
    }
    mVerticesChanged = true;
}

void Mesh::AddCurve(const BezierCurve& segment, const ColorRGBA& color)
{
    const float steps = 3.0f * segment.mStart.GetLengthTo(segment.mEnd);
    // Limits are applied while the value is still a float, since converting one too large for int
    // is undefined. A NaN fails both comparisons and gives 2 pieces. A distance of 10 gives 30
    // pieces and 60 vertices; 0.5 gives 1.5, raised to 2.
    const int n = steps >= float(MaxBezierArrowSegments) ? MaxBezierArrowSegments : steps >= 2.0f ? int(steps) : 2;
    VectorF previous = segment.mStart;
    for (int i = 1; i <= n; ++i)
    {
        // Ending on mEnd itself avoids rounding in GetPoint, so a curve starting there meets this
        // one exactly.
        const VectorF next = i == n ? segment.mEnd : segment.GetPoint(float(i) / float(n));
        mVertices.AddAligned(previous);
        mVertices.AddAligned(next);
        mColors.Add(color);
        mColors.Add(color);
        previous = next;
    }
    mVerticesChanged = true;
}

void Mesh::AddBezierArrow(const BezierCurve& segment, const ColorRGBA& color)
{
    const float steps = 3.0f * segment.mStart.GetLengthTo(segment.mEnd);
    // The minimum of 2 matters here beyond smoothness: it makes the loop below run at least once,
    // so previous holds a point inside the curve when the head's direction is taken. The shaft
    // adds 2 * n vertices and the head 4 more.
    const int n = steps >= float(MaxBezierArrowSegments) ? MaxBezierArrowSegments : steps >= 2.0f ? int(steps) : 2;
    VectorF previous = segment.mStart;
    mVertices.AddAligned(previous);
    mColors.Add(color);
    for (int i = 1; i < n; ++i)
    {
        previous = segment.GetPoint(float(i) / float(n));
        // An inner point goes in twice, as the end of one line and the start of the next.
        mVertices.AddAligned(previous);
        mVertices.AddAligned(previous);
        mColors.Add(color);
        mColors.Add(color);
    }
    const VectorF end = segment.mEnd;
    mVertices.AddAligned(end);
    mColors.Add(color);
    // The head follows the last drawn piece rather than the straight line between the ends, so it
    // lines up with the curve as it arrives. If that piece has no length, the head is laid along
    // the x axis.
    const VectorF back = previous - end;
    const VectorF d = back.IsZero() ? VectorF(0.5f, 0.0f) : ScaledOrX(back, 0.5f);
    const VectorF head[4] = {end, end + TurnLeft(d, BarbCos, BarbSin), end, end + TurnRight(d, BarbCos, BarbSin)};
    for (const VectorF& p : head)
    {
        mVertices.AddAligned(p);
        mColors.Add(color);
    }
}

bool Mesh::SetPolygonEdges(const BasicArray<VectorF>& points, const Polygon& polygon, const VectorF& position,
                           float angle)
{
    const int diagonals = polygon.mDiagonals.count;
    // Tested before anything is changed, so a polygon without diagonals leaves the mesh as it was.
    if (diagonals <= 0)
        return false;
    mPrimitive = PrimitiveLines;
    mBlendMode = 0;
    mColor = ColorRGBA(255, 255, 255, 255);
    ReleaseTexture();
    mWrapU = mWrapV = 1;
    mUse3D = false;
    // Two points per diagonal is the most the loop can add; skipped diagonals add none.
    detail::EmptyWithCapacity(mVertices, 2 * diagonals, true);
    detail::EmptyWithCapacity(mColors, 2 * diagonals, false);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Resolves an index in points first, taken as already placed, and otherwise in the polygon's
    // own points, turned by angle and moved by position. The index is not shifted between the two:
    // with 4 entries in points, index 5 reads mPoints.data[5]. Returns false if neither array has
    // it.
    auto place = [&](int32_t index, VectorF& out) {
        if (index >= 0 && index < points.count)
            out = points.data[index];
        else if (index >= 0 && index < polygon.mPoints.count)
            out = TurnLeft(polygon.mPoints.data[index], c, s) + position;
        else
            return false;
        return true;
    };
    const ColorRGBA hull(255, 0, 0, 155);
    const ColorRGBA inner(0, 255, 0, 155);
    // Runs from the last diagonal to the first, so lines are stored in reverse order; i still
    // pairs a diagonal with its hull flag.
    for (int i = diagonals - 1; i >= 0; --i)
    {
        const PolygonDiagonal& diagonal = polygon.mDiagonals.data[i];
        VectorF a;
        VectorF b;
        // A diagonal naming a point that does not exist is not drawn.
        if (!place(diagonal.mP1, a) || !place(diagonal.mP2, b))
            continue;
        // The flag array may be shorter than the diagonals; one without a flag is coloured as
        // inner.
        const bool onHull = i < polygon.mHullDiagonals.count && polygon.mHullDiagonals.data[i] != 0;
        mVertices.AddAligned(a);
        mVertices.AddAligned(b);
        mColors.Add(onHull ? hull : inner);
        mColors.Add(onHull ? hull : inner);
    }
    // Lines use no triangles or texture coordinates, so those of an earlier shape are dropped,
    // together with the ranges that pointed into them. Bounds are computed once the vertices are
    // in place.
    mColors2.Free();
    mTriangles.Free();
    mUVs.FreeAligned();
    ComputeBounds();
    mRanges.count = 0;
    mVerticesChanged = true;
    mTrianglesChanged = true;
    return true;
}

// edges must point to four curves. The highlighted part is picked by mode: 0 to 7 handles, 8 to 11
// corners, 12 to 15 edges, 16 and 17 extension handles, 18 to 21 near marks, 22 to 25 far marks,
// 26 to 29 edge middles. Another value highlights nothing.
bool Mesh::SetSelectionFrame(const BezierCurve* edges, int mode, const ColorRGBA& edgeColor,
                             const ColorRGBA& handleColor, const ColorRGBA& highlightColor)
{
    if (!edges)
        return false;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    points.SetSize(0, 209);
    colors.SetSize(0, 209);

    // Edges, their colour running from the start colour to the end colour.
    for (int k = 0; k < 4; ++k)
    {
        const BezierCurve& e = edges[k];
        ColorRGBA from = edgeColor;
        ColorRGBA to = edgeColor;
        if (mode == 12 + k)
            from = to = highlightColor;
        if (mode == 8 + k)
            from = highlightColor;
        // A corner belongs to two edges, so the one ending there is lit as well: mode 8 lights the
        // start of edge 0 and the end of edge 3, as (3 + 1) % 4 is 0.
        if (mode == 8 + (k + 1) % 4)
            to = highlightColor;
        VectorF previous = e.mStart;
        for (int i = 1; i <= 20; ++i)
        {
            const float t = float(i) / 20.0f;
            const VectorF next = i == 20 ? e.mEnd : e.GetPoint(t);
            AddSegment(points, colors, previous, next, from.GetMorphedTo(to, float(i - 1) / 20.0f),
                       from.GetMorphedTo(to, t));
            previous = next;
        }
    }

    for (int k = 0; k < 4; ++k)
    {
        const BezierCurve& e = edges[k];
        // Even modes pick start handles and odd ones end handles: mode 5 is the end handle of edge
        // 2.
        AddHandle(points, colors, e.mStart, e.mStartHandle, mode == 2 * k ? highlightColor : handleColor);
        AddHandle(points, colors, e.mEnd, e.mEndHandle, mode == 2 * k + 1 ? highlightColor : handleColor);
    }

    // Extension handles of segments 2 and 0.
    for (int k : {2, 0})
    {
        const BezierCurve& e = edges[k];
        const bool on = mode == (k == 2 ? 16 : 17);
        ColorRGBA from;
        ColorRGBA to;
        if (k == 2)
        {
            from = on ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(0, 0, 255, 0);
            to = on ? ColorRGBA(100, 100, 255, 255) : ColorRGBA(0, 0, 255, 128);
        }
        else
        {
            from = on ? ColorRGBA(0, 255, 255, 255) : ColorRGBA(255, 0, 0, 0);
            to = on ? ColorRGBA(255, 100, 100, 255) : ColorRGBA(255, 0, 0, 128);
        }
        // Continues the handle by a quarter of its length past its tip, with a small circle at the
        // far end.
        const VectorF far = e.mStart + e.mStartHandle * 1.25f;
        AddSegment(points, colors, e.mStart + e.mStartHandle, far, from, to);
        AppendCircleLines(far, 0.15f, 10, to, points, colors);
    }

    // Corner marks behind each corner, at 3 and at 4 units.
    for (int pass = 0; pass < 2; ++pass)
    {
        const float distance = pass == 0 ? 3.0f : 4.0f;
        const int firstMode = pass == 0 ? 18 : 22;
        for (int k = 0; k < 4; ++k)
        {
            const BezierCurve& e = edges[k];
            const ColorRGBA mark = mode == firstMode + k ? MarkYellow : MarkWhite;
            // Placed opposite to the start handle. With a zero handle the mark falls to the left
            // of the corner, at minus distance in x.
            const VectorF behind = e.mStart - ScaledOrX(e.mStartHandle, distance);
            AddSegment(points, colors, e.mStart, behind, WithAlpha(mark, 50), WithAlpha(mark, 50));
            AppendCircleLines(behind, 0.15f, 10, mark, points, colors);
        }
    }

    for (int k = 0; k < 4; ++k)
        AppendCircleLines(edges[k].GetPoint(0.5f), 0.15f, 10, mode == 26 + k ? MarkYellow : MarkWhite, points, colors);

    // By now there are 508 points and as many colours: 160 for edges, 48 for handles, 44 for
    // extensions, 176 for corner marks and 80 for middles.
    return SetVertices(points, colors, PrimitiveLines);
}

}  // namespace SLV
