// A fragment or scene file copied into the current scene. The fragment is
// placed inside the fragment scene first (moved, turned), so every copy is
// filed in the target's layers where it finally stands.
#include "editor/SceneFragments.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "audio/SoundSet.h"
#include "editor/SceneLayersEdit.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "foundation/Pi.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "game/SLVGame.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV {

namespace {

float GravityAngle(const SceneCore& scene, const VectorF& point)
{
    const VectorF g = ListsOf(scene).mWorldGrid.GetGravityAt(point);
    // In radians, measured from the x axis: gravity (0, -1) gives -pi/2 and (1, 0) gives 0.
    return std::atan2(g.mY, g.mX);
}

// An entry moved from one point to another keeps its orientation to the
// local gravity direction.
void FollowGravity(ActivityBlueprint& entry, const SceneCore& target, const VectorF& from)
{
    // The entry must already stand at its new position, with the old one passed in. If the gravity
    // angle goes from -1.57 to -1.07, the change is 0.5 and the orientation drops by 0.5. Gravity
    // is read from the target scene, where the entry will end up.
    const float change = GravityAngle(target, entry.mPosition) - GravityAngle(target, from);
    entry.SetOrientation(entry.mOrientation - change);
    entry.MarkChanged();
}

}  // namespace

// Trims the loaded fragment scene to the objects in its included groups; the target scene is not
// touched. The loops run backwards, so a delete does not shift objects still to be visited.
void SceneFragments::KeepIncludedObjects()
{
    const EditedScene fragment = EditedSceneOf(mGame.mSFScene);
    DefaultMan<TO>& tos = fragment.terrain.mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
        if (!fragment.terrain.IsTOInIncludedGroup(tos.data[i]->mSceneId))
        {
            // Taken out of the layers before the delete, so they do not keep a pointer to a dead
            // object.
            ListsOf(fragment.core).mLayers.RemoveTO(tos.data[i]);
            fragment.terrain.DeleteTO(i);
        }
    for (int32_t i = ListsOf(fragment.core).mLights.GetCount() - 1; i >= 0; --i)
        if (!fragment.terrain.IsLightInIncludedGroup(ListsOf(fragment.core).mLights.GetAt(i)->mSceneID))
            fragment.content.DeleteLightAt(i, false);
    DefaultMan<PS>& pss = ListsOf(fragment.core).mPSs.mPSs;
    for (int32_t i = pss.count - 1; i >= 0; --i)
    {
        PS* ps = pss.data[i];
        if (fragment.terrain.IsInIncludedGroup(&SceneGroup::mPSs, ps->mSceneID))
            continue;
        // The system is unlinked and leaves the layers while it still exists; its children are
        // removed from the layers only if it was filed there itself.
        PS::Unlink(ps);
        if (ListsOf(fragment.core).mLayers.RemovePS(ps))
            ListsOf(fragment.core).mLayers.RemoveChildPSs(ps);
        ListsOf(fragment.core).mPSs.DeletePS(i);
    }
    if (Activity* activity = RuntimeOf(fragment.core).mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
            if (!fragment.terrain.IsInIncludedGroup(&SceneGroup::mActivityEntries, activity->GetAt(i)->mSceneID))
                activity->DeleteBlueprintAt(i);
    // Once for the whole trim, after the last delete, so that the zones reflect what is left.
    fragment.fields.RebuildZoneList();
}

// Moves each object by the offset first and then turns it around the pivot. The caller's offset
// brings the fragment's centre onto the pivot: centre (2, 3) and pointer (10, 3) give the offset
// (8, 0). The fragment therefore turns about its own centre; with the steps swapped it would land
// elsewhere. The target is used just for its gravity.
void SceneFragments::PlaceFragment(const SceneCore& target, const VectorF& offset, const VectorF& pivot, float angle)
{
    const EditedScene fragment = EditedSceneOf(mGame.mSFScene);
    DefaultMan<TO>& tos = fragment.terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        tos.data[i]->Move(offset);
        tos.data[i]->RotateAround(pivot, angle);
    }
    for (int32_t i = 0; i < ListsOf(fragment.core).mLights.GetCount(); ++i)
    {
        Light& light = *ListsOf(fragment.core).mLights.GetAt(i);
        light.mPosition = light.mPosition + offset;
        light.RotateAround(pivot, angle);
    }
    DefaultMan<PS>& pss = ListsOf(fragment.core).mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        pss.data[i]->mPosition = pss.data[i]->mPosition + offset;
        pss.data[i]->RotateAround(pivot, angle);
    }
    if (Activity* activity = RuntimeOf(fragment.core).mActivity)
        for (int32_t i = 0; i < activity->GetCount(); ++i)
        {
            ActivityBlueprint& entry = *activity->GetAt(i);
            VectorF from = entry.mPosition;
            entry.mPosition = entry.mPosition + offset;
            FollowGravity(entry, target, from);
            // The start point is renewed between the two steps. Keeping the first one would count
            // the gravity change of the move a second time after the turn.
            from = entry.mPosition;
            entry.RotateAround(pivot, angle);
            FollowGravity(entry, target, from);
        }
}

// Copies terrain objects, lights, particle systems and activity entries, in that order, and
// returns how many of each were made. The copies end up selected, which the later turn and
// grouping in SpawnSceneFragment build on. A failed add ends the loop for its own kind, and the
// next kinds still run.
SceneFragments::Copied SceneFragments::CopyIntoScene(const EditedScene& target, bool moved)
{
    const EditedScene fragment = EditedSceneOf(mGame.mSFScene);
    Copied copied;

    SceneTransforms transforms = SceneTransforms::Of(target);
    SceneSelection selection = SceneSelection::Of(target);
    DefaultMan<TO>& fragmentTOs = fragment.terrain.mTOs;
    DefaultMan<TO>& tos = target.terrain.mTOs;
    for (int32_t i = 0; i < fragmentTOs.count; ++i)
    {
        const TO* source = fragmentTOs.data[i];
        TO* to = transforms.AddTOCopy(source, source->mName, &ListsOf(fragment.core).mLayers);
        if (!to)
            break;
        // The counter is tested before it is raised, so only the first copy becomes the list's
        // current object; the others are just added to the selection.
        if (copied.tos++ == 0)
            tos.selected = tos.count - 1;
        selection.SelectTO(tos.count - 1, true);
    }

    LightList& lights = ListsOf(target.core).mLights;
    for (int32_t i = 0; i < ListsOf(fragment.core).mLights.GetCount(); ++i)
    {
        Light* light = lights.AddLight(true);
        if (!light)
            break;
        PutInScene(*light, NamesOf(target.core));
        light->SetName("");
        light->CopyFrom(*ListsOf(fragment.core).mLights.GetAt(i));
        light->SetIncludeInScene(true);
        // Set after CopyFrom, which could otherwise bring in the fragment's id. Ids from the
        // fragment may already be taken here, so the target's counter hands out a new one.
        light->mSceneID = EditModeOf(target.core).mNextEditId++;
        ListsOf(target.core).mLayers.AddLight(light);
        if (moved)
        {
            light->mChanged = true;
            light->MarkChanged();
        }
        if (copied.lights++ == 0)
            lights.mLights.selected = lights.GetCount() - 1;
        light->mSelected = true;
    }

    DefaultMan<PS>& fragmentPSs = ListsOf(fragment.core).mPSs.mPSs;
    for (int32_t i = 0; i < fragmentPSs.count; ++i)
    {
        PS* ps = target.content.AddPSCopy(fragmentPSs.data[i], false, &ListsOf(fragment.core).mLayers);
        if (!ps)
            break;
        // The second argument is true for the first copy alone.
        selection.SetPSSelected(ps, copied.pss++ == 0);
    }

    Activity* activity = RuntimeOf(target.core).mActivity;
    Activity* entries = RuntimeOf(fragment.core).mActivity;
    if (activity && entries)
    {
        selection.DeselectAllActivityBlueprints();
        // Taken before the first add, as the shift of the target indices needs the number of
        // entries that were there already.
        const int32_t before = activity->GetCount();
        for (int32_t i = 0; i < entries->GetCount(); ++i)
        {
            // The last entry is made current ahead of each add; in an empty activity the index is
            // -1.
            activity->SelectBlueprint(activity->GetCount() - 1);
            ActivityBlueprint* entry = activity->AddBlueprint("", -1);
            if (!entry)
                break;
            entry->CopyFrom(*entries->GetAt(i), true);
            entry->mSceneID = EditModeOf(target.core).mNextEditId++;
            DefaultMan<TargetAssembly>& targets = entry->mTargetAssemblies;
            // Targets refer to entries by index, and those indices counted within the fragment.
            // With 4 entries already present, target 1 becomes 5. This relies on the copies
            // standing behind the old entries in the fragment's order.
            for (int32_t k = 0; k < targets.count; ++k)
                targets.data[k]->mTargetIndex += before;
            entry->SetSelected(true);
            entry->MarkChanged();
            activity->OnBlueprintChanged(entry);
            ++copied.entries;
        }
        if (copied.entries > 0)
            activity->mChanged = activity->mUnsaved = true;
    }
    return copied;
}

// Matches sound sets by name: one the target already has is kept as it is, and the others are
// added as copies.
void SceneFragments::AddMissingSoundSets(const EditedScene& target)
{
    const SoundSetMan& sets = EditedSceneOf(mGame.mSFScene).sounds.mSoundSets;
    SoundSetMan& own = target.sounds.mSoundSets;
    for (int32_t i = 0; i < sets.count; ++i)
    {
        const SoundSet& set = *sets.data[i];
        if (own.GetByName(set.mName))
            continue;
        if (SoundSet* copy = own.Add())
            copy->CopyFrom(set);
    }
}

// Loads the file into the separate fragment scene, trims and places it there, copies it into the
// current scene and empties the fragment scene again. Returns false if the current scene is the
// fragment scene or if loading fails.
bool SceneFragments::SpawnSceneFragment(const std::u16string& file, bool keepPlace, bool tryAsScene, bool ingredient)
{
    const EditedScene fragment = EditedSceneOf(mGame.mSFScene);
    const EditedScene target = EditedSceneOf(*mGame.mCurrentScene);
    // Copying a scene into itself would make its lists grow while they are being walked.
    if (&target.core == &fragment.core)
        return false;
    if (gUserConfig && gUserConfig->mEulaAccepted)
        EditModeOf(fragment.core).mEditMode = true;
    // With tryAsScene the file is first read as a whole scene; reading it as a fragment follows
    // only if that fails or was not asked for.
    const bool loaded = (tryAsScene && fragment.fileIO.LoadScene(file, {.mLookUp = true})) ||
                        fragment.fileIO.LoadScene(file, {.mFragment = true});
    if (!loaded)
    {
        // A failed load may have left something behind, so the fragment scene is emptied here too.
        ClearFragmentScene();
        return false;
    }
    const SceneFields& gravity = fragment.fields;
    ListsOf(fragment.core)
        .mWorldGrid.SetGravity(gravity.mRadialGravity, gravity.mGravity, gravity.mGravityCenter,
                               gravity.mGravityStrength);

    // At the pointer the fragment's up turns to the local up there.
    const VectorF pointer = target.editorState.mEditInput.mPointerWorld;
    // Gravity straight down has the angle -pi/2, which gives no turn; gravity along (1, 0) has
    // angle 0 and gives a turn of -pi/2.
    const float turn = keepPlace ? 0.0f : -(GravityAngle(target.core, pointer) + HalfPi);
    const VectorF offset = keepPlace ? VectorF() : pointer - fragment.terrain.GetSceneRect().GetCenter();

    // The old selection is cleared first because the turn and the grouping below act on whatever
    // is selected, and that must be the copies alone.
    SceneSelection selection = SceneSelection::Of(target);
    selection.DeselectAllTOs();
    target.terrain.mTOs.selected = -1;
    selection.DeselectAllLights();
    ListsOf(target.core).mLights.mLights.selected = -1;
    selection.DeselectAllPSs();
    selection.DeselectAllActivityBlueprints();

    // Trimming precedes placing and copying, so objects outside the included groups do not reach
    // the target.
    if (ingredient)
        KeepIncludedObjects();
    if (!keepPlace)
        PlaceFragment(target.core, offset, pointer, turn);
    // With keepPlace the offset is zero, and the copied lights are then not marked as changed.
    const Copied copied = CopyIntoScene(target, !(offset == VectorF()));
    if (ingredient)
        AddMissingSoundSets(target);

    // A fragment stored upright goes back to where it was cut out.
    if (keepPlace && fragment.fileIO.mPivotAngle != 0.0f)
        SceneTransforms::Of(target).RotateSelectedAround(fragment.fileIO.mPivot, -fragment.fileIO.mPivotAngle, false);
    target.editorState.mSelection.mSelectionChanged = true;
    // Follows the last turn, so the bounds fit the objects where they finally stand.
    selection.UpdateSelectionBounds(target.editorState.mEditInput.mPointerView);

    target.setUp.OnTerrainChanged();
    DrawOptions& options = RuntimeOf(target.core).mDrawOptions;
    // Each lock is lifted only if its kind was copied, so that the new objects can be edited at
    // once.
    if (copied.lights > 0)
        options.mSceneEditLockLights = false;
    if (copied.pss > 0)
        options.mSceneEditLockPSs = false;
    if (copied.entries > 0)
        options.mSceneEditLockBPs = false;

    if (options.mAddSceneFragmentToGroups && copied.tos + copied.lights + copied.pss + copied.entries > 0)
    {
        SceneLayersEdit groups(target);
        groups.GroupsAdd();
        // The group takes the fragment scene's name, so it must be read before that scene is
        // cleared below.
        groups.GroupsRename(NamesOf(fragment.core).mName);
    }
    ClearFragmentScene();
    return true;
}

}  // namespace SLV
