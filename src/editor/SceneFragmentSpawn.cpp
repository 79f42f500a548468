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
#include "game/SLVGame.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

float GravityAngle(const Scene& scene, const VectorF& point)
{
    const VectorF g = scene.mWorldGrid.GetGravityAt(point);
    return std::atan2(g.mY, g.mX);
}

// An entry moved from one point to another keeps its orientation to the
// local gravity direction.
void FollowGravity(ActivityBlueprint& entry, const Scene& target, const VectorF& from)
{
    const float change = GravityAngle(target, entry.mPosition) - GravityAngle(target, from);
    entry.SetOrientation(entry.mOrientation - change);
    entry.MarkChanged();
}

}  // namespace

void SceneFragments::KeepIncludedObjects()
{
    Scene& fragment = mGame.mSFScene;
    DefaultMan<TO>& tos = fragment.Terrain().mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
        if (!fragment.Terrain().IsTOInIncludedGroup(tos.data[i]->mSceneId))
        {
            fragment.mLayers.RemoveTO(tos.data[i]);
            fragment.Terrain().DeleteTO(i);
        }
    for (int32_t i = fragment.mLights.GetCount() - 1; i >= 0; --i)
        if (!fragment.Terrain().IsLightInIncludedGroup(fragment.mLights.GetAt(i)->mSceneID))
            fragment.Content().DeleteLightAt(i, false);
    DefaultMan<PS>& pss = fragment.mPSs.mPSs;
    for (int32_t i = pss.count - 1; i >= 0; --i)
    {
        PS* ps = pss.data[i];
        if (fragment.Terrain().IsInIncludedGroup(&SceneGroup::mPSs, ps->mSceneID))
            continue;
        PS::Unlink(ps);
        if (fragment.mLayers.RemovePS(ps))
            fragment.mLayers.RemoveChildPSs(ps);
        fragment.mPSs.DeletePS(i);
    }
    if (Activity* activity = fragment.mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
            if (!fragment.Terrain().IsInIncludedGroup(&SceneGroup::mActivityEntries, activity->GetAt(i)->mSceneID))
                activity->DeleteBlueprintAt(i);
    fragment.Fields().RebuildZoneList();
}

void SceneFragments::PlaceFragment(const Scene& target, const VectorF& offset, const VectorF& pivot, float angle)
{
    Scene& fragment = mGame.mSFScene;
    DefaultMan<TO>& tos = fragment.Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        tos.data[i]->Move(offset);
        tos.data[i]->RotateAround(pivot, angle);
    }
    for (int32_t i = 0; i < fragment.mLights.GetCount(); ++i)
    {
        Light& light = *fragment.mLights.GetAt(i);
        light.mPosition = light.mPosition + offset;
        light.RotateAround(pivot, angle);
    }
    DefaultMan<PS>& pss = fragment.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        pss.data[i]->mPosition = pss.data[i]->mPosition + offset;
        pss.data[i]->RotateAround(pivot, angle);
    }
    if (Activity* activity = fragment.mActivity)
        for (int32_t i = 0; i < activity->GetCount(); ++i)
        {
            ActivityBlueprint& entry = *activity->GetAt(i);
            VectorF from = entry.mPosition;
            entry.mPosition = entry.mPosition + offset;
            FollowGravity(entry, target, from);
            from = entry.mPosition;
            entry.RotateAround(pivot, angle);
            FollowGravity(entry, target, from);
        }
}

SceneFragments::Copied SceneFragments::CopyIntoScene(Scene& target, bool moved)
{
    Scene& fragment = mGame.mSFScene;
    Copied copied;

    SceneTransforms transforms = SceneTransforms::Of(target);
    SceneSelection selection = SceneSelection::Of(target);
    DefaultMan<TO>& fragmentTOs = fragment.Terrain().mTOs;
    DefaultMan<TO>& tos = target.Terrain().mTOs;
    for (int32_t i = 0; i < fragmentTOs.count; ++i)
    {
        const TO* source = fragmentTOs.data[i];
        TO* to = transforms.AddTOCopy(source, source->mName, &fragment.mLayers);
        if (!to)
            break;
        if (copied.tos++ == 0)
            tos.selected = tos.count - 1;
        selection.SelectTO(tos.count - 1, true);
    }

    LightList& lights = target.mLights;
    for (int32_t i = 0; i < fragment.mLights.GetCount(); ++i)
    {
        Light* light = lights.AddLight(true);
        if (!light)
            break;
        light->mScene = &target;
        light->SetName("");
        light->CopyFrom(*fragment.mLights.GetAt(i));
        light->SetIncludeInScene(true);
        light->mSceneID = target.mNextEditId++;
        target.mLayers.AddLight(light);
        if (moved)
        {
            light->mChanged = true;
            light->MarkChanged();
        }
        if (copied.lights++ == 0)
            lights.mLights.selected = lights.GetCount() - 1;
        light->mSelected = true;
    }

    DefaultMan<PS>& fragmentPSs = fragment.mPSs.mPSs;
    for (int32_t i = 0; i < fragmentPSs.count; ++i)
    {
        PS* ps = target.Content().AddPSCopy(fragmentPSs.data[i], false, &fragment.mLayers);
        if (!ps)
            break;
        selection.SetPSSelected(ps, copied.pss++ == 0);
    }

    Activity* activity = target.mActivity;
    Activity* entries = fragment.mActivity;
    if (activity && entries)
    {
        selection.DeselectAllActivityBlueprints();
        const int32_t before = activity->GetCount();
        for (int32_t i = 0; i < entries->GetCount(); ++i)
        {
            activity->SelectBlueprint(activity->GetCount() - 1);
            ActivityBlueprint* entry = activity->AddBlueprint("", -1);
            if (!entry)
                break;
            entry->CopyFrom(*entries->GetAt(i), true);
            entry->mSceneID = target.mNextEditId++;
            DefaultMan<TargetAssembly>& targets = entry->mTargetAssemblies;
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

void SceneFragments::AddMissingSoundSets(Scene& target)
{
    const SoundSetMan& sets = mGame.mSFScene.Sounds().mSoundSets;
    SoundSetMan& own = target.Sounds().mSoundSets;
    for (int32_t i = 0; i < sets.count; ++i)
    {
        const SoundSet& set = *sets.data[i];
        if (own.GetByName(set.mName))
            continue;
        if (SoundSet* copy = own.Add())
            copy->CopyFrom(set);
    }
}

bool SceneFragments::SpawnSceneFragment(const std::u16string& file, bool keepPlace, bool tryAsScene, bool ingredient)
{
    Scene& fragment = mGame.mSFScene;
    Scene& target = *mGame.mCurrentScene;
    if (&target == &fragment)
        return false;
    if (gUserConfig && gUserConfig->mEulaAccepted)
        fragment.mEditMode = true;
    const bool loaded = (tryAsScene && fragment.FileIO().LoadScene(file, true, false, false, false)) ||
                        fragment.FileIO().LoadScene(file, false, false, true, false);
    if (!loaded)
    {
        ClearFragmentScene();
        return false;
    }
    const SceneFields& gravity = fragment.Fields();
    fragment.mWorldGrid.SetGravity(gravity.mRadialGravity, gravity.mGravity, gravity.mGravityCenter,
                                   gravity.mGravityStrength);

    // At the pointer the fragment's up turns to the local up there.
    const VectorF pointer = target.EditorState().mEditInput.mPointerWorld;
    const float turn = keepPlace ? 0.0f : -(GravityAngle(target, pointer) + HalfPi);
    const VectorF offset = keepPlace ? VectorF() : pointer - fragment.Terrain().GetSceneRect().GetCenter();

    SceneSelection selection = SceneSelection::Of(target);
    selection.DeselectAllTOs();
    target.Terrain().mTOs.selected = -1;
    selection.DeselectAllLights();
    target.mLights.mLights.selected = -1;
    selection.DeselectAllPSs();
    selection.DeselectAllActivityBlueprints();

    if (ingredient)
        KeepIncludedObjects();
    if (!keepPlace)
        PlaceFragment(target, offset, pointer, turn);
    const Copied copied = CopyIntoScene(target, !(offset == VectorF()));
    if (ingredient)
        AddMissingSoundSets(target);

    // A fragment stored upright goes back to where it was cut out.
    if (keepPlace && fragment.FileIO().mPivotAngle != 0.0f)
        SceneTransforms::Of(target).RotateSelectedAround(fragment.FileIO().mPivot, -fragment.FileIO().mPivotAngle,
                                                         false);
    target.EditorState().mSelection.mSelectionChanged = true;
    selection.UpdateSelectionBounds(target.EditorState().mEditInput.mPointerView);

    target.Lifecycle().OnTerrainChanged();
    DrawOptions& options = target.mDrawOptions;
    if (copied.lights > 0)
        options.mSceneEditLockLights = false;
    if (copied.pss > 0)
        options.mSceneEditLockPSs = false;
    if (copied.entries > 0)
        options.mSceneEditLockBPs = false;

    if (options.mAddSceneFragmentToGroups && copied.tos + copied.lights + copied.pss + copied.entries > 0)
    {
        SceneLayersEdit groups = SceneLayersEdit::Of(target);
        groups.GroupsAdd();
        groups.GroupsRename(fragment.mName);
    }
    ClearFragmentScene();
    return true;
}

}  // namespace SLV
