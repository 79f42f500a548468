/*
 * Two kinds of question are answered here, both read from the scene's lists. Ray casts go straight
 * to the world grid, which fills in the hit and the line that was struck, and each cast then
 * decides what to report and which debug wires to add. Range queries run in two steps: a work-list
 * form gathers objects and their squared distances into mQueryWork, then HandOutSorted drains both
 * lists into the caller's array. The range queries all share mDistances, so one query must be
 * handed out before the next one starts.
 */
#include "gameplay/SceneQueries.h"

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

constexpr int StatRayCasts = 166;

const ColorRGBA RayColor(255, 255, 255, 100);
const ColorRGBA Magenta(255, 0, 255, 255);
const ColorRGBA PaleYellow(255, 255, 200, 255);

// Called first in each ray cast, before the grid is looked at, so casts on an uninitialised grid
// are counted too. Without a logger nothing is counted.
void CountRayCast()
{
    if (gSLVLogger)
        ++gSLVLogger->items[StatRayCasts].Int();
}

bool ShowRayWires()
{
    return gSLVOptions && gSLVOptions->mShowAllRadars;
}

}  // namespace

// Only references are kept, so the core and the drawing must outlive this object.
SceneQueries::SceneQueries(SceneCore& core, SceneDrawing& drawing)
    : mRuntime(RuntimeOf(core)), mLists(ListsOf(core)), mDrawing(drawing)
{
}

// The terrain and mos flags decide which line pointers the grid is given; an unwanted kind is
// passed as null. On a miss outHit and outT keep the caller's values and no wire is drawn, unlike
// in the other two casts.
bool SceneQueries::RayCast(const VectorF& from, const VectorF& to, VectorF* outHit, float* outT, bool terrain,
                           bool mos, MO* ignoreMO, Assembly* ignoreAssembly)
{
    CountRayCast();
    VectorF hit;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    // The initialised test must come first: an unready grid counts as a miss and is never asked.
    if (!mLists.mWorldGrid.mInitialised ||
        !mLists.mWorldGrid.RayCast(from, to, &hit, &t, terrain ? &terrainLine : nullptr, mos ? &moLine : nullptr,
                                   ignoreMO, ignoreAssembly, false))
        return false;
    if (outHit)
        *outHit = hit;
    if (outT)
        *outT = t;
    if (ShowRayWires())
    {
        mDrawing.mDebugWireMesh.AddLine(from, to, RayColor);
        // With mos off, moLine stays null, so the hit part is drawn in Magenta.
        mDrawing.mDebugWireMesh.AddLine(from, hit, moLine ? OpaqueRed : Magenta);
    }
    return true;
}

// Both line pointers are passed so that terrain can block the ray. A crossing that leaves moLine
// null is therefore a miss here: the result is null and outHit is not written.
MO* SceneQueries::RayCastMO(const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO,
                            Assembly* ignoreAssembly)
{
    CountRayCast();
    VectorF hit;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    const bool crossed =
        mLists.mWorldGrid.mInitialised &&
        mLists.mWorldGrid.RayCast(from, to, &hit, &t, &terrainLine, &moLine, ignoreMO, ignoreAssembly, false);
    const bool wires = ShowRayWires();
    // The whole ray is drawn before the early return, so misses show up as well, in PaleYellow.
    if (wires)
        mDrawing.mDebugWireMesh.AddLine(from, to, crossed && moLine ? RayColor : PaleYellow);
    if (!crossed || !moLine)
        return nullptr;
    if (outHit)
        *outHit = hit;
    if (wires)
        mDrawing.mDebugWireMesh.AddLine(from, hit, OpaqueRed);
    return moLine->mMO;
}

bool SceneQueries::RayCastTerrain(const VectorF& from, const VectorF& to, VectorF* outHit)
{
    CountRayCast();
    VectorF hit;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    const bool crossed = mLists.mWorldGrid.mInitialised &&
                         mLists.mWorldGrid.RayCast(from, to, &hit, &t, &terrainLine, &moLine, nullptr, nullptr, false);
    if (ShowRayWires())
    {
        mDrawing.mDebugWireMesh.AddLine(from, to, crossed ? RayColor : PaleYellow);
        if (crossed)
            mDrawing.mDebugWireMesh.AddLine(from, hit, Magenta);
    }
    // Without a crossing outHit keeps the caller's value.
    if (crossed && outHit)
        *outHit = hit;
    return crossed;
}

// Works in three passes: collect candidates from the grid blocks around the point, drop those that
// fail the tag test, then drop those out of range while writing the distances. The list order is
// not kept, which does no harm because HandOutSorted picks by distance.
void SceneQueries::GetAssembliesInRange(const VectorF& point, float range, const std::string& tag)
{
    BasicArray<Assembly*>& list = mQueryWork.mAssemblies;
    BasicArray<float>& distances = mQueryWork.mDistances;
    list.SetSize(0, list.capacity);
    distances.SetSize(0, distances.capacity);
    const WorldGrid& grid = mLists.mWorldGrid;
    // The search box is wider than the range, and the exact distance test below trims the surplus.
    // A range of 50 collects from 60 units to each side of the point.
    const float pad = range + 10.0f;
    bool clamped = false;
    // Keeps a box corner inside the bounds and remembers that it had to. The upper bound is
    // exclusive: with high at 1000, both 1000 and 1005 become 999.
    auto clamp = [&clamped](float v, float low, float high) {
        if (v < low)
        {
            clamped = true;
            return low;
        }
        if (v >= high)
        {
            clamped = true;
            return high - 1.0f;
        }
        return v;
    };
    const RectF& b = grid.mBounds;
    const VectorF low(clamp(point.mX - pad, b.mP1.mX, b.mP2.mX), clamp(point.mY - pad, b.mP1.mY, b.mP2.mY));
    const VectorF high(clamp(point.mX + pad, b.mP1.mX, b.mP2.mX), clamp(point.mY + pad, b.mP1.mY, b.mP2.mY));
    const VectorI c1 = PointToGridCell(low), c2 = PointToGridCell(high);
    // An infinite range would simply be clamped to the full bounds, so it needs its own test. On
    // this exit both work lists are already empty, and the caller gets an empty result.
    if (!grid.mInitialised || c1.mX == GridOutside || c2.mX == GridOutside || !std::isfinite(range))
    {
        SLVLogger::Error("GetAssembliesInRange out of grid error");
        return;
    }
    // Shifting turns cell numbers into block numbers: with a shift of 3, cells 5 to 20 cover
    // blocks 0 to 2. Taking min and max keeps the loops valid whichever corner has the lower cell.
    const int32_t shift = grid.mBlockShift;
    const int32_t x1 = std::min(c1.mX, c2.mX) >> shift, x2 = std::max(c1.mX, c2.mX) >> shift;
    const int32_t y1 = std::min(c1.mY, c2.mY) >> shift, y2 = std::max(c1.mY, c2.mY) >> shift;
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y)
        {
            const bool inside = x >= 0 && y >= 0 && x < grid.mBlocksX && y < grid.mBlocksY;
            grid.GetAssembliesAtFragment2(inside ? x + (y << grid.mBlockShift) : -1, list);
        }
    // Assemblies whose position lies outside the grid are kept at block 0.
    if (clamped && !(x1 == 0 && y1 == 0))
        grid.GetAssembliesAtFragment2(0, list);
    // Walking backwards makes the swap removal work: the last entry moved into slot i has already
    // been tested. With an empty tag neither test in this loop runs.
    if (!tag.empty())
        for (int32_t i = list.count - 1; i >= 0; --i)
        {
            const Assembly* a = list.data[i];
            if (!a->HasTag(tag) || a->mBeingConstructed)
            {
                list.data[i] = list.data[list.count - 1];
                list.SetSize(list.count - 1, list.capacity);
            }
        }
    // Comparing squares avoids a root. With a range of 10 the limit is 100, so an assembly offset
    // by 6 and 8 gives exactly 100 and is kept.
    const float rangeSq = range * range;
    for (int32_t i = 0; i < list.count;)
    {
        Assembly* a = list.data[i];
        float d = point.GetLengthSquaredTo(a->GetApproxPos());
        // The master MO counts where it is nearer than the approximate position.
        if (a->mMasterMO)
            d = std::min(d, point.GetLengthSquaredTo(a->mMasterMO->mPosition));
        if (d > rangeSq)
        {
            // The entry swapped in has not been tested yet, so i stays where it is.
            list.data[i] = list.data[list.count - 1];
            list.SetSize(list.count - 1, list.capacity);
            continue;
        }
        // Added only for kept entries, so distances.data[i] belongs to list.data[i]. HandOutSorted
        // relies on this pairing.
        distances.Add(d);
        ++i;
    }
}

// Scans the whole MO list instead of the grid, so the cost grows with the number of MOs and not
// with the range.
void SceneQueries::GetMOsInRange(const VectorF& point, float range, bool explosiveOnly)
{
    BasicArray<MO*>& list = mQueryWork.mMOs;
    BasicArray<float>& distances = mQueryWork.mDistances;
    list.SetSize(0, list.capacity);
    distances.SetSize(0, distances.capacity);
    const float rangeSq = range * range;
    for (int32_t i = 0; i < mLists.mMOs.count; ++i)
    {
        MO* mo = mLists.mMOs.data[i];
        if (!mo->mActive || mo->mHidden || (mo->mAssemblyLinked && mo->mAssemblyLinked->mBeingConstructed))
            continue;
        // A private material takes precedence over the physics material. An MO with neither can
        // still be found, but not when explosiveOnly is set.
        const Material* material = mo->mPrivateMaterial ? mo->mPrivateMaterial : mo->mPhysicsMaterial;
        if (explosiveOnly && (!material || !material->mExplodeWhenBroken || mo->mExploded))
            continue;
        const float d = point.GetLengthSquaredTo(mo->mPosition);
        if (d <= rangeSq)
        {
            list.Add(mo);
            distances.Add(d);
        }
    }
}

// A joint without an assembly passes the filter unless hidden; one with an assembly also needs it
// to be active and fully constructed.
void SceneQueries::GetJointsInRange(const VectorF& point, float range)
{
    BasicArray<Joint*>& list = mQueryWork.mJoints;
    BasicArray<float>& distances = mQueryWork.mDistances;
    list.SetSize(0, list.capacity);
    distances.SetSize(0, distances.capacity);
    const float rangeSq = range * range;
    for (int32_t i = 0; i < mLists.mJoints.count; ++i)
    {
        Joint* j = mLists.mJoints.data[i];
        const Assembly* a = j->mAssemblyLinked;
        if (j->mHidden || (a && (!a->mActive || a->mBeingConstructed)))
            continue;
        const float d = point.GetLengthSquaredTo(j->GetWorldPosition());
        if (d <= rangeSq)
        {
            list.Add(j);
            distances.Add(d);
        }
    }
}

// Drawn whether or not the ray wires are switched on.
void SceneQueries::DrawWireLine(const VectorF& a, const VectorF& b)
{
    mDrawing.mDebugWireMesh.AddLine(a, b, ColorRGBA(255, 255, 255, 255));
}

}  // namespace SLV

namespace SLV {

// The scene's forwarders of this owner.

void SceneQueries::GetAssembliesInRange(const VectorF& point, float range, const std::string& tag,
                                        BasicArray<Assembly*>& out)
{
    // The caller must not pass the work list itself as out: HandOutSorted empties out first, which
    // would discard the results.
    GetAssembliesInRange(point, range, tag);
    HandOutSorted(mQueryWork.mAssemblies, mQueryWork.mDistances, out);
}

void SceneQueries::GetMOsInRange(const VectorF& point, float range, BasicArray<MO*>& out)
{
    GetMOsInRange(point, range, false);
    HandOutSorted(mQueryWork.mMOs, mQueryWork.mDistances, out);
}

void SceneQueries::GetExplosiveMOsInRange(const VectorF& point, float range, BasicArray<MO*>& out)
{
    GetMOsInRange(point, range, true);
    HandOutSorted(mQueryWork.mMOs, mQueryWork.mDistances, out);
}

void SceneQueries::GetJointsInRange(const VectorF& point, float range, BasicArray<Joint*>& out)
{
    GetJointsInRange(point, range);
    // With distances 9, 4, 4 the joints come out in the order third, second, first, and both work
    // lists end up empty.
    HandOutSorted(mQueryWork.mJoints, mQueryWork.mDistances, out);
}

namespace {

// Raises the capacity to at least room and never lowers it: 20 becomes 32, while 100 stays 100.
template <typename T>
void EmptyWithRoom(BasicArray<T>& list, int32_t room)
{
    list.SetSize(0, list.capacity > room ? list.capacity : room);
}

}  // namespace

// Results still waiting in the work lists are lost, so hand them out before calling this.
void SceneQueries::ClearWork()
{
    EmptyWithRoom(mQueryWork.mAssemblies, 32);
    EmptyWithRoom(mQueryWork.mMOs, 32);
    EmptyWithRoom(mQueryWork.mDistances, 32);
    EmptyWithRoom(mQueryWork.mJoints, 32);
    EmptyWithRoom(mQueryWork.mPoints, 32);
    mQueryWork.mNames.Clear();
}

}  // namespace SLV
