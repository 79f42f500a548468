// The MO break pass of the scene step: MOs with a pending crack are split
// into two new MOs (pieces of a multi-piece break are split again in the
// same pass), then the triangles marked by burning and melting come off.
#include <cmath>

#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/ScenePhysics.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// A pending crack from a random outline point towards the centre.
void RequestRandomCrack(SceneStep& step, MO& piece, const MO& parent)
{
    const int n = piece.mShape.mOutlineCount;
    // Without outline corners there is nowhere to start a crack, so the piece's break fields stay
    // as they are.
    if (n <= 0)
        return;
    piece.mBreakAtPoint = step.mRandom.GetRandomIndex(n);
    // Points are relative to the MO's centre, so the negated corner aims at it: a corner at (2, 1)
    // gives (-2, -1).
    piece.mBreakDirection = -piece.mShape.mPoints.data[piece.mBreakAtPoint];
    piece.mBreakThroughCore = parent.mBreakThroughCore;
    piece.mBreakByHit = false;
    // Lets SplitMO break this piece further while its mBreakPartsLeft is above 1.
    piece.mBreakIntoParts = true;
    piece.mBreakRequested = true;
}

// Takes the side of each edge the point lies on; mixed signs mean outside. Either winding works,
// and a point on an edge counts as inside because a zero has no sign. For (0,0), (4,0), (0,4), the
// point (1,1) gives three equal signs, while (5,1) flips the second.
bool PointInCrackTriangle(VectorF p, VectorF a, VectorF b, VectorF c)
{
    const float d1 = (b - a).GetCrossProduct(p - a);
    const float d2 = (c - b).GetCrossProduct(p - b);
    const float d3 = (a - c).GetCrossProduct(p - c);
    const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(negative && positive);
}

// Another MO's list of overlap ids names the piece by its new id.
void RenameInOverlapLists(SceneLists& lists, MO& piece, int32_t from, int32_t to)
{
    // Reaches the other MOs through the piece's own overlap list, so an MO missing from that list
    // keeps the old id.
    for (int i = 0; i < piece.mOverlapIDs.count; ++i)
        if (MO* other = lists.mMOs.GetMOByID(piece.mOverlapIDs.data[i]))
            for (int k = 0; k < other->mOverlapIDs.count; ++k)
                if (other->mOverlapIDs.data[k] == from)
                    other->mOverlapIDs.data[k] = to;
}

}  // namespace

// Adds an MO to the world list and wires it to the scene's step, pair tables and grid, which it
// only points to. Null when the list takes no more; callers must check.
MO* ScenePhysics::AddMOAfter(int32_t index)
{
    MO* mo = mLists.mMOs.Add(index);
    if (!mo)
        return nullptr;
    mo->mScene = mNames.mScene;
    mo->SetTimeStep(mStep.mDt);
    // The discarded draw moves the shared generator on, so two pieces added back to back are
    // seeded from different states.
    mStep.mRandom.GetRandom();
    mo->mRandom.SetSeed(std::abs(mStep.mRandom.GetState()));
    mo->mPairs = &mLists.mMOPairs;
    mo->mPairRowCount = mLists.mMaxMOs;
    mo->mGrid = &mLists.mWorldGrid;
    return mo;
}

// Collects first and splits afterwards, because splitting adds and deletes world MOs. Marked
// triangles come last, so a crack they start waits for the next pass.
void ScenePhysics::UpdateBreakingMOs()
{
    BasicArray<MO*>& list = mBreakList;
    list.SetSize(0, list.capacity);
    BasicArray<MO*>& awake = mLists.mMOs.mActiveList;
    for (int i = awake.count - 1; i >= 0; --i)
    {
        MO* mo = awake.data[i];
        if (mo->mHidden || mo->mRemoved || mo->mBreakAtPoint < 0)
            continue;
        list.Add(mo);
        // Budget for the further splits: a factor of 4 gives 4, or 12 when the MO is frozen.
        mo->mBreakPartsLeft = int32_t(mo->mBreakMOToMoreParts * (mo->mFrozen ? 3.0f : 1.0f));
    }
    // Splits append their pieces, which are split in the same walk.
    for (int i = 0; i < list.count; ++i)
    {
        MO* mo = list.data[i];
        // A single triangle cannot be split; the flag makes DestroyWornMOs turn it into debris.
        if (mo->mShape.mTriangles.count == 1)
            mo->mWannaChangeToShard = true;
        else
            SplitMO(mo, nullptr, nullptr, &list);
    }
    // MOs that were split are deleted by now, so the list must not keep their pointers.
    list.SetSize(0, list.capacity);
    for (int i = awake.count - 1; i >= 0; --i)
    {
        // The awake list can shrink during the walk, which may leave the index past its end.
        if (i >= awake.count)
            continue;
        MO* mo = awake.data[i];
        if (!mo->mHidden && !mo->mRemoved)
            BreakMarkedTriangles(mo);
    }
}

namespace {

// Debris along the crack a split left in the MO, coloured by its texture.
void EmitCrackShards(SceneStep& step, const ScenePhysicsHooks& hooks, MO& mo)
{
    const int32_t k = mo.mShape.mBreakPointList.count;
    if (k <= 1)
        return;
    // At least one try is made, and more on a long crack: 10 points allow 1 to 5. The segment
    // index stops at k - 2, so that i + 1 is still a point.
    const int32_t c = step.mRandom.GetRandomIndex(k / 2);
    for (int32_t n = 0; n <= c; ++n)
    {
        const int32_t i = step.mRandom.GetRandomIndex(k - 1);
        const VectorF a = mo.GetCrackPoint(i), b = mo.GetCrackPoint(i + 1);
        const VectorF local = a + (b - a) * step.mRandom.GetRandom();
        ColorRGBA colour = mo.GetTextureColorAt(local);
        if (colour.mAlpha == 0)
            continue;
        mo.ApplyTemperatureTint(colour);
        hooks.emitShards(hooks.context, colour, mo.GetWorldPointFromLocalPoint(local), mo.mVelocity, 2);
    }
}

}  // namespace

// Replaces the MO by two new ones and moves its assembly place, selection, bounce choices, id and
// serial over to them. After true the MO is deleted and its pointer must not be used; after false
// it is still in the world and both out pointers are null. Further cracks are requested only when
// a breakList is given.
bool ScenePhysics::SplitMO(MO* mo, MO** outFirst, MO** outSecond, BasicArray<MO*>* breakList)
{
    if (outFirst)
        *outFirst = nullptr;
    if (outSecond)
        *outSecond = nullptr;
    if (!mo)
        return false;
    MOList& mos = mLists.mMOs;
    const int32_t index = mos.IndexOf(mo);
    if (index < 0)
        return false;
    MO* first = AddMOAfter(index);
    MO* second = first ? AddMOAfter(index) : nullptr;
    if (!first || !second)
    {
        // A full list: the crack stays and is tried again next pass.
        if (second)
            mos.Delete(mos.IndexOf(second));
        // The index is looked up anew, since the deletion before it may have shifted the list.
        if (first)
            mos.Delete(mos.IndexOf(first));
        return false;
    }
    if (!mo->Break(first, second))
    {
        mos.Delete(mos.IndexOf(second));
        mos.Delete(mos.IndexOf(first));
        // Drops the crack that could not be cut, otherwise every later pass would try it again.
        mo->mBreakAtPoint = -1;
        return false;
    }
    const Material* material = mo->GetMaterial();
    if (material && material->mExplodeWhenBroken && !mo->mExploded)
    {
        mHooks.explodeMO(mHooks.context, mo);
        // The pieces inherit the flag, so one break does not set off a second explosion when they
        // break in turn.
        first->mExploded = second->mExploded = true;
    }

    first->mBreakPartsLeft = second->mBreakPartsLeft = 0;
    const int n = mo->mBreakPartsLeft;
    if (breakList && mo->mBreakIntoParts && n > 1)
    {
        // With n of 2 or 3 only the first piece is split again, from 4 on both are, and from 5 on
        // they also receive budgets of their own.
        RequestRandomCrack(mStep, *first, *mo);
        breakList->Add(first);
        if (n - 1 > 2)
        {
            RequestRandomCrack(mStep, *second, *mo);
            breakList->Add(second);
            if (n - 2 > 2)
            {
                const int total = mo->mShape.mTriangles.count;
                // Shares the rest by triangle count. With n = 9 and 5 of 10 triangles in the first
                // piece, e = int(0.5 * 6) = 3, so the first gets 4 and the second 9 - 4 - 3 + 1 =
                // 3, together n - 2.
                int e = total > 0 ? int(float(first->mShape.mTriangles.count) / float(total) * float(n - 3)) : 0;
                if (e > n - 4)
                    e = n - 5;
                first->mBreakPartsLeft = e + 1;
                second->mBreakPartsLeft = n - 4 - e + 1;
            }
        }
    }
    first->UpdateGridRegistration();
    second->UpdateGridRegistration();
    // Reads the crack points and texture of the old MO, so it has to run before the deletion
    // below.
    EmitCrackShards(mStep, mHooks, *mo);

    // The piece that keeps the MO's place: in its assembly, the one that
    // stays joined to the master; otherwise the larger (the second on a tie).
    MO* staying = first->mArea > second->mArea ? first : second;
    MO* leaving = nullptr;
    Assembly* assembly = mo->mAssemblyLinked;
    if (assembly)
    {
        // Pieces still connected through joints both stay in the assembly; leaving remains null
        // and nothing is split off.
        if (first->IsSomeHowJointedToMO(second, true, true, true))
            mo->ReplaceAssemblyMO(assembly, mo, first, second);
        else
        {
            MO* master = mo->GetAssemblyMasterMO(assembly);
            // When the master itself broke, the piece that has joints stays; if both have, the
            // larger one, and if neither has, the second.
            if (mo == master)
                staying = first->mJoints.count > 0 && (second->mJoints.count == 0 || second->mArea < first->mArea)
                              ? first
                              : second;
            else
                staying = first == master || (master && first->IsSomeHowJointedToMO(master, true, true, true))
                              ? first
                              : second;
            leaving = staying == first ? second : first;
            mo->ReplaceAssemblyMO(assembly, mo, staying, nullptr);
        }
    }
    // Done while the old MO still has an index to compare with.
    if (mos.selected == mos.IndexOf(mo))
        mos.selected = mos.IndexOf(staying);
    // The pieces take over the MO's bounce choices with every other world MO.
    for (int i = 0; i < mos.count; ++i)
    {
        MO* other = mos.data[i];
        if (other == mo || other == first || other == second)
            continue;
        // Read from the old MO, which therefore has to exist until this loop is done.
        const bool bounce = mo->BouncesOffMOQuery(other);
        first->SetBouncesOffMO(other, bounce);
        second->SetBouncesOffMO(other, bounce);
    }

    const int32_t oldID = mo->mID;
    const uint64_t oldSerial = mo->mSerial.Get();
    // The grid still lists the old MO's lines; they must go before the MO does.
    if (mo->mGridIndex >= 0)
        mLists.mWorldGrid.DelMOObject(mo->mGridIndex);
    mos.Delete(mos.IndexOf(mo));
    // The old id passes on only if its slot is empty after the deletion.
    if (oldID >= 0 && !mos.GetMOByID(oldID))
    {
        const int32_t ownID = staying->mID;
        // The piece leaves its own slot before taking the old one, so it is never listed under two
        // ids: with old id 7 and own id 20, slot 20 empties and slot 7 gets the piece.
        mos.SetMOByID(ownID, nullptr);
        mos.SetMOByID(oldID, staying);
        staying->mID = oldID;
        // Script handles of the broken MO go on with the piece that stays.
        staying->mSerial.mValue = oldSerial;
        // Follows the id's low four bits, so it is set again for the new id: id 35 gives 3 *
        // 0.005133333, about 0.0154.
        staying->mTemperatureTime = float(oldID & 15) * 0.005133333f;
        RenameInOverlapLists(mLists, *staying, ownID, oldID);
    }
    if (leaving)
    {
        // The other piece joins the assembly only to leave it with what is joined to it.
        leaving->ReplaceAssemblyMO(assembly, nullptr, leaving, nullptr);
        mHooks.splitOffPiece(mHooks.context, assembly, leaving);
    }
    // Comes after the id change, because either piece may be the one that took the old id.
    first->SetBouncesOffMO(second, first->mThickness >= 0.1f);
    first->RemoveOverlapID(second->mID);
    if (outFirst)
        *outFirst = first;
    if (outSecond)
        *outSecond = second;
    return true;
}

// True when a triangle came off or the MO is down to its last one and flagged as a shard; starting
// a crack alone does not count.
bool ScenePhysics::BreakMarkedTriangles(MO* mo)
{
    if (mo->mShape.mTriangles.count == 1)
    {
        mo->mWannaChangeToShard = true;
        return true;
    }
    BasicArray<int32_t>& marked = mo->mShape.mBreakTriangles;
    bool result = false;
    for (int i = marked.count - 1; i >= 0; --i)
    {
        if (mo->mShape.mTriangles.count == 1)
        {
            mo->mWannaChangeToShard = true;
            return true;
        }
        // Removing a triangle can also shorten the marked list.
        if (i >= marked.count)
            return result;
        const int32_t triangle = marked.data[i];
        if (BreakMOTrianglesNow(mo, triangle))
        {
            result = true;
            continue;
        }
        if (triangle < 0 || triangle >= mo->mShape.mTriangles.count)
            continue;
        // A triangle that cannot come off alone starts a crack at its outline corner.
        const PolygonTriangle& t = mo->mShape.mTriangles.data[triangle];
        for (int c = 0; c < 3; ++c)
            if (t.Corner(c) < mo->mShape.mOutlineCount)
            {
                // An MO holds one pending crack, so a later triangle in this walk overwrites an
                // earlier one's. Corners below mOutlineCount lie on the outline; a triangle with
                // none of them starts no crack.
                mo->mBreakAtPoint = t.Corner(c);
                mo->mBreakDirection = -mo->mShape.mPoints.data[t.Corner(c)];
                mo->mBreakThroughCore = true;
                mo->mBreakByHit = false;
                // A single cut in two, without further pieces.
                mo->mBreakIntoParts = false;
                mo->mBreakRequested = true;
                break;
            }
    }
    return result;
}

// Releases what is attached inside the triangle, then removes it. False for a bad index or when
// the MO cannot lose this triangle, which BreakMarkedTriangles answers with a crack.
bool ScenePhysics::BreakMOTrianglesNow(MO* mo, int32_t triangle)
{
    if (!mo || triangle < 0 || triangle >= mo->mShape.mTriangles.count)
    {
        SLVLogger::Error("BreakMOTrianglesNow wrong triangle index");
        return false;
    }
    const PolygonTriangle& t = mo->mShape.mTriangles.data[triangle];
    // Copied up front, as the anchor tests below need the corners in the MO's local space.
    const VectorF a = mo->mShape.mPoints.data[t.mA], b = mo->mShape.mPoints.data[t.mB],
                  c = mo->mShape.mPoints.data[t.mC];
    for (int i = mo->mJoints.count - 1; i >= 0; --i)
    {
        Joint* joint = mo->mJoints.data[i];
        if (!joint)
            continue;
        const VectorF anchor = joint->mMOA == mo ? joint->mPointA : joint->mPointB;
        if (!PointInCrackTriangle(anchor, a, b, c))
            continue;
        const bool holds = (joint->mMOA && joint->mMOB) || (joint->mWorldJoint && joint->mMOA);
        // Only a mount joint that still holds and has this MO on its B side survives; all other
        // joints anchored here are marked to break.
        if (!joint->mIsMountJoint || !holds || joint->mMOA == mo)
            joint->mBreakRequested = true;
    }
    for (int i = mo->mLinkedPSs.count - 1; i >= 0; --i)
    {
        PS* ps = mo->mLinkedPSs.data[i];
        if (ps && PointInCrackTriangle(ps->GetMOLinkLocalPoint(), a, b, c))
        {
            // The effect is detached but may run out before it is deleted.
            mo->UnlinkPS(ps, false);
            ps->StopAndDeleteWhenEmpty();
        }
    }
    for (int i = mo->mLinkedLights.count - 1; i >= 0; --i)
    {
        Light* light = mo->mLinkedLights.data[i];
        // Skipping lights already marked keeps an id from being queued twice.
        if (light && !light->mToDelete && PointInCrackTriangle(light->mLinkLocalPoint, a, b, c))
        {
            light->mToDelete = true;
            if (!light->mBlueprintEditorLight)
                mLists.mLightsToDelete.Add(light->mID);
        }
    }
    if (!mo->RemoveTriangle(triangle))
        return false;
    const Material* material = mo->GetMaterial();
    if (material && material->mExplodeWhenBroken && !mo->mExploded)
    {
        mHooks.explodeMO(mHooks.context, mo);
        // Keeps the next triangle lost from exploding the same MO again.
        mo->mExploded = true;
    }
    return true;
}

// Turns awake MOs that are flagged as shards or have worn too small into debris and deletes them.
// The shard flag overrides the protection by assembly; small size alone does not. MOs of an
// atomizing assembly are left alone.
void ScenePhysics::DestroyWornMOs()
{
    BasicArray<MO*>& awake = mLists.mMOs.mActiveList;
    for (int i = awake.count - 1; i >= 0; --i)
    {
        if (i >= awake.count)
            continue;
        MO* mo = awake.data[i];
        Assembly* assembly = mo->mAssemblyLinked;
        if (mo->IsAssemblyAtomizing(assembly))
            continue;
        // A square of side 0.17 (area 0.0289) is worn, one of side 0.18 (0.0324) is not.
        const bool worn = mo->mArea < 0.03f;
        // Players and tools keep their small parts, and so do living assemblies.
        const bool destroy =
            mo->mWannaChangeToShard ||
            (worn && (!assembly || (mo->IsAssemblyDead(assembly) && !mo->AssemblyHasTag(assembly, "Kelvan") &&
                                    !mo->AssemblyHasTag(assembly, "Tool"))));
        if (!destroy)
            continue;
        ColorRGBA colour = mo->GetTextureColorAt(VectorF());
        if (colour.mAlpha != 0)
        {
            mo->ApplyTemperatureTint(colour);
            mHooks.emitShards(mHooks.context, colour, mo->mPosition, mo->mVelocity, 1);
        }
        for (int k = mo->mLinkedPSs.count - 1; k >= 0; --k)
            if (PS* ps = mo->mLinkedPSs.data[k])
            {
                // Unlinked before the MO goes, so the particles already out can fade without it.
                mo->UnlinkPS(ps, false);
                ps->StopAndDeleteWhenEmpty();
            }
        for (int k = mo->mLinkedLights.count - 1; k >= 0; --k)
            if (Light* light = mo->mLinkedLights.data[k]; light && !light->mToDelete)
            {
                light->mToDelete = true;
                if (!light->mBlueprintEditorLight)
                    mLists.mLightsToDelete.Add(light->mID);
            }
        // Last, because the steps above still read the MO.
        mHooks.deleteMO(mHooks.context, mo);
    }
}

}  // namespace SLV
