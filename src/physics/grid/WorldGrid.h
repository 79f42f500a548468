// The world's uniform grid over (0, 0)-(1024, 1024): cells of 0.25 index the
// terrain and MO lines, fragments of 1 carry the fields, blocks of 16 list
// the assemblies. Per-cell and per-fragment tables are tiled (TiledTable.h)
// and the pools start small, so the grid holds memory in proportion to what
// is entered; resets and whole-grid passes visit only made tiles.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/IndexListPool.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "physics/grid/CellLists.h"
#include "physics/grid/ChunkedArray.h"
#include "physics/grid/GridLineIndex.h"
#include "physics/grid/TiledTable.h"
#include "physics/grid/GridWalker.h"
#include "physics/PhysicsLinks.h"
#include "render/Mesh.h"

namespace SLV {

class Assembly;
class LineContactList;
struct MOContact;
struct PointGridRecord;
class MO;
class TO;

// Either coordinate of a point outside the grid.
constexpr int32_t GridOutside = 2147483647;

// Cell of a world point from the float's bits: never rounds up, never
// converts an out-of-range float. Outside points give (GridOutside, GridOutside).
VectorI PointToGridCell(const VectorF& point);
VectorI PointToGridCellUnclamped(const VectorF& point);
VectorI PointToGridBlock(const VectorF& point);

struct TerrainLine
{
    VectorF mStart;
    VectorF mEnd;
    VectorF mNormal;
    float mAngle;
    float mDirectionSin;
    float mDirectionCos;
    TO* mOwner;
    int32_t mPointIndex;
    bool mHidden;
};

struct MOLineRef
{
    int32_t mEdge;
    // The MO's object in the grid (its mGridIndex when the line was made):
    // per-step tables indexed by it tell an MO's state without its record.
    int32_t mObject;
    MO* mMO;
};

// What the contact passes' queries read of the MO of a line they meet, by
// its grid object: the MO's record is 6 KB and each line met would read
// three of its cache lines. The step holds the table while those passes
// run, when none of it changes; the owner is the pass's own MO.
struct MOLineOwner
{
    const VectorF* mOutline = nullptr;
    const Assembly* mAssembly = nullptr;
    VectorF mPosition;
    float mSlippery = 0.0f;
    float mRestitution = 0.0f;
    float mInvMass = 0.0f;
    int32_t mOutlineCount = 0;
    // Its pair index has an entry in its pair flags: only then can a pair of it differ from the defaults.
    bool mPairFlagged = false;
    bool mDontBounceOffMOs = false;
    // It lets some particles through: the query reads the record for those rules.
    bool mParticleRules = false;

    static MOLineOwner Of(const MO& mo);
};

struct HeatingRecord
{
    float mHeat;
    float mMinTemperature;
    float mMaxTemperature;
};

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
    const int32_t* GetCellAtPoint(const VectorF& point) const;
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
    // The step's re-index of the moving MOs' lines: the records named in list
    // order, then entered at once, as UnIndex and Index of each in turn would
    // leave the chains.
    void StartMOReindex() { mReindexObjects.count = 0; }
    void AddToMOReindex(int32_t k) { mReindexObjects.Add(k); }
    // Sizes the table of each line's cells; then FindMOLineCells may run for
    // several records at once, each on its own thread, until FinishMOReindex.
    bool PrepareMOLineCells();
    // The cells of record k's lines into the table (writing only its lines'
    // rows); false, writing nothing, before PrepareMOLineCells or for a
    // wrong record.
    bool FindMOLineCells(int32_t k);
    // Finds the cells of the named records itself unless prepared.
    void FinishMOReindex();

    bool RayCast(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT, TerrainLine** outTerrainLine,
                 MOLineRef** outMOLine, MO* ignoreMO, Assembly* ignoreAssembly, bool skipNoBounceMOs);
    // Every colliding particle asks this: the choice of form is made here, in the caller.
    bool FindNearestLineHit(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT,
                            TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* otherMO,
                            Assembly* ignoreAssembly, TO* ignoreOwner, bool* outOutside, bool skipNoBounceMOs,
                            const VectorF* velocity)
    {
        return mMOLineOwnersHeld
                   ? NearestLineHit<true>(a, b, outHit, outT, outTerrainLine, outMOLine, otherMO, ignoreAssembly,
                                          ignoreOwner, outOutside, skipNoBounceMOs, velocity)
                   : NearestLineHit<false>(a, b, outHit, outT, outTerrainLine, outMOLine, otherMO, ignoreAssembly,
                                           ignoreOwner, outOutside, skipNoBounceMOs, velocity);
    }
    // Starts fetching the line lists of the cell at a point, for a query soon after.
    void PrefetchCell(const VectorF& point) const;
    // One pass over a batch of moves, positions[order[i]] by moves[i]: near[i]
    // is 0 where FindNearestLineHit would find no line of the asked kinds and
    // the move stays inside the grid, 1 where only the query can tell.
    void MarkMovesNearLines(const VectorF* positions, const int32_t* order, const VectorF* moves, int32_t n,
                            bool terrain, bool mos, uint8_t* near) const;
    bool FindNearestLineHitOnMO(const VectorF& a, const VectorF& b, VectorF* outHit, TerrainLine** outTerrainLine,
                                MOLineRef** outMOLine, MO* mo, bool* outOutside);
    bool FindPushOutHit(const VectorF& a, const VectorF& b, const VectorF& c, VectorF* outHit, MO* mo);
    bool ComputeLineCollisions(const BasicArray<VectorF>& outline, LineContactList& contacts, bool includeTerrain,
                               bool includeMOs, TO* ignoreOwner, MO* mo, Assembly* assembly);
    // The lines that a - b crosses, each once, stored up to room; returns how
    // many it found. Like the nearest-hit queries it writes nothing shared
    // (its marks are the thread's own), so threads may run them side by side.
    int32_t CollectSegmentCrossings(const VectorF& a, const VectorF& b, MOContact* records, int32_t room,
                                    int32_t edge, bool includeTerrain, bool includeMOs, TO* ignoreOwner, MO* mo,
                                    Assembly* assembly);
    bool PairLineCrossings(LineContactList& contacts, BasicArray<PointGridRecord>& records,
                           BasicArray<int32_t>& stack);
    bool RemoveHiddenTerrainLines();
    // Fills the table of line owners from every MO in the grid, for the
    // queries to read until the release; no allocation once grown.
    void HoldMOLineOwners();
    void ReleaseMOLineOwners();
    // The outline of the line's MO (count points, then the first again), from
    // the table while it is held, else from the record.
    const VectorF* LineOutline(const MOLineRef& ref, int32_t& count) const
    {
        if (const MOLineOwner* owner = HeldOwner(ref))
        {
            count = owner->mOutlineCount;
            return owner->mOutline;
        }
        return RecordOutline(ref, count);
    }
    static const VectorF* RecordOutline(const MOLineRef& ref, int32_t& count);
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
    ChunkedArray<TerrainLine> mTerrainLineGeometry;
    CellLists mTerrainObjectsPerCell;
    BasicArray<TO*> mTerrainObjectPointers;
    int32_t mTerrainObjectsPerCellStep = 131072;
    GridWalker mWalker;
    bool mTerrainIndexReady = false;
    bool mTerrainEntered = false;  // the terrain objects are entered; cleared while edits wait
    GridLineIndex mMOLines;
    ChunkedArray<MOLineRef> mMOLineRefs;
    // By grid object; read only while held.
    BasicArray<MOLineOwner> mMOLineOwners;
    bool mMOLineOwnersHeld = false;
    BasicArray<int32_t> mReindexObjects;
    // By line: the cells the re-index enters it in (x1 > x2: off the grid).
    BasicArray<GridLineIndex::CellRect> mMOLineCells;
    bool mMOLineCellsPrepared = false;
    IndexListPool mBlockAssemblies;
    BasicArray<Assembly*> mAssemblyPointers;
    CellLists mFragmentZones;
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
    TiledTable<HeatingRecord> mHeatingField;
    float mTerrainLengthStat = -1.0f;
    int32_t mMemoryEstimate = 0;

    // Debug meshes (WorldGridDebug.cpp): 0 terrain lines, 1 solid cells, 2 cell
    // lines, 3 radial guide, 4 heating, 5 zones, 6-9 guides every 1, 5, 25, 100.
    // TO lives above physics, so the zone builder asks the caller which are active.
    using ActiveZoneTest = bool (*)(const TO* object);
    bool BuildTerrainLinesMesh();
    bool BuildSolidCellsMesh();
    bool BuildCellLinesMesh();
    bool BuildGravityCircleMesh();
    bool BuildHeatingMesh();
    bool BuildZonesMesh(ActiveZoneTest isActiveZone);
    bool BuildGuideLineMeshes();
    // A load only marks the terrain-line, solid-cell and cell-line meshes stale;
    // GetDebugMesh builds a stale one when it is first asked for.
    void InvalidateWireMeshes();
    Mesh& GetDebugMesh(int32_t which);
    Mesh mDebugMeshes[10];
    bool mWireMeshStale[3] = {};

private:
    // Keeps a cell's terrain objects only where a line of theirs passes or the
    // cell's corner is inside them; a cell without lines becomes solid (-2) or empty.
    void FinishTerrainCell(int32_t cell);
    // Cells of the rectangle spanned by the cells of a and b; false when either is outside.
    bool GetCellRect(const VectorF& a, const VectorF& b, RectI& cells) const;
    // The start the nearest-hit queries share: clears the line outputs, checks
    // the indexes and finds the cells (telling outOutside). False when there
    // is nothing to search.
    // The table's entry of a line, or null where the record must be read.
    const MOLineOwner* HeldOwner(const MOLineRef& ref) const
    {
        return mMOLineOwnersHeld && uint32_t(ref.mObject) < uint32_t(mMOLineOwners.count)
                   ? &mMOLineOwners.data[ref.mObject]
                   : nullptr;
    }
    template <bool Held>
    bool NearestLineHit(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT,
                        TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* otherMO, Assembly* ignoreAssembly,
                        TO* ignoreOwner, bool* outOutside, bool skipNoBounceMOs, const VectorF* velocity);
    inline bool BeginNearestHit(const VectorF& a, const VectorF& b, TerrainLine** outTerrainLine, MOLineRef** outMOLine,
                                bool* outOutside, RectI& cells);
};

}  // namespace SLV
