/*
 * Places blueprints in the scene as holograms, looks after them while they are built, and takes
 * them away again. AddConstruct makes the record, its id slot and a hologram assembly that stays
 * off the world lists. UpdateConstructs then advances lifetimes, fades and flicker, and calls
 * InterruptConstruct when a build breaks or a fade ends; that keeps the started part of the build
 * and finishes with DeleteConstruct. Records refer to their hologram and built assembly by id, so
 * each use looks the assembly up again and must cope with null. UpdateConstructRecreation feeds
 * AddConstruct from the activity's entries once their place is free.
 */
#include "gameplay/SceneConstructs.h"

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/PathText.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneQueries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

namespace SLV {

bool IsPlainBlueprintName(const std::string& name)
{
    if (!IsInsideRelativeName(name) || name.find_first_of("\\/") != std::string::npos)
        return false;
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            return false;
    return true;
}

namespace {

// The id is looked up in the blueprint edit list, because LoadHologram loads off the world; the
// world's assembly list would not hold it.
Assembly* HologramOf(BlueprintEditLists& lists, const Construct& c)
{
    return lists.mBlueprintEditAssemblies.GetByID(c.mHologramAssemblyID);
}

// The construct's hologram: off the world lists, from the blueprint libraries.
Assembly* LoadHologram(SceneContent& content, const std::string& file, const VectorF& point, float angle)
{
    LibraryLoad load;
    load.mOffWorld = true;
    load.mFileName = file;
    load.mPosition = point;
    load.mAngle = angle;
    load.mHologram = true;
    return content.LoadAssemblyFromLibrary(load);
}

}  // namespace

SceneConstructs::SceneConstructs(SceneCore& core, SceneContent& content, SceneFields& fields, SceneQueries& queries,
                                 SceneGrouping& grouping)
    : SceneParts(PartsOf(core)),
      mContent(content),
      mFields(fields),
      mQueries(queries),
      mGrouping(grouping),
      mConstructs(std::make_unique<ConstructList>())
{
}

SceneConstructs::~SceneConstructs() = default;

// Returns null when the list gives no record or the hologram cannot be loaded, and in the second
// case the half-made record is removed again.
Construct* SceneConstructs::AddConstruct(const std::string& file, const VectorF& point, float angle,
                                         Controller* owner, bool fitToHologram)
{
    Construct* c = mConstructs->Add();
    if (!c)
        return nullptr;
    // The id is the slot's index in this table. Slots are emptied but not taken out, so after ids
    // 0, 1 and 2 the next construct gets 3 even if 1 has gone.
    mConstructIds.Add(c);
    c->mID = mConstructIds.count - 1;
    PutInScene(*c, mNames);
    c->mPosition = point;
    c->mOrientation = angle;
    c->SetBlueprintFile(file);
    // A name that is not plain is handled like a failed load, without asking the libraries.
    Assembly* hologram =
        IsPlainBlueprintName(file) ? LoadHologram(mContent, file, point, angle) : nullptr;
    if (!hologram)
    {
        // The record just added is the last in the list. Going through DeleteConstruct also
        // empties its id slot.
        DeleteConstruct(mConstructs->count - 1);
        return nullptr;
    }
    if (fitToHologram)
    {
        // The construct moves to where the hologram really lies, and the offset keeps the
        // difference, so position plus offset gives the asked point again. With point (10, 5) and
        // approximate position (9, 4) the offset is (1, 1).
        const VectorF approx = hologram->GetApproxPos();
        c->mPlacementOffset = point - approx;
        c->mPosition = approx;
    }
    c->mHologramAssemblyID = hologram->mID;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        // The flag is set before the draw mesh is updated, so the update already sees a hologram.
        hologram->mMOs.data[i]->mHologram = true;
        hologram->mMOs.data[i]->UpdateDrawMesh();
    }
    if (owner)
        c->mController = owner;
    return c;
}

// The result is a place in the list, not the construct's mID, and it goes stale when an earlier
// entry is deleted. Null gives -1.
int32_t SceneConstructs::GetConstructIndex(const Construct* construct) const
{
    for (int32_t i = 0; construct && i < mConstructs->count; ++i)
        if (mConstructs->data[i] == construct)
            return i;
    return -1;
}

// Ends a construct in whatever state its build is. MOs still hidden are deleted, the others stay
// in the world as an ordinary assembly, and the record goes with its hologram. Without a built
// assembly only the last part happens.
void SceneConstructs::InterruptConstruct(int32_t index, bool deleteForeignPSs)
{
    if (index < 0 || index >= mConstructs->count)
        return;
    Construct& c = *mConstructs->data[index];
    if (Assembly* built = mLists.mAssemblies.GetByID(c.mAssemblyID))
    {
        // What was never started goes with everything hung on it.
        for (int32_t i = built->mMOs.count - 1; i >= 0; --i)
        {
            // The walk runs from the end because DeleteMO has the assembly take the MO out of this
            // same list.
            MO* mo = built->mMOs.data[i];
            if (!mo->mHidden)
                continue;
            // Each delete unlinks the joint from its MOs, and the loop relies on that to end. The
            // joints must go before the MO: DeleteMO by itself only clears their pointer to it and
            // leaves them in the assembly.
            while (mo->mJoints.count > 0)
                mContent.DeleteJoint(mo->mJoints.data[mo->mJoints.count - 1]);
            while (mo->mLinkedPSs.count > 0)
                mContent.DeletePS(mo->mLinkedPSs.data[mo->mLinkedPSs.count - 1]);
            while (mo->mLinkedLights.count > 0)
                mContent.DeleteLight(mo->mLinkedLights.data[mo->mLinkedLights.count - 1]);
            mContent.DeleteMO(mo);
        }
        for (int32_t i = 0; i < built->mJoints.count; ++i)
        {
            // Each anchor loses its MO's construction offset, turned by the MO's orientation. With
            // offset (0, 2) and orientation 0, an anchor at (1, 5) becomes (1, 3). An end without
            // an MO has no offset to take out.
            Joint* j = built->mJoints.data[i];
            if (j->mMOA)
                j->mPointA -= j->mMOA->GetConstructionOffset().GetRotatedLeft(j->mMOA->mOrientation);
            if (j->mMOB)
                j->mPointB -= j->mMOB->GetConstructionOffset().GetRotatedLeft(j->mMOB->mOrientation);
            // What hung on the hidden MOs is gone by now, so the joints, PSs and lights still
            // listed can all be shown.
            j->mHidden = false;
        }
        for (int32_t i = 0; i < built->mPSs.count; ++i)
            built->mPSs.data[i]->mHidden = false;
        for (int32_t i = 0; i < built->mLights.count; ++i)
            built->mLights.data[i]->mHidden = false;
        // The joints are connected last, when the hidden MOs are gone and the anchors are
        // corrected.
        built->AbortConstruction(mStep.mFrame);
        mGrouping.ConnectAssemblyJoints(built);
    }
    // This has to come before DeleteConstruct, which removes both the record and the hologram that
    // the search starts from.
    if (deleteForeignPSs)
        DeleteForeignHologramPSs(index);
    DeleteConstruct(index);
}

// Removes the record and its hologram but leaves a built assembly alone; InterruptConstruct deals
// with that one first.
void SceneConstructs::DeleteConstruct(int32_t index)
{
    if (index < 0 || index >= mConstructs->count)
        return;
    Construct* c = mConstructs->data[index];
    // Controllers keep plain pointers to constructs, so these are cleared before the record goes.
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* player = mRuntime.mControllers->At(i);
        if (player->mAimingAtConstruct == c)
            player->mAimingAtConstruct = nullptr;
        if (player->mPlacingConstruct == c)
            player->mPlacingConstruct = nullptr;
    }
    if (Assembly* hologram = HologramOf(mEditLists, *c))
    {
        hologram->SwitchOffAllPSs();
        mContent.DeleteAssembly(hologram);
    }
    // The slot is emptied rather than removed, since removing it would shift the ids of later
    // constructs. It is left alone if it holds another construct.
    if (mConstructIds.IsValidIndex(c->mID) && mConstructIds.data[c->mID] == c)
        mConstructIds.data[c->mID] = nullptr;
    mConstructs->Delete(index);
}

// Deletes the PSs that hang on the hologram's MOs but belong to another assembly or to none. The
// hologram's own PSs are left for DeleteAssembly.
void SceneConstructs::DeleteForeignHologramPSs(int32_t index)
{
    if (index < 0 || index >= mConstructs->count)
        return;
    Assembly* hologram = HologramOf(mEditLists, *mConstructs->data[index]);
    if (!hologram)
        return;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        MO* mo = hologram->mMOs.data[i];
        // Backwards, as DeletePS takes the PS out of this list.
        for (int32_t k = mo->mLinkedPSs.count - 1; k >= 0; --k)
        {
            PS* ps = mo->mLinkedPSs.data[k];
            if (ps && ps->mAssemblyLinked != hologram)
                mContent.DeletePS(ps);
        }
    }
}

void SceneConstructs::DeleteAllConstructs()
{
    for (int32_t i = mConstructs->count - 1; i >= 0; --i)
        DeleteConstruct(i);
    // With no construct left to hold an id, numbering can start at 0 again.
    mConstructIds.SetSize(0, mConstructIds.capacity);
}

// Handles each construct in a fixed order: lifetime, break requests, fade or flicker, then overlap
// marks. It goes through the list from the end because a construct may be removed on the way.
void SceneConstructs::UpdateConstructs()
{
    for (int32_t k = mConstructs->count - 1; k >= 0; --k)
    {
        // An interruption may have shortened the list by more than one entry, so the index is
        // checked again.
        if (k >= mConstructs->count)
            continue;
        Construct& c = *mConstructs->data[k];
        Assembly* built = mLists.mAssemblies.GetByID(c.mAssemblyID);
        Assembly* hologram = HologramOf(mEditLists, c);
        const MO* first = built ? built->GetNextMOToBuild() : nullptr;
        // Building counts as started when the build index is past 0, nothing is left to build, or
        // the first MO already has triangles. Without a built assembly it has not started.
        const bool started = built && (built->mBuildIndex > 0 || built->mBuildOrder.count == 0 || !first ||
                                       first->mShape.mTriangles.count > 0);
        // Cancelled holograms (-1, -2) keep their mark; only a live lifetime runs out.
        if (!started && c.mController && c.mController->mPlacingConstruct != &c && c.mLifetime > 0.0f)
        {
            // Time runs only for an unstarted construct whose controller has stopped placing it;
            // one without a controller does not age here. A lifetime of 0.01 with a step of 0.02
            // is set to exactly 0 and the fade begins in this same pass.
            c.mLifetime -= mStep.mDt;
            if (c.mLifetime <= 0.0f)
            {
                c.mLifetime = 0.0f;
                c.mExpired = true;
            }
        }
        bool breaking = false;
        for (int32_t i = 0; built && i < built->mMOs.count && !breaking; ++i)
            breaking = built->mMOs.data[i]->mBreakRequested;
        if (breaking)
        {
            // The construct and its hologram no longer exist after this call, so the loop must go
            // on without touching c or hologram.
            InterruptConstruct(k, false);
            continue;
        }
        if (!hologram)
            continue;
        if (c.mLifetime <= 0.0f)
        {
            // Each MO's flicker value falls by its own time step, or the scene's if it has none:
            // from 0.5 at 0.02 a step the fade takes about 25 steps. A hologram without MOs counts
            // as faded at once.
            bool faded = true;
            for (int32_t i = 0; i < hologram->mMOs.count; ++i)
            {
                MO* mo = hologram->mMOs.data[i];
                const float step = mo->mDeltaTime > 0.0f ? mo->mDeltaTime : mStep.mDt;
                mo->mFlickerValue = mo->mFlickerValue - step > 0.0f ? mo->mFlickerValue - step : 0.0f;
                faded = faded && mo->mFlickerValue <= 0.0f;
            }
            // A mark of -2 skips the rest of the fade and also deletes foreign PSs. Lifetimes of 0
            // and -1 wait for the fade and keep those PSs.
            if (faded || c.mLifetime == -2.0f)
            {
                InterruptConstruct(k, c.mLifetime == -2.0f);
                continue;
            }
        }
        else
            for (int32_t i = 0; i < hologram->mMOs.count; ++i)
                hologram->mMOs.data[i]->UpdateHologramFlicker();
        if (!c.mController || c.mController->mPlacingConstruct != &c)
            continue;
        // A hologram being placed marks what it overlaps.
        mQueries.GetAssembliesInRange(hologram->GetApproxPos(), 10.0f, "", mNearby);
        for (int32_t a = 0; a < mNearby.count; ++a)
        {
            Assembly* other = mNearby.data[a];
            bool touches = false;
            for (int32_t i = 0; i < hologram->mMOs.count && !touches; ++i)
                for (int32_t j = 0; j < other->mMOs.count && !touches; ++j)
                {
                    const MO* mo = other->mMOs.data[j];
                    // MOs with all collisions off do not count. The first overlap ends both loops,
                    // since the whole assembly is marked.
                    touches = !mo->mAllCollisionsOFF && hologram->mMOs.data[i]->OverlapsMO(mo);
                }
            if (touches)
            {
                // Drawn highlighted until the next step clears the mark.
                other->mMOsSet.ClearFilter();
                other->mMOsSet.SetHighlighted();
            }
        }
    }
}

bool SceneConstructs::IsConstructAtPoint(const VectorF& point) const
{
    for (int32_t i = 0; i < mConstructs->count; ++i)
    {
        const Assembly* hologram = HologramOf(mEditLists, *mConstructs->data[i]);
        // Compared squared: 0.5 times 0.5 is 0.25, and a distance of exactly 0.5 still counts. The
        // creation position is the point asked for at loading, so fitting the construct to its
        // hologram does not change the answer.
        if (hologram && (hologram->mCreationPosition - point).GetLengthSquared() <= 0.25f)
            return true;
    }
    return false;
}

// The countdown runs only while no hologram was made at the entry's point and its outline crosses
// nothing. While blocked it stands still and later goes on from where it was.
void SceneConstructs::UpdateConstructRecreation()
{
    for (int32_t i = 0; i < mRuntime.mActivity->GetCount(); ++i)
    {
        ActivityBlueprint* entry = mRuntime.mActivity->GetAt(i);
        if (!entry || !entry->mConstructAutoRecreate)
            continue;
        if (IsConstructAtPoint(entry->mPosition) || IsActivityEntryBlocked(entry))
            continue;
        entry->mRecreateCountdown -= mStep.mDt;
        if (entry->mRecreateCountdown > 0.0f)
            continue;
        // Set again before the attempt, so an entry whose blueprint cannot be loaded is tried once
        // per unit of time and not on each step.
        entry->mRecreateCountdown = 1.0f;
        if (IsActivityEntryBlocked(entry))
            continue;
        const std::string name = entry->ResolveBlueprintName();
        // The entry's orientation is relative to gravity at its position. The construct gets no
        // controller, so UpdateConstructs does not run its lifetime down.
        const float angle = mFields.GetGravityAngleAtPoint(entry->mPosition) + entry->mOrientation;
        AddConstruct(name, entry->mPosition, angle, nullptr, false);
    }
}

bool SceneConstructs::IsActivityEntryBlocked(ActivityBlueprint* entry)
{
    if (!entry)
        return false;
    // Rebuilt on each call, so the test uses the entry as it is now.
    entry->BuildOutline();
    const BasicArray<VectorF>& outline = entry->mOutline;
    // Five points give four segments. The last point is not joined to the first here, and an
    // outline of fewer than two points blocks nothing.
    for (int32_t i = 0; i + 1 < outline.count; ++i)
    {
        MOContact hits[3] = {};
        if (mLists.mWorldGrid.CollectSegmentCrossings(outline.data[i], outline.data[i + 1], hits, 2, i, false, true,
                                                      nullptr, nullptr, nullptr) > 0)
            return true;
    }
    return false;
}

}  // namespace SLV

namespace SLV {

Assembly* SceneConstructs::GetHologram(const Construct& construct) const
{
    return construct.mScene ? HologramOf(mEditLists, construct) : nullptr;
}

bool SceneConstructs::IsJointConnected(const Joint& joint, const Construct& construct) const
{
    if (joint.mMOA && joint.mMOB)
        return true;
    const VectorF point = joint.GetWorldPositionA();
    // While a terrain change is still waiting to be worked in, the answer is false whatever lies
    // at the point.
    if (joint.mWorldJoint || joint.mAutoMountToTerrain)
        return !mMode.mTerrainRebuildPending && !mMode.mTerrainChangedWhilePaused &&
               mLists.mWorldGrid.IsPointInsideTerrain(point);
    if (!joint.mAutoMountToObjects)
        return false;
    const Assembly* hologram = GetHologram(construct);
    // The construct's own hologram and built assembly are left out below, or the joint could count
    // as held by its own construct.
    const Assembly* built = mLists.mAssemblies.GetByID(construct.mAssemblyID);
    for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
    {
        const MO* mo = mLists.mMOs.data[i];
        // MOs without an assembly, and those hidden, removed or about to be destroyed, cannot hold
        // the joint.
        if (!mo || mo->mHidden || mo->mRemoved || mo->mInBlueprintEditorList || !mo->mAssemblyLinked ||
            mo->mAssemblyLinked == hologram || mo->mAssemblyLinked == built || mo->mAssemblyLinked->mToDestroy)
            continue;
        if (mo->IsPointInside(point))
            return true;
    }
    return false;
}

void SceneConstructs::GetConstructsInRange(const VectorF& point, float range, BasicArray<Construct*>& objects,
                                           BasicArray<float>& distances) const
{
    objects.SetSize(0, objects.capacity);
    distances.SetSize(0, distances.capacity);
    // A range of 5 is compared as 25, which saves a square root. The distances returned are
    // squared as well.
    const float rangeSq = range * range;
    for (int32_t i = 0; i < mConstructs->count; ++i)
    {
        Construct* c = mConstructs->data[i];
        Assembly* hologram = GetHologram(*c);
        if (!hologram)
            continue;
        const VectorF d = hologram->GetApproxPos() - point;
        const float dSq = d.mX * d.mX + d.mY * d.mY;
        if (dSq <= rangeSq)
        {
            // Both lists grow together, so the same index belongs to the same construct.
            objects.Add(c);
            distances.Add(dSq);
        }
    }
}

}  // namespace SLV
