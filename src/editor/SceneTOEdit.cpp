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
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

template <typename T>
T* SelectedItem(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

}  // namespace

SceneTOEdit::SceneTOEdit(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, SelectionInfo& selection,
                         DefaultMan<SceneGroup>& groups, const Camera& editCamera)
    : mCore(core), mTerrain(terrain), mFields(fields), mSelection(selection), mGroups(groups), mEditCamera(editCamera)
{
}

SceneTOEdit SceneTOEdit::Of(Scene& scene)
{
    return SceneTOEdit(scene, scene.Terrain(), scene.Fields(), scene.EditorState().mSelection, scene.Terrain().mGroups,
                       scene.Cameras().mEditCamera);
}

VectorF SceneTOEdit::GetCloneOffset() const { return VectorF(1.0f, 0.0f).GetRotatedLeft(mEditCamera.mOrientationAngle); }

int32_t SceneTOEdit::IndexOf(const TO* to) const
{
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
        if (mTerrain.mTOs.data[i] == to)
            return i;
    return -1;
}

void SceneTOEdit::Upkeep(const TO& to)
{
    if (to.mHeating != 0.0f)
        mFields.HeatingChanged();
    if (to.IsZone())
    {
        mFields.RebuildZoneList();
        mFields.OnZonesChanged();
    }
}

bool SceneTOEdit::CloneSelected()
{
    const VectorF offset = GetCloneOffset();
    bool cloned = false;
    LayerList& layers = mCore.mLayers;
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
            TO* clone = mTerrain.AddTO();
            if (!clone)
                break;
            if (!clone->CopyFrom(*source, offset))
            {
                mTerrain.DeleteTO(mTerrain.mTOs.count - 1);
                continue;
            }
            clone->mSceneId = mCore.mNextEditId++;
            source->mSelected = false;
            if (!clone->mSelected)
                clone->mFlashFrames = 0;
            clone->mSelected = true;
            clone->mLayer = layer.mIndex;
            layers.AddTO(clone);
            mTerrain.mTOOrderChanged = true;
            Upkeep(*clone);
            cloned = true;
        }
    }

    LightList& lights = mCore.mLights;
    for (int32_t i = lights.GetCount() - 1; i >= 0; --i)
    {
        Light* source = lights.GetAt(i);
        if (!source->mIncludeInScene || !source->mSelected)
            continue;
        Light* clone = lights.AddLight(true);
        if (!clone)
            break;
        clone->mScene = mCore.mScene;
        clone->CopyFrom(*source);
        clone->mSceneID = mCore.mNextEditId++;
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

    DefaultMan<PS>& systems = mCore.mPSs.mPSs;
    for (int32_t i = systems.count - 1; i >= 0; --i)
    {
        PS* source = systems.data[i];
        if (!source->mIncludeInScene || !source->mSelected)
            continue;
        PS* copy = mCore.mScene->Content().AddPSCopy(source, false, &layers);
        if (!copy)
            continue;
        copy->mSceneID = mCore.mNextEditId++;
        copy->mPosition = source->mPosition + offset;
        source->mSelected = false;
        copy->mSelected = true;
        cloned = true;
    }

    if (Activity* activity = mCore.mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
        {
            ActivityBlueprint* source = activity->GetAt(i);
            if (!source->mSelected)
                continue;
            ActivityBlueprint* copy = activity->AddNewBlueprint();
            if (!copy)
                continue;
            copy->CopyFrom(*source, false);
            copy->mSceneID = mCore.mNextEditId++;
            copy->mPosition = source->mPosition + offset;
            source->SetSelected(false);
            copy->SetSelected(true);
            activity->mChanged = true;
            cloned = true;
        }
    if (cloned)
    {
        TurnClonesByGravity(offset);
        mSelection.mSelectionChanged = true;
    }
    return cloned;
}

void SceneTOEdit::TurnClonesByGravity(const VectorF& offset)
{
    if (!gUserConfig || !gUserConfig->mRotateContentWithGravityPoint)
        return;
    SceneTransforms transforms = SceneTransforms::Of(*mCore.mScene);
    const VectorF pivot = transforms.GetSelectionCentroid();
    const float turn = mFields.GetGravityAngleAtPoint(pivot) - mFields.GetGravityAngleAtPoint(pivot + offset);
    if (turn != 0.0f)
        transforms.RotateSelectedAround(pivot, turn, false);
}

bool SceneTOEdit::DeleteSelected()
{
    bool deleted = false;
    const TO* lastUnselected = nullptr;
    const TO* candidate = nullptr;
    LayerList& layers = mCore.mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = layer.mTOs.count - 1; i >= 0; --i)
        {
            TO* to = layer.mTOs.data[i];
            if (!to->mSelected)
            {
                lastUnselected = to;
                continue;
            }
            Upkeep(*to);
            mFields.DeleteTOAt(IndexOf(to), false);
            mTerrain.mTOOrderChanged = true;
            deleted = true;
            if (!candidate)
                candidate = lastUnselected;
        }
    }

    LightList& lights = mCore.mLights;
    for (int32_t i = lights.GetCount() - 1; i >= 0; --i)
        if (lights.GetAt(i)->mIncludeInScene && lights.GetAt(i)->mSelected)
        {
            mCore.mScene->Content().DeleteLightAt(i, false);
            deleted = true;
        }

    DefaultMan<PS>& systems = mCore.mPSs.mPSs;
    for (int32_t i = systems.count - 1; i >= 0; --i)
    {
        PS* ps = systems.data[i];
        if (!ps->mIncludeInScene || !ps->mSelected)
            continue;
        PS::Unlink(ps);
        layers.RemoveChildPSs(ps);
        layers.RemovePS(ps);
        if (mCore.mEditedPS == ps)
            mCore.mEditedPS = nullptr;
        mCore.mPSs.DeletePS(i);
        deleted = true;
    }

    if (Activity* activity = mCore.mActivity)
        for (int32_t i = activity->GetCount() - 1; i >= 0; --i)
            if (activity->GetAt(i)->mSelected)
            {
                activity->RemoveTargetsTo(i);
                activity->DeleteBlueprintAt(i);
                activity->mChanged = true;
                deleted = true;
            }

    if (const TO* current = candidate ? candidate : lastUnselected)
        mTerrain.mTOs.selected = IndexOf(current);
    if (deleted)
    {
        SceneLayersEdit::Of(*mCore.mScene).RemoveEmptyGroups();
        mSelection.mSelectionChanged = true;
    }
    return deleted;
}

void SceneTOEdit::ShowSelectedTOsAlphaInverted()
{
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
        if (mTerrain.mTOs.data[i]->mSelected)
            mTerrain.mTOs.data[i]->mChangeFrames = 0;
}

void SceneTOEdit::StepSelectedTOTexture(bool next)
{
    LayerList& layers = mCore.mLayers;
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
            if (to.mTextureFileName != before)
                Upkeep(to);
            return;
        }
    }
}

void SceneTOEdit::ResetSelectedTOsDeformation()
{
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
    {
        TO& to = *mTerrain.mTOs.data[i];
        if (!to.mSelected)
            continue;
        to.ResetQuadToTexture();
        Upkeep(to);
    }
}

void SceneTOEdit::RandomColorizeSelectedTOs()
{
    const ColorRGBA from = gSLVOptions ? gSLVOptions->mTOsColorizeColor1 : ColorRGBA(255, 255, 255, 255);
    const ColorRGBA to = gSLVOptions ? gSLVOptions->mTOsColorizeColor2 : ColorRGBA(180, 180, 180, 255);
    LayerList& layers = mCore.mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        const Layer& layer = *layers.mLayers.data[l];
        for (int32_t i = layer.mTOs.count - 1; i >= 0; --i)
            if (layer.mTOs.data[i]->mSelected)
                layer.mTOs.data[i]->SetFillColor(from.GetMorphedTo(to, mCore.mRandom.GetRandom()));
    }
}

void SceneTOEdit::SelectTOWithErrorPolygon()
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    tos.selected = -1;
    bool found = false;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& to = *tos.data[i];
        const bool select = !found && to.mParalMeshFailed;
        if (select)
        {
            if (!to.mSelected)
                to.mFlashFrames = 0;
            tos.selected = i;
            found = true;
        }
        to.mSelected = select;
    }
    mSelection.mSelectionChanged = true;
}

void SceneTOEdit::BringSelectedToFront()
{
    LayerList& layers = mCore.mLayers;
    for (int32_t l = 0; l < layers.mLayers.count; ++l)
    {
        Layer& layer = *layers.mLayers.data[l];
        const int32_t count = layer.mTOs.count;
        // Each selected object in turn goes to the end: their order is kept.
        for (int32_t i = 0, seen = 0; seen < count; ++seen)
        {
            TO* to = layer.mTOs.data[i];
            if (to->mSelected)
                layer.BringTOToFront(to);
            else
                ++i;
        }
    }
    if (Activity* activity = mCore.mActivity)
    {
        const int32_t count = activity->GetCount();
        for (int32_t i = 0, seen = 0; seen < count; ++seen)
            if (activity->GetAt(i)->mSelected)
                activity->MoveBlueprint(i, activity->GetCount() - 1);
            else
                ++i;
    }
}

void SceneTOEdit::SendSelectedToBack()
{
    LayerList& layers = mCore.mLayers;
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
    if (Activity* activity = mCore.mActivity)
    {
        const int32_t count = activity->GetCount();
        for (int32_t i = count - 1, seen = 0; seen < count; ++seen)
            if (activity->GetAt(i)->mSelected)
                activity->MoveBlueprint(i, 0);
            else
                --i;
    }
}

bool SceneTOEdit::MoveSelectedTOsLayer(int32_t step)
{
    LayerList& layers = mCore.mLayers;
    // Collected first, so an object moved into a later layer is not met again.
    BasicArray<TO*> moving;
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
        if (mTerrain.mTOs.data[i]->mSelected)
            moving.Add(mTerrain.mTOs.data[i]);
    for (int32_t i = 0; i < moving.count; ++i)
    {
        TO* to = moving.data[i];
        const int32_t target = to->mLayer + step;
        Layer* from = layers.GetLayer(to->mLayer);
        Layer* into = layers.GetLayer(target);
        if (!from || !into)
            continue;
        if (to->mCollisions && to->HasOutline() && from->mVisible != into->mVisible)
            mCore.mTerrainRebuildPending = true;
        from->RemoveTO(to);
        to->mLayer = target;
        if (!to->IsRing() && to->mOutline.mPoints.count == 4)
            to->UpdateShape(false);
        layers.AddTO(to);
    }
    mCore.mScene->Fields().SortTOsByLayers();
    return true;
}

void SceneTOEdit::SelectOverlappingTOs()
{
    SceneSelection selection = SceneSelection::Of(*mCore.mScene);
    selection.DeselectAllTOs();
    selection.DeselectAllActivityBlueprints();
    selection.DeselectAllPSs();
    selection.DeselectAllLights();

    // Only objects of one layer pair up: a copy on another layer is drawn
    // apart from it and is not a duplicate to bake away.
    const DefaultMan<TO>& tos = mTerrain.mTOs;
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
            if (first)
                mTerrain.mTOs.selected = i;
            first = false;
            break;
        }
    }

    const DefaultMan<PS>& systems = mCore.mPSs.mPSs;
    for (int32_t i = 0; i < systems.count; ++i)
    {
        PS& ps = *systems.data[i];
        if (!ps.mIncludeInScene)
            continue;
        for (int32_t j = i + 1; j < systems.count; ++j)
        {
            const PS& later = *systems.data[j];
            if (later.mIncludeInScene && later.mLayer == ps.mLayer && ps.mPosition.GetLengthSquaredTo(later.mPosition) <= 0.01f)
            {
                ps.mSelected = true;
                break;
            }
        }
    }

    if (mCore.mActivity)
        mCore.mActivity->SelectDuplicates();

    const LightList& lights = mCore.mLights;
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

void SceneTOEdit::SetSelectByBlur(float blur)
{
    if (std::isfinite(blur))
        mSelection.mSelectByBlur = blur;
}

float SceneTOEdit::GetSelectByBlur() const { return mSelection.mSelectByBlur; }

void SceneTOEdit::SelectTOsByBlur()
{
    // Widened by a hair, so a blur exactly 0.1 away in decimal stays inside.
    const float b = mSelection.mSelectByBlur;
    const float low = b - 0.1f - 1e-5f;
    const float high = b + 0.1f + 1e-5f;
    DefaultMan<TO>& tos = mTerrain.mTOs;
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
    if (last >= 0)
        tos.selected = last;
    mSelection.mSelectionChanged = true;
}

MO* SceneTOEdit::GetSelectedMO()
{
    if (mCore.mBlueprintEditMOsOn)
    {
        if (MO* mo = SelectedItem<MO>(mCore.mBlueprintEditMOs))
            return mo;
        mCore.mBlueprintEditMOsOn = false;
    }
    return SelectedItem<MO>(mCore.mMOs);
}

Joint* SceneTOEdit::GetSelectedJoint()
{
    if (mCore.mBlueprintEditJointsOn)
    {
        if (Joint* joint = SelectedItem<Joint>(mCore.mBlueprintEditJoints))
            return joint;
        mCore.mBlueprintEditJointsOn = false;
    }
    return SelectedItem<Joint>(mCore.mJoints);
}

bool SceneTOEdit::EditedPSOffset(const VectorF& offset, PS*& ps, VectorF& mapped)
{
    ps = SelectedObjectEdit::Of(*mCore.mScene).GetSelectedPS();
    if (!ps)
        return false;
    const LayerList& layers = mCore.mLayers;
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

void SceneTOEdit::DragSelectedPSLineEnd(const VectorF& offset)
{
    PS* ps = nullptr;
    VectorF mapped;
    if (EditedPSOffset(offset, ps, mapped))
        ps->mLine += mapped;
}

}  // namespace SLV
