// The world grid as it was with dense per-cell arrays (16.7 million heads per
// table, filled at set-up), kept only as the reference the differential test
// holds the tiled grid against: the same inputs must give the same answers.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/IndexListPool.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "physics/dense/DenseGridLineIndex.h"
#include "physics/grid/WorldGrid.h"
#include "physics/grid/GridWalker.h"

namespace SLV::test::dense {

class WorldGrid : public PhysicsLinkCalls
{
public:
    void Init();
    void ResetTerrainIndex();
    void ResetMOIndex();
    void ResetAssemblyIndex();
    void ClearFragmentIndex();
    void ResetForScene();
    void Clear();
    void UpdateMemoryEstimate();
    float GetTerrainLengthStat();
    void ResetHeatingField(float maxTemperature, float minTemperature);
    void AddTerrainHeat(const BasicArray<VectorF>& outline, float heat, float minTemperature, float maxTemperature);
    void SetGravity(bool radial, const VectorF& constantVector, const VectorF& centre, float strength);
    VectorF GetGravityAt(const VectorF& point) const;
    VectorF GetGravityFromField(const VectorF& point) const;
    float GetGravityAngleAt(const VectorF& point) const;
    // Head of the zone list of the fragment under point, or mNoZones.
    int32_t* GetCellAtPoint(const VectorF& point);
    int32_t AddAssembly(Assembly* assembly);
    bool DelAssembly(int32_t node);
    bool GetAssembliesAtFragment2(int32_t block, BasicArray<Assembly*>& out) const;

    // Terrain lines from an outline of n points, owned by the record's object.
    bool RegisterTerrainLines(int32_t k, const VectorF* points, int32_t n);
    bool IndexTerrainObjectLines(int32_t k);
    int32_t AddTerrainObject(TO* object);
    bool RegisterTerrainObjectLines(int32_t k);
    void AddTerrainObjectToCells(TO* object);
    // Takes record k's lines out and the object out of the cells of the
    // bounds it was entered with; false for a record that is not there.
    bool RemoveTerrainObject(TO* object, int32_t k, const VectorF& low, const VectorF& high);
    void FinishTerrainCells();
    bool IsPointInsideTerrain(const VectorF& point) const;
    void AddZoneTerrainObject(TO* object);
    RectF GetTerrainCellRect() const;
    int32_t AddMOObject(MO* mo);
    bool DelMOObject(int32_t k);
    bool RegisterMOObjectLines(int32_t k);
    bool IndexMOObjectLines(int32_t k);
    bool UnRegisterMOObjectLines(int32_t k);
    bool UnIndexMOObjectLines(int32_t k);

    bool RayCast(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT, TerrainLine** outTerrainLine,
                 MOLineRef** outMOLine, MO* ignoreMO, Assembly* ignoreAssembly, bool skipNoBounceMOs);
    bool FindNearestLineHit(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT,
                            TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* otherMO,
                            Assembly* ignoreAssembly, TO* ignoreOwner, bool* outOutside, bool skipNoBounceMOs,
                            const VectorF* velocity);
    // Starts fetching the line lists of the cell at a point, for a query soon after.
    void PrefetchCell(const VectorF& point) const;
    bool FindNearestLineHitOnMO(const VectorF& a, const VectorF& b, VectorF* outHit, TerrainLine** outTerrainLine,
                                MOLineRef** outMOLine, MO* mo, bool* outOutside);
    bool FindPushOutHit(const VectorF& a, const VectorF& b, const VectorF& c, VectorF* outHit, MO* mo);
    bool ComputeLineCollisions(const BasicArray<VectorF>& outline, LineContactList& contacts, bool includeTerrain,
                               bool includeMOs, TO* ignoreOwner, MO* mo, Assembly* assembly);
    int32_t CollectSegmentCrossings(const VectorF& a, const VectorF& b, MOContact* records, int32_t room,
                                    int32_t edge, bool includeTerrain, bool includeMOs, TO* ignoreOwner, MO* mo,
                                    Assembly* assembly);
    bool PairLineCrossings(LineContactList& contacts, BasicArray<PointGridRecord>& records,
                           BasicArray<int32_t>& stack);
    bool RemoveHiddenTerrainLines();
    bool SegmentHitsTerrain(const VectorF& a, const VectorF& b) const;
    // The segment crosses a line of an MO that does not belong to assembly.
    bool SegmentHitsOtherMO(const VectorF& a, const VectorF& b, const Assembly* assembly) const;
    bool FindLightBlockInCell(const RectF& segment, int32_t cell, VectorF* outHit, float* outT, bool* outIsMO);

    bool mInitialised = false;
    bool mEnabled = true;
    RectF mBounds{0.0f, 0.0f, 1024.0f, 1024.0f};
    int32_t mCellsX = 4096;
    int32_t mCellsY = 4096;
    int32_t mBlocksX = 64;
    int32_t mBlocksY = 64;
    int32_t mBlockShift = 6;
    int32_t mBlockCount = 4096;
    float mCellSize = 0.25f;
    float mFragmentSize = 1.0f;
    int32_t mFragmentsX = 1024;
    int32_t mFragmentsY = 1024;
    int32_t mShardRegionsX = 32;
    int32_t mShardRegionsY = 32;
    BasicArray<float> mFragmentCentres;
    BasicArray<float> mFragmentEdges;
    int32_t mCellCount = 16777216;
    int32_t mCellShift = 12;
    int32_t mFragmentShift = 10;
    int32_t mShardRegionShift = 5;
    int32_t mShardRegionCellShift = 7;
    int32_t mCellMask = 4095;
    int32_t mCellToFragmentShift = 2;
    GridLineIndex mTerrainLines;
    BasicArray<TerrainLine> mTerrainLineGeometry;
    IndexListPool mTerrainObjectsPerCell;
    BasicArray<TO*> mTerrainObjectPointers;
    int32_t mTerrainObjectsPerCellStep = 131072;
    GridWalker mWalker;
    bool mTerrainIndexReady = false;
    bool mTerrainEntered = false;  // the terrain objects are entered; cleared while edits wait
    GridLineIndex mMOLines;
    BasicArray<MOLineRef> mMOLineRefs;
    IndexListPool mBlockAssemblies;
    BasicArray<Assembly*> mAssemblyPointers;
    IndexListPool mFragmentZones;
    BasicArray<TO*> mZoneTerrainObjects;
    int32_t mZoneGrowStep = 65536;
    int32_t mNoZones = -1;
    int32_t mDefaultShardSlot = -1;
    BasicArray<int32_t> mShardSlots;
    BasicArray<VectorF> mGravityTable;
    bool mRadialGravity = false;
    VectorF mConstantGravity;
    VectorF mGravityCentre;
    float mGravityStrength = 0.0f;
    BasicArray<HeatingRecord> mHeatingField;
    float mTerrainLengthStat = -1.0f;
    int32_t mMemoryEstimate = 0;


private:
    // Cells of the rectangle spanned by the cells of a and b; false when either is outside.
    bool GetCellRect(const VectorF& a, const VectorF& b, RectI& cells) const;
    // The start the nearest-hit queries share: clears the line outputs, checks
    // the indexes, finds the cells (telling outOutside) and takes one stamp per
    // index searched. False when there is nothing to search.
    bool BeginNearestHit(const VectorF& a, const VectorF& b, TerrainLine** outTerrainLine, MOLineRef** outMOLine,
                         bool* outOutside, RectI& cells, int32_t& stamp, int32_t& moStamp);
};

}  // namespace SLV::test::dense
