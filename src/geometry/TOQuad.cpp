/*
 * Evaluates and edits a patch bounded by four Bezier edges whose handles are stored as offsets
 * from their own ends. Public operations that change the edges or the grid set mDirty, and
 * GetGridPoint then rebuilds the cross curves on demand; code that writes mEdges or the counts
 * directly must set it itself. PointAt builds a single temporary curve and leaves the stored ones
 * alone. HitTestGrip yields the grip numbers that DragGrip takes, and GetGripPosition places them,
 * so these three must agree on the numbering.
 */
#include "geometry/TOQuad.h"

#include <cmath>

#include "foundation/File.h"
#include "foundation/Geometry.h"

namespace SLV {

namespace {

constexpr float Third = 0.33333334f;

// Signed angle turning a onto b, in -pi..pi.
float AngleBetween(const VectorF& a, const VectorF& b)
{
    // The lengths of a and b cancel out in atan2, so neither has to be normalized.
    return std::atan2(a.GetCrossProduct(b), a.GetDotProduct(b));
}

float ChordAngle(const BezierCurve& c)
{
    const VectorF chord = c.mEnd - c.mStart;
    return std::atan2(chord.mY, chord.mX);
}

float ChordLength(const BezierCurve& c)
{
    return (c.mEnd - c.mStart).GetLength();
}

// Old and new chord lengths as a factor; 1 when the old chord had none.
float LengthRatio(float oldLength, float newLength)
{
    return oldLength > 0.0f ? newLength / oldLength : 1.0f;
}

// Point behind the start of an edge at distance, against its start handle.
VectorF BehindStart(const BezierCurve& c, float distance)
{
    return c.mStart - c.mStartHandle.GetNormalized() * distance;
}

// The cross curve between two edge points, handles morphed by c.
BezierCurve CrossCurve(const VectorF& start, const VectorF& end, const VectorF& startFrom, const VectorF& startTo,
                       const VectorF& endFrom, const VectorF& endTo, float c)
{
    BezierCurve curve;
    curve.mStart = start;
    curve.mEnd = end;
    MorphVectorByAngle(curve.mStartHandle, startFrom, startTo, c, true);
    MorphVectorByAngle(curve.mEndHandle, endFrom, endTo, c, true);
    return curve;
}

}  // namespace

TOQuad::TOQuad(const TOQuad& other)
{
    *this = other;
}

TOQuad& TOQuad::operator=(const TOQuad& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < 4; ++i)
        mEdges[i] = other.mEdges[i];
    mColumns = other.mColumns;
    mRows = other.mRows;
    mOrientation = other.mOrientation;
    // The copy builds its own cross curves when it needs them.
    mCrossCurves.count = 0;
    // The curve array is now empty, so this flag is what keeps GetGridPoint from reading it before
    // a rebuild.
    mDirty = true;
    return *this;
}

bool TOQuad::SetRect(const RectF& rect)
{
    const VectorF corners[4] = {rect.mP1, rect.GetX2Y1(), rect.mP2, rect.GetX1Y2()};
    for (int i = 0; i < 4; ++i)
    {
        BezierCurve& e = mEdges[i];
        e.mStart = corners[i];
        e.mEnd = corners[(i + 1) & 3];
        // With handles of a third, the curve runs along its chord at even speed, so grid points
        // come out evenly spaced. An edge from (0,0) to (9,0) gets the handles (3,0) and (-3,0).
        e.mStartHandle = (e.mEnd - e.mStart) * Third;
        e.mEndHandle = -e.mStartHandle;
    }
    mDirty = true;
    return true;
}

// Takes the counts unchecked; BuildCrossCurves refuses those out of range, and GetGridPoint then
// returns false.
void TOQuad::SetGridSize(int32_t columns, int32_t rows)
{
    mColumns = columns;
    mRows = rows;
    mDirty = true;
}

// Needs at least one column and one row. On failure mDirty stays set, so the next request tries
// again.
bool TOQuad::BuildCrossCurves()
{
    if (mColumns < 1 || mRows < 1 || mColumns > MaxTOQuadGridCount || mRows > MaxTOQuadGridCount)
        return false;
    mOrientation = mColumns >= mRows;
    // Uses the smaller count, which needs the fewest curves. A grid of 8 by 3 gets n = 3 and four
    // curves, at c = 0, 1/3, 2/3 and 1.
    const int32_t n = mOrientation ? mRows : mColumns;
    if (!mCrossCurves.SetSize(n + 1, std::max(n + 1, mCrossCurves.capacity)))
        return false;
    const BezierCurve* e = mEdges;
    for (int32_t i = 0; i <= n; ++i)
    {
        const float c = float(i) / float(n);
        // Opposite edges run in opposite directions around the patch. One of each pair is
        // therefore sampled at 1 - c, and its end handle is matched with the other's start handle.
        // At c = 0 the curve joins the corners of the first edge, at c = 1 those of the opposite
        // one.
        mCrossCurves.data[i] =
            mOrientation ? CrossCurve(e[3].GetPoint(1.0f - c), e[1].GetPoint(c), e[0].mStartHandle, e[2].mEndHandle,
                                      e[0].mEndHandle, e[2].mStartHandle, c)
                         : CrossCurve(e[0].GetPoint(c), e[2].GetPoint(1.0f - c), e[3].mEndHandle, e[1].mStartHandle,
                                      e[3].mStartHandle, e[1].mEndHandle, c);
    }
    mDirty = false;
    return true;
}

bool TOQuad::GetGridPoint(const VectorI& cell, VectorF& out)
{
    // The upper limits are included, as a grid of n cells has n + 1 points in that direction.
    if (cell.mX < 0 || cell.mY < 0 || cell.mX > mColumns || cell.mY > mRows)
        return false;
    if (mDirty && !BuildCrossCurves())
        return false;
    // In an 8 by 3 grid, cell (2, 1) is curve 1 at 2 / 8 = 0.25. The divisors cannot be zero here,
    // because a build succeeds only with counts of at least 1 and SetGridSize forces a new one.
    if (mOrientation)
        out = mCrossCurves.data[cell.mY].GetPoint(float(cell.mX) / float(mColumns));
    else
        out = mCrossCurves.data[cell.mX].GetPoint(float(cell.mY) / float(mRows));
    return true;
}

// Uses the form from edge 3 to edge 1 whatever mOrientation says. For a grid with more rows than
// columns, inner points can therefore differ from those of GetGridPoint.
VectorF TOQuad::PointAt(float u, float v) const
{
    const BezierCurve* e = mEdges;
    return CrossCurve(e[3].GetPoint(1.0f - v), e[1].GetPoint(v), e[0].mStartHandle, e[2].mEndHandle, e[0].mEndHandle,
                      e[2].mStartHandle, v)
        .GetPoint(u);
}

void TOQuad::Remap(const TOQuad& deforming, const RectF& rect, const TOQuad& source)
{
    // The copy lets source be this same quad, whose edges are overwritten below. deforming must be
    // another quad, since it is still read while they change. The grid size of this quad stays as
    // it is.
    const TOQuad from(source);
    auto map = [&](const VectorF& p) {
        const VectorF r = rect.GetRelativePosition(p);
        return deforming.PointAt(r.mX, r.mY);
    };
    // Each corner is mapped once and given to both edges that meet there, so they join exactly.
    VectorF corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = map(from.mEdges[i].mStart);
    for (int i = 0; i < 4; ++i)
    {
        const BezierCurve& s = from.mEdges[i];
        BezierCurve& e = mEdges[i];
        e.mStart = corners[i];
        e.mEnd = corners[(i + 1) & 3];
        // A handle is an offset and cannot be mapped by itself: its tip is mapped as a position,
        // then the new corner is subtracted.
        e.mStartHandle = map(s.mStart + s.mStartHandle) - e.mStart;
        e.mEndHandle = map(s.mEnd + s.mEndHandle) - e.mEnd;
    }
    mDirty = true;
}

void TOQuad::Translate(const VectorF& d)
{
    // Handles are relative to their ends and so move along unchanged.
    for (BezierCurve& e : mEdges)
    {
        e.mStart += d;
        e.mEnd += d;
    }
    mDirty = true;
}

void TOQuad::FlipX(float c)
{
    for (BezierCurve& e : mEdges)
    {
        // Positions are mirrored about c, so x = 2 with c = 5 becomes 8. Handles are offsets and
        // just change sign.
        e.mStart.mX = 2.0f * c - e.mStart.mX;
        e.mEnd.mX = 2.0f * c - e.mEnd.mX;
        e.mStartHandle.mX = -e.mStartHandle.mX;
        e.mEndHandle.mX = -e.mEndHandle.mX;
    }
    mDirty = true;
}

void TOQuad::FlipY(float c)
{
    for (BezierCurve& e : mEdges)
    {
        e.mStart.mY = 2.0f * c - e.mStart.mY;
        e.mEnd.mY = 2.0f * c - e.mEnd.mY;
        e.mStartHandle.mY = -e.mStartHandle.mY;
        e.mEndHandle.mY = -e.mEndHandle.mY;
    }
    mDirty = true;
}

VectorF TOQuad::GetCenter() const
{
    return (mEdges[0].mStart + mEdges[1].mStart + mEdges[2].mStart + mEdges[3].mStart) * 0.25f;
}

RectF TOQuad::GetBounds() const
{
    // A Bezier curve stays within the hull of its control points, so the box holds all four edges,
    // though it may be larger than they need. Edge ends are left out because they equal the next
    // edge's start.
    VectorF points[12];
    for (int i = 0; i < 4; ++i)
    {
        points[i] = mEdges[i].mStart;
        points[4 + 2 * i] = mEdges[i].mStart + mEdges[i].mStartHandle;
        points[5 + 2 * i] = mEdges[i].mEnd + mEdges[i].mEndHandle;
    }
    RectF r(points[0], points[0]);
    for (const VectorF& p : points)
    {
        r.mP1 = {std::min(r.mP1.mX, p.mX), std::min(r.mP1.mY, p.mY)};
        r.mP2 = {std::max(r.mP2.mX, p.mX), std::max(r.mP2.mY, p.mY)};
    }
    return r;
}

// Compares the handles of edges 2 and 3 with thirds of chords 0 and 1, with start and end swapped
// because those edges run the other way. This ties the directions of opposite sides together as
// well as their lengths. lengths is written only on success.
bool TOQuad::IsParallelogram(VectorF* lengths) const
{
    const BezierCurve* e = mEdges;
    VectorF chord[4];
    for (int i = 0; i < 4; ++i)
        chord[i] = e[i].mEnd - e[i].mStart;
    const float l0 = chord[0].GetLength();
    const float l1 = chord[1].GetLength();
    if (std::fabs(l0 - chord[2].GetLength()) > 0.01f || std::fabs(l1 - chord[3].GetLength()) > 0.01f)
        return false;
    const VectorF t0 = chord[0] * Third;
    const VectorF t1 = chord[1] * Third;
    const struct
    {
        const VectorF& mHandle;
        VectorF mWanted;
    } checks[8] = {{e[0].mStartHandle, t0}, {e[2].mEndHandle, t0},  {e[0].mEndHandle, -t0},  {e[2].mStartHandle, -t0},
                   {e[1].mStartHandle, t1}, {e[3].mEndHandle, t1},  {e[1].mEndHandle, -t1},  {e[3].mStartHandle, -t1}};
    // The limit is a squared distance: 0.0001 allows a handle tip to be off by 0.01, the same
    // slack as the chord lengths.
    for (const auto& check : checks)
        if (check.mHandle.GetLengthSquaredTo(check.mWanted) > 0.0001f)
            return false;
    if (lengths)
        *lengths = {l0, l1};
    return true;
}

VectorF TOQuad::GetGripPosition(int32_t grip) const
{
    // Grips 0 to 7 are the handle tips, two per edge: grip 5 is the end handle of edge 5 / 2 = 2.
    if (grip < 8)
    {
        const BezierCurve& e = mEdges[grip / 2];
        return grip % 2 == 0 ? e.mStart + e.mStartHandle : e.mEnd + e.mEndHandle;
    }
    if (grip < 12)
        return mEdges[grip - 8].mStart;
    // The twirl and bend grips sit a quarter beyond a handle tip so that they do not cover it.
    // DragGrip uses the same factor 1.25 to find their arm.
    if (grip == 16)
        return mEdges[2].mStart + mEdges[2].mStartHandle * 1.25f;
    if (grip == 17)
        return mEdges[0].mStart + mEdges[0].mStartHandle * 1.25f;
    if (grip >= 18 && grip < 22)
        return BehindStart(mEdges[grip - 18], 3.0f);
    if (grip >= 22 && grip < 26)
        return BehindStart(mEdges[grip - 22], 4.0f);
    return mEdges[(grip - 26) & 3].GetPoint(0.5f);
}

// The nearest point grip wins, not the first within reach. On a tie the earlier entry in Order is
// kept, so a handle of zero length is picked before its corner.
int32_t TOQuad::HitTestGrip(const VectorF& point, float radius) const
{
    // Grips 12 to 15 are missing because they stand for whole edges. They are tried last;
    // otherwise they would take clicks meant for the grips on or near them.
    static constexpr int32_t Order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17,
                                        18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t grip : Order)
    {
        const float d = GetGripPosition(grip).GetLengthSquaredTo(point);
        if (best < 0 || d < bestDistance)
        {
            best = grip;
            bestDistance = d;
        }
    }
    if (bestDistance < radius * radius)
        return best;
    for (int32_t i = 0; i < 4; ++i)
        if (mEdges[i].IsNear(point, radius))
            return 12 + i;
    return -1;
}

void TOQuad::RotateAndScaleHandles(float startAngle, float endAngle, float scale)
{
    for (BezierCurve& e : mEdges)
    {
        e.mStartHandle = e.mStartHandle.GetRotatedLeft(startAngle) * scale;
        e.mEndHandle = e.mEndHandle.GetRotatedLeft(endAngle) * scale;
    }
}

// Changes the ends of edge i but not its handles, which are left to the caller, as is mDirty. Both
// edges at each shared corner are written, which keeps the outline closed.
void TOQuad::MoveEdgeEnds(int32_t i, const VectorF& newStart, const VectorF& newEnd)
{
    BezierCurve& previous = mEdges[(i + 3) & 3];
    BezierCurve& next = mEdges[(i + 1) & 3];
    BezierCurve* neighbours[2] = {&previous, &next};
    float oldAngles[2], oldLengths[2];
    for (int n = 0; n < 2; ++n)
    {
        // Must be read before the corners move, as the turn and stretch are measured against these
        // values.
        oldAngles[n] = ChordAngle(*neighbours[n]);
        oldLengths[n] = ChordLength(*neighbours[n]);
    }
    mEdges[i].mStart = previous.mEnd = newStart;
    mEdges[i].mEnd = next.mStart = newEnd;
    for (int n = 0; n < 2; ++n)
    {
        BezierCurve& c = *neighbours[n];
        // The difference may leave -pi..pi without harm: from 170 to -170 degrees gives -340,
        // which is the same rotation as 20.
        const float turn = ChordAngle(c) - oldAngles[n];
        const float scale = LengthRatio(oldLengths[n], ChordLength(c));
        c.mStartHandle = c.mStartHandle.GetRotatedLeft(turn) * scale;
        c.mEndHandle = c.mEndHandle.GetRotatedLeft(turn) * scale;
    }
}

bool TOQuad::DragGrip(int32_t grip, const VectorF& d)
{
    if (grip < 0 || d == VectorF())
        return false;
    if (grip < 8)
    {
        BezierCurve& e = mEdges[grip / 2];
        (grip % 2 == 0 ? e.mStartHandle : e.mEndHandle) += d;
    }
    else if (grip < 12)
    {
        // Corner i is the start of edge i and the end of the edge before it; for corner 0, (0 + 3)
        // & 3 is edge 3.
        const int32_t i = grip - 8;
        mEdges[i].mStart += d;
        mEdges[(i + 3) & 3].mEnd += d;
    }
    else if (grip < 16)
    {
        // Moves both corners of the edge, and the handles keep their offsets. Grips 18 to 21 also
        // shift an edge, but there the neighbours' handles turn and stretch too.
        const int32_t i = grip - 12;
        mEdges[i].mStart += d;
        mEdges[i].mEnd += d;
        mEdges[(i + 1) & 3].mStart += d;
        mEdges[(i + 3) & 3].mEnd += d;
    }
    else if (grip == 16 || grip == 17)
    {
        // Twirl turns every handle one way; bend turns start and end handles apart.
        const VectorF r = (grip == 16 ? mEdges[2].mStartHandle : mEdges[0].mStartHandle) * 1.25f;
        // r is the grip's arm from its corner. A handle (4, 0) gives r = (5, 0), and a drag by (0,
        // 5) moves it to (5, 5), so the handles turn by 45 degrees and grow by 1.41. If either arm
        // is zero there is no angle or ratio, and the handles stay.
        const VectorF moved = r + d;
        if (r != VectorF() && moved != VectorF())
        {
            const float angle = AngleBetween(r, moved);
            const float scale = moved.GetLength() / r.GetLength();
            RotateAndScaleHandles(angle, grip == 16 ? angle : -angle, scale);
        }
    }
    else if (grip < 22)
    {
        const BezierCurve& e = mEdges[grip - 18];
        MoveEdgeEnds(grip - 18, e.mStart + d, e.mEnd + d);
    }
    else if (grip < 26)
    {
        // Stretch: the end mirrors the start's move along the chord and
        // follows it across.
        const int32_t i = grip - 22;
        BezierCurve& e = mEdges[i];
        const float oldLength = ChordLength(e);
        // Splits the start's new position into p along the chord and q across it, measured from
        // the midpoint. For an edge from (0,0) to (10,0), a drag by (-2, 1) puts the start at (-2,
        // 1) and the end at (12, 1).
        const VectorF m = (e.mStart + e.mEnd) * 0.5f;
        const VectorF u = (e.mStart - m).GetNormalized();
        const VectorF n = u.GetRotatedLeft90();
        const VectorF start = e.mStart + d;
        const float p = (start - m).GetDotProduct(u);
        const float q = (start - m).GetDotProduct(n);
        MoveEdgeEnds(i, start, m + u * -p + n * q);
        // The chord stays parallel to its old line, so this edge's handles need only be scaled, by
        // 14 / 10 in the example above. MoveEdgeEnds has already dealt with the neighbours.
        const float scale = LengthRatio(oldLength, ChordLength(e));
        e.mStartHandle *= scale;
        e.mEndHandle *= scale;
    }
    else if (grip < TOQuadGripCount)
    {
        // Swing: the edge turns about its midpoint by twice the turn of the
        // line to the opposite edge's midpoint, then moves.
        const int32_t i = grip - 26;
        BezierCurve& e = mEdges[i];
        BezierCurve& previous = mEdges[(i + 3) & 3];
        BezierCurve& next = mEdges[(i + 1) & 3];
        const VectorF m = e.GetPoint(0.5f);
        const VectorF opposite = mEdges[(i + 2) & 3].GetPoint(0.5f);
        // With the middle at (0,0), the opposite middle at (0,10) and a drag by (1, 0), that line
        // turns by about 5.7 degrees and the edge by 11.4.
        const float angle = 2.0f * AngleBetween(opposite - m, opposite - (m + d));
        // Both lengths are taken before the shared corners move; the scales below compare against
        // them.
        const float previousLength = ChordLength(previous);
        const float nextLength = ChordLength(next);
        e.mStart = m + (e.mStart - m).GetRotatedLeft(angle) + d;
        e.mEnd = m + (e.mEnd - m).GetRotatedLeft(angle) + d;
        e.mStartHandle = e.mStartHandle.GetRotatedLeft(angle);
        e.mEndHandle = e.mEndHandle.GetRotatedLeft(angle);
        previous.mEnd = e.mStart;
        next.mStart = e.mEnd;
        // Only the neighbours' handles at the shared corners turn with the edge. Those at the far
        // corners keep their direction and are merely scaled.
        previous.mEndHandle = previous.mEndHandle.GetRotatedLeft(angle);
        next.mStartHandle = next.mStartHandle.GetRotatedLeft(angle);
        const float previousScale = LengthRatio(previousLength, ChordLength(previous));
        const float nextScale = LengthRatio(nextLength, ChordLength(next));
        previous.mStartHandle *= previousScale;
        previous.mEndHandle *= previousScale;
        next.mStartHandle *= nextScale;
        next.mEndHandle *= nextScale;
    }
    // Covers every branch above, including the helpers, which do not set it themselves.
    mDirty = true;
    return true;
}

void TOQuad::Save(File& file) const
{
    // The version byte comes first, then the edges in order, columns and rows. Load must read the
    // same sequence. The cross curves and orientation are left out, since they can be rebuilt from
    // these values.
    file.SaveUChar(1);
    for (const BezierCurve& e : mEdges)
        e.Save(file);
    file.SaveInt(mColumns);
    file.SaveInt(mRows);
}

void TOQuad::Load(File& file)
{
    if (file.ReadByte() != 1)
        return;
    for (BezierCurve& e : mEdges)
        e.Load(file);
    file.LoadInt(mColumns);
    file.LoadInt(mRows);
    // Curves built for the former edges no longer fit, and the orientation is chosen anew with the
    // next build.
    mDirty = true;
}

}  // namespace SLV
