/*
 * Edits the scene's selected things: it clones, deletes, reorders, recolours, reshapes and moves
 * them between layers, and selects by fault, overlap or blur. Terrain objects are the main
 * subject; lights, PSs and activity entries join in where an edit covers them too. The selection
 * is the mSelected mark on each object, while a list's selected index names its current entry, and
 * the edits read or move both. Terrain objects stand both in the terrain's list and in their
 * layer's list, so edits that walk the layers translate back by pointer. Edits that can alter
 * heating or zones report it to the scene's fields through Upkeep.
 */
#include "editor/SceneTOEdit.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "editor/SceneLayersEdit.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MOList.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/SceneWorldCalls.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

// The range check lets callers pass a list whose index is -1 or has outlived its entry: both give
// null instead of a read outside the data.
template <typename T>
T* SelectedItem(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

}  // namespace

SceneTOEdit::SceneTOEdit(const EditedScene& scene) : mScene(scene), mSelection(scene.editorState.mSelection)
{
}

// One unit along the x axis, turned by the edit camera's angle, so the shift follows the turned
// view rather than the world axes.
VectorF SceneTOEdit::GetCloneOffset() const
{
    return VectorF(1.0f, 0.0f).GetRotatedLeft(mScene.cameras.mEditCamera.mOrientationAngle);
}

// Compares pointers, not contents, and gives the place in the terrain's list, which differs from
// the place in a layer's list. Gives -1 when the object is not there.
int32_t SceneTOEdit::IndexOf(const TO* to) const
{
    for (int32_t i = 0; i < mScene.terrain.mTOs.count; ++i)
        if (mScene.terrain.mTOs.data[i] == to)
            return i;
    return -1;
}

// An object with no heating that is not a zone costs nothing here. For a zone the list is rebuilt
// before the change is announced, so whatever reacts to OnZonesChanged meets the new list.
void SceneTOEdit::Upkeep(const TO& to)
{
    if (to.mHeating != 0.0f)
        mScene.fields.HeatingChanged();
    if (to.IsZone())
    {
        mScene.fields.RebuildZoneList();
        mScene.fields.OnZonesChanged();
    }
}

// The selection travels from each source to its clone, so a following move or delete acts on the
// clones. A source whose copy could not be made keeps its mark. The result is true once at least
// one copy of some kind was made.
bool SceneTOEdit::CloneSelected()
{
    const VectorF offset = GetCloneOffset();
    bool cloned = false;
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        // Clones join the layer's list; only the objects there before are visited.
        const int32_t before = layer.mTOs.count;
        for (int32_t i = 0; i < before; ++i)
        {
            TO* source = layer.mTOs.data[i];
            if (!source->mSelected)
                continue;
            // Failing to get a new object ends the walk of this layer only; the lights, PSs and
            // activity entries are still cloned.
            TO* clone = mScene.terrain.AddTO();
            if (!clone)
                break;
            if (!clone->CopyFrom(*source, offset))
            {
                // The clone was just added at the end of the terrain's list, so the last index is
                // the one to take back. It has not joined a layer yet, so no layer list needs
                // mending.
                mScene.terrain.DeleteTO(mScene.terrain.mTOs.count - 1);
                continue;
            }
            // All kinds draw their ids from the same counter, and it is stepped with each clone,
            // so no two clones of a run share one.
            clone->mSceneId = EditModeOf(mScene.core).mNextEditId++;
            source->mSelected = false;
            if (!clone->mSelected)
                clone->mFlashFrames = 0;
            clone->mSelected = true;
            // AddTO is handed only the object, so the layer index has to be on it beforehand.
            clone->mLayer = layer.mIndex;
            layers.AddTO(clone);
            mScene.terrain.mTOOrderChanged = true;
            Upkeep(*clone);
            cloned = true;
        }
    }

    LightList& lights = ListsOf(mScene.core).mLights;
    // The start index is taken before any clone is made and the walk goes down, so a clone added
    // at the end is not met and cloned again. The PS and activity loops below rely on the same
    // order.
    for (int32_t i = lights.GetCount() - 1; i >= 0; --i)
    {
        Light* source = lights.GetAt(i);
        if (!source->mIncludeInScene || !source->mSelected)
            continue;
        Light* clone = lights.AddLight(true);
        if (!clone)
            break;
        PutInScene(*clone, NamesOf(mScene.core));
        clone->CopyFrom(*source);
        // Set after CopyFrom, so the clone ends with its own id and its place in the scene
        // whatever the copy wrote there.
        clone->mSceneID = EditModeOf(mScene.core).mNextEditId++;
        clone->mIncludeInScene = true;
        layers.AddLight(clone);
        if (!(offset == VectorF()))
        {
            clone->mPosition = clone->mPosition + offset;
            clone->mChanged = true;
            clone->MarkChanged();
        }
        source->mSelected = false;
        clone->mSelected = true;
        cloned = true;
    }

    DefaultMan<PS>& systems = ListsOf(mScene.core).mPSs.mPSs;
    for (int32_t i = systems.count - 1; i >= 0; --i)
    {
        PS* source = systems.data[i];
        if (!source->mIncludeInScene || !source->mSelected)
            continue;
        PS* copy = mScene.content.AddPSCopy(source, false, &layers);
        if (!copy)
            continue;
        copy->mSceneID = EditModeOf(mScene.core).mNextEditId++;
        // Computed from the source's position, not the copy's, so the shift is applied exactly
        // once.
        copy->mPosition = source->mPosition + offset;
        source->mSelected = false;
        copy->mSelected = true;
        cloned = true;
    }

    if (Activity* activity = RuntimeOf(mScene.core).mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
        {
            ActivityBlueprint* source = activity->GetAt(i);
            if (!source->mSelected)
                continue;
            ActivityBlueprint* copy = activity->AddNewBlueprint();
            if (!copy)
                continue;
            copy->CopyFrom(*source, false);
            copy->mSceneID = EditModeOf(mScene.core).mNextEditId++;
            copy->mPosition = source->mPosition + offset;
            source->SetSelected(false);
            copy->SetSelected(true);
            activity->mChanged = true;
            cloned = true;
        }
    if (cloned)
    {
        // Runs after the loops for every kind, when the marks have passed to the clones: the turn
        // works on whatever is selected at that moment.
        TurnClonesByGravity(offset);
        mSelection.mSelectionChanged = true;
    }
    return cloned;
}

// Does nothing without a user configuration or with its option off. The centroid and the rotation
// both come from the selection, so the marks must already be on the clones. An angle difference of
// exactly zero skips the rotation.
void SceneTOEdit::TurnClonesByGravity(const VectorF& offset)
{
    if (!gUserConfig || !gUserConfig->mRotateContentWithGravityPoint)
        return;
    SceneTransforms transforms = SceneTransforms::Of(mScene);
    const VectorF pivot = transforms.GetSelectionCentroid();
    const float turn =
        mScene.fields.GetGravityAngleAtPoint(pivot) - mScene.fields.GetGravityAngleAtPoint(pivot + offset);
    if (turn != 0.0f)
        transforms.RotateSelectedAround(pivot, turn, false);
}

// Each list is walked from its end, so removing an entry shifts only those already visited.
// Besides deleting, it picks the terrain object that becomes current afterwards.
bool SceneTOEdit::DeleteSelected()
{
    bool deleted = false;
    const TO* lastUnselected = nullptr;
    const TO* candidate = nullptr;
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = layer.mTOs.count - 1; i >= 0; --i)
        {
            TO* to = layer.mTOs.data[i];
            if (!to->mSelected)
            {
                // Remembers the unselected object met most recently, which is the one just above
                // the next selected object in the list. With A, B, C in a layer and only B
                // selected, the walk meets C, then deletes B, and C becomes the candidate. The
                // memory carries over from one layer to the next.
                lastUnselected = to;
                continue;
            }
            Upkeep(*to);
            // DeleteTOAt wants an index in the terrain's list, while i counts in the layer's,
            // hence the search by pointer.
            mScene.fields.DeleteTOAt(IndexOf(to), false);
            mScene.terrain.mTOOrderChanged = true;
            deleted = true;
            // Fixed by the first deletion that has an unselected object before it in the walk;
            // later deletions do not move it.
            if (!candidate)
                candidate = lastUnselected;
        }
    }

    LightList& lights = ListsOf(mScene.core).mLights;
    for (int32_t i = lights.GetCount() - 1; i >= 0; --i)
        if (lights.GetAt(i)->mIncludeInScene && lights.GetAt(i)->mSelected)
        {
            mScene.content.DeleteLightAt(i, false);
            deleted = true;
        }

    DefaultMan<PS>& systems = ListsOf(mScene.core).mPSs.mPSs;
    for (int32_t i = systems.count - 1; i >= 0; --i)
    {
        PS* ps = systems.data[i];
        if (!ps->mIncludeInScene || !ps->mSelected)
            continue;
        PS::Unlink(ps);
        layers.RemoveChildPSs(ps);
        layers.RemovePS(ps);
        // Cleared before the system is deleted, so the edit mode is not left pointing at it.
        if (EditModeOf(mScene.core).mEditedPS == ps)
            EditModeOf(mScene.core).mEditedPS = nullptr;
        ListsOf(mScene.core).mPSs.DeletePS(i);
        deleted = true;
    }

    if (Activity* activity = RuntimeOf(mScene.core).mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
            if (activity->GetAt(i)->mSelected)
            {
                // Has to come before the deletion: afterwards index i would name a different
                // entry, or none.
                activity->RemoveTargetsTo(i);
                activity->DeleteBlueprintAt(i);
                activity->mChanged = true;
                deleted = true;
            }

    // Kept as a pointer until now because indexes shift with each deletion. The pointer still
    // holds, since only selected objects are deleted. Without a candidate the unselected object
    // met last in the walk is taken.
    if (const TO* current = candidate ? candidate : lastUnselected)
        mScene.terrain.mTOs.selected = IndexOf(current);
    if (deleted)
    {
        // Waits until all kinds are gone, as a group may lose its last member in any of the loops
        // above.
        SceneLayersEdit(mScene).RemoveEmptyGroups();
        mSelection.mSelectionChanged = true;
    }
    return deleted;
}

// Works through mChangeFrames alone: setting it to zero touches neither the texture nor the
// selection, so no upkeep follows.
void SceneTOEdit::ShowSelectedTOsAlphaInverted()
{
    for (int32_t i = 0; i < mScene.terrain.mTOs.count; ++i)
        if (mScene.terrain.mTOs.data[i]->mSelected)
            mScene.terrain.mTOs.data[i]->mChangeFrames = 0;
}

// Changes a single object even when several are selected: layers are searched from the first, and
// each layer from its last object. With objects 2 and 5 of the same layer selected and none in
// earlier layers, only 5 changes.
void SceneTOEdit::StepSelectedTOTexture(bool next)
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        const Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = layer.mTOs.count - 1; i >= 0; --i)
        {
            TO& to = *layer.mTOs.data[i];
            if (!to.mSelected)
                continue;
            const std::u16string before = to.mTextureFileName;
            to.CycleTexture(next);
            // Cycling may leave the name as it was, and then heating and zones need no refresh.
            if (to.mTextureFileName != before)
                Upkeep(to);
            return;
        }
    }
}

void SceneTOEdit::ResetSelectedTOsDeformation()
{
    for (int32_t i = 0; i < mScene.terrain.mTOs.count; ++i)
    {
        TO& to = *mScene.terrain.mTOs.data[i];
        if (!to.mSelected)
            continue;
        to.ResetQuadToTexture();
        // The new quad changes the area the object covers, so its heating or zone has to be taken
        // up again.
        Upkeep(to);
    }
}

// Each selected object gets its own random draw, so the colours spread between the two ends
// instead of being uniform. Without options the ends are white and a light grey of 180.
void SceneTOEdit::RandomColorizeSelectedTOs()
{
    const ColorRGBA from = gSLVOptions ? gSLVOptions->mTOsColorizeColor1 : ColorRGBA(255, 255, 255, 255);
    const ColorRGBA to = gSLVOptions ? gSLVOptions->mTOsColorizeColor2 : ColorRGBA(180, 180, 180, 255);
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        const Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = layer.mTOs.count - 1; i >= 0; --i)
            if (layer.mTOs.data[i]->mSelected)
                layer.mTOs.data[i]->SetFillColor(from.GetMorphedTo(to, StepOf(mScene.core).mRandom.GetRandom()));
    }
}

// Keeps at most one terrain object selected, the first in the list whose mParalMeshFailed is set.
// When none has it, all terrain objects end deselected and the current index stays -1. Marks on
// lights, PSs and activity entries are not touched.
void SceneTOEdit::SelectTOWithErrorPolygon()
{
    DefaultMan<TO>& tos = mScene.terrain.mTOs;
    tos.selected = -1;
    bool found = false;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& to = *tos.data[i];
        const bool select = !found && to.mParalMeshFailed;
        if (select)
        {
            // The flash restarts only for an object that was not selected before; the same test
            // guards it in SelectTOsByBlur.
            if (!to.mSelected)
                to.mFlashFrames = 0;
            tos.selected = i;
            found = true;
        }
        to.mSelected = select;
    }
    mSelection.mSelectionChanged = true;
}

// For A, B, C, D with A and C selected, the result is B, D, A, C. The bound is the number of
// entries looked at, not the index, so those already moved to the end are not taken a second time.
void SceneTOEdit::BringSelectedToFront()
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        const int32_t count = layer.mTOs.count;
        // Each selected object in turn goes to the end: their order is kept.
        for (int32_t i = 0, seen = 0; seen < count; ++seen)
        {
            TO* to = layer.mTOs.data[i];
            // After a move the next object slides into slot i, so i advances only past objects
            // that stay.
            if (to->mSelected)
                layer.BringTOToFront(to);
            else
                ++i;
        }
    }
    if (Activity* activity = RuntimeOf(mScene.core).mActivity)
    {
        const int32_t count = activity->GetCount();
        for (int32_t i = 0, seen = 0; seen < count; ++seen)
            if (activity->GetAt(i)->mSelected)
                activity->MoveBlueprint(i, activity->GetCount() - 1);
            else
                ++i;
    }
}

// The mirror of BringSelectedToFront, walking from the end so that the selected keep their order:
// A, B, C, D with B and D selected becomes B, D, A, C. After a move the previous object slides up
// into slot i, so i drops only past objects that stay.
void SceneTOEdit::SendSelectedToBack()
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        const int32_t count = layer.mTOs.count;
        for (int32_t i = count - 1, seen = 0; seen < count; ++seen)
        {
            TO* to = layer.mTOs.data[i];
            if (to->mSelected)
                layer.SendTOToBack(to);
            else
                --i;
        }
    }
    if (Activity* activity = RuntimeOf(mScene.core).mActivity)
    {
        const int32_t count = activity->GetCount();
        for (int32_t i = count - 1, seen = 0; seen < count; ++seen)
            if (activity->GetAt(i)->mSelected)
                activity->MoveBlueprint(i, 0);
            else
                --i;
    }
}

// Moves each selected object by step layers, counted from its own layer, so a selection spread
// over several layers keeps its spacing. An object whose target layer does not exist stays put
// while the others move. The result is true however many moved.
bool SceneTOEdit::MoveSelectedTOsLayer(int32_t step)
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    // Collected first, so an object moved into a later layer is not met again.
    BasicArray<TO*> moving;
    for (int32_t i = 0; i < mScene.terrain.mTOs.count; ++i)
        if (mScene.terrain.mTOs.data[i]->mSelected)
            moving.Add(mScene.terrain.mTOs.data[i]);
    for (int32_t i = 0; i < moving.count; ++i)
    {
        TO* to = moving.data[i];
        const int32_t target = to->mLayer + step;
        Layer* from = layers.GetLayer(to->mLayer);
        Layer* into = layers.GetLayer(target);
        if (!from || !into)
            continue;
        // Going between a visible and a hidden layer matters to the terrain only for objects that
        // collide and have an outline; other moves skip the mark.
        if (to->mCollisions && to->HasOutline() && from->mVisible != into->mVisible)
            mScene.setUp.MarkTerrainChanged();
        // The order matters: the object leaves the old layer's list first, then takes the new
        // index, and only then is added, because AddTO is told no layer.
        from->RemoveTO(to);
        to->mLayer = target;
        if (!to->IsRing() && to->mOutline.mPoints.count == 4)
            to->UpdateShape(false);
        layers.AddTO(to);
    }
    // Done once after all moves, since the sort depends on the layer indexes just changed.
    mScene.fields.SortTOsByLayers();
    return true;
}

// Marks the earlier member of each matching pair, so deleting the selection leaves one of each
// set. If objects 2, 5 and 9 share a quad and a layer, 2 and 5 are selected and 9 remains.
// Everything is deselected first, so older marks do not mix with the duplicates.
void SceneTOEdit::SelectOverlappingTOs()
{
    SceneSelection selection = SceneSelection::Of(mScene);
    selection.DeselectAllTOs();
    selection.DeselectAllActivityBlueprints();
    selection.DeselectAllPSs();
    selection.DeselectAllLights();

    // Only objects of one layer pair up: a copy on another layer is drawn
    // apart from it and is not a duplicate to bake away.
    const DefaultMan<TO>& tos = mScene.terrain.mTOs;
    bool first = true;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        const TO& to = *tos.data[i];
        for (int32_t j = i + 1; j < tos.count; ++j)
        {
            const TO& later = *tos.data[j];
            if (later.mLayer != to.mLayer || !to.IsSameQuad(later))
                continue;
            selection.SelectTO(i, true);
            // Only the first duplicate found becomes current; later ones are just marked.
            if (first)
                mScene.terrain.mTOs.selected = i;
            first = false;
            break;
        }
    }

    const DefaultMan<PS>& systems = ListsOf(mScene.core).mPSs.mPSs;
    for (int32_t i = 0; i < systems.count; ++i)
    {
        PS& ps = *systems.data[i];
        if (!ps.mIncludeInScene)
            continue;
        for (int32_t j = i + 1; j < systems.count; ++j)
        {
            const PS& later = *systems.data[j];
            // The limit is on the squared distance, so 0.01 means positions up to 0.1 units apart.
            // Systems must also share a layer; the lights below are compared by position alone.
            if (later.mIncludeInScene && later.mLayer == ps.mLayer && ps.mPosition.GetLengthSquaredTo(later.mPosition) <= 0.01f)
            {
                ps.mSelected = true;
                break;
            }
        }
    }

    if (RuntimeOf(mScene.core).mActivity)
        RuntimeOf(mScene.core).mActivity->SelectDuplicates();

    const LightList& lights = ListsOf(mScene.core).mLights;
    for (int32_t i = 0; i < lights.GetCount(); ++i)
    {
        Light& light = *lights.GetAt(i);
        if (!light.mIncludeInScene)
            continue;
        for (int32_t j = i + 1; j < lights.GetCount(); ++j)
        {
            const Light& later = *lights.GetAt(j);
            if (later.mIncludeInScene && light.mPosition.GetLengthSquaredTo(later.mPosition) <= 0.01f)
            {
                light.mSelected = true;
                break;
            }
        }
    }
    mSelection.mSelectionChanged = true;
}

// A NaN or an infinity is ignored and the former value stays. A NaN would make every comparison in
// SelectTOsByBlur false and so match nothing.
void SceneTOEdit::SetSelectByBlur(float blur)
{
    if (std::isfinite(blur))
        mSelection.mSelectByBlur = blur;
}

float SceneTOEdit::GetSelectByBlur() const
{
    return mSelection.mSelectByBlur;
}

// With a valid current object it narrows the existing selection; otherwise it selects afresh from
// all terrain objects. For a blur of 0.5 the accepted range is about 0.39999 to 0.60001. A fresh
// run that finds something sets the current object, so the next run narrows.
void SceneTOEdit::SelectTOsByBlur()
{
    // Widened by a hair, so a blur exactly 0.1 away in decimal stays inside.
    const float b = mSelection.mSelectByBlur;
    const float low = b - 0.1f - 1e-5f;
    const float high = b + 0.1f + 1e-5f;
    DefaultMan<TO>& tos = mScene.terrain.mTOs;
    const bool narrow = tos.selected >= 0 && tos.selected < tos.count;
    int32_t last = -1;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& to = *tos.data[i];
        const bool inside = to.mTextureBlur >= low && to.mTextureBlur <= high;
        if (narrow)
        {
            if (!to.mSelected)
                continue;
            if (!inside)
                to.mSelected = false;
            else
                last = i;
            continue;
        }
        if (inside && !to.mSelected)
            to.mFlashFrames = 0;
        to.mSelected = inside;
        if (inside)
            last = i;
    }
    // The last match becomes current. With no match the index is left alone, even though the marks
    // may all be gone.
    if (last >= 0)
        tos.selected = last;
    mSelection.mSelectionChanged = true;
}

// Looking has a side effect: when the blueprint list has no valid selected entry, its editing is
// switched off and the scene's list answers, now and in later calls. Null when neither list has
// one.
MO* SceneTOEdit::GetSelectedMO()
{
    if (EditModeOf(mScene.core).mBlueprintEditMOsOn)
    {
        if (MO* mo = SelectedItem<MO>(BlueprintEditListsOf(mScene.core).mBlueprintEditMOs))
            return mo;
        EditModeOf(mScene.core).mBlueprintEditMOsOn = false;
    }
    return SelectedItem<MO>(ListsOf(mScene.core).mMOs);
}

// Follows GetSelectedMO, with a switch of its own, so falling back for joints leaves the editing
// of MOs as it was.
Joint* SceneTOEdit::GetSelectedJoint()
{
    if (EditModeOf(mScene.core).mBlueprintEditJointsOn)
    {
        if (Joint* joint = SelectedItem<Joint>(BlueprintEditListsOf(mScene.core).mBlueprintEditJoints))
            return joint;
        EditModeOf(mScene.core).mBlueprintEditJointsOn = false;
    }
    return SelectedItem<Joint>(ListsOf(mScene.core).mJoints);
}

// Finds the layer by searching the layer lists for the pointer and maps the offset by that layer's
// scale and rotation. On false, mapped is not written, and ps may be null or a system in no layer,
// so callers must test the result before using either.
bool SceneTOEdit::EditedPSOffset(const VectorF& offset, PS*& ps, VectorF& mapped)
{
    ps = SelectedObjectEdit(mScene).GetSelectedPS();
    if (!ps)
        return false;
    const LayerList& layers = ListsOf(mScene.core).mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        const Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = 0; i < layer.mPSs.count; ++i)
            if (layer.mPSs.data[i] == ps)
            {
                mapped = layers.ScaleRotateByLayer(offset, layer.mIndex);
                return true;
            }
    }
    return false;
}

void SceneTOEdit::MoveSelectedPS(const VectorF& offset)
{
    PS* ps = nullptr;
    VectorF mapped;
    if (EditedPSOffset(offset, ps, mapped))
        ps->mPosition += mapped;
}

// Adds the mapped drag to the start vector, then writes direction, speed and vector together so
// they agree. A vector of (3, 0) dragged by a mapped (0, 4) becomes (3, 4): speed 5, direction
// about 0.927 radians. A drag back to zero gives speed 0 and direction 0.
void SceneTOEdit::DragSelectedPSEmitVector(const VectorF& offset)
{
    PS* ps = nullptr;
    VectorF mapped;
    if (!EditedPSOffset(offset, ps, mapped))
        return;
    const VectorF v = ps->GetStartMoveVector() + mapped;
    ps->mStartDirection = std::atan2(v.mY, v.mX);
    ps->mStartSpeed = std::sqrt(v.mX * v.mX + v.mY * v.mY);
    ps->mStartMoveVector = v;
    ps->mStartMoveVectorValid = true;
}

// Changes mLine only; the system's position stays, unlike in MoveSelectedPS.
void SceneTOEdit::DragSelectedPSLineEnd(const VectorF& offset)
{
    PS* ps = nullptr;
    VectorF mapped;
    if (EditedPSOffset(offset, ps, mapped))
        ps->mLine += mapped;
}

}  // namespace SLV
