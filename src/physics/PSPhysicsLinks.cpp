// The MO and world-grid calls of particles/PSLinks.h.
#include <cmath>

#include "physics/PSPhysicsLinks.h"

#include "particles/PSLinks.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// A null MO is skipped here, whereas IsMOHidden and others below dereference theirs at once and
// need a live one.
void UnlinkPSFromMO(MO* mo, PS* ps)
{
    if (mo)
        mo->UnlinkPS(ps, false);
}

bool IsMOHidden(const MO* mo)
{
    return mo->mHidden;
}

// Returns false without touching position when there is no MO or the MO belongs to no assembly, so
// the caller must test the result before using position.
bool MOAssemblyApproxPos(const MO* mo, VectorF& position)
{
    if (!mo || !mo->mAssemblyLinked)
        return false;
    position = mo->GetAssemblyApproxPos(mo->mAssemblyLinked);
    return true;
}

std::string MOName(const MO* mo)
{
    return mo->mName;
}

int32_t MOJointCount(const MO* mo)
{
    return mo->mJoints.count;
}

// The joint index is not checked: it must lie between 0 and MOJointCount - 1. An empty slot in the
// list gives null, the same answer as a joint that does not lead on.
MO* MOJointNeighbour(const MO* mo, int32_t joint)
{
    const Joint* j = mo->mJoints.data[joint];
    // A mount joint leads on only when it also mounts to objects.
    if (!j || (j->mIsMountJoint && !j->mAutoMountToObjects))
        return nullptr;
    // The far end of the joint: asked from mMOA it gives mMOB, asked from any other MO it gives
    // mMOA. The caller must therefore pass the MO whose joint list it is walking.
    return j->mMOA == mo ? j->mMOB : j->mMOA;
}

float MOAurium(const MO* mo)
{
    return mo->mAurium;
}

void ConsumeMOAurium(MO* mo, float amount)
{
    mo->ConsumeAurium(amount);
}

// An MO outside any assembly has no controller, so the assembly is tested before it is asked.
Controller* MOController(const MO* mo)
{
    return mo->mAssemblyLinked ? mo->GetAssemblyController(mo->mAssemblyLinked) : nullptr;
}

int32_t MOIDOf(const MO* mo)
{
    return mo->mID;
}

int32_t MOAssemblyID(const MO* mo)
{
    return mo->GetAssemblyIDForScript(mo->mAssemblyLinked);
}

VectorF MOPosition(const MO* mo)
{
    return mo->mPosition;
}

float MOAngle(const MO* mo)
{
    return mo->mOrientation;
}

VectorF MOWorldPoint(const MO* mo, const VectorF& local)
{
    return mo->GetWorldPointFromLocalPoint(local);
}

VectorF MOLocalPoint(const MO* mo, const VectorF& world)
{
    return mo->GetLocalPointFromWorldPoint(world);
}

VectorF MOVelocityOfLocalPoint(const MO* mo, const VectorF& local)
{
    return mo->GetVelocityOfLocalPoint(local);
}

bool IsPointInsideMO(const MO* mo, const VectorF& world)
{
    return mo->IsPointInside(world);
}

int32_t MOTriangleCount(const MO* mo)
{
    return mo->mShape.mTriangles.count;
}

// Each triangle holds three indices into the shape's point list, and the corners come out in that
// list's own coordinates, not in world ones. The triangle index is not checked, so keep it below
// MOTriangleCount.
void MOLocalTriangle(const MO* mo, int32_t triangle, VectorF corners[3])
{
    const PolygonTriangle& t = mo->mShape.mTriangles.data[triangle];
    corners[0] = mo->mShape.mPoints.data[t.mA];
    corners[1] = mo->mShape.mPoints.data[t.mB];
    corners[2] = mo->mShape.mPoints.data[t.mC];
}

// The outline lists are closed beyond their count: count is the number of
// points and of edges alike.
int32_t MOOutlineCount(const MO* mo)
{
    return mo->mLocalOutline.count;
}

VectorF MOLocalOutlinePoint(const MO* mo, int32_t index)
{
    return mo->mLocalOutline.data[index];
}

// Reads mOutline, not the mLocalOutline that MOLocalOutlinePoint reads, so the two do not share a
// frame. An edge outside the outline gives a default vector.
VectorF MOEdgeDirection(const MO* mo, int32_t edge)
{
    if (edge < 0 || edge >= mo->mOutline.count)
        return {};
    // The last edge relies on the closing point stored beyond the count: with 4 points, edge 3 is
    // data[4] - data[3]. An outline list without that extra point would be read past its end here.
    return mo->mOutline.data[edge + 1] - mo->mOutline.data[edge];
}

// The limit is the shape's own outline count, not the count of mOutline. An edge outside it gives
// -1.
int32_t FindMOTriangleOfEdge(const MO* mo, int32_t edge)
{
    if (edge < 0 || edge >= mo->mShape.mOutlineCount)
        return -1;
    return mo->mShape.FindTriangleOnOutlineEdge(edge);
}

// Builds the triangle groups on demand, which is why the MO is not const. Call it before
// MOMarkedTriangleGroup, which only reads the groups and answers -1 for a triangle that has none.
// A result of 0 means that the shape has no heat records or no triangles, so there is nothing to
// walk.
int32_t PrepareMOTriangleGroups(MO* mo)
{
    Polygon& shape = mo->mShape;
    if (shape.mTriangleHeat.count == 0 || shape.mTriangles.count == 0)
        return 0;
    // Groups left from an earlier call are reused while there is one entry per triangle; 12
    // triangles with 10 group entries, for example, cause a rebuild.
    if (shape.mTriangleGroups.count != shape.mTriangles.count || shape.mTriangleGroupCount <= 0)
        shape.BuildTriangleGroups();
    return shape.mTriangleGroupCount;
}

// Gives the triangle's group if the triangle is burning, or melting when burning is false, and -1
// otherwise. firstCorner is written only together with a valid group, in the shape's own
// coordinates.
int32_t MOMarkedTriangleGroup(const MO* mo, int32_t triangle, bool burning, VectorF& firstCorner)
{
    const Polygon& shape = mo->mShape;
    // Heat records and groups are separate lists that may differ in length, so the index is
    // checked against both.
    if (triangle < 0 || triangle >= shape.mTriangleHeat.count || triangle >= shape.mTriangleGroups.count)
        return -1;
    const TriangleHeat& heat = shape.mTriangleHeat.data[triangle];
    if (!(burning ? heat.mBurning : heat.mMelting))
        return -1;
    firstCorner = shape.mPoints.data[shape.mTriangles.data[triangle].mA];
    return shape.mTriangleGroups.data[triangle];
}

// Ids are gathered only for an MO that asked for them, and AddUnique keeps a system that hits with
// many particles down to one entry.
void NoteMOHitByPS(MO* mo, int32_t psID)
{
    if (mo->mReportCollidedPSs)
        mo->mCollidedPSIDs.AddUnique(psID);
}

void AddMOTriangleToBreak(MO* mo, int32_t)
{
    // The list of triangles to break comes with wounds; the MO is flagged.
    mo->mBreakRequested = true;
}

void PushMOAtWorldPoint(MO* mo, const VectorF& point, const VectorF& velocity, float mass)
{
    mo->PushAtWorldPoint(point, velocity, mass);
}

bool ApplyParticleImpact(MO* mo, VectorF& velocity, float mass, float restitution, float turn, float slide,
                         int32_t edge)
{
    return mo->ApplyParticleImpact(velocity, mass, restitution, turn, slide, edge);
}

void MOPenetrationInfo(const MO* mo, PSPenetrationInfo& info)
{
    // Reset first, so that an MO without a material returns the defaults rather than values from
    // the caller's previous query.
    info = PSPenetrationInfo{};
    // A private material takes precedence over the shared physics material.
    const Material* material = mo->mPrivateMaterial ? mo->mPrivateMaterial : mo->mPhysicsMaterial;
    if (!material)
        return;
    info.mAllowed = material->mAllowPenetratingParticles;
    // Wounds need the consent of both the MO and its material.
    info.mWoundsAllowed = mo->mAllowWounds && material->mAllowMakingHoles;
    info.mEntryThreshold = material->mEntryHoleParticlePowerMin;
    info.mThroughThreshold = material->mExitHoleParticlePowerMin;
    // MOs keep no damage value yet: they count as undamaged.
    info.mDamage = 0.0f;
}

namespace {

// Turns the grid's answer into a line hit. Terrain wins if both lines are given. With neither, the
// point and the cleared owners are still written, but mNormal and mLineAngle keep their old
// values, so they mean something only after a hit.
void FillHit(const VectorF& point, TerrainLine* terrain, MOLineRef* moLine, bool outside, PSLineHit& hit)
{
    hit.mPoint = point;
    hit.mOutside = outside;
    hit.mTerrainHit = terrain != nullptr;
    hit.mTerrain = terrain ? terrain->mOwner : nullptr;
    hit.mMO = nullptr;
    hit.mEdge = -1;
    if (terrain)
    {
        hit.mNormal = terrain->mNormal;
        hit.mLineAngle = terrain->mAngle;
    }
    else if (moLine)
    {
        hit.mMO = moLine->mMO;
        hit.mEdge = moLine->mEdge;
        const VectorF d = MOEdgeDirection(moLine->mMO, moLine->mEdge);
        // The edge direction turned by a quarter, keeping the edge's length: an edge of (3, 4)
        // gives the normal (4, -3), of length 5, and a line angle of about 0.927 radians.
        hit.mNormal = VectorF(d.mY, -d.mX);
        hit.mLineAngle = std::atan2(d.mY, d.mX);
    }
}

}  // namespace

// Finds the nearest line between a and b among the kinds asked for. A kind that is not wanted gets
// a null output, so its local pointer stays null and cannot count as a hit.
bool FindLineHit(WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                 Assembly* ignoreAssembly, PSLineHit& hit)
{
    VectorF point;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    bool outside = false;
    const VectorF velocity = b - a;
    const bool found = grid->FindNearestLineHit(a, b, &point, &t, terrain ? &terrainLine : nullptr,
                                                mos ? &moLine : nullptr, ignoreMO, ignoreAssembly, nullptr,
                                                &outside, false, &velocity);
    // Lines are passed on only when the grid reports a hit. A miss still overwrites hit, with no
    // terrain, no MO and edge -1, so a caller that keeps a best hit needs a separate record.
    FillHit(point, found ? terrainLine : nullptr, found ? moLine : nullptr, outside, hit);
    return found && (terrainLine || moLine);
}

// The same as FindLineHit for one given MO, but with both outputs always supplied, so a terrain
// line reported by the grid also counts as a hit.
bool FindLineHitOnMO(WorldGrid* grid, const VectorF& a, const VectorF& b, MO* mo, PSLineHit& hit)
{
    VectorF point;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    bool outside = false;
    const bool found = grid->FindNearestLineHitOnMO(a, b, &point, &terrainLine, &moLine, mo, &outside);
    FillHit(point, found ? terrainLine : nullptr, found ? moLine : nullptr, outside, hit);
    return found && (terrainLine || moLine);
}

void PrefetchGridCell(const WorldGrid* grid, const VectorF& point)
{
    grid->PrefetchCell(point);
}

void MarkMovesNearLines(const WorldGrid* grid, const VectorF* positions, const int32_t* order, const VectorF* moves,
                        int32_t n, bool terrain, bool mos, uint8_t* near)
{
    grid->MarkMovesNearLines(positions, order, moves, n, terrain, mos, near);
}

VectorF GridGravity(WorldGrid* grid, const VectorF& point)
{
    return grid->GetGravityFromField(point);
}

}  // namespace

// The functions above sit in an unnamed namespace, so other files reach them through this table.
// They hold no state, and every scene's table gets the same ones. An entry added to PSMOLinks
// needs its own line here, or it keeps whatever value it had before.
void LinkMOsToParticles(PSMOLinks& links)
{
    links.unlinkPSFromMO = UnlinkPSFromMO;
    links.isMOHidden = IsMOHidden;
    links.moAssemblyApproxPos = MOAssemblyApproxPos;
    links.moName = MOName;
    links.moJointCount = MOJointCount;
    links.moJointNeighbour = MOJointNeighbour;
    links.moAurium = MOAurium;
    links.consumeMOAurium = ConsumeMOAurium;
    links.moController = MOController;
    links.moID = MOIDOf;
    links.moAssemblyID = MOAssemblyID;
    links.moPosition = MOPosition;
    links.moAngle = MOAngle;
    links.moWorldPoint = MOWorldPoint;
    links.moLocalPoint = MOLocalPoint;
    links.moVelocityOfLocalPoint = MOVelocityOfLocalPoint;
    links.isPointInsideMO = IsPointInsideMO;
    links.moTriangleCount = MOTriangleCount;
    links.moLocalTriangle = MOLocalTriangle;
    links.moOutlineCount = MOOutlineCount;
    links.moLocalOutlinePoint = MOLocalOutlinePoint;
    links.moEdgeDirection = MOEdgeDirection;
    links.findMOTriangleOfEdge = FindMOTriangleOfEdge;
    links.prepareMOTriangleGroups = PrepareMOTriangleGroups;
    links.moMarkedTriangleGroup = MOMarkedTriangleGroup;
    links.noteMOHitByPS = NoteMOHitByPS;
    links.addMOTriangleToBreak = AddMOTriangleToBreak;
    links.pushMOAtWorldPoint = PushMOAtWorldPoint;
    links.applyParticleImpact = ApplyParticleImpact;
    links.moPenetrationInfo = MOPenetrationInfo;
    links.findLineHit = FindLineHit;
    links.findLineHitOnMO = FindLineHitOnMO;
    links.prefetchGridCell = PrefetchGridCell;
    links.markMovesNearLines = MarkMovesNearLines;
    links.gridGravity = GridGravity;
}

}  // namespace SLV
