/*
 * Runs the two matter tools of assemblies: one takes mass and triangles off MOs or mass out of
 * terrain into a controller's stocks, the other spends those stocks to build a construct's
 * assembly triangle by triangle. UpdateAtomizers and UpdateAssemblers first gather the IDs of the
 * assemblies at work in the shared list mToolTargets, then fire one shot for each. A shot finds
 * its target, limits its amount, changes the MO and books the resources. Beams work through
 * accumulators on the controller: shots add to them, and the Emit methods turn each full quantum
 * into an aimed particle burst.
 */
#include "gameplay/SceneTools.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "script/RadarSignal.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float PerPower = 3.3333333f;  // tool amount per unit of power
// Until mAtomizerWarmup reaches this, a shot at an MO or terrain shows beams and blinks but stores
// nothing.
constexpr float WarmupSeconds = 0.4f;
// Serves twice: squared as the limit for an MO's point, and plain as the length of the ray that
// looks for terrain.
constexpr float Reach = 7.0f;
// Measured from the assembly's approximate position, not from a nozzle, to both the MO being built
// and the hologram.
constexpr float AssemblerReach = 10.0f;

// All these tables and every four-element array here share one order: metals, carbon, water,
// silicon, with aurium fifth where there is one. EmitBeams pairs names and accumulators by index
// alone, so a changed order would fire the wrong PS.
const char* const AtomizerNames[5] = {"Tool Atomizer Metals", "Tool Atomizer Carbon", "Tool Atomizer Water",
                                      "Tool Atomizer Silicon", "Tool Atomizer Aurium"};
const char* const AtomizerWarmupNames[5] = {"Tool Atomizer Metals Warmup", "Tool Atomizer Carbon Warmup",
                                            "Tool Atomizer Water Warmup", "Tool Atomizer Silicon Warmup",
                                            "Tool Atomizer Aurium Warmup"};
const char* const WasteNames[4] = {"Tool Atomizer Metals Waste", "Tool Atomizer Carbon Waste",
                                   "Tool Atomizer Water Waste", "Tool Atomizer Silicon Waste"};
const char* const AssemblerNames[4] = {"Tool Assembler Metals", "Tool Assembler Carbon", "Tool Assembler Water",
                                       "Tool Assembler Silicon"};
const char* const AssemblerWarmupNames[4] = {"Tool Assembler Metals Warmup", "Tool Assembler Carbon Warmup",
                                             "Tool Assembler Water Warmup", "Tool Assembler Silicon Warmup"};

float Cross(const VectorF& a, const VectorF& b) { return a.mX * b.mY - a.mY * b.mX; }

// An MO without a material counts as pure metals.
void CompositionOf(const Material* material, float c[4])
{
    // The four shares are used as factors on an amount: with shares of 0.5 and 0.5, a mass of 2
    // counts as 1 of each resource.
    c[0] = material ? material->GetResMetals() : 1.0f;
    c[1] = material ? material->GetResCarbon() : 0.0f;
    c[2] = material ? material->GetResWater() : 0.0f;
    c[3] = material ? material->GetResSilicon() : 0.0f;
}

// A view of one controller's resources by index, so that the tools can loop over them. All but the
// capacities are pointers into the controller: writes through them change it, and the view must
// not outlive it.
struct Stocks
{
    float* stock[4];
    float capacity[4];
    float* full[4];
    float* change[4];
    float* empty[4];
};

Stocks StocksOf(Controller& k)
{
    // The braces fill the struct by position, so these rows must keep the order of its fields:
    // stock, capacity, full, change, empty.
    return {{&k.mResMetals, &k.mResCarbon, &k.mResWater, &k.mResSilicon},
            {k.mResMaxMetals, k.mResMaxCarbon, k.mResMaxWater, k.mResMaxSilicon},
            {&k.mBlinkFullOfMetals, &k.mBlinkFullOfCarbon, &k.mBlinkFullOfWater, &k.mBlinkFullOfSilicon},
            {&k.mBlinkChangeOfMetals, &k.mBlinkChangeOfCarbon, &k.mBlinkChangeOfWater, &k.mBlinkChangeOfSilicon},
            {&k.mBlinkEmptyOfMetals, &k.mBlinkEmptyOfCarbon, &k.mBlinkEmptyOfWater, &k.mBlinkEmptyOfSilicon}};
}

void StartChangeBlinks(Controller& k, const float c[4])
{
    const Stocks s = StocksOf(k);
    for (int r = 0; r < 4; ++r)
        if (c[r] != 0.0f)
            k.StartChangeBlink(*s.change[r]);
}

// Looks the pair up in A's tables, which hold a pair once, in the row of the lower index. With
// indices 5 and 2 and a shift of 4 the entry is (2 << 4) + 5 = 37. A negative index means no
// entry, and either table may be null.
bool PairMarked(const Assembly& a, const Assembly& b)
{
    if (a.mPairIndex < 0 || b.mPairIndex < 0 || a.mPairRowCount <= 0)
        return false;
    const int32_t low = a.mPairIndex < b.mPairIndex ? a.mPairIndex : b.mPairIndex;
    const int32_t high = a.mPairIndex < b.mPairIndex ? b.mPairIndex : a.mPairIndex;
    // Checking the higher index is enough, since the lower one cannot exceed it.
    if (high >= a.mPairRowCount)
        return false;
    const size_t at = (size_t(low) << a.mPairShift) + size_t(high);
    return (a.mFlyOutPairs && a.mFlyOutPairs[at]) || (a.mFlyOutTouched && a.mFlyOutTouched[at]);
}

// One of A's two-sided mount joints holds an MO of B.
bool HoldsOnMount(const Assembly& a, const Assembly* b)
{
    for (int32_t i = 0; i < a.mJoints.count; ++i)
    {
        const Joint* j = a.mJoints.data[i];
        if (j->mIsMountJoint && !j->mWorldJoint && j->mMOA && j->mMOB && j->mMOB->mAssemblyLinked == b)
            return true;
    }
    return false;
}

int32_t PointCount(const MO& mo) { return mo.mOutline.count; }

}  // namespace

SceneTools::SceneTools(SceneCore& core, SceneContent& content, ScenePhysics& physics, MaterialEffects& effects,
                       SceneGrouping& grouping, ScenePlayers& players, SceneConstructs& constructs)
    : mStep(StepOf(core)),
      mLists(ListsOf(core)),
      mEditLists(BlueprintEditListsOf(core)),
      mContent(content),
      mPhysics(physics),
      mEffects(effects),
      mGrouping(grouping),
      mPlayers(players),
      mConstructs(constructs)
{
}

// Gathers first and fires afterwards, because a shot can split MOs and change the lists. Keeping
// IDs instead of pointers lets an assembly that is gone by its turn simply be skipped.
void SceneTools::UpdateAtomizers()
{
    mToolTargets.SetSize(0, mToolTargets.capacity);
    for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
    {
        Assembly* a = mLists.mAssemblies.data[i];
        // An assembly without a controller may enter the list too; RunAtomizer turns it away, and
        // its request is cleared all the same.
        bool counts = true;
        if (Controller* k = a->mController)
        {
            a->mAtomizedPos = k->AimPoint();
            counts = k->mCanAtomize && !k->mBlueprintMenu.mOpen && !k->mBlueprintMenu.IsAnimating() &&
                     k->mRemoteControlling.count == 0;
        }
        // Skipping here leaves both the request and the grown power as they are.
        if (!counts)
            continue;
        if (a->mAtomizeRequest)
            mToolTargets.Add(a->mID);
        else if (a->mAtomizingTime <= 0.0f)
            a->mAtomizerPower = 0.1f;
    }
    for (int32_t i = 0; i < mToolTargets.count; ++i)
        if (Assembly* a = mLists.mAssemblies.GetByID(mToolTargets.data[i]))
        {
            RunAtomizer(a);
            a->mAtomizeRequest = false;
        }
}

// Fires one shot: the nearest visible outline point in a cone around the aim wins; without one in
// reach, a ray along the aim looks for terrain; without that, only the scan beam shows.
void SceneTools::RunAtomizer(Assembly* a)
{
    Controller* k = a ? a->mController : nullptr;
    if (!k || a->mDead)
        return;
    PS* nozzle = a->GetPSByName(AtomizerNames[0]);
    const VectorF origin = nozzle ? nozzle->ComputePosition() : a->GetApproxPos();
    const VectorF d = k->AimPoint() - origin;
    // Cosine and sine of 0.3 radians: the edges are the aim turned by that angle to either side,
    // about 17 degrees each way.
    const float c = 0.9553365f, sn = 0.29552022f;
    // Kept in members because AtomizeTriangles searches again with the same cone while it cuts.
    mConeOrigin = origin;
    mConeEdgeA = VectorF(d.mX * c - d.mY * sn, d.mX * sn + d.mY * c);
    mConeEdgeB = VectorF(d.mX * c + d.mY * sn, -d.mX * sn + d.mY * c);

    // Both are squared distances. The running value is shared by all the searches, so each further
    // MO must offer a nearer point; its start of 1000 also bounds the search to about 31.6 units.
    float best = 1e6f, running = 1000.0f;
    MO* candidate = nullptr;
    int32_t candidatePoint = -1;
    for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = mLists.mMOs.data[i];
        if (!mo || mo->mAssemblyLinked == a || mo->mWannaChangeToShard || mo->mHidden || !mo->mAtomizable)
            continue;
        // Passes over assemblies that this one holds on a mount, that are marked as a pair with
        // it, or that are occupied.
        if (const Assembly* b = mo->mAssemblyLinked)
            if (HoldsOnMount(*a, b) || PairMarked(*a, *b) || !b->IsUnoccupied())
                continue;
        const int32_t p = FindMOPointInAtomizerCone(mo, origin, running, mConeEdgeA, mConeEdgeB, a);
        if (p != -1 && running < best)
        {
            candidate = mo;
            candidatePoint = p;
            best = running;
        }
    }
    // Squared against squared: 7 * 7 = 49. A single-point MO leaves the running value at 1000 and
    // so ends up here as well.
    if (!candidate || best >= Reach * Reach)
    {
        const float length = d.GetLength();
        // With the aim exactly on the nozzle there is no direction to scale, so the ray goes along
        // +x rather than dividing by zero.
        const VectorF end = origin + (length > 0.0f ? d * (Reach / length) : VectorF(Reach, 0.0f));
        VectorF hit = end;
        TerrainLine* line = nullptr;
        MOLineRef* moLine = nullptr;
        const bool hitAny = mLists.mWorldGrid.RayCast(origin, end, &hit, nullptr, &line, &moLine,
                                                      a->mMOs.count > 0 ? a->mMOs.data[0] : nullptr, a, false);
        if (hitAny && line && line->mOwner && line->mOwner->mAtomizable)
        {
            // Lifted slightly off the line along its normal, so the point does not lie exactly on
            // the terrain.
            a->mAtomizedPos = hit + line->mNormal * 0.003f;
            if (AtomizeTerrain(line, a->mAtomizedPos, a) > 0.0f)
                a->mAtomizingTime = 0.05f;
            return;
        }
        // Nothing to atomize: the warmup starts over and the power drops to its start, so sweeping
        // across empty space costs the tool its build-up.
        k->mScanBeam += 0.25f;
        EmitAtomizerScanBeam(hitAny ? hit : end, k);
        a->mAtomizerWarmup = 0.0f;
        a->mAtomizerPower = 0.1f;
        return;
    }
    if (Atomize(candidate, candidatePoint, a, a->mAtomizerPower * PerPower) > 0.0f)
    {
        a->mAtomizingTime = 0.05f;
        // Grows by 2 percent for each shot that took mass. From 0.1 it reaches the cap of 1 after
        // 117 such shots, which lifts the amount per shot from about 0.33 to 3.33.
        a->mAtomizerPower = std::fmin(a->mAtomizerPower * 1.02f, 1.0f);
    }
}

// Returns the index of the nearest outline point that lies in the cone and in sight, or -1.
// bestDistanceSq goes in as the limit and comes out as the found point's squared distance; it
// stays unchanged when nothing is found.
int32_t SceneTools::FindMOPointInAtomizerCone(MO* mo, const VectorF& origin, float& bestDistanceSq,
                                              const VectorF& edgeA, const VectorF& edgeB, Assembly* a)
{
    const int32_t n = PointCount(*mo);
    if (n <= 0)
        return -1;
    // A single point never comes within reach: the distance stays as it was.
    if (n == 1)
        return 0;
    const WorldGrid& grid = mLists.mWorldGrid;
    // Edge A is the counterclockwise one. For a cone below 180 degrees a point must be inside both
    // edges; for a wider one, being inside either is enough. A zero aim makes both edges zero, and
    // then no point passes.
    const bool narrow = Cross(edgeA, edgeB) <= 0.0f;
    int32_t found = -1;
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF q = mo->mOutline.data[i];
        const VectorF v = q - origin;
        const float d2 = v.GetLengthSquared();
        // The cheap distance test comes first, so sight lines are cast only for points that would
        // beat the best so far.
        if (!(d2 < bestDistanceSq))
            continue;
        const bool inA = Cross(edgeA, v) < 0.0f, inB = Cross(edgeB, v) > 0.0f;
        if (narrow ? !(inA && inB) : !(inA || inB))
            continue;
        // The sight line stops just short of the point: the MO's own two
        // lines that meet there do not hide it.
        const VectorF end = d2 > 0.0f ? q - v * (0.001f / std::sqrt(d2)) : q;
        if (grid.SegmentHitsTerrain(origin, end) || grid.SegmentHitsOtherMO(origin, end, a))
            continue;
        bestDistanceSq = d2;
        found = i;
    }
    return found;
}

// Takes up to amount of mass from the MO at the given outline point and returns what was taken.
// Zero means that nothing came off: a bad argument, a part still being built, or the warmup.
float SceneTools::Atomize(MO* mo, int32_t point, Assembly* a, float amount)
{
    if (!mo || !a || point < 0 || point >= mo->mOutline.count)
        return 0.0f;
    a->mAtomizedPos = mo->mOutline.data[point];
    Controller* k = a->mController;
    if (!k)
        return 0.0f;
    Assembly* owner = mo->mAssemblyLinked;
    if (mo->mRemoved)
    {
        // Atomizing a part being built stops its construct.
        int32_t index = -1;
        for (int32_t i = 0; owner && i < mConstructs.List().count && index < 0; ++i)
            if (mConstructs.List().data[i]->mAssemblyID == owner->mID)
                index = i;
        mConstructs.InterruptConstruct(index, false);
        return 0.0f;
    }
    float c[4];
    CompositionOf(mo->GetMaterial(), c);
    const float oldMass = mo->mMass;
    // The amount is cut to what the MO has: at a mass of 0.2, a shot of 0.33 takes 0.2 and leaves
    // 0.
    float rest = oldMass - amount;
    if (rest < 0.0f)
    {
        amount = oldMass;
        rest = 0.0f;
    }
    const bool warming = a->mAtomizerWarmup < WarmupSeconds;
    if (warming)
    {
        for (int r = 0; r < 4; ++r)
            k->mAtomizeWarmupBeam[r] += c[r] * PerPower;
        EmitAtomizerWarmupBeams(mo->mOutline.data[point], k);
    }
    // Any one stock at its capacity blinks, but the shot still goes on; the blinks run during the
    // warmup as well.
    const Stocks stocks = StocksOf(*k);
    for (int r = 0; r < 4; ++r)
        if (c[r] > 0.0f && *stocks.stock[r] == stocks.capacity[r])
            k->StartFullOrEmptyBlink(*stocks.full[r]);
    StartChangeBlinks(*k, c);
    if (warming)
        return 0.0f;

    // Copied before the cutting, which may split the MO and go on in a piece. For the same reason
    // nothing after AtomizeTriangles reads mo.
    const VectorF position = mo->mPosition;
    float taken = 0.0f, aurium = 0.0f;
    const int32_t triangles = mo->mShape.mTriangles.count;
    const float perTriangle = mo->mMassPerElement;
    // How many triangles the remaining mass no longer fills. Ten triangles of 2 with a mass of 20:
    // a shot of 3 leaves 17, which fills 8.5, so 1.5 becomes 1 triangle. A shot of 0.33 gives 0
    // and only lowers the mass, until several shots add up to a triangle.
    const int32_t n = perTriangle > 0.0f ? int32_t(float(triangles) - rest / perTriangle) : triangles;
    if (n < 1 || triangles <= 1)
    {
        // The last triangle stays until its mass is used up; then the MO is marked to become a
        // shard instead of getting a mass of zero.
        if (triangles == 1 && rest <= 0.0f)
            mo->mWannaChangeToShard = true;
        else if (oldMass - amount > 0.0f)
            mo->SetToolMass(oldMass - amount);
        taken = amount;
        // Aurium leaves in proportion to the mass taken, measured against the mass before the
        // shot.
        if (oldMass > 0.0f)
            aurium = mo->ConsumeAurium(amount / oldMass * mo->mAurium);
        if (triangles == 1)
            AddScannedBlueprint(owner, k);
    }
    else
        taken = AtomizeTriangles(mo, point, n, amount, oldMass, k, a, aurium);

    k->AddAtomizedResources(c, taken, std::fmax(taken, 1.5f));
    k->mAtomizeAuriumBeam += aurium;
    k->mAurium += aurium;
    if (aurium > 0.0f)
        k->StartChangeBlink(k->mBlinkChangeOfAurium);
    EmitAtomizerBeams(a->mAtomizedPos, k);
    EmitAtomizerWasteBeams(a->mAtomizedPos, k);
    if (owner && owner->mBlueprint.GetCanCopyWhenAtomized())
    {
        // A blueprint may name another one under which its scan counts; an empty alias means the
        // assembly's own name.
        const std::string& alias = owner->mBlueprint.GetAtomizeAddsAsBPName();
        const std::string name = alias.empty() ? owner->GetName() : alias;
        const float answer = k->mBlueprintMenu.AddScannedMass(name, taken);
        // 2 reports a complete scan and anything below 1 is the progress to show; other answers
        // send no note.
        if (answer == 2.0f)
            mPlayers.NoteBPFullyScanned(name, position, a->mID);
        else if (answer < 1.0f)
            mPlayers.NoteBPBeingScanned(name, position, a->mID, answer);
    }
    return taken;
}

// Removes up to count triangles, starting at point and working on from there, and returns the mass
// taken. amount is lowered by what each triangle uses, and aurium is added to, not set.
float SceneTools::AtomizeTriangles(MO* mo, int32_t point, int32_t count, float& amount, float oldMass,
                                   Controller* k, Assembly* a, float& aurium)
{
    Assembly* owner = mo->mAssemblyLinked;
    float taken = 0.0f;
    int32_t at = point;
    bool pointChosen = true;
    // Each split leaves a smaller piece, so they are bounded like the triangles.
    for (int32_t removed = 0, splits = 0; removed < count && amount > 0.0f;)
    {
        if (!pointChosen)
        {
            float running = 1000.0f;
            // Searches from the last point, not from the nozzle, so the cut runs on in the aim's
            // direction. The last point cannot be found again: its offset is zero, and the edge
            // tests are strict.
            at = FindMOPointInAtomizerCone(mo, mo->mOutline.data[at], running, mConeEdgeA, mConeEdgeB, a);
            if (at < 0)
                break;
        }
        pointChosen = false;
        if (mo->mShape.mTriangles.count == 1)
        {
            // The last triangle goes as a whole: the MO turns into a shard.
            const float rest = mo->mMass - amount;
            // If the shot covers the rest of the mass, only that much is taken; otherwise the
            // triangle stays and just gets lighter.
            if (rest <= 0.0f)
            {
                amount = mo->mMass;
                mo->mWannaChangeToShard = true;
            }
            else
                mo->SetToolMass(rest);
            taken += amount;
            if (oldMass > 0.0f)
                aurium += mo->ConsumeAurium(amount / oldMass * mo->mAurium);
            AddScannedBlueprint(owner, k);
            amount = 0.0f;
            break;
        }
        int32_t neighbour = -1;
        const int32_t triangle = mo->mShape.FindBoundaryTriangleAtPoint(at, &neighbour);
        if (triangle < 0)
        {
            // Nothing comes off here without cutting the MO in two: it cracks
            // at the neighbouring point and the shot goes on in the larger piece.
            MO* piece = neighbour >= 0 && splits < count ? BreakAtPoint(mo, neighbour) : nullptr;
            if (!piece)
                break;
            ++splits;
            mo = piece;
            // The old index belongs to the outline before the split, so the piece is searched anew
            // from the nozzle. pointChosen then keeps the next round from searching once more.
            float running = 1000.0f;
            at = FindMOPointInAtomizerCone(mo, mConeOrigin, running, mConeEdgeA, mConeEdgeB, a);
            if (at < 0)
                break;
            pointChosen = true;
            continue;
        }
        // Read before the triangle goes, so that the share is measured against the mass the MO had
        // with it.
        const float before = mo->mMass;
        if (!mPhysics.BreakMOTrianglesNow(mo, triangle))
            break;
        ++removed;
        // The mass never drops below what the remaining triangles weigh, so one triangle cannot
        // use up more than its part. From 20 with ten triangles of 2, an amount of 3 stops at the
        // floor of 18: the share is 2 and 1 is left over for a further triangle, if count allows
        // one.
        const float floor = float(mo->mShape.mTriangles.count) * mo->mMassPerElement;
        const float mass = std::fmax(before - amount, floor);
        mo->SetToolMass(mass);
        const float share = before - mass;
        amount -= share;
        taken += share;
        if (oldMass > 0.0f)
            aurium += mo->ConsumeAurium(share / oldMass * mo->mAurium);
        AddScannedBlueprint(owner, k);
        // The outline can be shorter now, so the index is pulled back to its last point; an empty
        // outline gives -1 and ends the cut.
        if (at >= PointCount(*mo))
            at = PointCount(*mo) - 1;
        if (at < 0)
            break;
    }
    return taken;
}

// Splits the MO at an outline point and returns the piece with the larger area, or null when the
// split did not give two pieces. The caller must go on with the returned piece instead of mo.
MO* SceneTools::BreakAtPoint(MO* mo, int32_t point)
{
    if (point < 0 || point >= mo->mShape.mOutlineCount)
        return nullptr;
    mo->mBreakAtPoint = point;
    // From the point towards the origin of the shape's own coordinates.
    mo->mBreakDirection = -mo->mShape.mPoints.data[point];
    mo->mBreakThroughCore = true;
    mo->mBreakByHit = false;
    mo->mBreakIntoParts = false;
    mo->mBreakRequested = true;
    const float mass = mo->mMass;
    MO* first = nullptr;
    MO* second = nullptr;
    if (!mPhysics.SplitMO(mo, &first, &second, nullptr) || !first || !second)
        return nullptr;
    // The pieces share what the Atomizer left of the MO; cut at full
    // weight they would hand out the taken mass again.
    const float total = first->mMass + second->mMass;
    // Scales down only: with 6 left and pieces of 4 and 6, they become 2.4 and 3.6.
    if (total > mass && total > 0.0f)
    {
        first->SetToolMass(first->mMass * (mass / total));
        second->SetToolMass(second->mMass * (mass / total));
    }
    return first->mArea > second->mArea ? first : second;
}

void SceneTools::AddScannedBlueprint(Assembly* owner, Controller* k)
{
    if (!owner || !owner->mBlueprint.GetCanCopyWhenAtomized())
        return;
    const std::string& alias = owner->mBlueprint.GetAtomizeAddsAsBPName();
    k->AddBlueprintToMenu(alias.empty() ? owner->GetName() : alias, owner->GetApproxPos(), false, 0.0f, true);
}

// Fires one shot at terrain. The return value is 0.25 even while warming up or with full stocks,
// so RunAtomizer then still counts the tool as working.
float SceneTools::AtomizeTerrain(TerrainLine* hit, const VectorF& point, Assembly* a)
{
    Controller* k = a ? a->mController : nullptr;
    if (!k || !hit || !hit->mOwner)
        return 0.0f;
    const TO* to = hit->mOwner;
    if (!to->mAtomizable)
    {
        k->mScanBeam += 0.25f;
        EmitAtomizerScanBeam(point, k);
        return 0.0f;
    }
    if (!to->mPhysicsMaterial)
        return 0.0f;
    float c[4];
    CompositionOf(to->mPhysicsMaterial, c);
    const Stocks stocks = StocksOf(*k);
    // Unlike with an MO, the shot is refused only when every resource the terrain contains is at
    // capacity; room for one of them is enough to go on.
    bool full = true;
    for (int r = 0; r < 4; ++r)
        if (c[r] > 0.0f && *stocks.stock[r] < stocks.capacity[r])
            full = false;
    if (a->mAtomizerWarmup < WarmupSeconds)
    {
        for (int r = 0; r < 4; ++r)
            k->mAtomizeWarmupBeam[r] += c[r] * 0.25f;
        EmitAtomizerWarmupBeams(point, k);
    }
    if (full)
    {
        for (int r = 0; r < 4; ++r)
            if (c[r] > 0.0f)
                k->StartFullOrEmptyBlink(*stocks.full[r]);
    }
    else
    {
        StartChangeBlinks(*k, c);
        if (a->mAtomizerWarmup >= WarmupSeconds)
        {
            k->AddAtomizedResources(c, 0.25f, 0.25f);
            EmitAtomizerBeams(point, k);
        }
    }
    // Terrain gives a fixed share per shot and is never used up.
    return 0.25f;
}

// Same two steps as for the Atomizer. The list is shared, so the two updates must not run inside
// each other.
void SceneTools::UpdateAssemblers()
{
    mToolTargets.SetSize(0, mToolTargets.capacity);
    for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
    {
        Assembly* a = mLists.mAssemblies.data[i];
        if (Controller* k = a->mController)
        {
            // While a construct is aimed at, AssembleConstruct sets this position itself.
            if (!k->mAimingAtConstruct)
                a->mAssemblerPos = k->AimPoint();
            if (k->mPlacingConstruct || !k->mCanAssemble)
                continue;
        }
        if (a->mAssemblerActive)
            mToolTargets.Add(a->mID);
        else if (a->mAssemblingTime <= 0.0f)
            a->mAssemblerPower = 0.1f;
    }
    for (int32_t i = 0; i < mToolTargets.count; ++i)
    {
        Assembly* a = mLists.mAssemblies.GetByID(mToolTargets.data[i]);
        // The construct's index is looked up right before its use, because a construct finished
        // earlier in this loop is deleted from the list.
        if (a && !a->mDead && a->mController && a->mController->mAimingAtConstruct)
            AssembleConstruct(mConstructs.GetConstructIndex(a->mController->mAimingAtConstruct), a, false, 0.0f);
    }
}

namespace {

// A beam's particles fly along the line from its nozzle to the target.
void AimBeam(PS& ps, const VectorF& line)
{
    // A zero line has no direction; the fallback of +x matches the angle 0 that atan2 gives for
    // it.
    const float length = line.GetLength();
    ps.mLine = line;
    ps.mStartDirection = std::atan2(line.mY, line.mX);
    ps.mStartSpeed = 1.0f;
    ps.mStartMoveVector = length > 0.0f ? line * (1.0f / length) : VectorF(1.0f, 0.0f);
    ps.mStartMoveVectorValid = true;
}

// The Assembler sees the hologram from the assembly: its centre, else an MO
// position, else any outline point. Only terrain blocks a component's view.
bool SeesHologram(Assembly& a, Assembly& hologram, bool throughMOs)
{
    RadarSignal hit;
    const VectorF from = a.GetApproxPos();
    // A target counts as seen when the ray reports no hit. The tests run from one ray to one per
    // MO to one per outline point, so the costly ones are cast only if the cheap ones fail.
    auto clear = [&](const VectorF& to) { return !a.CastRay(from, to, !throughMOs, true, &a, hit); };
    if (clear(hologram.GetApproxPos()))
        return true;
    for (int32_t i = 0; i < hologram.mMOs.count; ++i)
        if (clear(hologram.mMOs.data[i]->mPosition))
            return true;
    for (int32_t i = 0; i < hologram.mMOs.count; ++i)
    {
        const MO& mo = *hologram.mMOs.data[i];
        for (int32_t p = 0; p < mo.mOutline.count; ++p)
            if (clear(mo.mOutline.data[p]))
                return true;
    }
    return false;
}

}  // namespace

// Builds in one of two ways. With an assembly, one shot of its tool works on one MO and is paid
// from the controller's stocks. Without one, a positive fraction of the blueprint's mass is built
// directly, over several MOs and free of charge. In both cases the built assembly is loaded on the
// first call.
void SceneTools::AssembleConstruct(int32_t index, Assembly* a, bool noWarmup, float fraction)
{
    if (index < 0 || index >= mConstructs.List().count)
        return;
    Construct& construct = *mConstructs.List().data[index];
    Assembly* built = mLists.mAssemblies.GetByID(construct.mAssemblyID);
    // May be null; the reach and sight tests then skip the hologram.
    Assembly* hologram = mEditLists.mBlueprintEditAssemblies.GetByID(construct.mHologramAssemblyID);
    const bool direct = !a && fraction > 0.0f;
    if (direct && fraction > 1.0f)
        fraction = 1.0f;
    if (!built)
    {
        LibraryLoad load;
        load.mFileName = construct.mBlueprintFile;
        load.mPosition = construct.mPosition + construct.mPlacementOffset;
        load.mAngle = construct.mOrientation;
        built = mContent.LoadAssemblyFromLibrary(load);
        if (!built)
        {
            SLVLogger::Error("assembling the construction Assembly add error");
            return;
        }
        construct.mAssemblyID = built->mID;
        built->BeginConstruction();
    }
    // With neither an assembly nor a fraction, the call only makes sure that the built assembly
    // exists.
    if (!a && !direct)
        return;
    Controller* k = a ? a->mController : nullptr;
    if (a)
    {
        a->mAssemblerPos = built->GetBuildPosition();
        if (!k)
            return;
        k->mTool2Consumed = true;
    }
    const bool warming = !noWarmup && a && a->mAssemblerHoldTime < 0.01f;
    // A direct fraction of 0.25 of a blueprint of mass 40 gives 10; a tool shot gives between
    // about 0.33 and 3.33, by the stronger of its two powers.
    const float total = direct ? fraction * built->mBlueprint.mMass
                               : std::fmax(a->mAssemblerPower, a->mAtomizerPower) * PerPower;
    float amount = total, sum = 0.0f;
    float c[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    bool complete = false;
    // The number of MOs, read once, bounds the rounds, so a direct build ends even if a round adds
    // no mass.
    for (int32_t piece = 0, pieces = built->mMOs.count; piece < pieces && !complete; ++piece)
    {
        MO* mo = built->GetNextMOToBuild();
        if (!mo)
            break;
        if (a)
        {
            a->mAssemblerPos = mo->mPosition;
            const VectorF from = a->GetApproxPos();
            const bool far = (mo->mPosition - from).GetLength() > AssemblerReach ||
                             (hologram && (hologram->GetApproxPos() - from).GetLength() > AssemblerReach);
            if (far || (hologram && !SeesHologram(*a, *hologram, built->HasTag("Component"))))
            {
                // Losing reach or sight drops the aim, so UpdateAssemblers makes no further shot
                // until a construct is aimed at again.
                k->mAimingAtConstruct = nullptr;
                return;
            }
        }
        CompositionOf(mo->GetMaterial(), c);
        if (k)
        {
            const Stocks stocks = StocksOf(*k);
            // The scarcest resource limits the whole amount, so the mix stays right: with shares
            // of 0.5 and 0.5, an amount of 3 needs 1.5 of each; a stock of 1 cuts it to 2.
            for (int r = 0; r < 4; ++r)
                if (c[r] > 0.0f && c[r] * amount > *stocks.stock[r])
                    amount = *stocks.stock[r] / c[r];
            if (warming)
            {
                for (int r = 0; r < 4; ++r)
                    k->mAssembleWarmupBeam[r] += c[r] * PerPower;
                EmitAssemblerBeams(built->GetBuildPosition(), k);
                EmitAssemblerWarmupBeams(built->GetBuildPosition(), k);
            }
            if (amount <= 0.0f)
            {
                for (int r = 0; r < 4; ++r)
                    if (c[r] > 0.0f && *stocks.stock[r] <= 0.0f)
                        k->StartFullOrEmptyBlink(*stocks.empty[r]);
                // The timer keeps the sound and the flicker from restarting with every shot while
                // the stock stays empty.
                if (k->mAssembleTimer <= 0.0f)
                {
                    if (k->mAssemblyLinked)
                        k->mAssemblyLinked->PlaySound("Assemble Out Of Resources");
                    k->mAssembleTimer = 1.0f;
                    construct.RestartHologramFlicker();
                }
                return;
            }
            StartChangeBlinks(*k, c);
        }
        // Comes after the beams and blinks, so a warming tool shows its work but adds no mass and
        // costs nothing.
        if (warming)
            return;
        if (k)
        {
            bool listed = false;
            for (int32_t i = 0; i < built->mBuilders.count && !listed; ++i)
                listed = built->mBuilders.data[i] == k->mID;
            if (!listed)
                built->mBuilders.Add(k->mID);
        }
        if (a)
            a->mAssemblerPower = std::fmin(a->mAssemblerPower * 1.02f, 1.0f);

        // The finished mass is the upper limit, so the last shot adds, and later charges, only
        // what is missing.
        const float full = mo->mSavedMass;
        if (mo->mMass + amount > full)
            amount = full - mo->mMass;
        const float perTriangle = mo->mMassPerElement;
        const int32_t missing = mo->mSavedTriangleCount - mo->mShape.mTriangles.count;
        // Triangles the new mass pays for, beyond those already there. With 2 per triangle, two
        // triangles and a mass of 4, an amount of 1 gives 5 / 2 = 2.5, rounded to 3, so one is
        // added; an amount of 0.5 gives 2.25 and adds mass only.
        int32_t t = perTriangle > 0.0f
                        ? int32_t(std::roundf((mo->mMass + amount) / perTriangle)) - mo->mShape.mTriangles.count
                        : missing;
        if (t > missing)
            t = missing;
        if (t < 1 && missing > 0)
        {
            if (amount > 0.0f)
                mo->SetToolMass(mo->mMass + amount);
            sum += amount;
        }
        else
        {
            // At least one step, even with no triangle missing: it is what moves mBuildIndex past
            // an MO that is already complete.
            const int32_t steps = t > 0 ? t : 1;
            for (int32_t i = 0; i < steps; ++i)
            {
                MO* next = built->GetNextMOToBuild();
                if (!next)
                    break;
                if (next->mShape.mTriangles.count < next->mSavedTriangleCount)
                    next->BuildNextTriangle(nullptr);
                if (next->mShape.mTriangles.count >= next->mSavedTriangleCount)
                    ++built->mBuildIndex;
                // The amount is spread evenly over the steps, so mass and triangles grow together.
                if (amount > 0.0f)
                    mo->SetToolMass(mo->mMass + amount / float(steps));
                sum += amount / float(steps);
                if (!built->GetNextMOToBuild())
                {
                    // The order matters: the joints are connected on the finished assembly, and
                    // the construct is deleted last. From then on neither construct nor index may
                    // be used; the code below reads only built.
                    built->FinishConstruction(mStep.mFrame);
                    mGrouping.ConnectAssemblyJoints(built);
                    mConstructs.DeleteConstruct(index);
                    if (a)
                        a->mAssemblerActive = false;
                    complete = true;
                    break;
                }
            }
        }
        // A tool shot ends after one MO, so c below still is the composition of the MO it paid
        // for. A direct build carries the rest of its amount over to the next MO.
        if (!direct || sum > total)
            break;
        amount = total - sum;
    }
    if (sum > 0.0f && a && k)
    {
        const Stocks stocks = StocksOf(*k);
        // The first shot after a pause feeds the beams with 6, so they show at once; later ones
        // feed them with the mass built, but at least 1.
        const float q = a->mAssemblingTime <= 0.0f ? 6.0f : std::fmax(sum, 1.0f);
        for (int r = 0; r < 4; ++r)
        {
            *stocks.stock[r] = std::fmax(*stocks.stock[r] - c[r] * sum, 0.0f);
            k->mAssembleBeam[r] += c[r] * q;
        }
        EmitAssemblerBeams(built->GetBuildPosition(), k);
        a->mAssemblingTime = 0.05f;
    }
}

// Turns each accumulator's full quanta into bursts of the PS of the same index and keeps the
// remainder for later calls. With a quantum of 1, an accumulator of 2.5 gives two rounds and keeps
// 0.5.
void SceneTools::EmitBeams(const VectorF& target, Controller* k, float* accumulators[], const char* const names[],
                           int32_t count, float quantum, bool shards, Jitter jitter)
{
    Assembly* a = k ? k->mAssemblyLinked : nullptr;
    // A quantum of zero would never lower an accumulator, and the loop below would not end; the
    // negated test stops a NaN too.
    if (!a || !(quantum > 0.0f))
        return;
    RandomGenerator& random = mStep.mRandom;
    for (int32_t r = 0; r < count; ++r)
    {
        float& acc = *accumulators[r];
        if (acc < quantum)
            continue;
        acc -= quantum;
        if (shards)
        {
            // Grey grit flying off the target.
            const uint8_t grey = uint8_t(random.GetRandomF(80.0f, 120.0f));
            // Drawn into locals one after the other, because C++ leaves the order of evaluating
            // call arguments open and the generator's sequence depends on it.
            const float vy = random.GetRandomFS(5.0f, 10.0f);
            const float vx = random.GetRandomFS(5.0f, 10.0f);
            mEffects.EmitShards(ColorRGBA(grey, grey, grey, 255), target, VectorF(vx, vy), 1);
        }
        PS* ps = a->GetPSByName(names[r]);
        do
        {
            // In a do-while, continue jumps to the condition, so the quanta are used up even when
            // the assembly has no such PS.
            if (!ps)
                continue;
            VectorF t = target;
            const VectorF from = ps->ComputePosition();
            if (jitter == Jitter::Warmup)
            {
                // The scatter narrows as the warmup goes on. At a distance of 5, 0.4 * 5 gives 2:
                // a warmup of 0 spreads by 0.4 * 2 + 0.15 = 0.95, one of 0.16 by just 0.15.
                const float clampDist = std::fmin(std::fmax(0.4f * (target - a->GetApproxPos()).GetLength(), 2.0f), 4.0f);
                const float spread = (0.4f - 2.5f * a->mAtomizerWarmup) * clampDist + 0.15f;
                if (spread != 0.0f)
                {
                    t.mY += random.GetRandomFS(spread);
                    t.mX += random.GetRandomFS(spread);
                }
                // A scattered target may lie behind something, so the beam is cut at the first
                // hit.
                RadarSignal hit;
                if (a->CastRay(from, t, true, true, nullptr, hit))
                    t = hit.mPoint;
            }
            else
            {
                t.mY += random.GetRandomFS(0.15f);
                t.mX += random.GetRandomFS(0.15f);
            }
            AimBeam(*ps, t - from);
            // Only asks for the burst; a further quantum in the same call aims the same PS anew.
            ps->mEmitBoomRequested = true;
        } while (acc >= quantum && (acc -= quantum, true));
    }
}

void SceneTools::EmitAtomizerBeams(const VectorF& target, Controller* k)
{
    if (!k)
        return;
    float* acc[5] = {&k->mAtomizeBeam[0], &k->mAtomizeBeam[1], &k->mAtomizeBeam[2], &k->mAtomizeBeam[3],
                     &k->mAtomizeAuriumBeam};
    EmitBeams(target, k, acc, AtomizerNames, 5, k->mAtomizeBeamQuantum, true, Jitter::Fixed);
}

void SceneTools::EmitAtomizerWarmupBeams(const VectorF& target, Controller* k)
{
    if (!k)
        return;
    float* acc[5] = {&k->mAtomizeWarmupBeam[0], &k->mAtomizeWarmupBeam[1], &k->mAtomizeWarmupBeam[2],
                     &k->mAtomizeWarmupBeam[3], &k->mAtomizeAuriumWarmupBeam};
    EmitBeams(target, k, acc, AtomizerWarmupNames, 5, k->mAtomizeBeamQuantum, false, Jitter::Warmup);
}

void SceneTools::EmitAtomizerWasteBeams(const VectorF& target, Controller* k)
{
    if (!k)
        return;
    float* acc[4] = {&k->mWasteBeam[0], &k->mWasteBeam[1], &k->mWasteBeam[2], &k->mWasteBeam[3]};
    EmitBeams(target, k, acc, WasteNames, 4, k->mWasteBeamQuantum, false, Jitter::Fixed);
}

void SceneTools::EmitAssemblerBeams(const VectorF& target, Controller* k)
{
    if (!k)
        return;
    float* acc[4] = {&k->mAssembleBeam[0], &k->mAssembleBeam[1], &k->mAssembleBeam[2], &k->mAssembleBeam[3]};
    EmitBeams(target, k, acc, AssemblerNames, 4, k->mAssembleBeamQuantum, false, Jitter::Fixed);
}

void SceneTools::EmitAssemblerWarmupBeams(const VectorF& target, Controller* k)
{
    if (!k)
        return;
    float* acc[4] = {&k->mAssembleWarmupBeam[0], &k->mAssembleWarmupBeam[1], &k->mAssembleWarmupBeam[2],
                     &k->mAssembleWarmupBeam[3]};
    EmitBeams(target, k, acc, AssemblerWarmupNames, 4, k->mAssembleBeamQuantum, false, Jitter::Fixed);
}

void SceneTools::EmitAtomizerScanBeam(const VectorF& target, Controller* k)
{
    Assembly* a = k ? k->mAssemblyLinked : nullptr;
    if (!a || !(k->mScanBeamQuantum > 0.0f))
        return;
    RandomGenerator& random = mStep.mRandom;
    PS* ps = a->GetPSByName("Tool Atomizer Scan");
    // Uses up the quanta even without a PS, so they do not pile up. Unlike EmitBeams, it emits at
    // once for each quantum, so every one gets its own scattered line.
    while (k->mScanBeam >= k->mScanBeamQuantum)
    {
        k->mScanBeam -= k->mScanBeamQuantum;
        if (!ps)
            continue;
        VectorF t = target;
        t.mY += random.GetRandomFS(1.2f);
        t.mX += random.GetRandomFS(1.2f);
        AimBeam(*ps, t - ps->ComputePosition());
        ps->mDoRotateByLinkedMO = false;
        ps->EmitBoom(true);
    }
}

// Scene forwarders.
void SceneTools::ClearWork()
{
    // Empties the list but asks for room for at least 16 IDs, and never for less than it already
    // has.
    mToolTargets.SetSize(0, mToolTargets.capacity > 16 ? mToolTargets.capacity : 16);
}

}  // namespace SLV
