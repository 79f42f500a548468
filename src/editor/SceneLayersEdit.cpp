/*
 * Carries out the scene editor's commands on layers, lights and object groups. Two kinds of
 * selection run side by side: the index kept in each list, which names the current item, and the
 * mSelected flag on objects, which can mark many at once. Groups hold edit ids instead of
 * pointers, so an object receives an id when it first joins a group, and later lookups pass over
 * ids that no longer match anything. Commands that change which layer holds what end by calling
 * OnTerrainChanged, while changed lights are marked one by one.
 */
#include "editor/SceneLayersEdit.h"

#include <algorithm>
#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "editor/SceneSelection.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintUndo.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/SceneWorldCalls.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

bool ListHas(const BasicArray<int32_t>& ids, int32_t id)
{
    for (int32_t i = 0; i < ids.count; ++i)
        if (ids.data[i] == id)
            return true;
    return false;
}

// A negative id means none was given yet. The reference writes the new id back into the object:
// with mNextEditId at 7, an id of -1 becomes 7 and the counter 8, and a second call returns 7
// unchanged.
int32_t TakeEditId(SceneCore& core, int32_t& id)
{
    if (id < 0)
        id = EditModeOf(core).mNextEditId++;
    return id;
}

// Callers test for id >= 0 first, because objects without an id hold a negative value and could
// match by accident.
TO* FindTO(const DefaultMan<TO>& tos, int32_t id)
{
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSceneId == id)
            return tos.data[i];
    return nullptr;
}

// A PS that is not included in the scene is passed over even when its id matches, the same
// condition AddSelectionToGroup applies when it collects ids.
PS* FindScenePS(const SceneCore& core, int32_t id)
{
    for (int32_t i = 0; i < ListsOf(core).mPSs.mPSs.count; ++i)
    {
        PS* ps = ListsOf(core).mPSs.mPSs.data[i];
        if (ps->mIncludeInScene && ps->mSceneID == id)
            return ps;
    }
    return nullptr;
}

Light* FindSceneLight(const SceneCore& core, int32_t id)
{
    for (int32_t i = 0; i < ListsOf(core).mLights.GetCount(); ++i)
    {
        Light* light = ListsOf(core).mLights.GetAt(i);
        if (light->mIncludeInScene && light->mSceneID == id)
            return light;
    }
    return nullptr;
}

// A scene may have no activity, in which case no entry can be found.
ActivityBlueprint* FindEntry(const SceneCore& core, int32_t id)
{
    if (!RuntimeOf(core).mActivity)
        return nullptr;
    for (int32_t i = 0; i < RuntimeOf(core).mActivity->GetCount(); ++i)
        if (RuntimeOf(core).mActivity->GetAt(i)->mSceneID == id)
            return RuntimeOf(core).mActivity->GetAt(i);
    return nullptr;
}

// The stored index may be -1 or past the end, so callers test the returned pointer for null
// instead of checking the range themselves.
Layer* SelectedLayer(const LayerList& layers)
{
    const int32_t i = layers.mLayers.selected;
    return i >= 0 && i < layers.mLayers.count ? layers.mLayers.data[i] : nullptr;
}

Light* SelectedLight(const LightList& lights)
{
    const int32_t i = lights.mLights.selected;
    return i >= 0 && i < lights.mLights.count ? lights.mLights.data[i] : nullptr;
}

void MarkLightChanged(Light& light)
{
    light.mChanged = true;
    light.MarkChanged();
}

}  // namespace

// Ids handed out in this code come from one counter shared by the four kinds, so an id can be
// looked up without knowing the kind of object it names.
bool GroupContains(const SceneGroup& group, int32_t editId)
{
    return ListHas(group.mTOs, editId) || ListHas(group.mPSs, editId) || ListHas(group.mActivityEntries, editId) ||
           ListHas(group.mLights, editId);
}

SceneLayersEdit::SceneLayersEdit(const EditedScene& scene)
    : mScene(scene), mSelection(scene.editorState.mSelection), mGroups(scene.terrain.mGroups)
{
}

SceneSelection SceneLayersEdit::Selection() const
{
    return SceneSelection::Of(mScene);
}

// Layers

std::string SceneLayersEdit::GetLayersListArray() const
{
    std::string list = "[";
    for (const char* header : {"Visible", "Lock", "Index", "Parallax", "TOs"})
        AppendJsArrayItem(list, header);
    const DefaultMan<Layer>& layers = ListsOf(mScene.core).mLayers.mLayers;
    // Walks backwards so the highest layer number comes first. With three layers, the first row
    // after the headers is array index 2, whereas SelectLayer expects the array index and not the
    // row.
    for (int32_t i = layers.count - 1; i >= 0; --i)
        layers.data[i]->AppendInfoToJsArray(list);
    CloseJsArray(list);
    return list;
}

// An index out of range leaves the selection as it was, but the flash frames of the layer still
// selected are reset all the same.
void SceneLayersEdit::SelectLayer(int32_t index)
{
    DefaultMan<Layer>& layers = ListsOf(mScene.core).mLayers.mLayers;
    if (index >= 0 && index < layers.count)
        layers.selected = index;
    if (Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers))
        for (int32_t i = 0; i < layer->mTOs.count; ++i)
            layer->mTOs.data[i]->mFlashFrames = 0;
}

void SceneLayersEdit::LayerSetParallaxFactor(float factor)
{
    Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers);
    // Layer 0 keeps its factor. The finite test is needed as well as the equality test, since NaN
    // compares unequal to everything and would otherwise be stored.
    if (!layer || layer->mIndex == 0 || factor == layer->mParallaxFactor || !std::isfinite(factor))
        return;
    // True when exactly one of the old and new factors is 1. Going from 1 to 0.5 or back counts,
    // going from 0.5 to 0.8 does not. It must be worked out before SetParallaxFactor overwrites
    // the old value.
    const bool crossesOne = (factor == 1.0f) != (layer->mParallaxFactor == 1.0f);
    layer->SetParallaxFactor(factor);
    if (crossesOne)
        mScene.setUp.OnTerrainChanged();
}

void SceneLayersEdit::LayersAdd()
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    const Layer* selected = SelectedLayer(layers);
    // The new layer is placed relative to the selected one, so without a selection nothing is
    // added.
    if (!selected)
        return;
    // InsertLayer files the new layer beside the selected one, moves the
    // outer layers on its side and renumbers every TO and PS.
    layers.InsertLayer(selected->mIndex + 1, selected);
}

void SceneLayersEdit::LayersDel()
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    const Layer* layer = SelectedLayer(layers);
    // Particle systems would be left on a stale number: refused like TOs.
    if (!layer || layer->mIndex == 0 || layer->mTOs.count > 0 || layer->mPSs.count > 0)
        return;
    // Kept aside because the layer is gone after DeleteLayerAt, and the number is still needed to
    // choose the next selection.
    const int32_t number = layer->mIndex;
    // The layer's own PS list was tested above; this also catches a PS that bears the number
    // without being in that list.
    for (int32_t i = 0; i < ListsOf(mScene.core).mPSs.mPSs.count; ++i)
        if (ListsOf(mScene.core).mPSs.mPSs.data[i]->mLayer == number)
            return;
    layers.DeleteLayerAt(layers.mLayers.selected);
    // The layer now bearing the number, else the outermost on that side.
    const int32_t target = std::clamp(number, layers.mLowest, layers.mHighest);
    // A layer's array position is its number minus the lowest number. If layers -2 to 3 lose layer
    // 3, the clamp gives 2 and the position is 2 - (-2) = 4, the last of the five left.
    layers.mLayers.selected = target - layers.mLowest;
    mScene.setUp.OnTerrainChanged();
}

ColorRGB SceneLayersEdit::LayerGetEditColor() const
{
    const Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers);
    return layer ? layer->mEditColor : ColorRGB();
}

void SceneLayersEdit::LayerSetNotes(const std::string& notes)
{
    if (Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers))
        layer->mNotes = notes;
}

std::string SceneLayersEdit::LayerGetNotes() const
{
    const Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers);
    return layer ? layer->mNotes : std::string();
}

// Replaces the TO selection with the contents of the selected layer: TOs in other layers lose
// their flag. An empty layer returns early, so the old selection survives.
void SceneLayersEdit::LayersSelectTOs()
{
    const Layer* layer = SelectedLayer(ListsOf(mScene.core).mLayers);
    if (!layer || layer->mTOs.count == 0)
        return;
    DefaultMan<TO>& tos = mScene.terrain.mTOs;
    int32_t first = -1;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& to = *tos.data[i];
        const bool in = to.mLayer == layer->mIndex;
        if (in && !to.mSelected)
            to.mFlashFrames = 0;
        to.mSelected = in;
        // Finds the scene-wide index of the layer's own first TO, because the current TO is stored
        // as an index into the scene's list and not into the layer's.
        if (in && first < 0 && to.mLayer == layer->mIndex && tos.data[i] == layer->mTOs.data[0])
            first = i;
    }
    // A current TO that already belongs to the layer stays current; otherwise the layer's first TO
    // takes over.
    const bool currentIn = tos.selected >= 0 && tos.selected < tos.count && tos.data[tos.selected]->mLayer == layer->mIndex;
    if (!currentIn && first >= 0)
        tos.selected = first;
    mSelection.mSelectionChanged = true;
}

// Moves the selected TOs into the selected layer, leaving alone those already there. The terrain
// is told once, after the loop, instead of once for each TO.
void SceneLayersEdit::LayersMoveTOsIntoSelLayer()
{
    LayerList& layers = ListsOf(mScene.core).mLayers;
    Layer* target = SelectedLayer(layers);
    if (!target)
        return;
    DefaultMan<TO>& tos = mScene.terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO* to = tos.data[i];
        if (!to->mSelected || to->mLayer == target->mIndex)
            continue;
        // The old layer is looked up through the TO's present number, so this must happen before
        // mLayer is overwritten. AddTO is passed no layer, so the new number has to be in place
        // before that call.
        if (Layer* from = layers.GetLayer(to->mLayer))
            from->RemoveTO(to);
        to->mLayer = target->mIndex;
        layers.AddTO(to);
        // Rings are moved without a shape update or an outline rebuild.
        if (!to->IsRing())
        {
            to->UpdateShape(true);
            to->mRebuildOutlineMesh = true;
        }
    }
    mScene.setUp.OnTerrainChanged();
}

// Lights

void SceneLayersEdit::SelectLight(Light* light, bool exclusive)
{
    if (!light)
        return;
    // An exclusive pick clears the other flags and also makes this light the current one, or
    // leaves the index at -1 if the light is not in the scene's list. A pick that is not exclusive
    // sets only the flag and leaves the current index alone.
    if (exclusive)
    {
        DeselectAllLights();
        DefaultMan<Light>& lights = ListsOf(mScene.core).mLights.mLights;
        lights.selected = -1;
        for (int32_t i = 0; i < lights.count; ++i)
            if (lights.data[i] == light)
                lights.selected = i;
    }
    light->mSelected = true;
}

// Where lights overlap, the one with the nearest centre wins. A point 3 and 5 units from the
// centres of two lights of radius 10 gives 9 and 25, both under 100, and the first is taken. On a
// tie the earlier light stays. A miss leaves the selection as it was.
void SceneLayersEdit::SelectLightAtPoint(const VectorF& point)
{
    const DefaultMan<Light>& lights = ListsOf(mScene.core).mLights.mLights;
    int32_t best = -1;
    float bestSq = 0.0f;
    for (int32_t i = 0; i < lights.count; ++i)
    {
        const Light& light = *lights.data[i];
        const VectorF d = point - light.mPosition;
        const float sq = d.mX * d.mX + d.mY * d.mY;
        if (!light.IsPointLit(point) || sq >= light.mRadiusSq)
            continue;
        if (best < 0 || sq < bestSq)
        {
            best = i;
            bestSq = sq;
        }
    }
    if (best < 0)
        return;
    // Sets the current index without touching the mSelected flags, and turns off the use of the
    // blueprint's lights.
    ListsOf(mScene.core).mLights.mLights.selected = best;
    EditModeOf(mScene.core).mBlueprintEditLightsOn = false;
}

void SceneLayersEdit::DeselectAllLights() { Selection().DeselectAllLights(); }

// Adds one item per light in list order, so an item's position is also the light's index.
std::string SceneLayersEdit::GetAllLightsInArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < ListsOf(mScene.core).mLights.GetCount(); ++i)
        AppendJsArrayItem(list, NameOrNoName(ListsOf(mScene.core).mLights.GetAt(i)->mName));
    CloseJsArray(list);
    return list;
}

// Goes from the selected entry of the edited blueprint to its light id, then to the light, and
// finally to that light's index in the blueprint edit list. The result is true only when the whole
// chain holds; the flag and index are left alone otherwise.
bool SceneLayersEdit::SelectEditBlueprintLight()
{
    if (!EditModeOf(mScene.core).mEditAssembly)
        return false;
    const DefaultMan<BlueprintLight>& entries = EditModeOf(mScene.core).mEditAssembly->mBlueprint.mLights;
    if (entries.selected < 0 || entries.selected >= entries.count)
        return false;
    const Light* light =
        BlueprintEditListsOf(mScene.core).mBlueprintEditLights.GetLightByID(entries.data[entries.selected]->mLightId);
    DefaultMan<Light>& lights = BlueprintEditListsOf(mScene.core).mBlueprintEditLights.mLights;
    // The null test in the loop condition covers an id that matches no light. The search is by
    // pointer because the list stores its selection as an index.
    for (int32_t i = 0; light && i < lights.count; ++i)
        if (lights.data[i] == light)
        {
            lights.selected = i;
            EditModeOf(mScene.core).mBlueprintEditLightsOn = true;
            return true;
        }
    return false;
}

bool SceneLayersEdit::IsPointOnSelectedLight(const VectorF& point) const
{
    const Light* light = SelectedLight(ListsOf(mScene.core).mLights);
    return light && light->IsPointLit(point);
}

void SceneLayersEdit::LightsMoveXY(const VectorF& delta)
{
    if (Light* light = SelectedLight(ListsOf(mScene.core).mLights))
    {
        light->mPosition = light->mPosition + delta;
        light->MarkChanged();
    }
}

void SceneLayersEdit::LightsScale(const VectorF& delta)
{
    Light* light = SelectedLight(ListsOf(mScene.core).mLights);
    if (!light)
        return;
    // Both drag directions add to the radius: 10 with a delta of (2, -0.5) becomes 11.5.
    float radius = (delta.mX + light->mRadius) + delta.mY;
    // Tested before the limits, because std::max with NaN as its first argument returns NaN. A
    // refused value leaves the light unchanged.
    if (!std::isfinite(radius))
        return;
    // The radius stays at 0.1 or more, and a ray light also stops at 50, so 60 becomes 50 for a
    // ray light and stays 60 for others.
    radius = std::max(radius, 0.1f);
    if (light->mRayLight)
        radius = std::min(radius, 50.0f);
    // Must compare before the new radius is stored, or no change would ever be seen.
    if (radius != light->mRadius)
        MarkLightChanged(*light);
    light->mRadius = radius;
    // The square is stored separately and SelectLightAtPoint tests against it, so the two have to
    // change together.
    light->mRadiusSq = radius * radius;
}

Light* SceneLayersEdit::AddEditorLight(const VectorF& position)
{
    Light* light = ListsOf(mScene.core).mLights.AddLight(true);
    if (!light)
        return nullptr;
    PutInScene(*light, NamesOf(mScene.core));
    light->mName.clear();
    // Cleared first so that SetIncludeInScene goes from false to true whatever PutInScene left in
    // the flag.
    light->mIncludeInScene = false;
    light->SetIncludeInScene(true);
    // Gives the light its edit id at once, so TakeEditId has nothing to do when the light later
    // joins a group.
    light->mSceneID = EditModeOf(mScene.core).mNextEditId++;
    ListsOf(mScene.core).mLayers.AddLight(light);
    ListsOf(mScene.core).mLights.mLights.selected = ListsOf(mScene.core).mLights.GetCount() - 1;
    light->SetTextureFN("Lights\\light1.png");
    light->SetLight(position.mX, position.mY, 10.0f, ColorRGBA(255, 255, 255, 255), false);
    return light;
}

void SceneLayersEdit::LightsAdd()
{
    AddEditorLight(mScene.cameras.mEditCamera.mPosition);
}

Light* SceneLayersEdit::AddLightAt(const VectorF& point) { return AddEditorLight(point); }

Light* SceneLayersEdit::CloneSelectedLight()
{
    LightList& list = ListsOf(mScene.core).mLights;
    const int32_t source = list.mLights.selected;
    if (source < 0 || source >= list.mLights.count)
        return nullptr;
    // Inserting after the source leaves the source at its own index, so data[source] below still
    // reaches it. If the insertion fails, the selection has not been touched.
    Light* light = list.mLights.InsertNew(source + 1);
    if (!light)
        return nullptr;
    // The id is the light's position in mIds, so it is read before Add makes the list longer: with
    // 4 entries the clone gets id 4 and lands in slot 4.
    light->mID = list.mIds.count;
    list.mIds.Add(light);
    list.mLights.selected = source + 1;
    PutInScene(*light, NamesOf(mScene.core));
    light->CopyFrom(*list.mLights.data[source]);
    // Set after CopyFrom so the clone ends with an id of its own; sharing the source's id would
    // make groups that name the source match both lights.
    light->mSceneID = EditModeOf(mScene.core).mNextEditId++;
    light->mIncludeInScene = true;
    // Lit and drawn like every other editor light: the main layer files it.
    ListsOf(mScene.core).mLayers.AddLight(light);
    return light;
}

void SceneLayersEdit::LightsClone()
{
    if (Light* light = CloneSelectedLight())
    {
        // Shifts the clone sideways so that it does not lie exactly on its source: a source at x =
        // 12 gives a clone at 17.
        light->mPosition.mX += 5.0f;
        MarkLightChanged(*light);
    }
}

Light* SceneLayersEdit::CloneSelectedLightTo(const VectorF& point)
{
    Light* light = CloneSelectedLight();
    // A clone that already stands at the point is returned without being marked as changed.
    if (light && !(light->mPosition == point))
    {
        light->mPosition = point;
        MarkLightChanged(*light);
    }
    return light;
}

void SceneLayersEdit::DeleteSelectedLight()
{
    mScene.content.DeleteLight(SelectedLight(ListsOf(mScene.core).mLights));
}

void SceneLayersEdit::SLI_SetName(const std::string& name)
{
    // The light comes from the blueprint undo's own lookup and not from SelectedLight, which reads
    // just the scene's list.
    if (Light* light = mScene.blueprintUndo.GetSelectedLight())
    {
        light->mName = name;
        CleanName(light->mName);
    }
}

// Object groups

SceneGroup* SceneLayersEdit::SelectedGroup() const
{
    return mGroups.selected >= 0 && mGroups.selected < mGroups.count ? mGroups.data[mGroups.selected] : nullptr;
}

// Adds to what the group already holds, and AddUnique keeps an id from being listed twice. Objects
// without an edit id receive one here. A PS or light outside the scene is left out, because
// FindScenePS and FindSceneLight would not find it again.
void SceneLayersEdit::AddSelectionToGroup(SceneGroup* group)
{
    if (!group)
        return;
    const DefaultMan<TO>& tos = mScene.terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected)
            group->mTOs.AddUnique(TakeEditId(mScene.core, tos.data[i]->mSceneId));
    if (RuntimeOf(mScene.core).mActivity)
        for (int32_t i = 0; i < RuntimeOf(mScene.core).mActivity->GetCount(); ++i)
        {
            ActivityBlueprint* entry = RuntimeOf(mScene.core).mActivity->GetAt(i);
            if (entry->mSelected)
                group->mActivityEntries.AddUnique(TakeEditId(mScene.core, entry->mSceneID));
        }
    for (int32_t i = 0; i < ListsOf(mScene.core).mPSs.mPSs.count; ++i)
    {
        PS* ps = ListsOf(mScene.core).mPSs.mPSs.data[i];
        if (ps->mSelected && ps->mIncludeInScene)
            group->mPSs.AddUnique(TakeEditId(mScene.core, ps->mSceneID));
    }
    for (int32_t i = 0; i < ListsOf(mScene.core).mLights.GetCount(); ++i)
    {
        Light* light = ListsOf(mScene.core).mLights.GetAt(i);
        if (light->mSelected && light->mIncludeInScene)
            group->mLights.AddUnique(TakeEditId(mScene.core, light->mSceneID));
    }
}

void SceneLayersEdit::GroupsAdd()
{
    // The new group goes right after the selected one, or to the end if none is selected: with 4
    // groups and index 1 selected it becomes index 2, with no selection index 4.
    const int32_t at = SelectedGroup() ? mGroups.selected + 1 : mGroups.count;
    SceneGroup* group = mGroups.InsertNew(at);
    if (!group)
        return;
    mGroups.selected = at;
    AddSelectionToGroup(group);
}

void SceneLayersEdit::GroupsUpdateCurrent()
{
    SceneGroup* group = SelectedGroup();
    if (!group)
        return;
    // Only the id lists are emptied, so the group keeps its name and import setting. With nothing
    // selected the group ends up without members.
    for (BasicArray<int32_t>* ids : {&group->mTOs, &group->mActivityEntries, &group->mPSs, &group->mLights})
        ids->SetSize(0, ids->capacity);
    AddSelectionToGroup(group);
}

void SceneLayersEdit::GroupsRename(const std::string& name)
{
    if (SceneGroup* group = SelectedGroup())
        group->mName = name;
}

std::string SceneLayersEdit::GroupsGetName() const
{
    const SceneGroup* group = SelectedGroup();
    return group ? group->mName : std::string();
}

// Selects the objects a group names and makes the group current. With add the present selection is
// kept and extended; without it, the four kinds are cleared first, even those the group has no
// members of.
bool SceneLayersEdit::GroupsSelect(int32_t index, bool add)
{
    if (index < 0 || index >= mGroups.count)
        return false;
    mGroups.selected = index;
    const SceneGroup& group = *mGroups.data[index];
    SceneSelection selection = Selection();
    if (!add)
    {
        selection.DeselectAllTOs();
        DeselectAllLights();
        selection.DeselectAllPSs();
        selection.DeselectAllActivityBlueprints();
    }
    // Kinds that the group lists are shown and unlocked so that their selection can be seen and
    // worked with. Kinds it does not list keep their settings.
    DrawOptions& options = RuntimeOf(mScene.core).mDrawOptions;
    if (group.mActivityEntries.count > 0)
    {
        options.mSceneEditShowBPs = true;
        options.mSceneEditLockBPs = false;
    }
    if (group.mPSs.count > 0)
    {
        options.mSceneEditShowPSs = true;
        options.mSceneEditLockPSs = false;
    }
    if (group.mLights.count > 0)
    {
        options.mSceneEditShowLights = true;
        options.mSceneEditLockLights = false;
    }

    // The first member of each kind is selected alone unless adding.
    bool first = true;
    for (int32_t i = 0; i < group.mTOs.count; ++i)
    {
        const int32_t id = group.mTOs.data[i];
        // An id whose object is gone is skipped without using up first, so the next member that
        // does exist becomes the current one.
        const TO* to = id >= 0 ? FindTO(mScene.terrain.mTOs, id) : nullptr;
        if (!to)
            continue;
        if (first && !add)
            selection.DeselectAllTOs();
        // SelectTO takes an index while FindTO gives a pointer, so the position is searched for
        // again.
        for (int32_t k = 0; k < mScene.terrain.mTOs.count; ++k)
            if (mScene.terrain.mTOs.data[k] == to)
            {
                selection.SelectTO(k, true);
                if (first && !add)
                    mScene.terrain.mTOs.selected = k;
            }
        first = false;
    }
    // Reset for each kind, so that every kind gets its own first member.
    first = true;
    for (int32_t i = 0; i < group.mActivityEntries.count; ++i)
    {
        const int32_t id = group.mActivityEntries.data[i];
        ActivityBlueprint* entry = id >= 0 ? FindEntry(mScene.core, id) : nullptr;
        if (!entry)
            continue;
        if (first && !add)
            selection.DeselectAllActivityBlueprints();
        entry->SetSelected(true);
        first = false;
    }
    first = true;
    for (int32_t i = 0; i < group.mPSs.count; ++i)
    {
        const int32_t id = group.mPSs.data[i];
        PS* ps = id >= 0 ? FindScenePS(mScene.core, id) : nullptr;
        if (!ps)
            continue;
        selection.SetPSSelected(ps, first && !add);
        first = false;
    }
    first = true;
    for (int32_t i = 0; i < group.mLights.count; ++i)
    {
        const int32_t id = group.mLights.data[i];
        Light* light = id >= 0 ? FindSceneLight(mScene.core, id) : nullptr;
        if (!light)
            continue;
        // Only the first light may be picked exclusively, since a later exclusive pick would clear
        // the flags of those before it.
        SelectLight(light, first && !add);
        first = false;
    }
    mSelection.mSelectionChanged = true;
    return true;
}

// The label is the name followed by the counts of TOs, activity entries, PSs and lights, as in
// "Walls (3,0,1,2)". The counts are of stored ids, so they include ids whose object no longer
// exists.
std::string SceneLayersEdit::GroupsGetInArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mGroups.count; ++i)
    {
        const SceneGroup& g = *mGroups.data[i];
        AppendJsArrayItem(list, NameOrNoName(g.mName) + " (" + std::to_string(g.mTOs.count) + "," +
                                    std::to_string(g.mActivityEntries.count) + "," + std::to_string(g.mPSs.count) +
                                    "," + std::to_string(g.mLights.count) + ")");
    }
    CloseJsArray(list);
    return list;
}

// Gives one item per group in the same order as GroupsGetInArray, with an empty string for groups
// left out of imports, so the two arrays match index by index.
std::string SceneLayersEdit::GroupsGetColorsInArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mGroups.count; ++i)
        AppendJsArrayItem(list, mGroups.data[i]->mIncludeWhenSceneIsImported ? "#1E3B2B" : "");
    CloseJsArray(list);
    return list;
}

// Looks for a member that exists and is not selected. Ids without an object are ignored, so a
// group with no objects left counts as fully selected, as does an index out of range.
bool SceneLayersEdit::IsGroupFullySelected(int32_t index) const
{
    if (index < 0 || index >= mGroups.count)
        return true;
    const SceneGroup& g = *mGroups.data[index];
    for (int32_t i = 0; i < g.mActivityEntries.count; ++i)
    {
        const ActivityBlueprint* entry =
            g.mActivityEntries.data[i] >= 0 ? FindEntry(mScene.core, g.mActivityEntries.data[i]) : nullptr;
        if (entry && !entry->mSelected)
            return false;
    }
    for (int32_t i = 0; i < g.mLights.count; ++i)
    {
        const Light* light = g.mLights.data[i] >= 0 ? FindSceneLight(mScene.core, g.mLights.data[i]) : nullptr;
        if (light && !light->mSelected)
            return false;
    }
    for (int32_t i = 0; i < g.mPSs.count; ++i)
    {
        const PS* ps = g.mPSs.data[i] >= 0 ? FindScenePS(mScene.core, g.mPSs.data[i]) : nullptr;
        if (ps && !ps->mSelected)
            return false;
    }
    for (int32_t i = 0; i < g.mTOs.count; ++i)
    {
        const TO* to = g.mTOs.data[i] >= 0 ? FindTO(mScene.terrain.mTOs, g.mTOs.data[i]) : nullptr;
        if (to && !to->mSelected)
            return false;
    }
    return true;
}

// Returns the first matching group in list order, or -1. Skipping fully selected groups lets a
// caller move on: for an object in groups 1 and 4, with group 1 fully selected, the answer is 4.
int32_t SceneLayersEdit::FindGroupOfObject(int32_t editId, bool skipFullySelected) const
{
    for (int32_t i = 0; i < mGroups.count; ++i)
        if (GroupContains(*mGroups.data[i], editId) && !(skipFullySelected && IsGroupFullySelected(i)))
            return i;
    return -1;
}

bool SceneLayersEdit::GroupHasNoObjects(int32_t index) const
{
    if (index < 0 || index >= mGroups.count)
        return true;
    const SceneGroup& g = *mGroups.data[index];
    // Stops at the first id that still leads to an object. The lookup is passed in because the
    // four kinds are searched in different lists.
    auto any = [](const BasicArray<int32_t>& ids, auto find) {
        for (int32_t i = 0; i < ids.count; ++i)
            if (ids.data[i] >= 0 && find(ids.data[i]))
                return true;
        return false;
    };
    return !any(g.mActivityEntries, [this](int32_t id) { return FindEntry(mScene.core, id) != nullptr; }) &&
           !any(g.mTOs, [this](int32_t id) { return FindTO(mScene.terrain.mTOs, id) != nullptr; }) &&
           !any(g.mPSs, [this](int32_t id) { return FindScenePS(mScene.core, id) != nullptr; }) &&
           !any(g.mLights, [this](int32_t id) { return FindSceneLight(mScene.core, id) != nullptr; });
}

void SceneLayersEdit::GroupsDel()
{
    if (SelectedGroup())
        mGroups.Delete(mGroups.selected);
}

// Reads the counts held in the selection info instead of scanning the objects' flags.
bool SceneLayersEdit::GroupsCanAddNew() const
{
    return mSelection.mTOCount > 0 || mSelection.mActivityCount > 0 || mSelection.mPSCount > 0 ||
           mSelection.mLightCount > 0;
}

int32_t SceneLayersEdit::GroupsGetSelectedIndex() const
{
    // Turns an index that is out of range into -1, so callers see a single value for no selection.
    return SelectedGroup() ? mGroups.selected : -1;
}

bool SceneLayersEdit::GroupsGetIncludeWhenSceneIsImported() const
{
    const SceneGroup* group = SelectedGroup();
    return group && group->mIncludeWhenSceneIsImported != 0;
}

void SceneLayersEdit::GroupsSetIncludeWhenSceneIsImported(bool on)
{
    if (SceneGroup* group = SelectedGroup())
        group->mIncludeWhenSceneIsImported = on ? 1 : 0;
}

// Drops groups whose ids no longer lead to any object, even if the ids are still listed. Running
// from the end keeps a deletion from shifting a group that has yet to be checked.
void SceneLayersEdit::RemoveEmptyGroups()
{
    for (int32_t i = mGroups.count - 1; i >= 0; --i)
        if (GroupHasNoObjects(i))
            mGroups.Delete(i);
}

}  // namespace SLV
