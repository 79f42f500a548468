// The engine polygon: a deformable, breakable shape. One object holds the
// outline and inner points, the triangulation (diagonals, triangles, their
// edge form and point adjacency), the drawing strip, texture coordinates,
// the rest data of deformation, per-triangle heat, the construction snapshot
// and the scratch of the triangulator and of breaking. Every array is a flat
// BasicArray so the per-step work allocates nothing.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/IndexListPool.h"
#include "foundation/Vector.h"

namespace SLV {

class Polygon;
class RandomGenerator;

// An interior edge; its triangles are the ones on either side (-1 while unknown).
struct PolygonDiagonal
{
    int32_t mP1 = 0;
    int32_t mP2 = 0;
    int32_t mT1 = -1;
    int32_t mT2 = -1;
};

// Point indices in the orientation of the outline.
struct PolygonTriangle
{
    int32_t mA = 0;
    int32_t mB = 0;
    int32_t mC = 0;

    int32_t Corner(int i) const { return i == 0 ? mA : (i == 1 ? mB : mC); }
    bool HasOutlineEdge(const Polygon& polygon) const;
};

// The triangle by edges in cyclic order: a diagonal index, or -1 on the outline.
struct TriangleEdges
{
    int32_t mEdges[3] = {-1, -1, -1};

    // Position of diagonal d among the edges, -1 when absent.
    int Find(int d) const { return mEdges[0] == d ? 0 : (mEdges[1] == d ? 1 : (mEdges[2] == d ? 2 : -1)); }
};

struct PolygonSpring
{
    int32_t mA = 0;
    int32_t mB = 0;
    float mInvRestLength = 1.0f;
    float mRestLength = 1.0f;
};

struct TriangleHeat
{
    uint8_t mBurning = 0;
    float mBurnTimeLeft = 0.0f;
    int32_t mBurnEmissionCount = 0;
    float mBurnEmissionTimer = 0.0f;
    uint8_t mMelting = 0;
    float mMeltPending = 0.0f;
    float mMeltedAmount = 0.0f;
    uint8_t mMeltedThrough = 0;
    float mMeltRate = 0.0f;
    int32_t mMeltEmissionCount = 0;
    float mMeltEmissionTimer = 0.0f;
    // Kept in [-1, 1] when heat is added.
    float mTemperature = 0.0f;
    float mTemperatureScratch = 0.0f;
};

struct PolygonLink
{
    int32_t mNext = -1;
    int32_t mPrev = -1;
};

struct PolygonIndexPair
{
    int32_t mFirst = -1;
    int32_t mSecond = -1;
};

// Orientation of a bare outline: true when its signed area is negative.
bool IsOutlineClockwise(const BasicArray<VectorF>& points);
// Point in outline over a bare point array; nothing is inside fewer than 3 points.
bool IsPointInsidePoints(const VectorF& p, const VectorF* points, int count);

class Polygon
{
public:
    Polygon();
    Polygon(const Polygon&) = delete;
    // Deep copy; the integer scratch and the dirty queue stay this polygon's own.
    Polygon& operator=(const Polygon& other);

    void FreeAll();
    // Bytes of the object and of every array that outlives creation.
    int GetMemorySize() const;

    // Creation and triangulation. error is set to 1 by a failing step.
    bool Create(const BasicArray<VectorF>& outline, float tessellationSize, uint8_t& error, bool full);
    bool SetUpTriangulation(const BasicArray<VectorF>& outline);
    void ComputeEdgeVectors();
    void ComputeReflexFlags();
    void Triangulate(uint8_t& error, bool relaxedRetryAllowed);
    void OptimizeTriangles(uint8_t& error, bool strict);
    void InsertInnerPoints(float size, uint8_t& error, bool strict);
    int FindLongestSplittableDiagonal(float& outLengthSq, uint8_t& error);
    bool CheckDiagonalCanBeTessellated(int diagonal, uint8_t& error);
    bool AddPointInside(int diagonal, uint8_t& error);
    bool GetCoupledTrianglesPointsFromDiagonals(int diagonal, int a1, int b1, int a2, int b2, int& p0, int& p1,
                                                int& p2, int& p3, uint8_t& error);
    bool IsValidDiagonal(int a, int c, bool lastFour, bool strict) const;
    bool DiagonalCrossesOutline(int a, int c) const;
    bool DiagonalTouchesPoint(int a, int c) const;
    void GrowDirtyQueue();
    void FreeTriangulationScratch();

    // Derived tables.
    void BuildTriangles();
    bool ComputeTriangleFromEdges(int triangle, PolygonTriangle& out) const;
    void ComputeDiagonalTrianglesFromDiagonals();
    void BuildPointTriangleLists();
    void BuildPointDiagonalLists();
    void ComputeTriangleAreas(uint8_t& error);
    void ComputeOrigDiagonalInvLengths();
    void ComputeRadius();
    float ComputeOutlineArea() const;
    VectorF ComputeCentroid(float area) const;
    float ComputeMomentOfInertia(float area, float mass) const;
    void StoreRestShape();
    void ComputeEdgeAngles();
    void BuildTriangleGroups();
    void FinishBrokenPiece(const Polygon& source);
    int FindBoundaryTriangleAtPoint(int point, int* outlinePoint = nullptr) const;
    int FindTriangleOnOutlineEdge(int point) const;
    void ResetBreakWork();
    void AddBreakTriangle(int triangle);

    // Deformation and heat.
    void AllocatePDeformStuff();
    void ApplyDeformImpulse(int point, const VectorF& impulse);
    void SolveDeformation();
    void RelaxDeformation();
    bool CanMovePoint(int point, const VectorF& delta);
    void Recentre(bool keepArea);
    void ResetDeformation(bool restorePoints);
    void InitTriangleHeat();
    void AddTriangleHeat(int triangle, float amount);
    void AddHeatAroundTriangle(int triangle, float amount);
    void AddTriangleMelt(int triangle, float amount, float rate);
    void HeatOutlineTriangles(float amount, float maxTemperature, float minTemperature);
    void UpdateHeat();
    void ComputePointHeatColours();

    // Queries and edits.
    void SetTextureMapping(const VectorF& offset, const VectorF& scale);
    VectorF MapPointFromPreDeform(const VectorF& p) const;
    VectorF GetTexCoordNearPoint(const VectorF& p) const;
    VectorF GetTexCoordAt(const VectorF& p) const;
    VectorF GetTexCoordAtPoint(const VectorF& p, int pointIndex) const;
    bool IsPointInside(const VectorF& p) const;
    bool RayCastOutline(const VectorF& origin, const VectorF& direction, VectorF& hit) const;
    bool GetOutlinePointInDirection(const VectorF& direction, VectorF& point) const;
    void ComputeHull(float hullWidth, float hullRadius);
    void ComputeHullPoints();
    void Mirror();
    void BuildEdgeStrip();
    bool PackConstruction(float angle);
    void ResetConstruction();
    void ResetConstructionKeepOffset();

    // Construction order and the polygon rebuilt from part of it.
    void BuildConstructionOrder(float angle);
    bool CreateFromConstruction(int triangleCount);

    // Breaking: a crack along diagonals into two new pieces, or one outline
    // triangle chipped off in place.
    bool Break(int startPoint, VectorF direction, Polygon& pieceA, Polygon& pieceB, float directionShifter,
               float randomizer, bool throughCore, RandomGenerator& random, int* outFirstPoint, int* outLastPoint,
               int* outCrackCount);
    bool BreakPolygonOneTriangle(int triangle, int* outFirstEdge, int* outEdgeCount);

    int32_t mOutlineCount = 0;
    BasicArray<VectorF> mPoints;  // aligned
    BasicArray<VectorF> mRestPoints;  // aligned
    BasicArray<uint8_t> mPointFlags;
    BasicArray<float> mRestEdgeAngles;  // aligned
    BasicArray<float> mEdgeAngles;  // aligned
    BasicArray<VectorF> mTexCoords;  // aligned
    BasicArray<PolygonDiagonal> mDiagonals;
    BasicArray<PolygonTriangle> mTriangles;
    IndexListPool mPointTriangles;
    BasicArray<int32_t> mPointTriangleOf;
    IndexListPool mPointDiagonals;
    BasicArray<int32_t> mPointDiagonalOf;
    BasicArray<TriangleEdges> mTriangleEdges;
    uint8_t mEdgeStripBuilt = 0;
    uint8_t mEdgeStripColoursValid = 0;
    BasicArray<VectorF> mMeshVertices;  // aligned
    BasicArray<VectorF> mMeshTexCoords;  // aligned
    // RGBA bytes in memory order.
    BasicArray<uint32_t> mMeshColours;
    BasicArray<uint32_t> mMeshHeatColours;
    BasicArray<PolygonTriangle> mMeshTriangles;
    VectorF mTexOffset;
    VectorF mTexScale;
    BasicArray<float> mTriangleAreas;  // aligned
    float mArea = 0.0f;
    float mRadius = 1.0f;
    float mRadiusSq = 1.0f;
    float mTessellationSize = 0.3f;
    BasicArray<float> mDiagonalInvRestLengths;  // aligned
    BasicArray<float> mEdgeInvRestLengths;  // aligned
    uint8_t mMirrored = 0;
    BasicArray<uint8_t> mHullDiagonals;
    BasicArray<uint8_t> mHullPoints;
    BasicArray<int32_t> mTriangleGroups;
    int32_t mTriangleGroupCount = 0;
    BasicArray<TriangleHeat> mTriangleHeat;
    BasicArray<uint32_t> mPointHeatColours;
    float mTemperatureNormalizeSpeed = 0.001f;
    float mAverageTemperature = 0.0f;
    float mMinTemperature = 0.0f;
    float mMaxTemperature = 0.0f;
    uint8_t mBurning = 0;
    uint8_t mMelting = 0;
    uint8_t mAllowBurning = 0;
    float mBurnTime = 1.0f;
    float mBurntFraction = 0.0f;
    int32_t mBurnState = 0;
    float mHeatScale = 1.0f;
    float mBurnStartTemperature = 0.8f;
    float mBurnStopTemperature = 0.7f;
    float mBurningWarmUp = 0.1f;
    uint8_t mAllowMelting = 1;
    float mMeltSpeed = 1.0f;
    BasicArray<int32_t> mBurningTriangles;
    uint8_t mDeformReady = 0;
    BasicArray<PolygonSpring> mSprings;
    BasicArray<VectorF> mDeformVelocities;  // aligned
    BasicArray<VectorF> mDeformForces;  // aligned
    BasicArray<VectorF> mSavedDeformForces;  // aligned
    BasicArray<VectorF> mPreDeformPoints;  // aligned
    float mDeformedHowMuch = 0.0f;
    uint32_t mDeformedCount = 0;
    uint8_t mKeepAreaOnDeform = 0;
    float mDeformRadius = 15.0f;
    float mDeformFalloff = 0.0f;
    uint8_t mConstructionStored = 0;
    BasicArray<int32_t> mConstructionTriangleIds;
    uint8_t mConstructionValid = 0;
    VectorF mConstructionOffset;
    int32_t mConstructionOutlineCount = 0;
    BasicArray<VectorF> mConstructionPoints;  // aligned
    BasicArray<PolygonDiagonal> mConstructionDiagonals;
    BasicArray<PolygonTriangle> mConstructionTriangles;
    BasicArray<VectorF> mConstructionTexCoords;  // aligned
    BasicArray<uint8_t> mConstructionHullPoints;
    BasicArray<VectorI> mIntPoints;
    BasicArray<VectorF> mEdgeVectors;  // aligned
    BasicArray<uint8_t> mReflex;
    BasicArray<PolygonLink> mOutlineLinks;
    BasicArray<int32_t> mEdgeIds;
    BasicArray<uint8_t> mDirtyFlags;
    BasicArray<PolygonLink> mDirtyLinks;
    int32_t mDirtyHead = -1;
    VectorF mCentroid;
    BasicArray<int32_t> mBreakPointList;
    BasicArray<PolygonIndexPair> mBreakPointPairs;
    BasicArray<PolygonIndexPair> mBreakDiagonalPairs;
    BasicArray<PolygonIndexPair> mBreakTrianglePairs;
    BasicArray<int32_t> mBreakDiagonalList;
    BasicArray<uint8_t> mBreakPointMarks;
    BasicArray<int32_t> mBreakTriangles;

private:
    void PushDirty(int diagonal);
    int PopDirty();
    int NextLink(int i) const { return mOutlineLinks.data[i].mNext; }
    int PrevLink(int i) const { return mOutlineLinks.data[i].mPrev; }
    void UpdateReflex(int i);
    void ApplyIgnition(int triangle, float amount);
    bool EnsureTriangleHeat(int triangle);
    void RefreshStripColours();
};

}  // namespace SLV
