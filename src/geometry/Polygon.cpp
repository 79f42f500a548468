/*
 * Handles a polygon's storage as a whole: releasing it, copying it and measuring it. The work is
 * spelled out member by member, so a new array has to be entered by hand in FreeAll, in operator=
 * unless each polygon keeps its own, and in GetMemorySize if it is to count towards the size. The
 * copy constructor is deleted in the header, so a duplicate is made by default-constructing a
 * polygon and assigning to it.
 */
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Measures reserved room, not used elements: a float array with capacity 32 and 3 elements counts
// 128 bytes. Both factors are widened first, since 600,000,000 four-byte elements come to
// 2,400,000,000 bytes, more than a signed 32-bit product can hold.
template <typename T>
int64_t Bytes(const BasicArray<T>& array)
{
    return int64_t(array.capacity) * int64_t(sizeof(T));
}

}  // namespace

// Declaring the deleted copy constructor suppresses the implicit default one, so it is requested
// explicitly; the starting values come from the initialisers in the class.
Polygon::Polygon() = default;

// Releases the arrays only. mOutlineCount, mEdgeStripBuilt, mDeformReady, mConstructionValid and
// the polygon's other scalars keep their values and no longer describe the arrays afterwards, so
// whoever reuses the polygon has to set them again.
void Polygon::FreeAll()
{
    mPoints.Free();
    mRestPoints.Free();
    mPointFlags.Free();
    mRestEdgeAngles.Free();
    mEdgeAngles.Free();
    mTexCoords.Free();
    mDiagonals.Free();
    mTriangles.Free();
    mPointTriangles.mNodes.Free();
    mPointTriangles.mHeads.Free();
    // Goes back to 0 together with the arrays, so that no index into the released nodes stays
    // behind; the diagonal pool below gets the same treatment.
    mPointTriangles.mFreeHead = 0;
    mPointTriangleOf.Free();
    mPointDiagonals.mNodes.Free();
    mPointDiagonals.mHeads.Free();
    mPointDiagonals.mFreeHead = 0;
    mPointDiagonalOf.Free();
    mTriangleEdges.Free();
    mMeshVertices.Free();
    mMeshTexCoords.Free();
    mMeshColours.Free();
    mMeshHeatColours.Free();
    mMeshTriangles.Free();
    mTriangleAreas.Free();
    mDiagonalInvRestLengths.Free();
    mEdgeInvRestLengths.Free();
    mHullDiagonals.Free();
    mHullPoints.Free();
    mTriangleGroups.Free();
    mTriangleHeat.Free();
    mPointHeatColours.Free();
    mBurningTriangles.Free();
    mSprings.Free();
    mDeformVelocities.Free();
    mDeformForces.Free();
    mSavedDeformForces.Free();
    mPreDeformPoints.Free();
    mConstructionTriangleIds.Free();
    mConstructionPoints.Free();
    mConstructionDiagonals.Free();
    mConstructionTriangles.Free();
    mConstructionTexCoords.Free();
    mConstructionHullPoints.Free();
    mIntPoints.Free();
    mEdgeVectors.Free();
    mReflex.Free();
    mOutlineLinks.Free();
    mEdgeIds.Free();
    mDirtyFlags.Free();
    mDirtyLinks.Free();
    mBreakPointList.Free();
    mBreakPointPairs.Free();
    mBreakDiagonalPairs.Free();
    mBreakTrianglePairs.Free();
    mBreakDiagonalList.Free();
    mBreakPointMarks.Free();
    mBreakTriangles.Free();
}

// Arrays marked aligned in the class go through AssignAligned and the other plain arrays through
// Assign; when a member's marking changes, its line here has to change too. Counts and flags are
// copied along with the arrays they describe, because a flag without its array would announce data
// the copy does not have.
Polygon& Polygon::operator=(const Polygon& o)
{
    // Self-assignment ends here, before any array is asked to copy from its own storage.
    if (&o == this)
        return *this;
    mOutlineCount = o.mOutlineCount;
    mPoints.AssignAligned(o.mPoints);
    mRestPoints.AssignAligned(o.mRestPoints);
    mPointFlags.Assign(o.mPointFlags);
    mRestEdgeAngles.AssignAligned(o.mRestEdgeAngles);
    mEdgeAngles.AssignAligned(o.mEdgeAngles);
    mTexCoords.AssignAligned(o.mTexCoords);
    mDiagonals.Assign(o.mDiagonals);
    mTriangles.Assign(o.mTriangles);
    mPointTriangles.CopyFrom(o.mPointTriangles);
    mPointTriangleOf.Assign(o.mPointTriangleOf);
    mPointDiagonals.CopyFrom(o.mPointDiagonals);
    mPointDiagonalOf.Assign(o.mPointDiagonalOf);
    mTriangleEdges.Assign(o.mTriangleEdges);
    // Both flags travel with the mesh arrays below, so the copied strip is as ready or as stale as
    // the source's.
    mEdgeStripBuilt = o.mEdgeStripBuilt;
    mEdgeStripColoursValid = o.mEdgeStripColoursValid;
    mMeshVertices.AssignAligned(o.mMeshVertices);
    mMeshTexCoords.AssignAligned(o.mMeshTexCoords);
    mMeshColours.Assign(o.mMeshColours);
    mMeshHeatColours.Assign(o.mMeshHeatColours);
    mMeshTriangles.Assign(o.mMeshTriangles);
    mTexOffset = o.mTexOffset;
    mTexScale = o.mTexScale;
    mTriangleAreas.AssignAligned(o.mTriangleAreas);
    mArea = o.mArea;
    mRadius = o.mRadius;
    mRadiusSq = o.mRadiusSq;
    mTessellationSize = o.mTessellationSize;
    mDiagonalInvRestLengths.AssignAligned(o.mDiagonalInvRestLengths);
    mEdgeInvRestLengths.AssignAligned(o.mEdgeInvRestLengths);
    mMirrored = o.mMirrored;
    mHullDiagonals.Assign(o.mHullDiagonals);
    mHullPoints.Assign(o.mHullPoints);
    mTriangleGroups.Assign(o.mTriangleGroups);
    mTriangleGroupCount = o.mTriangleGroupCount;
    mTriangleHeat.Assign(o.mTriangleHeat);
    mPointHeatColours.Assign(o.mPointHeatColours);
    mTemperatureNormalizeSpeed = o.mTemperatureNormalizeSpeed;
    mAverageTemperature = o.mAverageTemperature;
    mMinTemperature = o.mMinTemperature;
    mMaxTemperature = o.mMaxTemperature;
    mBurning = o.mBurning;
    mMelting = o.mMelting;
    mAllowBurning = o.mAllowBurning;
    mBurnTime = o.mBurnTime;
    mBurntFraction = o.mBurntFraction;
    mBurnState = o.mBurnState;
    mHeatScale = o.mHeatScale;
    mBurnStartTemperature = o.mBurnStartTemperature;
    mBurnStopTemperature = o.mBurnStopTemperature;
    mBurningWarmUp = o.mBurningWarmUp;
    mAllowMelting = o.mAllowMelting;
    mMeltSpeed = o.mMeltSpeed;
    mBurningTriangles.Assign(o.mBurningTriangles);
    // The flag comes with the springs, velocities and forces, so the copy takes over the source's
    // deformation state in mid-course.
    mDeformReady = o.mDeformReady;
    mSprings.Assign(o.mSprings);
    mDeformVelocities.AssignAligned(o.mDeformVelocities);
    mDeformForces.AssignAligned(o.mDeformForces);
    mSavedDeformForces.AssignAligned(o.mSavedDeformForces);
    mPreDeformPoints.AssignAligned(o.mPreDeformPoints);
    mDeformedHowMuch = o.mDeformedHowMuch;
    mDeformedCount = o.mDeformedCount;
    mKeepAreaOnDeform = o.mKeepAreaOnDeform;
    mDeformRadius = o.mDeformRadius;
    mDeformFalloff = o.mDeformFalloff;
    mConstructionStored = o.mConstructionStored;
    mConstructionTriangleIds.Assign(o.mConstructionTriangleIds);
    mConstructionValid = o.mConstructionValid;
    mConstructionOffset = o.mConstructionOffset;
    mConstructionOutlineCount = o.mConstructionOutlineCount;
    mConstructionPoints.AssignAligned(o.mConstructionPoints);
    mConstructionDiagonals.Assign(o.mConstructionDiagonals);
    mConstructionTriangles.Assign(o.mConstructionTriangles);
    mConstructionTexCoords.AssignAligned(o.mConstructionTexCoords);
    mConstructionHullPoints.Assign(o.mConstructionHullPoints);
    // mIntPoints and the dirty queue are creation scratch: each polygon keeps its own.
    mEdgeVectors.AssignAligned(o.mEdgeVectors);
    mReflex.Assign(o.mReflex);
    mOutlineLinks.Assign(o.mOutlineLinks);
    mEdgeIds.Assign(o.mEdgeIds);
    mCentroid = o.mCentroid;
    mBreakPointList.Assign(o.mBreakPointList);
    mBreakPointPairs.Assign(o.mBreakPointPairs);
    mBreakDiagonalPairs.Assign(o.mBreakDiagonalPairs);
    mBreakTrianglePairs.Assign(o.mBreakTrianglePairs);
    mBreakDiagonalList.Assign(o.mBreakDiagonalList);
    mBreakPointMarks.Assign(o.mBreakPointMarks);
    mBreakTriangles.Assign(o.mBreakTriangles);
    return *this;
}

int Polygon::GetMemorySize() const
{
    // sizeof covers the members themselves, including the array objects, so only their reserved
    // storage is added. The sums are grouped by element: vectors with the pools' lists, then
    // structs, four-byte values and single bytes.
    int64_t total = int64_t(sizeof(Polygon));
    total += Bytes(mPoints) + Bytes(mRestPoints) + Bytes(mTexCoords) + Bytes(mPointTriangles.mNodes) +
             Bytes(mPointTriangles.mHeads) + Bytes(mPointDiagonals.mNodes) + Bytes(mPointDiagonals.mHeads) +
             Bytes(mMeshVertices) + Bytes(mMeshTexCoords) + Bytes(mDeformVelocities) + Bytes(mDeformForces) +
             Bytes(mSavedDeformForces) + Bytes(mPreDeformPoints) + Bytes(mConstructionPoints) +
             Bytes(mConstructionTexCoords);
    total += Bytes(mDiagonals) + Bytes(mConstructionDiagonals) + Bytes(mTriangles) + Bytes(mTriangleEdges) +
             Bytes(mMeshTriangles) + Bytes(mConstructionTriangles) + Bytes(mSprings) + Bytes(mTriangleHeat);
    total += Bytes(mRestEdgeAngles) + Bytes(mEdgeAngles) + Bytes(mPointTriangleOf) + Bytes(mPointDiagonalOf) +
             Bytes(mMeshColours) + Bytes(mMeshHeatColours) + Bytes(mTriangleAreas) + Bytes(mDiagonalInvRestLengths) +
             Bytes(mEdgeInvRestLengths) + Bytes(mTriangleGroups) + Bytes(mPointHeatColours) +
             Bytes(mBurningTriangles) + Bytes(mConstructionTriangleIds);
    total += Bytes(mPointFlags) + Bytes(mHullDiagonals) + Bytes(mHullPoints) + Bytes(mConstructionHullPoints);
    // Clamps instead of wrapping: a total of 2,400,000,000 bytes is returned as 2147483647, not as
    // a negative number.
    return total > INT32_MAX ? INT32_MAX : int(total);
}

}  // namespace SLV
