// The editor's view of a PS: its selection rectangles, its memory figures and
// the moves of its emitter (rotate, mirror, map between rectangles, deform
// through a quad). Each move changes only the emitter values it names.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/Angle.h"
#include "foundation/Geometry.h"
#include "geometry/TOQuad.h"
#include "particles/PS.h"

namespace SLV {

namespace {

// Grows r just enough to hold p. It needs mP1 to be the low corner and mP2 the high one on entry,
// and keeps them so.
void Take(RectF& r, const VectorF& p)
{
    r.mP1.mX = std::min(r.mP1.mX, p.mX);
    r.mP1.mY = std::min(r.mP1.mY, p.mY);
    r.mP2.mX = std::max(r.mP2.mX, p.mX);
    r.mP2.mY = std::max(r.mP2.mY, p.mY);
}

// The three points grown into a rectangle: a 0.1 margin around the first.
RectF EditorRect(const VectorF& position, const VectorF& lineEnd, const VectorF& moveEnd)
{
    RectF r(position - VectorF(0.1f, 0.1f), position + VectorF(0.1f, 0.1f));
    Take(r, lineEnd);
    Take(r, moveEnd);
    return r;
}

// Counts the reserved capacity, not the elements in use, and widens before multiplying so a large
// array cannot overflow an int.
template <typename T>
int64_t Bytes(const BasicArray<T>& a)
{
    return int64_t(a.capacity) * int64_t(sizeof(T));
}

int64_t MeshBytes(const Mesh& m)
{
    return Bytes(m.mVertices) + Bytes(m.mVertices3D) + Bytes(m.mColors) + Bytes(m.mColors2) + Bytes(m.mUVs) +
           Bytes(m.mTriangles) + Bytes(m.mRanges);
}

// The offset with its part along the axis (or across it) negated.
VectorF Reflect(const VectorF& offset, const Angle& axis, bool along)
{
    // Turning right by the axis angle lays the axis on local X, so one sign change mirrors the
    // offset and the left turn brings it back. With a zero axis, (3, 2) becomes (-3, 2) when along
    // is true and (3, -2) otherwise.
    VectorF local = offset.GetRotatedRight(axis);
    if (along)
        local.mX = -local.mX;
    else
        local.mY = -local.mY;
    return local.GetRotatedLeft(axis);
}

}  // namespace

RectF PS::GetEditorBounds()
{
    return EditorRect(mPosition, mPosition + mLine, mPosition + GetStartMoveVector());
}

// The three points are turned about the origin first and boxed afterwards, so the result is an
// upright rectangle around the turned points and its margin stays 0.1 at any rotation.
RectF PS::GetEditorBoundsRotated(const Angle& rotation)
{
    const VectorF move = GetStartMoveVector();
    return EditorRect(mPosition.GetRotatedLeft(rotation), (mPosition + mLine).GetRotatedLeft(rotation),
                      (mPosition + move).GetRotatedLeft(rotation));
}

int PS::GetMeshMemorySize() const
{
    int64_t bytes = 4 * 312;
    for (const Mesh* m : {&mParticleMesh, &mTrailMesh, &mGlowMesh, &mEditorMesh})
        bytes += MeshBytes(*m);
    // The sum is kept in 64 bits and capped here, so a huge total reads as INT32_MAX rather than
    // wrapping to a negative size.
    return int(std::min<int64_t>(bytes, INT32_MAX));
}

int PS::GetParticleMemorySize() const
{
    const int64_t bytes =
        Bytes(mSlots) + Bytes(mOrder) + Bytes(mPositions) + Bytes(mSizes) + Bytes(mColors) + Bytes(mVelocities) +
        Bytes(mMOVelocities) + Bytes(mLaserEnds) + Bytes(mFrameRects) + Bytes(mAngles) + Bytes(mAngularSpeeds) +
        Bytes(mSleepCounters) + Bytes(mPenetrations) + Bytes(mGlowSizes) + Bytes(mGlowColors) +
        Bytes(mGlowAngles) + Bytes(mGlowAngularSpeeds) + Bytes(mTrails) + Bytes(mTrailMarks) +
        Bytes(mFrameAnimTimers) + Bytes(mSizingRates) + Bytes(mLifeTimes) + Bytes(mFades) +
        Bytes(mAirFrictionCoefs) + Bytes(mAngleTrackerIndices) + Bytes(mColorBlinkFrom) + Bytes(mColorBlinkTo) +
        Bytes(mColorBlinkTimers) + Bytes(mColorBlinkPhases) + Bytes(mAlphaBlinkFrom) + Bytes(mAlphaBlinkTo) +
        Bytes(mAlphaBlinkTimers) + Bytes(mAlphaBlinkPhases) + Bytes(mDirectionTable) + Bytes(mUpdateStages) +
        Bytes(mContactGroups);
    return int(std::min<int64_t>(bytes, INT32_MAX));
}

void PS::RotateAround(const VectorF& pivot, float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // A positive angle takes (1, 0) towards (0, -1), which lowers a direction angle. That is why
    // mStartDirection below has the angle subtracted; both signs must change together.
    auto turn = [s, c](const VectorF& v) { return VectorF(v.mX * c + v.mY * s, v.mY * c - v.mX * s); };
    mPosition = pivot + turn(mPosition - pivot);
    mGravityToPointPoint = pivot + turn(mGravityToPointPoint - pivot);
    // The line is an offset from mPosition, not a point, so it turns without the pivot.
    mLine = turn(mLine);
    mStartDirection -= angle;
    // The cached move vector was built from the old direction; GetStartMoveVector rebuilds it on
    // the next request.
    mStartMoveVectorValid = false;
}

void PS::MirrorXAroundPoint(const VectorF& pivot, const Angle& axis)
{
    mPosition = pivot + Reflect(mPosition - pivot, axis, true);
    mGravityToPointPoint = pivot + Reflect(mGravityToPointPoint - pivot, axis, true);
    mLine = Reflect(mLine, axis, true);
    // The direction is mirrored as a unit vector and read back with atan2, so it ends up within
    // -pi to pi. With a zero axis, 30 degrees becomes 150.
    const VectorF d = Reflect(VectorF(std::cos(mStartDirection), std::sin(mStartDirection)), axis, true);
    mStartDirection = std::atan2(d.mY, d.mX);
    mStartMoveVectorValid = false;
}

void PS::MirrorXAroundOrigin(const Angle& axis)
{
    MirrorXAroundPoint(VectorF(), axis);
}

void PS::MirrorYAroundPoint(const VectorF& pivot, const Angle& axis)
{
    mPosition = pivot + Reflect(mPosition - pivot, axis, false);
    mGravityToPointPoint = pivot + Reflect(mGravityToPointPoint - pivot, axis, false);
    mLine = Reflect(mLine, axis, false);
    const VectorF d = Reflect(VectorF(std::cos(mStartDirection), std::sin(mStartDirection)), axis, false);
    mStartDirection = std::atan2(d.mY, d.mX);
    mStartMoveVectorValid = false;
}

void PS::MirrorYAroundOrigin(const Angle& axis)
{
    MirrorYAroundPoint(VectorF(), axis);
}

void PS::MapBetweenRects(const RectF& from, const RectF& to, const Angle& rotation)
{
    // Both ends are mapped as points and the line is taken as their difference, so it picks up the
    // scaling and rotation of the mapping. Start direction and speed are not touched, so the
    // cached move vector stays valid.
    VectorF start = mPosition;
    VectorF end = mPosition + mLine;
    MapPointBetweenRects(start, from, to, rotation);
    MapPointBetweenRects(end, from, to, rotation);
    MapPointBetweenRects(mGravityToPointPoint, from, to, rotation);
    mPosition = start;
    mLine = end - start;
}

void PS::PlaceFromDragAnchor(const TOQuad& quad, const RectF& rect)
{
    auto map = [&](const VectorF& p) {
        const VectorF r = rect.GetRelativePosition(p);
        return quad.PointAt(r.mX, r.mY);
    };
    // Everything is computed from the stored drag anchor values, not from the current position and
    // line, so repeated calls during one drag do not pile up their deformations.
    const VectorF a = mDragAnchorPosition;
    const VectorF start = map(a);
    mPosition = start;
    mGravityToPointPoint = map(mDragAnchorGravityPoint);
    mLine = map(a + mDragAnchorLine) - start;
    // The quad can bend space differently at each point, so the direction is found by mapping the
    // tip of the anchor's move vector and measuring from the mapped start. Only the angle is
    // taken; mStartSpeed keeps its value.
    const VectorF k = VectorF(mStartSpeed, 0.0f).GetRotatedLeft(mDragAnchorDirection);
    const VectorF d = map(a + k) - start;
    mStartDirection = std::atan2(d.mY, d.mX);
    mStartMoveVectorValid = false;
}

}  // namespace SLV
