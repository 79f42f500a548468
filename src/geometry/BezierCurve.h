// A cubic Bezier segment. The handles are offsets from their own end points,
// so moving an end point carries its handle along, and scaling or rotating
// only turns and stretches the handles.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class Angle;
class File;
class RectF;

struct BezierCurve
{
    VectorF mStart;
    VectorF mEnd;
    VectorF mStartHandle;   // offset from mStart
    VectorF mEndHandle;     // offset from mEnd

    // The point at t; exactly the start at 0 and the end at 1. Values outside
    // [0, 1] extrapolate.
    VectorF GetPoint(float t) const;
    // Length along 16 chords.
    float GetLength() const;
    // True when a sampled point lies within distance of point; false for a
    // negative or NaN distance.
    bool IsNear(const VectorF& point, float distance) const;

    // Component-wise scale about pivot.
    void Scale(const VectorF& scale, const VectorF& pivot);
    void Rotate(float radians, const VectorF& pivot);
    void RotateByAngle(const Angle& angle, const VectorF& pivot);
    // The inverse of RotateByAngle with the same angle.
    void RotateBackByAngle(const Angle& angle, const VectorF& pivot);
    // Moves the segment, seen in the frame turned by angle, from one rectangle
    // into the other.
    void RemapRect(const RectF& from, const RectF& to, const Angle& angle);

    // Version byte 1, then start, end, start handle, end handle.
    void Save(File& file) const;
    // Reads version 1; any other version byte leaves the segment unchanged.
    void Load(File& file);
};

}  // namespace SLV
