/*
 * Keeps a square world of 1024 by 1024 units, cut into cells of 0.25, and answers where lines of
 * terrain and MOs are crossed, which terrain covers a point, and what gravity applies there. An
 * object goes in by steps: a number in a line index, a line record per outline edge with side data
 * at the same position, then entries in the cells of each line. Queries turn a segment into cells
 * and walk their entry chains for the nearest crossing; outline tests gather the crossings instead
 * and pair entries with exits. Init must come first, and many methods return at once while
 * mEnabled is false. RayCast and the terrain indexing share one walker member, while other queries
 * use per-thread marks.
 */
#include "physics/grid/WorldGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "foundation/SegmentCross.h"
#include "geometry/Polygon.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/PairFlags.h"

namespace SLV {

namespace {

// floor(4v), or GridOutside for a set sign bit (also -0.0 and negative NaN),
// v >= 1024, infinity and NaN. Times 4 is exact and truncation is floor for
// v >= 0, so one compare and one conversion suffice; every particle query
// takes four of these.
[[gnu::always_inline]] inline int32_t CoordinateToCell(float v)
{
    // Copying the bytes reads the sign without breaking the aliasing rules, and compiles to a
    // plain register move.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    // The upper limit is a negated less-than because a comparison with NaN is false: NaN then
    // lands on the outside branch, which v >= 1024 would let through to an undefined conversion.
    if ((bits & 0x80000000u) || !(v < 1024.0f))
        return GridOutside;
    // 10.3 gives 41.2 and so cell 41. The largest float below 1024 still stays below 4096 after
    // the exact multiplication, so results run from 0 to 4095.
    return int32_t(v * 4.0f);
}

// The line faces the segment d when d.y * e.x - e.y * d.x > 0.
bool Faces(const VectorF& d, const VectorF& e)
{
    // This is the negated dot product of d with the normal (e.y, -e.x), so a line faces a segment
    // that runs against its normal. For d = (1, 0), e = (0, -1) gives 1 and faces, while e = (0,
    // 1) gives -1 and does not. Parallel lines give 0 and face neither way.
    return d.mY * e.mX - e.mY * d.mX > 0.0f;
}

template <typename T>
int64_t Bytes(const BasicArray<T>& array)
{
    // Capacity counts rather than the used length, as the storage is what is held. Both factors
    // are widened before the product, so large arrays do not overflow 32 bits.
    return int64_t(array.capacity) * int64_t(sizeof(T));
}

// Free list over every node of pool (node k: next k + 1, previous k - 1), all heads -1.
void ChainFreeNodes(IndexListPool& pool, int32_t lists, int32_t nodes)
{
    pool.Init(lists, nodes - 1);
}

// PushFront that keeps the payload array as long as the node pool.
template <typename T>
int32_t PushWithPayload(CellLists& lists, BasicArray<T>& payload, int32_t list)
{
    const int32_t node = lists.PushFront(list);
    // The push may have enlarged the node pool, and callers write payload.data[node] straight
    // after, so the payload has to catch up first. A negative node means no room and is handed
    // back for the caller to test.
    if (node >= 0 && payload.count < lists.NodeRoom())
        payload.SetSize(lists.NodeRoom(), lists.NodeRoom());
    return node;
}

}  // namespace

namespace {

// Inlined into the queries, which look up two cells per segment.
[[gnu::always_inline]] inline VectorI CellOfPoint(const VectorF& point)
{
    // A point outside on either axis gets GridOutside in both components. Callers therefore test
    // mX alone, and code that changes this must keep both set.
    const int32_t x = CoordinateToCell(point.mX);
    if (x == GridOutside)
        return {GridOutside, GridOutside};
    const int32_t y = CoordinateToCell(point.mY);
    if (y == GridOutside)
        return {GridOutside, GridOutside};
    return {x, y};
}

[[gnu::always_inline]] inline VectorI ClampedCellOfPoint(const VectorF& point)
{
    VectorI cell = CellOfPoint(point);
    if (cell.mX != GridOutside && (cell.mX < 0 || cell.mX > 4095 || cell.mY < 0 || cell.mY > 4095))
        return {0, 0};
    return cell;
}

}  // namespace

// Callable form of the inlined lookup, for code that does its own range test, as PrefetchCell
// does.
VectorI PointToGridCellUnclamped(const VectorF& point)
{
    return CellOfPoint(point);
}

VectorI PointToGridCell(const VectorF& point)
{
    return ClampedCellOfPoint(point);
}

VectorI PointToGridBlock(const VectorF& point)
{
    const VectorI cell = PointToGridCell(point);
    // The mark for outside is returned before the shift, which would turn it into some other
    // number.
    if (cell.mX == GridOutside)
        return cell;
    // A block is 64 cells or 16 units wide. x = 100.0 lies in cell 400, and 400 >> 6 gives block
    // 6, which spans 96 to 112.
    return {cell.mX >> 6, cell.mY >> 6};
}

// The sizes and shifts are set first, since the index set-up and the resets below read them.
// Calling it again is allowed and starts a new empty world; Clear does just that.
void WorldGrid::Init()
{
    // These numbers depend on each other and on literals elsewhere. 4096 cells of 0.25 make 1024
    // units, and CoordinateToCell has both 1024 and the factor 4 written in. Each shift is the
    // base-2 logarithm of its count, so that x + (y << shift) numbers cells, fragments and blocks
    // row by row. Changing one size means changing its shift, its mask and those literals.
    mBounds = RectF(0.0f, 0.0f, 1024.0f, 1024.0f);
    mCellsX = mCellsY = 4096;
    mCellSize = 0.25f;
    mBlocksX = mBlocksY = 64;
    mBlockShift = 6;
    mBlockCount = 4096;
    mFragmentSize = 1.0f;
    mFragmentsX = mFragmentsY = 1024;
    mShardRegionsX = mShardRegionsY = 32;
    mCellCount = 16777216;
    mCellShift = 12;
    mFragmentShift = 10;
    mShardRegionShift = 5;
    mShardRegionCellShift = 7;
    mCellMask = 4095;
    // A fragment is 4 cells wide, so a cell coordinate shifted right by 2 gives its fragment: cell
    // 41 lies in fragment 10.
    mCellToFragmentShift = 2;

    mFragmentCentres.SetSize(mFragmentsX, mFragmentsX);
    // Fragment 3 spans 3 to 4 and has its centre at 3.5. The one table serves both axes, which
    // works because the fragment grid is square.
    for (int32_t i = 0; i < mFragmentsX; ++i)
        mFragmentCentres.data[i] = float(i) * mFragmentSize + 0.5f * mFragmentSize;
    // One more edge than fragments, so that the far side of the last one, 1024.0, is in the table
    // too.
    const int32_t edges = (mFragmentsX > mFragmentsY ? mFragmentsX : mFragmentsY) + 1;
    mFragmentEdges.SetSize(edges, edges);
    for (int32_t i = 0; i < edges; ++i)
        mFragmentEdges.data[i] = float(i) * mFragmentSize;

    // Init starts from nothing: what an earlier scene made is freed, not just emptied.
    if (mEnabled)
    {
        mTerrainLines.Init(mCellCount, 40000, 100000, 100000, 40000, mCellShift);
        mTerrainObjectsPerCell.Init(mCellCount, mCellShift, mTerrainObjectsPerCellStep);
        mTerrainObjectPointers.Free();
        mTerrainLineGeometry.Free();
        mMOLines.Init(mCellCount, 16384, 200000, 200000, 16384, mCellShift);
        mMOLineRefs.Free();
        mFragmentZones.Init(mFragmentsX * mFragmentsY, mFragmentShift, mZoneGrowStep);
        mZoneTerrainObjects.Free();
        mHeatingField.Init(mFragmentsX * mFragmentsY, mFragmentShift, HeatingRecord{});
    }
    // These resets do nothing while mEnabled is false, so a disabled grid still gets its sizes and
    // shard slots but no indexes.
    ResetTerrainIndex();
    ResetMOIndex();
    ResetAssemblyIndex();

    mDefaultShardSlot = -1;
    mShardSlots.SetSize(32 * 32, 32 * 32);
    for (int32_t i = 0; i < mShardSlots.count; ++i)
        mShardSlots.data[i] = -1;
    // Only the count drops, the storage stays. GetGravityFromField reads the table only at full
    // count, so this alone keeps old directions out of use until SetGravity fills it again.
    mGravityTable.SetSize(0, mGravityTable.capacity);
    ResetHeatingField(-1.0f, 1.0f);
    ClearFragmentIndex();
    UpdateMemoryEstimate();
    // Set last, as SetGravity and Clear take it as the sign that the sizes and the centre table
    // exist.
    mInitialised = true;
}

// Empties the terrain lines and opens the grid for AddTerrainObject, which refuses work until
// mTerrainIndexReady is set here.
void WorldGrid::ResetTerrainIndex()
{
    if (!mEnabled)
        return;
    mTerrainLines.Reset();
    // Geometry is found by line number, so its length follows the line records whenever these may
    // have changed.
    mTerrainLineGeometry.SetCount(mTerrainLines.mLines.count);
    mTerrainObjectsPerCell.Reset(mTerrainObjectsPerCellStep);
    mTerrainIndexReady = true;
    UpdateMemoryEstimate();
    // A negative length marks the cached sum as stale, so GetTerrainLengthStat works it out anew.
    mTerrainLengthStat = -1.0f;
}

// Drops the lines of the MOs together with the owners' table, whose rows are numbered by the
// objects that have just gone.
void WorldGrid::ResetMOIndex()
{
    if (!mEnabled)
        return;
    mMOLines.Reset();
    mMOLineRefs.SetCount(mMOLines.mLines.count);
    mMOLineOwnersHeld = false;
    UpdateMemoryEstimate();
}

// A list node's number is also the index of its pointer in mAssemblyPointers, so the two are
// rebuilt together. There are 10000 pointers, and AddAssembly refuses a node number beyond them.
void WorldGrid::ResetAssemblyIndex()
{
    if (!mEnabled)
        return;
    ChainFreeNodes(mBlockAssemblies, mBlockCount, 10001);
    mAssemblyPointers.SetSize(10000, 10000);
    for (int32_t i = 0; i < mAssemblyPointers.count; ++i)
        mAssemblyPointers.data[i] = nullptr;
    UpdateMemoryEstimate();
}

void WorldGrid::ClearFragmentIndex()
{
    if (!mEnabled)
        return;
    mFragmentZones.Reset(mZoneGrowStep);
    UpdateMemoryEstimate();
}

// Lighter than Init: it renews only the MO index, the assembly index and the shard slots. Terrain
// lines, zones, heat and gravity stay as they are.
void WorldGrid::ResetForScene()
{
    if (mEnabled)
    {
        ResetMOIndex();
        ResetAssemblyIndex();
    }
    mDefaultShardSlot = -1;
    // The present capacity is passed on when it is larger, so a table that has grown is not shrunk
    // and allocated again for each scene.
    mShardSlots.SetSize(32 * 32, mShardSlots.capacity > 32 * 32 ? mShardSlots.capacity : 32 * 32);
    for (int32_t i = 0; i < mShardSlots.count; ++i)
        mShardSlots.data[i] = -1;
}

// Before the first Init there is nothing to clear, and the call does nothing.
void WorldGrid::Clear()
{
    if (mInitialised)
        Init();
}

// The maximum comes first here, whereas AddTerrainHeat takes the minimum first. Both are plain
// floats, so the compiler does not notice a swap.
void WorldGrid::ResetHeatingField(float maxTemperature, float minTemperature)
{
    if (!mEnabled)
        return;
    mHeatingField.Reset({0.0f, minTemperature, maxTemperature});
    UpdateMemoryEstimate();
}

// Adds heat to the fragments whose centre lies within the outline. The bounding box of the outline
// picks the candidates and the point test decides. A fragment that is only partly covered, with
// its centre left out, gets nothing.
void WorldGrid::AddTerrainHeat(const BasicArray<VectorF>& outline, float heat, float minTemperature,
                               float maxTemperature)
{
    if (!mEnabled || outline.count <= 0 || mHeatingField.count < mFragmentsX * mFragmentsY)
        return;
    VectorF low = outline.data[0], high = outline.data[0];
    for (int32_t i = 1; i < outline.count; ++i)
    {
        low = VectorF(std::fmin(low.mX, outline.data[i].mX), std::fmin(low.mY, outline.data[i].mY));
        high = VectorF(std::fmax(high.mX, outline.data[i].mX), std::fmax(high.mY, outline.data[i].mY));
    }
    // Clipping to the world lets an outline that sticks out still heat the part inside. One that
    // lies wholly outside ends with a corner still off the grid, and the test below returns.
    low = VectorF(std::fmax(low.mX, mBounds.mP1.mX), std::fmax(low.mY, mBounds.mP1.mY));
    // A clipped corner at exactly 1024 would count as outside the grid, so it is drawn in a little
    // to 1023.999. It also keeps a box ending at 5.0 out of fragment 5, as 4.999 falls in cell 19
    // and so in fragment 4.
    high = VectorF(std::fmin(high.mX, mBounds.mP2.mX) - 0.001f, std::fmin(high.mY, mBounds.mP2.mY) - 0.001f);
    const VectorI lowCell = PointToGridCell(low);
    const VectorI highCell = PointToGridCell(high);
    if (lowCell.mX == GridOutside || highCell.mX == GridOutside)
        return;
    // Dividing a cell by 4 gives its fragment. Here i is the row and j the column, the reverse of
    // AddZoneTerrainObject.
    for (int32_t i = lowCell.mY / 4; i <= highCell.mY / 4; ++i)
        for (int32_t j = lowCell.mX / 4; j <= highCell.mX / 4; ++j)
        {
            const VectorF centre(mFragmentCentres.data[j], mFragmentCentres.data[i]);
            if (!IsPointInsidePoints(centre, outline.data, outline.count))
                continue;
            HeatingRecord& record = mHeatingField.At(j + (i << mFragmentShift));
            // Heat adds up over calls, so outlines that overlap warm their shared fragments more
            // than once.
            record.mHeat += heat;
            record.mMaxTemperature = std::fmin(record.mMaxTemperature, maxTemperature);
            record.mMinTemperature = std::fmin(record.mMinTemperature, minTemperature);
        }
    UpdateMemoryEstimate();
}

// Sets constant or radial gravity. For radial gravity it also fills one vector per fragment, which
// GetGravityFromField reads in place of a square root per query.
void WorldGrid::SetGravity(bool radial, const VectorF& constantVector, const VectorF& centre, float strength)
{
    if (!mInitialised)
        return;
    // Compared before the members are overwritten. The constant vector is left out because the
    // radial table does not depend on it.
    const bool changed = radial != mRadialGravity || !(centre == mGravityCentre) || strength != mGravityStrength;
    mRadialGravity = radial;
    mConstantGravity = constantVector;
    mGravityCentre = centre;
    mGravityStrength = strength;
    if (!radial)
    {
        mGravityTable.Free();
        return;
    }
    // The table holds 1024 * 1024 = 1048576 vectors, so it is rebuilt only when an input changed
    // or when it is not at full length, as after Init.
    const int32_t fragments = mFragmentsX * mFragmentsY;
    if (!changed && mGravityTable.count == fragments)
        return;
    // Without a table of full length, GetGravityFromField goes to GetGravityAt, so radial gravity
    // goes on working at a higher cost.
    if (!mGravityTable.SetSize(fragments, fragments))
        return;
    for (int32_t i = 0; i < mFragmentsY; ++i)
        for (int32_t j = 0; j < mFragmentsX; ++j)
        {
            // The vector points from the fragment towards the centre and is scaled to the
            // strength, whatever the distance. With v = (3, 4), d is 5, and a strength of 10 gives
            // (6, 8).
            const VectorF v = mGravityCentre - VectorF(mFragmentCentres.data[j], mFragmentCentres.data[i]);
            const float d = v.GetLength();
            // At the centre itself there is no direction and the division would give NaN, so a
            // fixed pull along x stands in. GetGravityAt uses the same rule and has to stay in
            // step with it.
            mGravityTable.data[j + (i << mFragmentShift)] =
                d == 0.0f ? VectorF(mGravityStrength, 0.0f)
                          : VectorF(v.mX * (mGravityStrength / d), v.mY * (mGravityStrength / d));
        }
    UpdateMemoryEstimate();
}

// Works the pull out for the exact point, anywhere in or outside the grid, without the table.
VectorF WorldGrid::GetGravityAt(const VectorF& point) const
{
    if (!mRadialGravity)
        return mConstantGravity;
    const VectorF v = mGravityCentre - point;
    const float d = v.GetLength();
    if (d == 0.0f)
        return VectorF(mGravityStrength, 0.0f);
    return VectorF(v.mX * (mGravityStrength / d), v.mY * (mGravityStrength / d));
}

// Quicker and coarser than GetGravityAt: points in one fragment share the direction of its centre.
// A point off the grid, or a table not at full length, falls through to the exact calculation.
VectorF WorldGrid::GetGravityFromField(const VectorF& point) const
{
    if (!mRadialGravity)
        return mConstantGravity;
    if (mEnabled && mGravityTable.count == mFragmentsX * mFragmentsY)
    {
        const VectorI cell = PointToGridCell(point);
        // Cell (41, 8) lies in fragment (10, 2), which is entry 2 * 1024 + 10 = 2058.
        if (cell.mX != GridOutside)
            return mGravityTable.data[((cell.mY >> 2) << 10) + (cell.mX >> 2)];
    }
    return GetGravityAt(point);
}

float WorldGrid::GetGravityAngleAt(const VectorF& point) const
{
    const VectorF g = GetGravityAt(point);
    // The quarter turn makes gravity along (0, -1) give angle 0 and gravity along (0, 1) give pi.
    // The sum is not wrapped, so it can run from -pi/2 to 3pi/2.
    return std::atan2(g.mY, g.mX) + 1.5707964f;
}

// What comes back is the address of the list head for the fragment around the point, not for its
// fine cell. The address points into the grid's own storage, so it should not be held across a
// reset. Points off the grid get the address of mNoZones, so there is no null to test.
const int32_t* WorldGrid::GetCellAtPoint(const VectorF& point) const
{
    const VectorI cell = PointToGridCell(point);
    if (cell.mX == GridOutside || mFragmentZones.mHeads.count < mFragmentsX * mFragmentsY)
        return &mNoZones;
    return &mFragmentZones.mHeads[(cell.mX >> 2) + ((cell.mY >> 2) << mFragmentShift)];
}

// Files an assembly under the block of its approximate position; calling it again moves it to its
// present block. One off the grid is filed under block 0 rather than refused.
int32_t WorldGrid::AddAssembly(Assembly* assembly)
{
    if (!mEnabled || !assembly)
        return -1;
    VectorI block = PointToGridBlock(GetAssemblyApproxPos(assembly));
    if (block.mX == GridOutside)
        block = VectorI(0, 0);
    // The old node goes first, since finding it takes the reference and the fragment held on the
    // assembly, and both are overwritten below.
    if (AssemblyWorldGridRef(assembly) >= 0)
        DelAssembly(AssemblyWorldGridRef(assembly));
    // Block (6, 2) becomes list 6 + 2 * 64 = 134.
    const int32_t index = block.mX + (block.mY << mBlockShift);
    const int32_t node = mBlockAssemblies.PushFront(index);
    if (node < 0 || node >= mAssemblyPointers.count)
        return -1;
    mAssemblyPointers.data[node] = assembly;
    // DelAssembly needs both values: the node, and the list it hangs in, as the position may have
    // changed by then.
    AssemblyWorldGridRef(assembly) = node;
    AssemblyWorldGridFragment(assembly) = index;
    return node;
}

// Takes an assembly out by its node. It returns false only for a number out of range or an empty
// slot.
bool WorldGrid::DelAssembly(int32_t node)
{
    if (node < 0 || node >= mBlockAssemblies.mNodes.count - 1 || node >= mAssemblyPointers.count)
    {
        SLVLogger::Error("WorldGrid::DelAssembly - wrong index");
        return false;
    }
    Assembly* assembly = mAssemblyPointers.data[node];
    if (!assembly)
    {
        SLVLogger::Error("WorldGrid::DelAssembly - nullptr");
        return false;
    }
    mAssemblyPointers.data[node] = nullptr;
    // The node is unlinked only if the assembly still names it, because Remove with the wrong list
    // would damage another block's chain. On a mismatch it is logged, and the pointer and the
    // reference are cleared all the same.
    if (AssemblyWorldGridRef(assembly) == node && AssemblyWorldGridFragment(assembly) >= 0)
        mBlockAssemblies.Remove(node, AssemblyWorldGridFragment(assembly));
    else
        SLVLogger::Error("WorldGrid::DelAssembly - wrong reference");
    AssemblyWorldGridRef(assembly) = -1;
    return true;
}

// Appends the assemblies of one block to out without emptying it first, so a caller can gather
// several blocks in a row. The argument is a block number as formed in AddAssembly. A node without
// a pointer is logged and skipped, and the result is still true.
bool WorldGrid::GetAssembliesAtFragment2(int32_t block, BasicArray<Assembly*>& out) const
{
    if (block < 0 || block >= mBlockCount || block >= mBlockAssemblies.mHeads.count)
    {
        SLVLogger::Error("GetAssembliesAtFragment2 wrong fragment");
        return false;
    }
    for (int32_t node = mBlockAssemblies.mHeads.data[block]; node >= 0; node = mBlockAssemblies.mNodes.data[node].next)
    {
        Assembly* assembly = node < mAssemblyPointers.count ? mAssemblyPointers.data[node] : nullptr;
        if (!assembly)
        {
            SLVLogger::Error("GetAssembliesAtFragment2 null assembly");
            continue;
        }
        out.Add(assembly);
    }
    return true;
}

// Sums the storage held in 64 bits and stops at INT32_MAX, so a large world shows as the limit and
// not as a negative number. Methods that can enlarge a table call it at their end.
void WorldGrid::UpdateMemoryEstimate()
{
    int64_t bytes = mTerrainLineGeometry.Bytes() + mMOLineRefs.Bytes() + mTerrainLines.Bytes() + mMOLines.Bytes();
    bytes += Bytes(mFragmentCentres) + Bytes(mFragmentEdges) + Bytes(mShardSlots);
    bytes += Bytes(mGravityTable) + Bytes(mZoneTerrainObjects) + Bytes(mAssemblyPointers) +
             Bytes(mTerrainObjectPointers) + mHeatingField.Bytes();
    bytes += mFragmentZones.Bytes() + mTerrainObjectsPerCell.Bytes();
    bytes += Bytes(mBlockAssemblies.mNodes) + Bytes(mBlockAssemblies.mHeads);
    mMemoryEstimate = bytes > INT32_MAX ? INT32_MAX : int32_t(bytes);
}

// Returns 0.3 times the total length of the terrain lines in the index, worked out on the first
// call and then kept. Lines of total length 1000 give 300.
float WorldGrid::GetTerrainLengthStat()
{
    if (mTerrainLengthStat >= 0.0f)
        return mTerrainLengthStat;
    // Summed in double, since adding many short lengths to a large float would lose them to
    // rounding.
    double sum = 0.0;
    const GridLineIndex& index = mTerrainLines;
    for (int32_t k = index.mFirstObject; k >= 0; k = index.mObjects.data[k].mNext)
        for (int32_t line = index.mObjects.data[k].mFirstLine; line >= 0; line = index.mLines.data[line].mNext)
        {
            const TerrainLine& geometry = mTerrainLineGeometry[line];
            sum += double((geometry.mEnd - geometry.mStart).GetLength());
        }
    mTerrainLengthStat = float(0.3 * sum);
    return mTerrainLengthStat;
}

// Makes one line record per outline edge for object k and works out its geometry once, so queries
// only read it. It refuses an object that has lines already, as its old chain would be lost, and
// an outline of fewer than three points.
bool WorldGrid::RegisterTerrainLines(int32_t k, const VectorF* points, int32_t n)
{
    if (!mEnabled || !mTerrainLines.IsObject(k) || mTerrainLines.mObjects.data[k].mFirstLine >= 0 || n < 3)
        return false;
    const int32_t first = mTerrainLines.AllocLines(k, n);
    // Done before the failure return below, so that geometry and line records keep the same length
    // even if AllocLines enlarged the records and then failed.
    if (mTerrainLineGeometry.count != mTerrainLines.mLines.count)
        mTerrainLineGeometry.SetCount(mTerrainLines.mLines.count);
    if (first < 0)
        return false;
    TO* owner = static_cast<TO*>(mTerrainLines.mObjects.data[k].mObject);
    int32_t line = first;
    for (int32_t i = 0; i < n; ++i)
    {
        if (line < 0)
        {
            SLVLogger::Error("WorldGrid::RegisterTerrainObjectLines() indexed array error");
            break;
        }
        TerrainLine& geometry = mTerrainLineGeometry[line];
        geometry.mHidden = false;
        geometry.mOwner = owner;
        geometry.mPointIndex = i;
        geometry.mStart = points[i];
        // Edge i runs from point i to point i + 1, and the last one closes the ring: with four
        // points, edge 3 goes from point 3 back to point 0.
        geometry.mEnd = points[i + 1 < n ? i + 1 : 0];
        VectorF e = geometry.mEnd - geometry.mStart;
        const float length = e.GetLength();
        // Two equal neighbouring points give an edge of length zero. It keeps a zero vector here
        // instead of a division by zero.
        if (length > 0.0f)
            e = VectorF(e.mX / length, e.mY / length);
        // The normal is the edge turned by a quarter turn: edge (0, -1) has normal (-1, 0). Faces
        // relies on this turn, as does the normal made in CollectSegmentCrossings.
        geometry.mNormal = VectorF(e.mY, -e.mX);
        geometry.mAngle = std::atan2(geometry.mNormal.mY, geometry.mNormal.mX);
        // A quarter turn on from the normal is the direction of the edge itself. The sine
        // therefore equals the edge's y and the cosine its x, up to rounding.
        geometry.mDirectionSin = std::sin(geometry.mAngle + 1.57079632679489662f);
        geometry.mDirectionCos = std::cos(geometry.mAngle + 1.57079632679489662f);
        line = mTerrainLines.mLines.data[line].mNext;
    }
    return true;
}

// Enters each line of the object in the cells that the walker passes from start to end. This is
// tighter than the rectangle used for MOs. The first line with an end off the grid stops it with
// false, and entries made up to then stay.
bool WorldGrid::IndexTerrainObjectLines(int32_t k)
{
    if (!mEnabled || !mTerrainLines.IsObject(k) || mTerrainLines.mObjects.data[k].mFirstLine < 0)
        return false;
    for (int32_t line = mTerrainLines.mObjects.data[k].mFirstLine; line >= 0;
         line = mTerrainLines.mLines.data[line].mNext)
    {
        const TerrainLine& geometry = mTerrainLineGeometry[line];
        GridWalker::Start(mWalker, geometry.mStart, geometry.mEnd);
        if (mWalker.mStartCellX == GridOutside || mWalker.mEndCellX == GridOutside)
            return false;
        do
        {
            // A step beyond the grid must not be turned into an index: x = 4096 in row 0 would
            // name cell 0 of row 1. It is passed on as -1 instead.
            const bool inside = mWalker.mCellX >= 0 && mWalker.mCellX <= mCellMask && mWalker.mCellY >= 0 &&
                                mWalker.mCellY <= mCellMask;
            mTerrainLines.AddCellEntry(line, inside ? mWalker.mCellX + (mWalker.mCellY << mCellShift) : -1);
        } while (GridWalker::Step(mWalker));
    }
    mTerrainLines.ReleaseEmptiedTiles();
    return true;
}

// Takes a terrain object in completely or not at all: a single outline point off the grid refuses
// it and marks the object as outside. Otherwise it returns the object's number, which
// RemoveTerrainObject needs later.
int32_t WorldGrid::AddTerrainObject(TO* object)
{
    if (!mEnabled || !mTerrainIndexReady || !object)
        return -1;
    const BasicArray<VectorF>& outline = GetTerrainOutline(object);
    for (int32_t i = outline.count - 1; i >= 0; --i)
        if (PointToGridCell(outline.data[i]).mX == GridOutside)
        {
            SetTerrainOutsideGrid(object, true);
            return -1;
        }
    SetTerrainOutsideGrid(object, false);
    const int32_t k = mTerrainLines.AddObject(object);
    if (k < 0)
        return -1;
    SetTerrainGridIndex(object, k);
    // Records come before cells, because the indexing walks the line chain that this call creates.
    RegisterTerrainObjectLines(k);
    IndexTerrainObjectLines(k);
    UpdateMemoryEstimate();
    return k;
}

// Makes the line records from the object's outline and, once these exist, lists the object in its
// cells for point tests.
bool WorldGrid::RegisterTerrainObjectLines(int32_t k)
{
    if (!mEnabled || !mTerrainLines.IsObject(k) || mTerrainLines.mObjects.data[k].mFirstLine >= 0)
        return false;
    TO* object = static_cast<TO*>(mTerrainLines.mObjects.data[k].mObject);
    if (!object)
        return false;
    const BasicArray<VectorF>& outline = GetTerrainOutline(object);
    if (!RegisterTerrainLines(k, outline.data, outline.count))
        return false;
    AddTerrainObjectToCells(object);
    return true;
}

// Lists the object in each cell of its bounding box, which is more than it touches;
// FinishTerrainCells thins the lists later. Bounds from (1, 1) to (2, 2) cover cells 4 to 8 on
// both axes, so 25 nodes.
void WorldGrid::AddTerrainObjectToCells(TO* object)
{
    if (!mEnabled || !object)
        return;
    VectorF low, high;
    GetTerrainBounds(object, low, high);
    RectI cells;
    if (!GetCellRect(low, high, cells))
        return;
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t node = PushWithPayload(mTerrainObjectsPerCell, mTerrainObjectPointers, x + (y << mCellShift));
            if (node >= 0)
                mTerrainObjectPointers.data[node] = object;
        }
}

// The bounds are those the object was listed with. They are passed in because the cells are found
// from them, and a smaller box would leave nodes that still point to the object. The object must
// match number k, or nothing is removed.
bool WorldGrid::RemoveTerrainObject(TO* object, int32_t k, const VectorF& low, const VectorF& high)
{
    if (!mEnabled || !object || !mTerrainLines.IsObject(k) || mTerrainLines.mObjects.data[k].mObject != object)
        return false;
    mTerrainLines.RemoveObject(k);
    mTerrainLengthStat = -1.0f;
    RectI cells;
    // The lines are already gone by now, so bounds off the grid still count as success.
    if (!GetCellRect(low, high, cells))
        return true;
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t cell = x + (y << mCellShift);
            // Remove hands back the node to go on with, so the loop does not read a node after it
            // has been freed.
            for (int32_t node = mTerrainObjectsPerCell.GetHead(cell); node >= 0;)
                node = mTerrainObjectPointers.data[node] == object ? mTerrainObjectsPerCell.Remove(node, cell)
                                                                     : mTerrainObjectsPerCell.GetNext(node);
        }
    return true;
}

// Settles the cells for quick point tests once the terrain objects and their lines are in. Cells
// with an empty or already decided list are passed over, so a second run leaves earlier results
// alone.
void WorldGrid::FinishTerrainCells()
{
    if (!mEnabled || mTerrainObjectsPerCell.mHeads.count < mCellCount || mTerrainLines.mCellHeads.count < mCellCount)
        return;
    // Each cell is decided on its own, so the made tiles may come in any order.
    TiledTable<int32_t>& heads = mTerrainObjectsPerCell.mHeads;
    heads.VisitMadeTiles([&](int32_t tile) {
        for (int32_t offset = TiledTable<int32_t>::TileCells - 1; offset >= 0; --offset)
        {
            const int32_t i = heads.CellOf(tile, offset);
            if (heads[i] < 0)
                continue;
            FinishTerrainCell(i);
        }
    });
    UpdateMemoryEstimate();
}

// Decides one cell. If no terrain line runs through it, the cell is covered alike all over, and
// the answer is stored in the head itself. Otherwise the list is cut down to the objects that
// matter there.
void WorldGrid::FinishTerrainCell(int32_t i)
{
    int32_t& head = mTerrainObjectsPerCell.mHeads.At(i);
    // The corner with the lowest coordinates. Cell 32808 is column 40 and row 8, so its corner is
    // (10.0, 2.0).
    const VectorF corner(float(i & mCellMask) * 0.25f, float(i >> mCellShift) * 0.25f);
    const int32_t firstLine = mTerrainLines.mCellHeads[i];
    // No edge crosses this cell, so being inside an object cannot change within it, and one corner
    // answers for each of its points.
    if (firstLine < 0)
    {
        bool inside = false;
        for (int32_t node = head; node >= 0; node = mTerrainObjectsPerCell.mNodes.data[node].next)
        {
            const BasicArray<VectorF>& outline = GetTerrainOutline(mTerrainObjectPointers.data[node]);
            if (!inside && outline.count > 2 && IsPointInsidePoints(corner, outline.data, outline.count))
                inside = true;
        }
        // head refers to the list's own head, which Remove moves on, so the loop ends when the
        // list is empty. The nodes go back to the pool before the head gets its special value.
        while (head >= 0)
            mTerrainObjectsPerCell.Remove(head, i);
        // -2 stands for a cell wholly inside terrain and -1 for an empty one. Both are negative,
        // so loops over nodes stop at once, and IsPointInsideTerrain tests for -2 before its loop.
        head = inside ? -2 : -1;
        return;
    }
    for (int32_t node = head; node >= 0;)
    {
        // Read before a possible Remove, which puts the node to other use.
        const int32_t next = mTerrainObjectsPerCell.mNodes.data[node].next;
        TO* object = mTerrainObjectPointers.data[node];
        bool keep = false;
        // An object with a line in the cell may cover only part of it, so it has to stay for the
        // exact test.
        for (int32_t e = firstLine; e >= 0 && !keep; e = mTerrainLines.mCellEntries.data[e].mNext)
            keep = mTerrainLineGeometry[mTerrainLines.mCellEntries.data[e].mLine].mOwner == object;
        // Without a line here the object covers the whole cell or none of it, and the corner tells
        // which.
        if (!keep)
        {
            const BasicArray<VectorF>& outline = GetTerrainOutline(object);
            keep = outline.count > 2 && IsPointInsidePoints(corner, outline.data, outline.count);
        }
        if (!keep)
            mTerrainObjectsPerCell.Remove(node, i);
        node = next;
    }
}

// A cell marked -2 answers without reading an outline. In a listed cell the outlines are tested
// one by one until one holds the point. Before FinishTerrainCells the answer comes from longer
// lists, as these still go by bounding box.
bool WorldGrid::IsPointInsideTerrain(const VectorF& point) const
{
    const VectorI cell = PointToGridCell(point);
    if (!mEnabled || cell.mX == GridOutside || mTerrainObjectsPerCell.mHeads.count < mCellCount)
        return false;
    const int32_t head = mTerrainObjectsPerCell.mHeads[cell.mX + (cell.mY << mCellShift)];
    if (head == -2)
        return true;
    for (int32_t node = head; node >= 0; node = mTerrainObjectsPerCell.mNodes.data[node].next)
    {
        const BasicArray<VectorF>& outline = GetTerrainOutline(mTerrainObjectPointers.data[node]);
        if (outline.count > 2 && IsPointInsidePoints(point, outline.data, outline.count))
            return true;
    }
    return false;
}

// Lists the object under each fragment whose centre it covers, so a fragment belongs to a zone as
// a whole or not at all. The box is clipped to the world and drawn in as in AddTerrainHeat.
void WorldGrid::AddZoneTerrainObject(TO* object)
{
    if (!mEnabled || !object || mFragmentZones.mHeads.count < mFragmentsX * mFragmentsY)
        return;
    const BasicArray<VectorF>& outline = GetTerrainOutline(object);
    VectorF low, high;
    GetTerrainBounds(object, low, high);
    low = VectorF(std::fmax(low.mX, mBounds.mP1.mX), std::fmax(low.mY, mBounds.mP1.mY));
    high = VectorF(std::fmin(high.mX, mBounds.mP2.mX) - 0.001f, std::fmin(high.mY, mBounds.mP2.mY) - 0.001f);
    const VectorI lowCell = PointToGridCell(low);
    const VectorI highCell = PointToGridCell(high);
    if (lowCell.mX == GridOutside || highCell.mX == GridOutside)
        return;
    for (int32_t i = lowCell.mX / 4; i <= highCell.mX / 4; ++i)
        for (int32_t j = lowCell.mY / 4; j <= highCell.mY / 4; ++j)
        {
            const VectorF centre(mFragmentCentres.data[i], mFragmentCentres.data[j]);
            if (!IsPointInsidePoints(centre, outline.data, outline.count))
                continue;
            const int32_t node = PushWithPayload(mFragmentZones, mZoneTerrainObjects, i + (j << mFragmentShift));
            // The head that GetCellAtPoint hands out leads to nodes, and this array turns a node
            // number into its object.
            if (node >= 0)
                mZoneTerrainObjects.data[node] = object;
        }
    UpdateMemoryEstimate();
}

// Gives the smallest rectangle of whole cells that holds the terrain lines, in world units, or a
// default rectangle if there are none.
RectF WorldGrid::GetTerrainCellRect() const
{
    if (!mEnabled || mTerrainLines.mCellHeads.count < mCellCount)
        return RectF();
    const TiledTable<int32_t>& heads = mTerrainLines.mCellHeads;
    // The limits start inverted, so the first cell found sets all four, and lastRow still at -1
    // means none was found.
    int32_t firstRow = mCellsY, lastRow = -1, firstColumn = mCellsX, lastColumn = -1;
    heads.VisitMadeTiles([&](int32_t tile) {
        for (int32_t offset = 0; offset < TiledTable<int32_t>::TileCells; ++offset)
        {
            const int32_t cell = heads.CellOf(tile, offset);
            if (heads[cell] < 0)
                continue;
            const int32_t x = cell & mCellMask, y = cell >> mCellShift;
            firstRow = y < firstRow ? y : firstRow;
            lastRow = y > lastRow ? y : lastRow;
            firstColumn = x < firstColumn ? x : firstColumn;
            lastColumn = x > lastColumn ? x : lastColumn;
        }
    });
    if (lastRow < 0)
        return RectF();
    // The far side takes one cell more, as a cell number names its low side: columns 4 to 7 give
    // 1.0 to 2.0.
    return RectF(float(firstColumn) * 0.25f, float(firstRow) * 0.25f, float(lastColumn + 1) * 0.25f,
                 float(lastRow + 1) * 0.25f);
}

// Gives the MO a number, stores it and the grid on the MO, then makes its lines and enters them in
// cells. The number is returned even if the lines were refused, so the MO can be in the index
// without being hit.
int32_t WorldGrid::AddMOObject(MO* mo)
{
    if (!mEnabled || !mo)
        return -1;
    // The owners' table holds for the MOs it was filled from.
    mMOLineOwnersHeld = false;
    const int32_t k = mMOLines.AddObject(mo);
    if (k < 0)
        return -1;
    mo->mGridIndex = k;
    mo->mGrid = this;
    RegisterMOObjectLines(k);
    IndexMOObjectLines(k);
    return k;
}

// The MO's own number is cleared before the index drops the object, so that the MO does not keep a
// number which may go to another one.
bool WorldGrid::DelMOObject(int32_t k)
{
    if (!mEnabled)
        return false;
    if (!mMOLines.IsObject(k))
    {
        SLVLogger::Error("DelMOObject - wrong index");
        return false;
    }
    MO* mo = static_cast<MO*>(mMOLines.mObjects.data[k].mObject);
    if (!mo)
        return false;
    mMOLineOwnersHeld = false;
    mo->mGridIndex = -1;
    return mMOLines.RemoveObject(k);
}

// Makes one record per edge that says whose edge it is, without coordinates. When the MO moves,
// its records stay good and only the cells have to be found anew. It refuses an MO that has lines
// already and one of fewer than three points.
bool WorldGrid::RegisterMOObjectLines(int32_t k)
{
    if (!mEnabled)
        return false;
    if (!mMOLines.IsObject(k))
    {
        SLVLogger::Error("RegisterMOObjectLines - wrong index");
        return false;
    }
    if (mMOLines.mObjects.data[k].mFirstLine >= 0)
        return false;
    mMOLineOwnersHeld = false;
    MO* mo = static_cast<MO*>(mMOLines.mObjects.data[k].mObject);
    if (!mo)
    {
        SLVLogger::Error("RegisterMOObjectLines - pMO is null");
        return false;
    }
    const int32_t n = mo->mOutline.count;
    if (n <= 2)
    {
        SLVLogger::Error("RegisterMOObjectLines - wrong MO");
        return false;
    }
    const int32_t first = mMOLines.AllocLines(k, n);
    if (mMOLineRefs.count != mMOLines.mLines.count)
        mMOLineRefs.SetCount(mMOLines.mLines.count);
    if (first < 0)
    {
        SLVLogger::Error("RegisterMOObjectLines - wrong element");
        return false;
    }
    int32_t line = first;
    for (int32_t i = 0; i < n; ++i)
    {
        if (line < 0)
        {
            SLVLogger::Error("WorldGrid::RegisterMOObjectLines() indexed array error");
            break;
        }
        // Edge i is later read as outline points i and i + 1 without wrapping. For the last edge
        // that is the slot just past the count, so an MO's outline storage has to hold its closing
        // point there.
        mMOLineRefs[line] = {i, k, mo};
        line = mMOLines.mLines.data[line].mNext;
    }
    UpdateMemoryEstimate();
    return true;
}

// Enters each line in all cells of its bounding rectangle, also those it does not cross. From
// (1.0, 1.0) to (1.6, 1.3) that is cells 4 to 6 by 4 to 5, so six entries. A line off the grid
// stops the work with false; lines before it stay entered.
bool WorldGrid::IndexMOObjectLines(int32_t k)
{
    if (!mEnabled)
        return false;
    if (!mMOLines.IsObject(k))
    {
        SLVLogger::Error("IndexMOObjectLines - wrong index");
        return false;
    }
    if (mMOLines.mObjects.data[k].mFirstLine < 0)
        return false;
    // Moving MOs reach new tiles of cells; the estimate follows only when the index grew.
    const int64_t held = mMOLines.Bytes();
    bool indexed = true;
    for (int32_t line = mMOLines.mObjects.data[k].mFirstLine; line >= 0; line = mMOLines.mLines.data[line].mNext)
    {
        const MOLineRef& ref = mMOLineRefs[line];
        RectI cells;
        indexed = GetCellRect(ref.mMO->mOutline.data[ref.mEdge], ref.mMO->mOutline.data[ref.mEdge + 1], cells);
        if (!indexed)
            break;
        for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
            for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
                mMOLines.AddCellEntry(line, x + (y << mCellShift));
    }
    mMOLines.ReleaseEmptiedTiles();
    if (mMOLines.Bytes() != held)
        UpdateMemoryEstimate();
    return indexed;
}

namespace {

// A query without the table reads the record as it meets a line: the pair
// and particle tests then always ask the record, as the flags cannot say.
[[gnu::always_inline]] inline MOLineOwner ReadLineOwner(const MO& mo)
{
    MOLineOwner o;
    o.mOutline = mo.mOutline.data;
    o.mAssembly = mo.mAssemblyLinked;
    o.mPosition = mo.mPosition;
    o.mSlippery = mo.mSlippery;
    o.mRestitution = mo.mRestitution;
    o.mInvMass = mo.mInvMass;
    o.mOutlineCount = mo.mOutline.count;
    o.mPairFlagged = true;
    o.mDontBounceOffMOs = mo.mDontBounceOffMOs;
    o.mParticleRules = true;
    return o;
}

}  // namespace

// Copies what the line queries need from one MO, so that they read one compact row per line and
// not the whole record. The two flags tell whether the slower questions to the record can be left
// out.
MOLineOwner MOLineOwner::Of(const MO& mo)
{
    MOLineOwner o = ReadLineOwner(mo);
    // The row number is checked before the table is asked. An MO without a table or with a number
    // out of range counts as having no entries.
    o.mPairFlagged = mo.mPairs && mo.mPairIndex >= 0 && mo.mPairIndex < mo.mPairRowCount &&
                     mo.mPairs->HasEntries(mo.mPairIndex);
    o.mParticleRules = mo.mDontCollideParticlesSpeedFlag || mo.mDontCollideParticlesPercFlag;
    return o;
}

// Fills one row per MO in use ahead of a run of queries. The outline is held as a pointer, so
// points changed in place are seen, but position, mass and flags are copies. Fill it again after
// those change. Adding, removing or registering an MO and resetting the index switch the table
// off.
void WorldGrid::HoldMOLineOwners()
{
    mMOLineOwnersHeld = false;
    const int32_t n = mMOLines.mObjects.count;
    // Grows by half and 64 more: 200 objects get room for 364, so a slowly rising number does not
    // allocate each time. If that fails the table stays off and queries read the MO records.
    if (n > mMOLineOwners.capacity && !mMOLineOwners.SetSize(0, n + n / 2 + 64))
        return;
    mMOLineOwners.SetSize(n, mMOLineOwners.capacity);
    // Only objects in use have lines a query can meet.
    for (int32_t k = mMOLines.mFirstObject; k >= 0 && k < n; k = mMOLines.mObjects.data[k].mNext)
    {
        const MO* mo = static_cast<const MO*>(mMOLines.mObjects.data[k].mObject);
        mMOLineOwners.data[k] = mo ? MOLineOwner::Of(*mo) : MOLineOwner();
    }
    mMOLineOwnersHeld = true;
}

// Only the flag changes. The storage stays for the next HoldMOLineOwners.
void WorldGrid::ReleaseMOLineOwners()
{
    mMOLineOwnersHeld = false;
}

// Reads the outline straight from the MO, with zero and null for a reference that has none.
const VectorF* WorldGrid::RecordOutline(const MOLineRef& ref, int32_t& count)
{
    count = ref.mMO ? ref.mMO->mOutline.count : 0;
    return ref.mMO ? ref.mMO->mOutline.data : nullptr;
}

bool WorldGrid::UnRegisterMOObjectLines(int32_t k)
{
    if (!mEnabled)
        return false;
    if (!mMOLines.IsObject(k))
    {
        SLVLogger::Error("UnRegisterMOObjectLines - wrong index");
        return false;
    }
    return mMOLines.FreeLines(k);
}

bool WorldGrid::UnIndexMOObjectLines(int32_t k)
{
    if (!mEnabled)
        return false;
    if (!mMOLines.IsObject(k))
    {
        SLVLogger::Error("UnIndexMOObjectLines - wrong index");
        return false;
    }
    return mMOLines.RemoveCellEntries(k);
}

// First step of moving many MOs at once: makes room for one rectangle per line record.
// FindMOLineCells then fills them object by object, and FinishMOReindex uses them. The flag tells
// that last step whether the rectangles have been prepared.
bool WorldGrid::PrepareMOLineCells()
{
    const int32_t lines = mMOLines.mLines.count;
    mMOLineCellsPrepared =
        mEnabled && mMOLineCells.SetSize(lines, lines > mMOLineCells.capacity ? lines : mMOLineCells.capacity);
    return mMOLineCellsPrepared;
}

// Finds the cell rectangles of one MO's lines from its present outline and leaves the index itself
// alone. It writes only the slots of its own lines, so calls for different MOs do not touch the
// same slot.
bool WorldGrid::FindMOLineCells(int32_t k)
{
    if (!mMOLineCellsPrepared || !mMOLines.IsObject(k))
        return false;
    for (int32_t line = mMOLines.mObjects.data[k].mFirstLine; line >= 0; line = mMOLines.mLines.data[line].mNext)
    {
        const MOLineRef& ref = mMOLineRefs[line];
        RectI cells;
        GridLineIndex::CellRect& rect = mMOLineCells.data[line];
        if (GetCellRect(ref.mMO->mOutline.data[ref.mEdge], ref.mMO->mOutline.data[ref.mEdge + 1], cells))
            rect = {cells.mP1.mX, cells.mP1.mY, cells.mP2.mX, cells.mP2.mY};
        else
            rect = {0, 0, -1, -1};
    }
    return true;
}

// Brings the cells of the MOs in mReindexObjects up to date with their outlines. With good
// rectangles for all lines they are entered in one go, otherwise one MO after another.
void WorldGrid::FinishMOReindex()
{
    const int32_t count = mReindexObjects.count;
    if (!mEnabled || count == 0)
    {
        mMOLineCellsPrepared = false;
        return;
    }
    const int64_t held = mMOLines.Bytes();
    // Without a call to PrepareMOLineCells beforehand, the rectangles are found here, so both ways
    // go on alike.
    if (!mMOLineCellsPrepared && PrepareMOLineCells())
        for (int32_t i = 0; i < count; ++i)
            FindMOLineCells(mReindexObjects.data[i]);
    // A line off the grid or a wrong record takes the MO-by-MO way, which
    // stops an MO's lines at the first one off the grid.
    bool found = mMOLineCellsPrepared;
    for (int32_t i = 0; i < count && found; ++i)
    {
        const int32_t k = mReindexObjects.data[i];
        found = mMOLines.IsObject(k);
        for (int32_t line = found ? mMOLines.mObjects.data[k].mFirstLine : -1; line >= 0;
             line = mMOLines.mLines.data[line].mNext)
            if (mMOLineCells.data[line].x1 > mMOLineCells.data[line].x2)
            {
                found = false;
                break;
            }
    }
    // The rectangles hold for one round only. Clearing the flag keeps the next round from using
    // places the MOs have since left.
    mMOLineCellsPrepared = false;
    if (found)
        mMOLines.ReindexObjects(mReindexObjects.data, count, mMOLineCells.data, mCellShift);
    else
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // The old entries go first, as indexing only adds: without this an MO would also be
            // met where it was before.
            UnIndexMOObjectLines(mReindexObjects.data[i]);
            IndexMOObjectLines(mReindexObjects.data[i]);
        }
        mMOLines.CompactEntries();
    }
    if (mMOLines.Bytes() != held)
        UpdateMemoryEstimate();
}

namespace {

// Inlined into the nearest-hit queries, which every colliding particle makes.
[[gnu::always_inline]] inline bool CellRectOf(const VectorF& a, const VectorF& b, RectI& cells)
{
    const VectorI ca = ClampedCellOfPoint(a);
    const VectorI cb = ClampedCellOfPoint(b);
    if (ca.mX == GridOutside || cb.mX == GridOutside)
        return false;
    // The corners are sorted per axis, so the direction of the segment does not matter, and both
    // ends are included. From (2.6, 1.1) to (1.9, 1.4), cells (10, 4) and (7, 5), the rectangle
    // runs from (7, 4) to (10, 5).
    cells = RectI(ca.mX < cb.mX ? ca.mX : cb.mX, ca.mY < cb.mY ? ca.mY : cb.mY, ca.mX < cb.mX ? cb.mX : ca.mX,
                  ca.mY < cb.mY ? cb.mY : ca.mY);
    return true;
}

}  // namespace

bool WorldGrid::GetCellRect(const VectorF& a, const VectorF& b, RectI& cells) const
{
    return CellRectOf(a, b, cells);
}

namespace {

// The nearest-hit rule: a crossing replaces the best only when strictly nearer.
// Each thread's marks, one set per index.
thread_local GridLineMarks tTerrainMarks;
thread_local GridLineMarks tMOMarks;

// The entries of a cell's chain lie apart in the pool, each read only once
// the one before it is: a walk asks for the next while it works on this one.
[[gnu::always_inline]] inline int32_t NextEntry(const GridLineIndex& index, int32_t e)
{
    // The prefetch is only a hint and leaves the result alone. The number is read before the
    // caller works on entry e.
    const int32_t next = index.mCellEntries.data[e].mNext;
    if (next >= 0)
        __builtin_prefetch(&index.mCellEntries.data[next]);
    return next;
}

// The first entries of the rectangle's cells, asked for at once before the walk.
[[gnu::always_inline]] inline void PrefetchFirstEntries(const GridLineIndex& index, const RectI& cells, int32_t shift)
{
    // With a single cell the walk reads the first entry at once, so asking ahead gains nothing.
    if (cells.mP1 == cells.mP2)
        return;
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t e = index.mCellHeads[x + (y << shift)];
            if (e >= 0)
                __builtin_prefetch(&index.mCellEntries.data[e]);
        }
}

// Keeps the nearest crossing of one query and writes the results as it improves. The best starts
// at 2, beyond the end of a segment at 1, so the first crossing is taken. Of two at the same
// distance the earlier one stays. Result pointers may be null.
struct NearestHit
{
    float mBest = 2.0f;
    VectorF* mOutHit;
    float* mOutT;
    TerrainLine** mOutTerrainLine;
    MOLineRef** mOutMOLine;
    bool mHit = false;

    bool Try(const VectorF& p1, const VectorF& p2, const VectorF& a, const VectorF& b, TerrainLine* terrain,
             MOLineRef* moLine)
    {
        VectorF point;
        float t;
        // The negated less-than also turns away a NaN parameter, which would otherwise become the
        // best and block each later crossing.
        if (!IntersectSegmentWithSegment(RectF(p1, p2), a, b, point, t) || !(t < mBest))
            return false;
        mBest = t;
        mHit = true;
        if (mOutHit)
            *mOutHit = point;
        if (mOutT)
            *mOutT = t;
        // Callers pass null for the kind that was not hit. A terrain line that beats an MO line
        // therefore clears the MO result, and only the nearest one is named at the end.
        if (mOutTerrainLine)
            *mOutTerrainLine = terrain;
        if (mOutMOLine)
            *mOutMOLine = moLine;
        return true;
    }
};

const VectorF& LineStart(const MOLineRef& ref)
{
    return ref.mMO->mOutline.data[ref.mEdge];
}

const VectorF& LineEnd(const MOLineRef& ref)
{
    // The index does not wrap, so the last edge reads the closing point past the outline's count.
    return ref.mMO->mOutline.data[ref.mEdge + 1];
}

}  // namespace

// Follows a long segment cell by cell from a, and ends at the first cell that yields a hit, with
// the nearest of the lines tested so far. Terrain or MOs are left out when their result pointer is
// null. The results are written only on a hit, so the caller has to preset them.
bool WorldGrid::RayCast(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT,
                        TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* ignoreMO, Assembly* ignoreAssembly,
                        bool skipNoBounceMOs)
{
    if (!mEnabled || mTerrainLines.mCellHeads.count < mCellCount || mMOLines.mCellHeads.count < mCellCount)
        return false;
    // The walker is a member that IndexTerrainObjectLines uses as well, so the two must not
    // overlap on one grid.
    GridWalker::Start(mWalker, a, b);
    if (mWalker.mStartCellX == GridOutside || mWalker.mEndCellX == GridOutside)
        return false;
    GridLineMarks& terrainMarks = tTerrainMarks;
    GridLineMarks& moMarks = tMOMarks;
    // A line can have entries in several cells. Each query takes a new stamp, and First accepts a
    // line once per stamp, so its geometry is worked on once and the marks need no clearing
    // between queries.
    const int32_t stamp = outTerrainLine ? terrainMarks.Next(mTerrainLines.mLines.count) : 0;
    const int32_t moStamp = outMOLine ? moMarks.Next(mMOLines.mLines.count) : 0;
    const VectorF d = b - a;
    NearestHit nearest{2.0f, outHit, outT, outTerrainLine, outMOLine};
    do
    {
        const int32_t cell = mWalker.mCellX + (mWalker.mCellY << mCellShift);
        if (outTerrainLine)
            for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0; e = mTerrainLines.mCellEntries.data[e].mNext)
            {
                const int32_t line = mTerrainLines.mCellEntries.data[e].mLine;
                TerrainLine& geometry = mTerrainLineGeometry[line];
                if (geometry.mHidden || !terrainMarks.First(line, stamp))
                    continue;
                // Only lines met from their front count, so a segment that starts inside an
                // outline passes out through it.
                if (Faces(d, geometry.mEnd - geometry.mStart))
                    nearest.Try(geometry.mStart, geometry.mEnd, a, b, &geometry, nullptr);
            }
        if (outMOLine)
            for (int32_t e = mMOLines.mCellHeads[cell]; e >= 0; e = mMOLines.mCellEntries.data[e].mNext)
            {
                const int32_t line = mMOLines.mCellEntries.data[e].mLine;
                MOLineRef& ref = mMOLineRefs[line];
                MO* mo = ref.mMO;
                if (mo == ignoreMO || (skipNoBounceMOs && mo->mDontBounceOffMOs) ||
                    (ignoreAssembly && ignoreAssembly == mo->mAssemblyLinked) ||
                    (ignoreMO && !mo->BouncesOffMOQuery(ignoreMO)))
                    continue;
                if (!moMarks.First(line, moStamp))
                    continue;
                if (Faces(d, LineEnd(ref) - LineStart(ref)))
                    nearest.Try(LineStart(ref), LineEnd(ref), a, b, nullptr, &ref);
            }
        // Tested after both kinds, so terrain and MO lines of the same cell compete before the
        // walk ends.
        if (nearest.mHit)
            return true;
    } while (GridWalker::Step(mWalker));
    return false;
}

// Shared opening of the nearest-hit queries: clears the line results, finds the cells and sorts
// out empty space. False means that there is nothing to hit. outOutside tells a segment off the
// grid apart from a miss, and it is written only once the indexes are found ready.
[[gnu::always_inline]] inline bool WorldGrid::BeginNearestHit(const VectorF& a, const VectorF& b, TerrainLine** outTerrainLine, MOLineRef** outMOLine,
                                bool* outOutside, RectI& cells)
{
    if (outTerrainLine)
        *outTerrainLine = nullptr;
    if (outMOLine)
        *outMOLine = nullptr;
    if ((!outTerrainLine && !outMOLine) || !mEnabled || mTerrainLines.mCellHeads.count < mCellCount ||
        mMOLines.mCellHeads.count < mCellCount)
        return false;
    if (!CellRectOf(a, b, cells))
    {
        if (outOutside)
            *outOutside = true;
        return false;
    }
    if (outOutside)
        *outOutside = false;
    // Most moving points cross empty space: answer those from the summaries.
    if ((!outTerrainLine ||
         !mTerrainLines.MayHaveEntries(cells.mP1.mX, cells.mP1.mY, cells.mP2.mX, cells.mP2.mY)) &&
        (!outMOLine || !mMOLines.MayHaveEntries(cells.mP1.mX, cells.mP1.mY, cells.mP2.mX, cells.mP2.mY)))
        return false;
    return true;
}

// Held: the MOs of the lines met are read from the owners' table.
template <bool Held>
bool WorldGrid::NearestLineHit(const VectorF& a, const VectorF& b, VectorF* outHit, float* outT,
                               TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* otherMO,
                               Assembly* ignoreAssembly, TO* ignoreOwner, bool* outOutside, bool skipNoBounceMOs,
                               const VectorF* velocity)
{
    // Looks through the whole cell rectangle and not along the segment, which suits the short
    // moves of particles. The order of cells does not decide the result, as the nearest crossing
    // wins.
    RectI cells;
    if (!BeginNearestHit(a, b, outTerrainLine, outMOLine, outOutside, cells))
        return false;
    // Within one cell a line is met once, so a short move saves the marks and their stamp.
    const bool single = cells.mP1 == cells.mP2;
    // The thread's marks only where the rectangle has more than one cell.
    GridLineMarks* const terrainMarks = single || !outTerrainLine ? nullptr : &tTerrainMarks;
    GridLineMarks* const moMarks = single || !outMOLine ? nullptr : &tMOMarks;
    const int32_t stamp = terrainMarks ? terrainMarks->Next(mTerrainLines.mLines.count) : 0;
    const int32_t moStamp = moMarks ? moMarks->Next(mMOLines.mLines.count) : 0;
    // The MO's limit is compared with the square of the speed: velocity (3, 4) is tested as 25.
    // Without a velocity the speed rule is not applied.
    const float speed2 = velocity ? velocity->mX * velocity->mX + velocity->mY * velocity->mY : 0.0f;
    const VectorF d = b - a;
    NearestHit nearest{2.0f, outHit, outT, outTerrainLine, outMOLine};
    if (outMOLine)
        PrefetchFirstEntries(mMOLines, cells, mCellShift);
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t cell = x + (y << mCellShift);
            if (outTerrainLine)
                for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0; e = mTerrainLines.mCellEntries.data[e].mNext)
                {
                    const int32_t line = mTerrainLines.mCellEntries.data[e].mLine;
                    TerrainLine& geometry = mTerrainLineGeometry[line];
                    // A null ignoreOwner means that nobody is ignored, so it must not match a line
                    // whose owner is null.
                    if ((geometry.mOwner == ignoreOwner && ignoreOwner) || geometry.mHidden)
                        continue;
                    if (terrainMarks && !terrainMarks->First(line, stamp))
                        continue;
                    if (Faces(d, geometry.mEnd - geometry.mStart))
                        nearest.Try(geometry.mStart, geometry.mEnd, a, b, &geometry, nullptr);
                }
            if constexpr (Held)
            {
                if (outMOLine)
                    for (int32_t e = mMOLines.mCellHeads[cell], next; e >= 0; e = next)
                    {
                        next = NextEntry(mMOLines, e);
                        const int32_t line = mMOLines.mCellEntries.data[e].mLine;
                        MOLineRef& ref = mMOLineRefs[line];
                        MO* mo = ref.mMO;
                        // The table covers every object in use.
                        const MOLineOwner& owner = mMOLineOwners.data[ref.mObject];
                        const Assembly* const otherAssembly = otherMO ? otherMO->mAssemblyLinked : nullptr;
                        if ((skipNoBounceMOs && owner.mDontBounceOffMOs) || mo == otherMO ||
                            (ignoreAssembly && ignoreAssembly == owner.mAssembly))
                            continue;
                        // Without a pair entry and two assemblies the pair bounces.
                        if (otherMO &&
                            (owner.mPairFlagged ||
                             (owner.mAssembly && otherAssembly && owner.mAssembly != otherAssembly)) &&
                            !(velocity ? mo->BouncesOffMOQuery(otherMO) : mo->BouncesOffMO(otherMO)))
                            continue;
                        if (!skipNoBounceMOs && owner.mParticleRules)
                        {
                            if (velocity && mo->mDontCollideParticlesSpeedFlag &&
                                speed2 > mo->mDontCollideParticlesSpeed)
                                continue;
                            // The draw moves the MO's random sequence on and comes before the
                            // mark, so a line met in several cells draws each time. Changing the
                            // order of these tests would change the numbers that later queries
                            // get.
                            if (mo->mDontCollideParticlesPercFlag &&
                                mo->mRandom.GetRandom() <= mo->mDontCollideParticlesPerc)
                                continue;
                        }
                        if (moMarks && !moMarks->First(line, moStamp))
                            continue;
                        // Taken through the pointer in the row, so moved points are seen without
                        // reading the MO record.
                        const VectorF start = owner.mOutline[ref.mEdge];
                        const VectorF end = owner.mOutline[ref.mEdge + 1];
                        if (Faces(d, end - start))
                            nearest.Try(start, end, a, b, nullptr, &ref);
                    }
            }
            else if (outMOLine)
                for (int32_t e = mMOLines.mCellHeads[cell], next; e >= 0; e = next)
                {
                    next = NextEntry(mMOLines, e);
                    const int32_t line = mMOLines.mCellEntries.data[e].mLine;
                    MOLineRef& ref = mMOLineRefs[line];
                    MO* mo = ref.mMO;
                    // The same tests in the same order as in the branch above, but read from the
                    // MO itself. A rule changed in one place has to change in the other, or
                    // results would depend on whether the table is held.
                    if ((skipNoBounceMOs && mo->mDontBounceOffMOs) || mo == otherMO ||
                        (ignoreAssembly && ignoreAssembly == mo->mAssemblyLinked))
                        continue;
                    if (otherMO && !(velocity ? mo->BouncesOffMOQuery(otherMO) : mo->BouncesOffMO(otherMO)))
                        continue;
                    if (!skipNoBounceMOs)
                    {
                        if (velocity && mo->mDontCollideParticlesSpeedFlag && speed2 > mo->mDontCollideParticlesSpeed)
                            continue;
                        if (mo->mDontCollideParticlesPercFlag &&
                            mo->mRandom.GetRandom() <= mo->mDontCollideParticlesPerc)
                            continue;
                    }
                    if (moMarks && !moMarks->First(line, moStamp))
                        continue;
                    if (Faces(d, LineEnd(ref) - LineStart(ref)))
                        nearest.Try(LineStart(ref), LineEnd(ref), a, b, nullptr, &ref);
                }
        }
    return nearest.mHit;
}

// The body of the template lives in this source file, so both forms are made here for callers in
// other files to link against.
template bool WorldGrid::NearestLineHit<true>(const VectorF&, const VectorF&, VectorF*, float*, TerrainLine**,
                                              MOLineRef**, MO*, Assembly*, TO*, bool*, bool, const VectorF*);
template bool WorldGrid::NearestLineHit<false>(const VectorF&, const VectorF&, VectorF*, float*, TerrainLine**,
                                                MOLineRef**, MO*, Assembly*, TO*, bool*, bool, const VectorF*);

// A hint ahead of a query at this point: it loads the cell heads the query will read and has no
// effect on results. Points off the grid are passed over.
void WorldGrid::PrefetchCell(const VectorF& point) const
{
    const VectorI cell = PointToGridCellUnclamped(point);
    if (cell.mX < 0 || cell.mX >= mCellsX || cell.mY < 0 || cell.mY >= mCellsY)
        return;
    const int32_t index = cell.mX + (cell.mY << mCellShift);
    // Only cells that the query will read: empty space is answered by the summaries.
    if (index < mTerrainLines.mCellHeads.count && mTerrainLines.MayHaveEntries(cell.mX, cell.mY, cell.mX, cell.mY))
        __builtin_prefetch(&mTerrainLines.mCellHeads[index]);
    if (index < mMOLines.mCellHeads.count && mMOLines.MayHaveEntries(cell.mX, cell.mY, cell.mX, cell.mY))
        __builtin_prefetch(&mMOLines.mCellHeads[index]);
}

// Sorts out in one pass which moves need a full query. 0 means that there is no line near; 1 means
// ask, and it is also the answer when the indexes are not ready or a move leaves the grid.
// Positions are read through order, while moves and near are numbered by i directly.
void WorldGrid::MarkMovesNearLines(const VectorF* positions, const int32_t* order, const VectorF* moves, int32_t n,
                                   bool terrain, bool mos, uint8_t* near) const
{
    // The same tests as BeginNearestHit, without a call per particle.
    if ((!terrain && !mos) || !mEnabled || mTerrainLines.mCellHeads.count < mCellCount ||
        mMOLines.mCellHeads.count < mCellCount)
    {
        std::fill(near, near + n, uint8_t(1));
        return;
    }
    // Held in locals: each store to near may alias any member.
    const int32_t rowShift = mTerrainLines.mSummaryRowShift;
    // One bit number is used for both summaries below, which holds only if their rows are equally
    // long.
    const bool squares = rowShift > 0 && mMOLines.mSummaryRowShift == rowShift;
    const uint64_t* terrainBits = mTerrainLines.mSummaryBits.data;
    const uint64_t* moBits = mMOLines.mSummaryBits.data;
    // A kind that is not wanted gets a mask of 0, which drops its bit without another branch in
    // the loop.
    const uint64_t terrainMask = terrain ? 1 : 0;
    const uint64_t moMask = mos ? 1 : 0;
    constexpr int32_t Shift = GridLineIndex::SummaryShift;
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF a = positions[order[i]];
        RectI cells;
        if (!CellRectOf(a, a + moves[i], cells))
        {
            // The full query then runs and can report that the move is outside.
            near[i] = 1;
            continue;
        }
        const int32_t sx = cells.mP1.mX >> Shift;
        const int32_t sy = cells.mP1.mY >> Shift;
        // A step's move nearly always stays in one square: two bits.
        if (squares && sx == cells.mP2.mX >> Shift && sy == cells.mP2.mY >> Shift) [[likely]]
        {
            // The square's number picks a 64-bit word and a bit in it. With sx = 5, sy = 2 and a
            // row shift of 7, q is 261, so word 4 and bit 5.
            const int32_t q = sx + (sy << rowShift);
            near[i] = uint8_t((((terrainBits[q >> 6] & (terrainMask << (q & 63))) |
                                (moBits[q >> 6] & (moMask << (q & 63)))) != 0));
            continue;
        }
        // A move over several squares, or summaries of unequal layout, takes the general test over
        // the whole rectangle.
        near[i] = (terrain && mTerrainLines.MayHaveEntries(cells.mP1.mX, cells.mP1.mY, cells.mP2.mX, cells.mP2.mY)) ||
                  (mos && mMOLines.MayHaveEntries(cells.mP1.mX, cells.mP1.mY, cells.mP2.mX, cells.mP2.mY));
    }
}

// For a particle inside a known MO: looks for the nearest of terrain met from the front and that
// MO's own lines met from behind. Lines of other MOs are passed over.
bool WorldGrid::FindNearestLineHitOnMO(const VectorF& a, const VectorF& b, VectorF* outHit,
                                       TerrainLine** outTerrainLine, MOLineRef** outMOLine, MO* mo, bool* outOutside)
{
    RectI cells;
    if (!BeginNearestHit(a, b, outTerrainLine, outMOLine, outOutside, cells))
        return false;
    const bool single = cells.mP1 == cells.mP2;
    // The thread's marks only where the rectangle has more than one cell.
    GridLineMarks* const terrainMarks = single || !outTerrainLine ? nullptr : &tTerrainMarks;
    GridLineMarks* const moMarks = single || !outMOLine ? nullptr : &tMOMarks;
    const int32_t stamp = terrainMarks ? terrainMarks->Next(mTerrainLines.mLines.count) : 0;
    const int32_t moStamp = moMarks ? moMarks->Next(mMOLines.mLines.count) : 0;
    const VectorF d = b - a;
    NearestHit nearest{2.0f, outHit, nullptr, outTerrainLine, outMOLine};
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t cell = x + (y << mCellShift);
            if (outTerrainLine)
                for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0;
                     e = mTerrainLines.mCellEntries.data[e].mNext)
                {
                    const int32_t line = mTerrainLines.mCellEntries.data[e].mLine;
                    TerrainLine& geometry = mTerrainLineGeometry[line];
                    if (geometry.mHidden)
                        continue;
                    if (terrainMarks && !terrainMarks->First(line, stamp))
                        continue;
                    if (Faces(d, geometry.mEnd - geometry.mStart))
                        nearest.Try(geometry.mStart, geometry.mEnd, a, b, &geometry, nullptr);
                }
            if (outMOLine)
                for (int32_t e = mMOLines.mCellHeads[cell]; e >= 0; e = mMOLines.mCellEntries.data[e].mNext)
                {
                    const int32_t line = mMOLines.mCellEntries.data[e].mLine;
                    MOLineRef& ref = mMOLineRefs[line];
                    if (ref.mMO != mo)
                        continue;
                    if (moMarks && !moMarks->First(line, moStamp))
                        continue;
                    // A particle inside the MO leaves it through a line that does not face it.
                    if (!Faces(d, LineEnd(ref) - LineStart(ref)))
                        nearest.Try(LineStart(ref), LineEnd(ref), a, b, nullptr, &ref);
                }
        }
    return nearest.mHit;
}

// Tries the MO's lines against a to b and the terrain lines against a to c, and keeps the smaller
// parameter of the two as if both were one segment. The cells come from a to b alone, so terrain
// counts only if it has an entry there. Lines count from either side, as Faces is not asked.
bool WorldGrid::FindPushOutHit(const VectorF& a, const VectorF& b, const VectorF& c, VectorF* outHit, MO* mo)
{
    RectI cells;
    if (!mEnabled || mTerrainLines.mCellHeads.count < mCellCount || mMOLines.mCellHeads.count < mCellCount ||
        !GetCellRect(a, b, cells))
        return false;
    // No marks are needed: a line met twice gives the same parameter again, which is not strictly
    // nearer and changes nothing.
    NearestHit nearest{2.0f, outHit, nullptr, nullptr, nullptr};
    PrefetchFirstEntries(mMOLines, cells, mCellShift);
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t cell = x + (y << mCellShift);
            for (int32_t e = mMOLines.mCellHeads[cell], next; e >= 0; e = next)
            {
                next = NextEntry(mMOLines, e);
                const MOLineRef& ref = mMOLineRefs[mMOLines.mCellEntries.data[e].mLine];
                if (ref.mMO != mo)
                    continue;
                const MOLineOwner* owner = HeldOwner(ref);
                // A row of the owners' table is used while it is held, and the MO's own outline
                // otherwise.
                const VectorF* outline = owner ? owner->mOutline : mo->mOutline.data;
                nearest.Try(outline[ref.mEdge], outline[ref.mEdge + 1], a, b, nullptr, nullptr);
            }
            for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0; e = mTerrainLines.mCellEntries.data[e].mNext)
            {
                const TerrainLine& geometry = mTerrainLineGeometry[mTerrainLines.mCellEntries.data[e].mLine];
                nearest.Try(geometry.mStart, geometry.mEnd, a, c, nullptr, nullptr);
            }
        }
    return nearest.mHit;
}

// Only asks whether any visible terrain line is crossed, from either side, and stops at the first.
// A line met in two cells is merely tested twice.
bool WorldGrid::SegmentHitsTerrain(const VectorF& a, const VectorF& b) const
{
    RectI cells;
    if (!mEnabled || mTerrainLines.mCellHeads.count < mCellCount || !GetCellRect(a, b, cells))
        return false;
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
            for (int32_t e = mTerrainLines.mCellHeads[x + (y << mCellShift)]; e >= 0;
                 e = mTerrainLines.mCellEntries.data[e].mNext)
            {
                const TerrainLine& geometry = mTerrainLineGeometry[mTerrainLines.mCellEntries.data[e].mLine];
                if (!geometry.mHidden && SegmentCrossesSegment(RectF(geometry.mStart, geometry.mEnd), a, b))
                    return true;
            }
    return false;
}

// Tells whether a line of an MO outside the given assembly is crossed. With a null assembly, MOs
// that belong to none compare equal to it and are passed over, so only those in an assembly count.
bool WorldGrid::SegmentHitsOtherMO(const VectorF& a, const VectorF& b, const Assembly* assembly) const
{
    RectI cells;
    if (!mEnabled || mMOLines.mCellHeads.count < mCellCount || !GetCellRect(a, b, cells))
        return false;
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
            for (int32_t e = mMOLines.mCellHeads[x + (y << mCellShift)]; e >= 0;
                 e = mMOLines.mCellEntries.data[e].mNext)
            {
                const MOLineRef& ref = mMOLineRefs[mMOLines.mCellEntries.data[e].mLine];
                if (ref.mMO && ref.mMO->mAssemblyLinked != assembly &&
                    SegmentCrossesSegment(RectF(LineStart(ref), LineEnd(ref)), a, b))
                    return true;
            }
    return false;
}

// Tests the lines of a single cell against a whole segment, so the caller chooses the cells and
// their order. The crossing may lie outside that cell, as the lines are not cut at its sides. With
// a terrain and an MO line equally near, the terrain line stays, because it is tried first.
bool WorldGrid::FindLightBlockInCell(const RectF& segment, int32_t cell, VectorF* outHit, float* outT,
                                     bool* outIsMO)
{
    if (!mEnabled || cell < 0 || cell >= mTerrainLines.mCellHeads.count || cell >= mMOLines.mCellHeads.count)
        return false;
    NearestHit nearest{2.0f, outHit, outT, nullptr, nullptr};
    for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0; e = mTerrainLines.mCellEntries.data[e].mNext)
    {
        const TerrainLine& geometry = mTerrainLineGeometry[mTerrainLines.mCellEntries.data[e].mLine];
        // Try stands before the test of outIsMO, so the hit is recorded even if the caller does
        // not ask for the kind.
        if (!geometry.mHidden && nearest.Try(geometry.mStart, geometry.mEnd, segment.mP1, segment.mP2, nullptr, nullptr) &&
            outIsMO)
            *outIsMO = false;
    }
    for (int32_t e = mMOLines.mCellHeads[cell]; e >= 0; e = mMOLines.mCellEntries.data[e].mNext)
    {
        const MOLineRef& ref = mMOLineRefs[mMOLines.mCellEntries.data[e].mLine];
        if (ref.mMO->mStopsRayLight &&
            nearest.Try(LineStart(ref), LineEnd(ref), segment.mP1, segment.mP2, nullptr, nullptr) && outIsMO)
            *outIsMO = true;
    }
    return nearest.mHit;
}

}  // namespace SLV

namespace SLV {

namespace {

// The address serves only to compare owners, which lets terrain objects and MOs share one search.
const void* OwnerOf(const MOContact& contact)
{
    if (contact.mTerrainLine)
        return contact.mTerrainLine->mOwner;
    return contact.mMOLine ? contact.mMOLine->mMO : nullptr;
}

// Index in the stack of the topmost entry whose contact has owner, or -1.
int32_t FindTopmost(const BasicArray<int32_t>& stack, const MOContact* contacts, const void* owner,
                    bool unpairedOnly)
{
    // Searched from the top, so the most recent entry into an owner is matched first. With
    // unpairedOnly set, entries that already have a partner are passed over.
    for (int32_t s = stack.count - 1; s >= 0; --s)
    {
        const MOContact& entry = contacts[stack.data[s]];
        if (OwnerOf(entry) == owner && (!unpairedOnly || entry.mPairedContact < 0))
            return s;
    }
    return -1;
}

// s is below the count: shortening within the storage only sets the count.
void RemoveAt(BasicArray<int32_t>& stack, int32_t s)
{
    // The rest moves down in order, since NameOwner takes the top as the owner entered last.
    for (int32_t i = s; i + 1 < stack.count; ++i)
        stack.data[i] = stack.data[i + 1];
    --stack.count;
}

// One step of the sweep along the outline; true when it empties the stack.
bool Sweep(BasicArray<int32_t>& stack, const MOContact* contacts, int32_t i)
{
    // Contacts without a partner do not count, so a stray crossing cannot leave an owner open for
    // the rest of the outline. An exit takes its own entry off, wherever that stands in the stack.
    // An exit whose entry is not there changes nothing and gives false, even with an empty stack.
    const MOContact& contact = contacts[i];
    if (contact.mPairedContact < 0)
        return false;
    if (contact.mEntering)
    {
        stack.Add(i);
        return false;
    }
    for (int32_t s = 0; s < stack.count; ++s)
        if (stack.data[s] == contact.mPairedContact)
        {
            RemoveAt(stack, s);
            return stack.count == 0;
        }
    return false;
}

// Names the owner entered last and still open; an empty stack means that the point is in the open.
// Both names are cleared first, so at most one is set.
void NameOwner(PointGridRecord& record, const BasicArray<int32_t>& stack, const MOContact* contacts)
{
    record.mInsideTO = nullptr;
    record.mInsideMO = nullptr;
    if (stack.count == 0)
        return;
    const MOContact& top = contacts[stack.data[stack.count - 1]];
    if (top.mTerrainLine)
        record.mInsideTO = top.mTerrainLine->mOwner;
    else if (top.mMOLine)
        record.mInsideMO = top.mMOLine->mMO;
}

}  // namespace

// Finds the crossings of one outline edge and returns how many there are, though it stores only
// the first room of them. A result above room tells the caller to enlarge the storage and ask
// again; a negative room stores nothing. The contacts come in cell order, not along the edge.
int32_t WorldGrid::CollectSegmentCrossings(const VectorF& a, const VectorF& b, MOContact* records, int32_t room,
                                           int32_t edge, bool includeTerrain, bool includeMOs, TO* ignoreOwner,
                                           MO* mo, Assembly* assembly)
{
    RectI cells;
    if (!mEnabled || mTerrainLines.mCellHeads.count < mCellCount || mMOLines.mCellHeads.count < mCellCount ||
        !GetCellRect(a, b, cells))
        return 0;
    const bool single = cells.mP1 == cells.mP2;
    // The thread's marks only where the rectangle has more than one cell.
    GridLineMarks* const terrainMarks = single || !includeTerrain ? nullptr : &tTerrainMarks;
    GridLineMarks* const moMarks = single || !includeMOs ? nullptr : &tMOMarks;
    const int32_t stamp = terrainMarks ? terrainMarks->Next(mTerrainLines.mLines.count) : 0;
    const int32_t moStamp = moMarks ? moMarks->Next(mMOLines.mLines.count) : 0;
    const VectorF d = b - a;
    const Assembly* const moAssembly = mo ? mo->mAssemblyLinked : nullptr;
    int32_t found = 0;
    // Fills one contact with what the impulse solving needs, so it is worked out once. Without mo,
    // the values from mSlide on are not written, and terrain leaves the mass sum and the other arm
    // alone. Those fields then hold what the slot had before.
    auto fill = [&](const VectorF& point, float t, const VectorF& e, TerrainLine* terrain, MOLineRef* ref,
                    const MOLineOwner* owner) {
        if (found < room)
        {
            MOContact& c = records[found];
            c.mIndex = edge;
            c.mHitPoint = point;
            c.mEdgeT = t;
            // An edge that runs against the line's normal goes into the owner; the other way it
            // comes out. PairLineCrossings builds on this.
            c.mEntering = Faces(d, e);
            c.mPairedContact = -1;
            c.mAccumulatedImpulse = VectorF();
            c.mTerrainLine = terrain;
            c.mMOLine = ref;
            if (terrain)
                c.mNormal = terrain->mNormal;
            else
            {
                const float length = e.GetLength();
                const VectorF u = length > 0.0f ? VectorF(e.mX / length, e.mY / length) : e;
                c.mNormal = VectorF(u.mY, -u.mX);
            }
            if (mo)
            {
                const float other = terrain ? GetTerrainSlippery(terrain->mOwner) : owner->mSlippery;
                // The more slippery of the two sides decides the slide.
                c.mSlide = other > mo->mSlippery ? other : mo->mSlippery;
                c.mNoSlide = c.mSlide == 0.0f;
                if (terrain)
                    c.mRestitutionTerm = -(mo->mRestitutionWithTerrain + 1.0f);
                else
                {
                    const MOLineOwner& o = *owner;
                    // The smaller restitution of the two counts, with one added and the sign
                    // turned: 0.5 against 0.2 gives -1.2.
                    c.mRestitutionTerm = -((o.mRestitution < mo->mRestitution ? o.mRestitution : mo->mRestitution) + 1.0f);
                    c.mInvMassSum = o.mInvMass + mo->mInvMass;
                    c.mOtherArmPerp = VectorF(-(point.mY - o.mPosition.mY), point.mX - o.mPosition.mX);
                }
                // The arm from the centre to the contact, turned by a quarter turn: (2, 1) becomes
                // (-1, 2). Its dot product with an impulse is then the turning effect of that
                // impulse.
                c.mArmPerp = VectorF(-(point.mY - mo->mPosition.mY), point.mX - mo->mPosition.mX);
                // edge numbers the outline that was passed in, so with mo set that outline has to
                // match the MO's own, closing point included.
                c.mEdgeVector = mo->mOutline.data[edge + 1] - mo->mOutline.data[edge];
            }
        }
        // Counted even when nothing was stored, which is how the caller learns the room it needs.
        ++found;
    };
    if (includeMOs)
        PrefetchFirstEntries(mMOLines, cells, mCellShift);
    for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        {
            const int32_t cell = x + (y << mCellShift);
            if (includeTerrain)
                for (int32_t e = mTerrainLines.mCellHeads[cell]; e >= 0;
                     e = mTerrainLines.mCellEntries.data[e].mNext)
                {
                    const int32_t line = mTerrainLines.mCellEntries.data[e].mLine;
                    TerrainLine& geometry = mTerrainLineGeometry[line];
                    // Hidden lines are not passed over here. RemoveHiddenTerrainLines marks
                    // objects one after another, and later ones still have to meet the marked
                    // lines to find their entries and exits.
                    if (geometry.mOwner == ignoreOwner && ignoreOwner)
                        continue;
                    if (terrainMarks && !terrainMarks->First(line, stamp))
                        continue;
                    VectorF point;
                    float t;
                    if (CrossSegments(geometry.mStart, geometry.mEnd, a, b, point, t))
                        fill(point, t, geometry.mEnd - geometry.mStart, &geometry, nullptr, nullptr);
                }
            if (includeMOs)
                for (int32_t e = mMOLines.mCellHeads[cell], next; e >= 0; e = next)
                {
                    next = NextEntry(mMOLines, e);
                    const int32_t line = mMOLines.mCellEntries.data[e].mLine;
                    MOLineRef& ref = mMOLineRefs[line];
                    MO* other = ref.mMO;
                    // A line met again in another cell is left at once: the tests
                    // below depend only on its MO.
                    if (other == mo || (moMarks && !moMarks->First(line, moStamp)))
                        continue;
                    // Holds the row when the table is off. It lives only for this line, which is
                    // enough because fill copies the values out at once.
                    MOLineOwner read;
                    const MOLineOwner* owner = HeldOwner(ref);
                    if (!owner)
                    {
                        read = ReadLineOwner(*other);
                        owner = &read;
                    }
                    if (owner->mDontBounceOffMOs || (assembly && owner->mAssembly == assembly))
                        continue;
                    // Without a pair entry and two assemblies the pair bounces: no
                    // need to read the record (nor a mark to set). A pair that is
                    // asked is touched, crossing or not: asked before the geometry.
                    if (mo && (owner->mPairFlagged || (owner->mAssembly && moAssembly && owner->mAssembly != moAssembly)) &&
                        !other->BouncesOffMO(mo))
                        continue;
                    const VectorF start = owner->mOutline[ref.mEdge];
                    const VectorF end = owner->mOutline[ref.mEdge + 1];
                    VectorF point;
                    float t;
                    if (CrossSegments(start, end, a, b, point, t))
                        fill(point, t, end - start, nullptr, &ref, owner);
                }
        }
    return found;
}

// Gathers the contacts of a closed outline, edge by edge and sorted along each edge, which is the
// order PairLineCrossings needs. False means that there was nothing to test or that memory ran
// out; an outline without crossings gives true and an empty list.
bool WorldGrid::ComputeLineCollisions(const BasicArray<VectorF>& outline, LineContactList& contacts,
                                      bool includeTerrain, bool includeMOs, TO* ignoreOwner, MO* mo,
                                      Assembly* assembly)
{
    contacts.SetSize(0, contacts.capacity);
    if ((!includeTerrain && !includeMOs) || !mEnabled)
        return false;
    const int32_t n = outline.count;
    for (int32_t edge = 0; edge < n; ++edge)
    {
        const VectorF& a = outline.data[edge];
        const VectorF& b = outline.data[edge + 1 < n ? edge + 1 : 0];
        const int32_t c = contacts.count;
        // One slot beyond the contacts is kept free throughout. With a capacity of 64 and 60
        // contacts the room is 3, and five new crossings ask for 66.
        int32_t room = contacts.capacity - c - 1;
        int32_t g = CollectSegmentCrossings(a, b, contacts.data + c, room, edge, includeTerrain, includeMOs,
                                            ignoreOwner, mo, assembly);
        if (g > room)
        {
            const int64_t needed = int64_t(c) + g + 1;
            if (needed >= contacts.capacity)
            {
                // At least one growStep is added, so a list that grows by single contacts does not
                // allocate each time.
                const int64_t grown = int64_t(contacts.capacity) + contacts.growStep;
                const int64_t wanted = needed > grown ? needed : grown;
                if (wanted <= INT32_MAX)
                    contacts.SetSize(c, int32_t(wanted));
            }
            room = contacts.capacity - c - 1;
            if (room < g)
            {
                SLVLogger::Error("WorldGrid::ComputeLineCollisions() memory not available");
                return false;
            }
            // The first call stored only part of the crossings, so the edge is run again. The
            // address is formed anew, since growing may have moved the storage.
            g = CollectSegmentCrossings(a, b, contacts.data + c, room, edge, includeTerrain, includeMOs, ignoreOwner,
                                        mo, assembly);
        }
        if (g > 0)
        {
            // Within the room found above: only the count moves.
            contacts.count = c + g;
            // Neighbours are swapped until the edge is in order, which is cheap for the few
            // crossings of one edge. Equal parameters keep their order.
            for (int32_t pass = 0; pass < g - 1; ++pass)
                for (int32_t i = c; i + 1 < c + g; ++i)
                    if (!(contacts.data[i + 1].mEdgeT >= contacts.data[i].mEdgeT))
                        contacts.Swap(i, i + 1);
        }
    }
    return true;
}

// Matches each way into an owner with the way out of it, then tells for each outline point whose
// inside it is in and for each edge whether it is covered all along. It needs contacts sorted
// along the outline, with their partners at -1, and one record per point.
bool WorldGrid::PairLineCrossings(LineContactList& contacts, BasicArray<PointGridRecord>& records,
                                  BasicArray<int32_t>& stack)
{
    if (!mEnabled)
        return false;
    const int32_t m = contacts.count;
    const int32_t n = records.count;
    MOContact* c = contacts.data;
    if (m == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            records.data[i].mInsideTO = nullptr;
            records.data[i].mInsideMO = nullptr;
        }
        return true;
    }
    stack.growStep = 8;
    // Room to spare: contact counts that wander by one do not regrow it step by step.
    stack.SetSize(0, stack.capacity >= m ? stack.capacity : m + m / 2 + 16);
    // With two contacts no stack is needed. One in and one out of the same owner belong together
    // in either order, because the outline is closed.
    if (m == 2)
    {
        if (OwnerOf(c[0]) == OwnerOf(c[1]) && c[0].mEntering != c[1].mEntering)
        {
            c[0].mPairedContact = 1;
            c[1].mPairedContact = 0;
        }
    }
    else
    {
        // A first round without pairing, to learn which entries are still open at the end. Their
        // exits come after the start of the outline, so the second round begins with them on the
        // stack. With an exit at 0 and an entry at 1, the stack keeps 1.
        for (int32_t i = 0; i < m; ++i)
        {
            if (c[i].mEntering)
                stack.Add(i);
            else
            {
                const int32_t s = FindTopmost(stack, c, OwnerOf(c[i]), false);
                if (s >= 0)
                    RemoveAt(stack, s);
            }
        }
        // The second round pairs. For entries 0 and 1 and exit 2 of one owner, the first round
        // leaves 0 on the stack. Entry 0 then finds itself there and is dropped, entry 1 goes on,
        // and exit 2 pairs with it.
        for (int32_t i = 0; i < m; ++i)
        {
            if (c[i].mEntering)
            {
                const int32_t s = FindTopmost(stack, c, OwnerOf(c[i]), false);
                if (s < 0)
                {
                    stack.Add(i);
                    continue;
                }
                const int32_t other = stack.data[s];
                for (int32_t k : {i, other})
                {
                    // The partner's link is cut before this one is forgotten, so no contact points
                    // to one that does not point back.
                    if (c[k].mPairedContact >= 0)
                        c[c[k].mPairedContact].mPairedContact = -1;
                    c[k].mPairedContact = -1;
                }
                RemoveAt(stack, s);
            }
            else
            {
                // Only an entry without a partner is taken, so no entry ends up with two exits.
                const int32_t s = FindTopmost(stack, c, OwnerOf(c[i]), true);
                if (s < 0)
                    continue;
                const int32_t other = stack.data[s];
                c[i].mPairedContact = other;
                c[other].mPairedContact = i;
                RemoveAt(stack, s);
            }
        }
    }

    // One round over the finished pairs leaves the owners open on the stack that hold point 0, as
    // their exits come before their entries. The rounds below start from there.
    stack.count = 0;
    for (int32_t i = 0; i < m; ++i)
        Sweep(stack, c, i);
    if (n <= 0)
        return true;
    NameOwner(records.data[0], stack, c);
    int32_t next = 0;
    for (int32_t j = 1; j < n; ++j)
    {
        // s records whether the edge from point j - 1 to point j was in the open at some moment:
        // at its start, or when an exit emptied the stack. An edge that leaves one owner and
        // enters another further on is therefore not covered, though both of its ends are.
        bool s = stack.count == 0;
        for (; next < m && c[next].mIndex < j; ++next)
            s = Sweep(stack, c, next) || s;
        NameOwner(records.data[j], stack, c);
        records.data[j - 1].mEdgeInside = !s && stack.count > 0;
    }
    PointGridRecord& last = records.data[n - 1];
    if (stack.count == 0)
        last.mEdgeInside = false;
    else
    {
        // Only the last edge's own crossings decide; those of edge 0 lie beyond point 0.
        bool s = false;
        for (; next < m; ++next)
            s = Sweep(stack, c, next) || s;
        last.mEdgeInside = !s;
    }
    return true;
}

// Takes out the terrain lines that lie wholly inside other terrain, which no segment in the open
// can reach. The first loop only marks, the second removes, because lines must stay in their cells
// until each object has been compared.
bool WorldGrid::RemoveHiddenTerrainLines()
{
    if (!mEnabled)
        return false;
    LineContactList contacts(1024);
    contacts.SetSize(0, 1024);
    BasicArray<PointGridRecord> records;
    records.SetSize(0, 1024);
    BasicArray<int32_t> stack;
    stack.SetSize(0, 1024);
    GridLineIndex& index = mTerrainLines;
    for (int32_t k = index.mFirstObject; k >= 0; k = index.mObjects.data[k].mNext)
    {
        TO* owner = static_cast<TO*>(index.mObjects.data[k].mObject);
        if (!owner)
            continue;
        const BasicArray<VectorF>& outline = GetTerrainOutline(owner);
        const int32_t n = outline.count;
        if (n <= 0)
            continue;
        records.SetSize(n, records.capacity > n ? records.capacity : n);
        // Records are reused between objects, so old marks are wiped before the next outline.
        for (int32_t i = 0; i < n; ++i)
            records.data[i] = PointGridRecord();
        // An object with fewer than two crossings keeps its lines as they are, including one that
        // lies completely within another without touching it.
        if (!ComputeLineCollisions(outline, contacts, true, false, owner, nullptr, nullptr) || contacts.count <= 1 ||
            !PairLineCrossings(contacts, records, stack))
            continue;
        int32_t i = 0;
        // Record i speaks for edge i, and the line chain is taken to run in outline order. That
        // holds while none of the object's lines has been removed.
        for (int32_t line = index.mObjects.data[k].mFirstLine; line >= 0 && i < n; line = index.mLines.data[line].mNext)
            mTerrainLineGeometry[line].mHidden = records.data[i++].mEdgeInside;
    }
    for (int32_t k = index.mFirstObject; k >= 0; k = index.mObjects.data[k].mNext)
    {
        GridLineIndex::ObjectRecord& object = index.mObjects.data[k];
        bool removed = false;
        for (int32_t line = object.mFirstLine; line >= 0;)
        {
            GridLineIndex::LineRecord& record = index.mLines.data[line];
            // Read now, because a removed record uses mNext for the free list below.
            const int32_t next = record.mNext;
            if (mTerrainLineGeometry[line].mHidden)
            {
                // The entries of the whole object go, once, and while its chain is still complete.
                // After unlinking, a removed line could no longer be reached from its object, and
                // its entries would stay behind in the cells.
                if (!removed)
                    index.RemoveCellEntries(k);
                removed = true;
                if (record.mPrev >= 0)
                    index.mLines.data[record.mPrev].mNext = record.mNext;
                else
                    object.mFirstLine = record.mNext;
                if (record.mNext >= 0)
                    index.mLines.data[record.mNext].mPrev = record.mPrev;
                --object.mLineCount;
                // The record goes to the front of the free list, where a later AllocLines can find
                // it, and the count of used lines drops with it.
                record.mNext = index.mFreeLine;
                record.mPrev = -1;
                index.mFreeLine = line;
                --index.mUsedLines;
            }
            line = next;
        }
        // Puts the lines that are left back into their cells. If none is left, the call finds no
        // first line and returns without entries.
        if (removed)
            IndexTerrainObjectLines(k);
    }
    UpdateMemoryEstimate();
    return true;
}

}  // namespace SLV
