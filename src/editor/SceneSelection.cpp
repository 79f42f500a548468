#include "editor/SceneSelection.h"

#include <algorithm>
#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/Camera.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneCore.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Grows a rectangle that is only valid once `has` is set.
void Extend(RectF& rect, bool& has, const RectF& add)
{
    if (!has)
    {
        rect = add;
        has = true;
        return;
    }
    rect.mP1 = VectorF(std::min(rect.mP1.mX, add.mP1.mX), std::min(rect.mP1.mY, add.mP1.mY));
    rect.mP2 = VectorF(std::max(rect.mP2.mX, add.mP2.mX), std::max(rect.mP2.mY, add.mP2.mY));
}

void ExtendPoint(RectF& rect, bool& has, const VectorF& p)
{
    Extend(rect, has, RectF(p, p));
}

float DistanceSq(const VectorF& a, const VectorF& b)
{
    const VectorF d = a - b;
    return d.mX * d.mX + d.mY * d.mY;
}

// The list's selected index, kept -1 for none.
template <typename List>
void Deselect(List& list)
{
    list.selected = -1;
}

}  // namespace

SceneSelection::SceneSelection(SceneCore& core, SceneTerrain& terrain, const Camera& editCamera,
                               const EditInputState& input, SelectionInfo& selection)
    : mCore(core), mTerrain(terrain), mEditCamera(editCamera), mInput(input), mSelection(selection)
{
}

SceneSelection SceneSelection::Of(Scene& scene)
{
    return SceneSelection(scene, *scene.mTerrain, scene.mEditCamera, scene.mEditInput, scene.mSelection);
}

int32_t SceneSelection::GetMOIndexAtPoint(const VectorF& point) const
{
    for (int32_t i = mCore.mMOs.count - 1; i >= 0; --i)
        if (mCore.mMOs.data[i]->IsPointInside(point))
            return i;
    return -1;
}

bool SceneSelection::SelectMOAtPoint(const VectorF& point)
{
    const int32_t index = GetMOIndexAtPoint(point);
    if (index < 0)
        return false;
    mCore.mMOs.selected = index;
    return true;
}

int32_t SceneSelection::GetNearestJointIndex(const VectorF& point) const
{
    int32_t best = -1;
    float bestSq = 100.0f;
    for (int32_t i = mCore.mJoints.count - 1; i >= 0; --i)
    {
        const float d = DistanceSq(mCore.mJoints.data[i]->GetWorldPositionA(), point);
        // From the end: an earlier joint wins only when strictly nearer.
        if (d <= 100.0f && (best < 0 || d < bestSq))
        {
            best = i;
            bestSq = d;
        }
    }
    return best;
}

int32_t SceneSelection::SelectJointAtPoint(const VectorF& point)
{
    const int32_t index = GetNearestJointIndex(point);
    if (index >= 0)
        mCore.mJoints.selected = index;
    return index;
}

int32_t SceneSelection::GetNearestPSIndex(const VectorF& point) const
{
    int32_t best = -1;
    float bestSq = 100.0f;
    const DefaultMan<PS>& list = mCore.mPSs.mPSs;
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        PS& ps = *list.data[i];
        const VectorF p = ps.GetPositionValue();
        const float d = std::min({DistanceSq(p, point), DistanceSq(p + ps.GetLine(), point),
                                  DistanceSq(p + ps.GetStartMoveVector(), point)});
        if (d < bestSq)
        {
            best = i;
            bestSq = d;
        }
    }
    return best;
}

bool SceneSelection::SelectPSAtPoint(const VectorF& point)
{
    const int32_t index = GetNearestPSIndex(point);
    if (index < 0)
        return false;
    mCore.mPSs.mPSs.selected = index;
    return true;
}

bool SceneSelection::SelectPS(PS* ps)
{
    DefaultMan<PS>& list = mCore.mPSs.mPSs;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == ps)
        {
            list.selected = i;
            return true;
        }
    return false;
}

bool SceneSelection::SetPSSelected(PS* ps, bool exclusive)
{
    if (!ps)
        return false;
    if (exclusive)
    {
        DeselectAllPSs();
        SelectPS(ps);
    }
    ps->mSelected = true;
    return true;
}

void SceneSelection::DeselectAllPSs()
{
    DefaultMan<PS>& list = mCore.mPSs.mPSs;
    for (int32_t i = 0; i < list.count; ++i)
        list.data[i]->mSelected = false;
    Deselect(list);
}

void SceneSelection::DeselectAllActivityBlueprints()
{
    if (!mCore.mActivity)
        return;
    DefaultMan<ActivityBlueprint>& entries = mCore.mActivity->mBlueprints;
    for (int32_t i = 0; i < entries.count; ++i)
        if (entries.data[i]->mSelected)
            entries.data[i]->SetSelected(false);
}

void SceneSelection::SelectOnlyActivityBlueprint(ActivityBlueprint* entry)
{
    if (!entry)
        return;
    DeselectAllTOs();
    DeselectAllActivityBlueprints();
    DeselectAllPSs();
    DeselectAllLights();
    entry->SetSelected(true);
}

void SceneSelection::SelectTO(int32_t index, bool selected)
{
    if (index < 0 || index >= mTerrain.mTOs.count)
        return;
    TO& to = *mTerrain.mTOs.data[index];
    if (selected && !to.mSelected)
        to.mFlashFrames = 0;
    to.mSelected = selected;
    mSelection.mSelectionChanged = true;
}

void SceneSelection::DeselectAllTOs()
{
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
        mTerrain.mTOs.data[i]->mSelected = false;
    mSelection.mSelectionChanged = true;
}

void SceneSelection::DeselectAllLights()
{
    for (int32_t i = 0; i < mCore.mLights.GetCount(); ++i)
        mCore.mLights.GetAt(i)->mSelected = false;
    Deselect(mCore.mLights.mLights);
}

VectorF SceneSelection::ToMainLayer(const VectorF& point, int32_t layer) const
{
    return mCore.mLayers.ApplyLayerTransform(mCore.mLayers.InvertLayerTransform(point, layer), 0);
}

void SceneSelection::UpdateSelectionBounds(const VectorF& pointerView)
{
    SelectionInfo& s = mSelection;
    s.mPointerOverSelection = false;
    s.mTOCount = s.mLightCount = s.mPSCount = s.mActivityCount = 0;
    s.mHiddenSelected = false;
    s.mCameraAngle = mEditCamera.mOrientationAngle;
    const Angle angle = s.mCameraAngle;
    const bool rotated = angle.mSinAngle != 0.0f || angle.mCosAngle != 1.0f;
    // The frame of the camera: world points turned right by its angle.
    auto frame = [&](const VectorF& p) { return rotated ? p.GetRotatedRight(angle) : p; };
    auto frameRect = [&](const RectF& r) {
        RectF out;
        bool has = false;
        for (const VectorF& c : {r.mP1, r.GetX2Y1(), r.mP2, r.GetX1Y2()})
            ExtendPoint(out, has, frame(c));
        return out;
    };
    const LayerList& layers = mCore.mLayers;
    const VectorF pointerMain = layers.ApplyLayerTransform(pointerView, 0);

    RectF bounds;
    bool has = false;
    RectF own;  // the objects' own bounds, for the common frame
    bool hasOwn = false;

    // Terrain objects, layer by layer from the lowest, each layer's from the last.
    DefaultMan<TO>& tos = mTerrain.mTOs;
    int32_t firstMet = -1;
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
    {
        if (!layers.GetLayer(layer))
            continue;
        const VectorF pointerInLayer = layers.ApplyLayerTransform(pointerView, layer);
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& to = *tos.data[i];
            if (to.mLayer != layer || !to.mSelected)
                continue;
            if (s.mTOCount++ == 0)
                s.mFirstLayer = layer;
            s.mLastLayer = layer;
            if (firstMet < 0)
                firstMet = i;
            s.mHiddenSelected |= to.mOutsideGrid;
            // A parallax-textured object is drawn as if in the main layer.
            auto carry = [&](const VectorF& p) { return to.mParalTex ? p : ToMainLayer(p, layer); };
            if (rotated && to.mOutline.mPoints.count > 0)
                for (int32_t k = 0; k < to.mOutline.mPoints.count; ++k)
                    ExtendPoint(bounds, has, frame(carry(to.mOutline.mPoints.data[k])));
            else
            {
                const RectF& b = to.mOutlineBounds;
                for (const VectorF& c : {b.mP1, b.GetX2Y1(), b.mP2, b.GetX1Y2()})
                    ExtendPoint(bounds, has, frame(carry(c)));
            }
            Extend(own, hasOwn, to.mOutlineBounds);
            if (!s.mPointerOverSelection)
                s.mPointerOverSelection = to.IsPointInside(to.mParalTex ? pointerMain : pointerInLayer);
        }
    }
    if (s.mTOCount == 0)
        tos.selected = -1;
    else if (tos.selected >= 0 && tos.selected < tos.count && !tos.data[tos.selected]->mSelected)
        tos.selected = firstMet;
    else if (tos.selected < 0 || tos.selected >= tos.count)
        for (int32_t i = 0; i < tos.count; ++i)
            if (tos.data[i]->mSelected && layers.GetLayer(tos.data[i]->mLayer))
            {
                tos.selected = i;
                break;
            }

    for (int32_t i = 0; i < mCore.mLights.GetCount(); ++i)
    {
        Light& light = *mCore.mLights.GetAt(i);
        if (!light.mIncludeInScene || !light.mSelected)
            continue;
        ++s.mLightCount;
        const RectF lit = light.ComputeBounds();
        Extend(bounds, has, rotated ? light.GetRotatedBounds(angle) : lit);
        Extend(own, hasOwn, lit);
        s.mPointerOverSelection |= light.IsPointLit(pointerMain);
    }

    DefaultMan<PS>& pss = mCore.mPSs.mPSs;
    // The systems' rotated bounds turn left; the camera frame turns right.
    const Angle back(-angle.mSinAngle, angle.mCosAngle);
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mIncludeInScene || !ps.mSelected)
            continue;
        ++s.mPSCount;
        const RectF drawn = ps.GetEditorBounds();
        Extend(bounds, has, rotated ? ps.GetEditorBoundsRotated(back) : drawn);
        Extend(own, hasOwn, drawn);
        const VectorF d = layers.ApplyLayerTransform(pointerView, ps.mLayer) - ps.GetPositionValue();
        s.mPointerOverSelection |= std::fabs(d.mX) <= 1.0f && std::fabs(d.mY) <= 1.0f;
    }

    if (mCore.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mCore.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (!entry.mSelected)
                continue;
            ++s.mActivityCount;
            const RectF placed = entry.GetBounds();
            if (!rotated)
                Extend(bounds, has, placed);
            else if (!(placed == RectF()))
                Extend(bounds, has, frameRect(placed));
            Extend(own, hasOwn, placed);
            s.mPointerOverSelection |= placed.Contains(pointerMain);
        }
    }

    if (has)
    {
        const VectorF margin(0.2f, 0.2f);
        s.mBounds = RectF(bounds.mP1 - margin, bounds.mP2 + margin);
        const RectF& b = s.mBounds;
        const VectorF corners[4] = {b.mP1, b.GetX2Y1(), b.mP2, b.GetX1Y2()};
        for (int k = 0; k < 4; ++k)
            s.mCorners[k] = rotated ? corners[k].GetRotatedLeft(angle) : corners[k];
    }
    s.mUseCommonFrame =
        mInput.mFrameEdit && (s.mTOCount > 1 || s.mLightCount > 0 || s.mPSCount > 0 || s.mActivityCount > 0);
    if (s.mSelectionChanged)
    {
        if (hasOwn)
        {
            const VectorF margin(0.01f, 0.01f);
            s.mFrameRect = RectF(own.mP1 - margin, own.mP2 + margin);
        }
        s.mSelectionChanged = false;
    }
}

void SceneSelection::DropHiddenOrLockedSelection()
{
    const DrawOptions& options = mCore.mDrawOptions;
    if (options.mSceneEditLockLights || !options.mSceneEditShowLights)
        for (int32_t i = 0; i < mCore.mLights.GetCount(); ++i)
            mCore.mLights.GetAt(i)->mSelected = false;
    if (options.mSceneEditLockPSs || !options.mSceneEditShowPSs)
    {
        DefaultMan<PS>& pss = mCore.mPSs.mPSs;
        for (int32_t i = 0; i < pss.count; ++i)
            pss.data[i]->mSelected = false;
    }
    if (options.mSceneEditLockBPs || !options.mSceneEditShowBPs)
        DeselectAllActivityBlueprints();
}

}  // namespace SLV
