/*
 * Turns activity entries into assemblies and works on them afterwards. RunEntryPass walks the
 * entries once per pass and hands each one to CreateActivityBlueprintAssembly, which either loads
 * a fresh assembly or takes the entry's own and then applies the work switched on. The spawn pass
 * has to come first: later passes find their assembly, and the targets of their links, through the
 * ids it stored in the entries. Broken entries are cut down or cracked by the two helpers at the
 * top, which delete joints and MOs through SceneContent. A respawn runs removal and all six kinds
 * of work for one entry at a time.
 */
#include "gameplay/SceneActivityAssemblies.h"

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

#include <algorithm>
#include <cmath>

namespace SLV {

namespace {

// Compacts the list in place: the entries that stay keep their order, every occurrence of mo goes,
// and a list without mo is left as it was.
void Remove(BasicArray<MO*>& list, const MO* mo)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] != mo)
            list.data[kept++] = list.data[i];
    list.count = kept;
}

// One triangle off at the first outline point, in point order, whose
// neighbouring triangle comes off; false when none does.
bool RemoveOneTriangle(MO& mo)
{
    // Triangles refer to outline points by index, so a triangle borders the point when one of its
    // three corners is that index. A triangle that RemoveTriangle refuses only moves the search
    // on. The function returns at the first success, so the loops never go on over a triangle list
    // that has just changed.
    const Polygon& shape = mo.mShape;
    for (int32_t point = 0; point < shape.mOutlineCount; ++point)
        for (int32_t t = 0; t < shape.mTriangles.count; ++t)
        {
            const PolygonTriangle& triangle = shape.mTriangles.data[t];
            if ((triangle.mA == point || triangle.mB == point || triangle.mC == point) && mo.RemoveTriangle(t))
                return true;
        }
    return false;
}

// Keeps a share of the assembly's triangles, starting where the earlier
// entries of the same blueprint stopped, and drops the rest.
void ApplyBrokenPart(SceneContent& content, const Activity& activity, int32_t entryIndex,
                     const ActivityBlueprint& entry, Assembly& assembly)
{
    // Counts the triangles of all MOs first, because both the share and its start are measured in
    // triangles of the whole assembly, not per MO. An assembly without triangles is left alone.
    const int32_t n = assembly.mMOs.count;
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i)
        total += assembly.mMOs.data[i]->mShape.mTriangles.count;
    if (total == 0)
        return;
    // With 20 triangles and a share of 0.25, 5 are kept. The share is clamped to 0..1 before
    // rounding.
    int32_t keep = int32_t(std::lround(float(total) * std::clamp(entry.mBrokenPart, 0.0f, 1.0f)));
    // A share that rounds up to the whole still loses one triangle, since the caller only comes
    // here for a share other than 1.
    if (keep == total)
        keep = total - 1;
    // At least one triangle stays. This test follows the one above on purpose: a total of 1 is
    // first lowered to 0 and then brought back to 1.
    if (keep == 0)
        keep = 1;
    const int32_t start = int32_t(std::lround(float(total) * activity.GetBrokenPartPhase(entryIndex)));

    BasicArray<MO*> doomed(n + 1);
    BasicArray<Joint*> scratch(8);
    // p is the position within the kept window: 0 at its start, keep at its end, negative before
    // it. Going round the MOs twice lets a window that begins near the end wrap to the first MO.
    // With two MOs of 10 triangles, keep 10 and start 15, p begins at -15: the first MO keeps 0
    // and is marked, the second keeps 5, and the first, met again at p = 5, keeps the other 5.
    int32_t p = -start;
    for (int32_t i = 0; i < 2 * n; ++i)
    {
        MO* mo = assembly.mMOs.data[i % n];
        const int32_t triangles = mo->mShape.mTriangles.count;
        // Before the start only the triangles past it count, and never more
        // than the share: else an entry starting at 0 kept its first MO whole.
        const int32_t kept = p > 0 ? std::min(triangles, keep - p) : std::min(keep, std::max(0, p + triangles));
        p += triangles;
        // An MO wholly inside the window is unmarked, as the first round may have marked it before
        // the window wrapped round to it.
        if (kept >= triangles)
            Remove(doomed, mo);
        else if (kept <= 0)
        {
            if (!doomed.Contains(mo))
                doomed.Add(mo);
        }
        else
        {
            // The window ends or begins inside this MO: it stays, but is trimmed one triangle at a
            // time until its share is left or no further triangle comes off.
            Remove(doomed, mo);
            mo->mExploded = true;
            for (int32_t k = triangles - kept; k > 0; --k)
                if (!RemoveOneTriangle(*mo))
                    break;
            // The joints of the trimmed MO are copied to a list of their own, so that deleting
            // them later does not depend on the MO's own joint list staying unchanged.
            scratch.SetSize(0, scratch.capacity);
            for (int32_t j = 0; j < mo->mJoints.count; ++j)
                scratch.Add(mo->mJoints.data[j]);
        }
        if (p >= keep)
        {
            // The window is full. MOs of the first round not yet visited lie outside it and are
            // marked; in the second round i + 1 is already past n, so nothing is added.
            for (int32_t j = i + 1; j < n; ++j)
                if (!doomed.Contains(assembly.mMOs.data[j]))
                    doomed.Add(assembly.mMOs.data[j]);
            break;
        }
    }

    // Joints go before the MOs they hold. The lists are walked from the back, so a deletion that
    // shortens one does not shift the entries still to come.
    for (int32_t i = scratch.count - 1; i >= 0; --i)
        content.DeleteJoint(scratch.data[i]);
    for (int32_t i = 0; i < doomed.count; ++i)
        for (int32_t j = doomed.data[i]->mJoints.count - 1; j >= 0; --j)
            content.DeleteJoint(doomed.data[i]->mJoints.data[j]);
    // Mount joints, lights and PSs go from the whole assembly, also from the MOs that are kept.
    for (int32_t i = assembly.mJoints.count - 1; i >= 0; --i)
        if (assembly.mJoints.data[i]->mIsMountJoint)
            content.DeleteJoint(assembly.mJoints.data[i]);
    for (int32_t i = assembly.mLights.count - 1; i >= 0; --i)
        content.DeleteLight(assembly.mLights.data[i]);
    for (int32_t i = assembly.mPSs.count - 1; i >= 0; --i)
        content.DeletePS(assembly.mPSs.data[i]);
    for (int32_t i = 0; i < doomed.count; ++i)
        content.DeleteMO(doomed.data[i]);
}

// Every MO cracks from a random outline point; the assembly loses its joints
// and falls apart.
void ApplyBrokenState(SceneStep& step, SceneContent& content, Assembly& assembly)
{
    // This only marks each MO with a break request and its origin. An MO without outline points
    // has nowhere to crack from, so it is marked exploded and gets no request.
    for (int32_t i = assembly.mMOs.count - 1; i >= 0; --i)
    {
        MO& mo = *assembly.mMOs.data[i];
        mo.mExploded = true;
        const int32_t points = mo.mShape.mOutlineCount;
        if (points <= 0)
            continue;
        // The bound of GetRandomI is itself a possible value: the last index is count - 1.
        const int32_t origin = step.mRandom.GetRandomI(points - 1);
        mo.mBreakAtPoint = origin;
        // A direction that is already set is kept. Otherwise the crack runs from the chosen point
        // towards the origin of the shape's own coordinates: a point at (2, 1) gives (-2, -1).
        if (mo.mBreakDirection == VectorF())
            mo.mBreakDirection = -mo.mShape.mPoints.data[origin];
        mo.mBreakThroughCore = true;
        mo.mBreakByHit = true;
        mo.mBreakRequested = true;
    }
    // The joints must be gone before the split, which leaves together whatever is still joined to
    // the first MO.
    for (int32_t i = assembly.mJoints.count - 1; i >= 0; --i)
        content.DeleteJoint(assembly.mJoints.data[i]);
    content.SplitDisconnectedAssembly(&assembly);
}

}  // namespace

SceneActivityAssemblies::SceneActivityAssemblies(SceneCore& core, SceneContent& content, SceneFields& fields,
                                                 SceneGrouping& grouping)
    : SceneParts(PartsOf(core)),
      mContent(content),
      mFields(fields),
      mGrouping(grouping)
{
}

// The switches are handled in a fixed order, and everything after the spawn needs an assembly, so
// an entry without one returns early. The id, zones, team and activity point are written again on
// every call that finds an assembly, not just on a spawn.
void SceneActivityAssemblies::CreateActivityBlueprintAssembly(ActivityBlueprint* entry, const EntryWork& work)
{
    if (!entry)
        return;
    Activity& activity = *mRuntime.mActivity;
    Assembly* assembly = nullptr;
    if (!work.mSpawn)
        assembly = entry->GetAssembly();
    else
    {
        // Cleared before the early returns below, so that a spawn that fails leaves no id of an
        // earlier assembly behind.
        entry->mAssemblyId = -1;
        entry->mAssemblyIsHologram = false;
        // Construct entries come from the Assembler's constructs; until those
        // exist a construct entry stays without an assembly.
        if (entry->mIsConstruct)
            return;
        const std::string name = entry->ResolveBlueprintName();
        // Entry names come from scene files: only a plain file name is loaded.
        if (!IsInsideRelativeName(name) || name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
            return;
        const bool standard = entry->mName == ActivityBlueprint::StandardKelvanName;
        // The entry's orientation is relative to the local gravity, so the same value stands
        // upright anywhere on a round world.
        const float angle = mFields.GetGravityAngleAtPoint(entry->mPosition) + entry->mOrientation;
        assembly = mContent.LoadAssemblyFromLibrary({.mFileName = name,
                                                     .mPosition = entry->mPosition,
                                                     .mAngle = angle,
                                                     .mAddController = entry->mIsPlayer || standard,
                                                     .mMirror = entry->mMirror});
    }
    if (!assembly)
        return;

    entry->mAssemblyId = assembly->mID;
    assembly->mPrivateZone = entry->mHomeZone;
    assembly->mGuardZone = entry->mGuardZone;
    assembly->mAttackZone = entry->mAttackZone;
    assembly->SetTeamTag(entry->mTeamTag);
    entry->UpdateMeshes(mNames.mScene, true);
    assembly->mActivityPoint = entry->GetCenter();

    if (work.mLinkTargets)
    {
        // A target index outside the list, or an entry without an assembly, only skips its link.
        for (int32_t j = 0; j < entry->mTargetAssemblies.count; ++j)
        {
            const TargetAssembly& link = *entry->mTargetAssemblies.data[j];
            // Targets are stored as indexes into the activity and turned into assemblies through
            // the id of the target entry. That is why linking has a pass of its own after
            // spawning: an entry may point at one further down the list.
            const ActivityBlueprint* target = activity.GetAt(link.mTargetIndex);
            if (!target || target->mAssemblyId < 0)
                continue;
            const AssemblyList& list =
                entry->mAssemblyIsHologram ? mEditLists.mBlueprintEditAssemblies : mLists.mAssemblies;
            if (Assembly* other = list.GetByID(target->mAssemblyId))
                assembly->AddTargetAssembly(other, link.mName, link.mConnector);
        }
        for (int32_t j = 0; j < entry->mTargetVectors.count; ++j)
            assembly->AddTargetVector(entry->mTargetVectors.data[j]->mName, entry->mTargetVectors.data[j]->mOffset);
        for (int32_t j = 0; j < entry->mTargetValues.count; ++j)
            if (TargetValues* values = assembly->mTargetValues.AddNew())
                *values = *entry->mTargetValues.data[j];
    }
    if (work.mConnectJoints)
        mGrouping.ConnectAssemblyJoints(assembly);

    // The position in the activity is needed for the broken-part phase, which depends on which
    // entry is asking.
    int32_t index = -1;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        if (activity.GetAt(i) == entry)
            index = i;
    if (work.mApplyBrokenPart && entry->mBrokenPart != 1.0f)
        ApplyBrokenPart(mContent, activity, index, *entry, *assembly);
    if (work.mApplyBrokenState)
    {
        // A broken entry is cracked and taken apart. One that is not broken but whose blueprint
        // starts dead is only split where its MOs are not joined.
        if (entry->mIsBroken)
            ApplyBrokenState(mStep, mContent, *assembly);
        else if (assembly->mBlueprint.GetStartDead())
            mContent.SplitDisconnectedAssembly(assembly);
    }
    if (work.mRunBuildScript && !entry->mIsBroken)
        assembly->RunBuildScript(mStep.mFrame);
}

void SceneActivityAssemblies::RemoveActivityBlueprintAssembly(ActivityBlueprint* entry)
{
    if (!entry)
        return;
    // Constructs come with the Assembler; an entry's assembly is deleted as it is.
    mContent.DeleteAssembly(entry->GetAssembly());
    // With the id at -1, links from other entries skip this one until it is spawned again.
    entry->mAssemblyId = -1;
    entry->mAssemblyIsHologram = false;
}

void SceneActivityAssemblies::RespawnSelectedActivityBlueprints()
{
    // All entries are visited, but only selected ones are replaced; each gets all its work in one
    // call instead of in separate passes. An activity must be set.
    for (int32_t i = 0; i < mRuntime.mActivity->GetCount(); ++i)
    {
        ActivityBlueprint* entry = mRuntime.mActivity->GetAt(i);
        if (!entry->mSelected)
            continue;
        RemoveActivityBlueprintAssembly(entry);
        CreateActivityBlueprintAssembly(entry, {.mSpawn = true,
                                                .mLinkTargets = true,
                                                .mConnectJoints = true,
                                                .mApplyBrokenPart = true,
                                                .mApplyBrokenState = true,
                                                .mRunBuildScript = true});
    }
}

void SceneActivityAssemblies::RunEntryPass(int32_t pass, bool playersOnly)
{
    Activity& activity = *mRuntime.mActivity;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
    {
        ActivityBlueprint* entry = activity.GetAt(i);
        switch (pass)
        {
        case 1:
            // The continue belongs to the entry loop. Clearing the id here keeps the link pass
            // from looking up an assembly of an entry that was not spawned.
            if (playersOnly && !entry->mIsPlayer)
            {
                entry->mAssemblyId = -1;
                entry->mAssemblyIsHologram = false;
                continue;
            }
            CreateActivityBlueprintAssembly(entry, EntryWork::OfPass(pass));
            break;
        case 6:
            entry->UpdateMeshes(mNames.mScene, false);
            break;
        default:
            CreateActivityBlueprintAssembly(entry, EntryWork::OfPass(pass));
            break;
        }
    }
}

}  // namespace SLV
