/*
 * Applies the edit pages' values to what is being edited in one scene: terrain objects, a particle
 * system or a material. Terrain getters read the list's current entry and fall back to a neutral
 * value, while terrain setters walk the objects flagged as selected, so the two need not concern
 * the same object. A setter stores the value and then asks for the work that depends on it, with
 * the terrain rebuild asked for once, after the walk. The object itself holds only the scene
 * reference; selections live in the scene and in the global material list, and some getters
 * correct them while answering. Steps in the material history load the global list first and then
 * relink the objects that use it.
 */
#include "editor/SelectedObjectEdit.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "editor/SceneTOEdit.h"
#include "editor/SceneTransforms.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "render/TextureMan.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

// An index of -1 and one past the end both give null, so callers have a single case to test.
template <typename T>
T* SelectedEntry(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

// Searches depth first through all levels of children. The parent itself is not matched, so the
// caller compares it separately. The sought pointer is only compared, never followed.
bool HasDescendant(const PS& parent, const PS* ps)
{
    for (int32_t i = 0; i < parent.mChildPSs.count; ++i)
        if (parent.mChildPSs.data[i] == ps || HasDescendant(*parent.mChildPSs.data[i], ps))
            return true;
    return false;
}

// Clears the flags on the whole tree, since each child system carries its own pair.
void StopBouncing(PS& ps)
{
    ps.mBounceOffTerrain = false;
    ps.mBounceOffMOs = false;
    for (int32_t i = 0; i < ps.mChildPSs.count; ++i)
        StopBouncing(*ps.mChildPSs.data[i]);
}

// Flags the lines only while the object still collides. When collisions are being switched off,
// call this before clearing mCollisions, or the test fails and the old lines are never marked.
void MarkLines(TO& to)
{
    if (to.mCollisions && to.HasOutline())
        to.mLinesChanged = true;
}

}  // namespace

SelectedObjectEdit::SelectedObjectEdit(const EditedScene& scene) : mScene(scene)
{
}

// Particle systems

PS* SelectedObjectEdit::GetSelectedPS()
{
    SceneEditorState& editing = mScene.editorState;
    // Candidates are tried in order and a null falls through to the next: the material slot, the
    // blueprint list while its mode is on, then the scene. A blueprint mode with nothing selected
    // therefore still yields the scene's system.
    PS* candidate = editing.mEditMaterialPSSlot > 0 ? mScene.undo.GetSelectedMaterialPS() : nullptr;
    if (!candidate && EditModeOf(mScene.core).mBlueprintEditPSsOn)
        candidate = SelectedEntry(BlueprintEditListsOf(mScene.core).mBlueprintEditPSs.mPSs);
    // A system put into editing directly stands before the list's selection.
    if (!candidate)
        candidate = EditModeOf(mScene.core).mEditedPS ? EditModeOf(mScene.core).mEditedPS
                                                      : SelectedEntry(ListsOf(mScene.core).mPSs.mPSs);
    // A child counts only while it belongs to the candidate's tree, so changing the candidate also
    // ends the editing of a child from another tree.
    if (editing.mEditChildPS)
    {
        if (candidate && (editing.mEditChildPS == candidate || HasDescendant(*candidate, editing.mEditChildPS)))
            return editing.mEditChildPS;
        // Also reached when there is no candidate at all, so a later call starts without a
        // leftover child.
        editing.mEditChildPS = nullptr;
    }
    return candidate;
}

std::string SelectedObjectEdit::GetSelectedPSWhere()
{
    static const char* const slots[] = {"dent", "entry hole", "exit hole", "grind", "hit",
                                        "burn", "ash",        "melt",      "Aurium charge"};
    const SceneEditorState& editing = mScene.editorState;
    // The child pointer is read as it stands; only GetSelectedPS checks it against the tree and
    // drops it.
    std::string where = editing.mEditChildPS ? "child PS of " : "";
    const int32_t slot = editing.mEditMaterialPSSlot;
    // Slots 3 to 11 map to entries 0 to 8: slot 3 gives "dent" and slot 11 gives "Aurium charge".
    // The range must change together with the table. Other positive slots get the general wording
    // below.
    if (slot >= 3 && slot <= 11)
        return where + slots[slot - 3] + " PS of selected material";
    if (slot > 0)
        return where + "PS of selected material";
    return where + (EditModeOf(mScene.core).mBlueprintEditPSsOn ? "PS in blueprint builder" : "PS in simulation");
}

std::string SelectedObjectEdit::GetSelectedPSLinkedMOName()
{
    const PS* ps = GetSelectedPS();
    // The link is read from the root of the tree, so a selected child reports the MO its whole
    // system is linked to.
    const MO* mo = ps ? ps->GetRoot()->mMOLinked : nullptr;
    return mo ? mo->mName : std::string();
}

std::string SelectedObjectEdit::GetSelectedPSLinkedAssemblyName()
{
    const PS* ps = GetSelectedPS();
    const Assembly* assembly = ps ? ps->GetRoot()->mAssemblyLinked : nullptr;
    return assembly ? assembly->mBlueprint.mName : std::string();
}

void SelectedObjectEdit::SetSelectedPSsNoColliding()
{
    // The flag is tested on the list's own systems only; their children are reached through
    // StopBouncing, whether flagged or not.
    for (int32_t i = 0; i < ListsOf(mScene.core).mPSs.mPSs.count; ++i)
        if (ListsOf(mScene.core).mPSs.mPSs.data[i]->mSelected)
            StopBouncing(*ListsOf(mScene.core).mPSs.mPSs.data[i]);
}

// Terrain objects

TO* SelectedObjectEdit::Current() const
{
    // This follows the list's selected index, not the mSelected flags that ForEachSelected goes
    // by.
    return SelectedEntry(mScene.terrain.mTOs);
}

// Walks the live list by index. A callback must not add or remove terrain objects: after a removal
// the walk would skip the entry that moved into the gap.
template <typename F>
void SelectedObjectEdit::ForEachSelected(F&& f)
{
    for (int32_t i = 0; i < mScene.terrain.mTOs.count; ++i)
        if (mScene.terrain.mTOs.data[i]->mSelected)
            f(*mScene.terrain.mTOs.data[i]);
}

std::string SelectedObjectEdit::STO_GetPhysicsMaterialName() const
{
    const TO* to = Current();
    return to ? to->mPhysicsMaterialName : std::string();
}

void SelectedObjectEdit::STO_SetPhysicsMaterialName(const std::string& name)
{
    ForEachSelected([&](TO& to) { to.SetPhysicsMaterialName(name); });
}

void SelectedObjectEdit::STO_SetVectorBorderMinAlpha(int32_t alpha)
{
    // Clamped before narrowing: 300 becomes 255 and -5 becomes 0, while a bare cast would wrap 300
    // to 44.
    const uint8_t value = uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    ForEachSelected([&](TO& to) {
        to.mVectorBorderMinAlpha = value;
        // The shape is updated before MarkLines, whose outline test must see the object with its
        // new border.
        to.UpdateShape(true);
        MarkLines(to);
        if (to.mHeating != 0.0f)
            mScene.fields.HeatingChanged();
    });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetCollisions(bool on)
{
    ForEachSelected([&](TO& to) {
        // Decided for each object, so in a mixed selection the ordinary objects start to collide
        // while rings and zones end up with collisions off.
        const bool collides = on && !to.IsRing() && !to.IsZone();
        if (collides == to.mCollisions)
            return;
        to.mCollisions = collides;
        // MarkLines would not do here: mCollisions already holds the new value, and the lines must
        // be marked when collisions go off as well as when they come on.
        if (to.HasOutline())
            to.mLinesChanged = true;
    });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetFillColor(const ColorRGBA& color)
{
    ForEachSelected([&](TO& to) { to.SetFillColor(color); });
}

void SelectedObjectEdit::STO_ScaleXY(float xPercent, float yPercent)
{
    SelectionInfo& selection = mScene.editorState.mSelection;
    const RectF from = selection.mBounds;
    const VectorF size = from.GetSize();
    // For example, bounds of 200 by 100 centred on (50, 0) with 150 and 50 percent become 300 by
    // 50, reaching from -100 to 200 in X and from -25 to 25 in Y.
    const VectorF scaled(size.mX * xPercent * 0.01f, size.mY * yPercent * 0.01f);
    // The mapping divides by the old size, and a flat or endless selection
    // could never be scaled back: both sizes must stay finite and above 0.
    if (size.mX > 0.0f && size.mY > 0.0f && scaled.mX > 0.0f && scaled.mY > 0.0f && std::isfinite(scaled.mX) &&
        std::isfinite(scaled.mY))
    {
        const VectorF center = from.GetCenter();
        const RectF to(center - scaled * 0.5f, center + scaled * 0.5f);
        // The rectangles belong to the camera-turned frame, so the edit camera's angle has to go
        // with them.
        SceneTransforms::Of(mScene).ScaleSelectedRect(from, to, mScene.cameras.mEditCamera.mOrientationAngle);
        // The stored bounds follow the objects, so the next scaling starts from the size just
        // reached.
        selection.mBounds = to;
    }
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetTextureFromLib()
{
    // A missing texture library is treated like an empty selection: no object is touched.
    const std::u16string name = gTextureMan ? gTextureMan->mSelectedTexture : std::u16string();
    if (!name.empty())
    {
        SceneTOEdit edit(mScene);
        ForEachSelected([&](TO& to) {
            to.SetTextureFileName(name, true);
            edit.Upkeep(to);
        });
    }
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetParalTexFnFromLib()
{
    // Without this test an empty name would be handed to every selected object.
    if (gTextureMan && !gTextureMan->mSelectedTexture.empty())
        STO_SetParalTexFn(WStringToString(gTextureMan->mSelectedTexture));
}

void SelectedObjectEdit::STO_SetFragments(int32_t x, int32_t y)
{
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        to.SetGridSize(x, y);
        edit.Upkeep(to);
    });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetDefaultFragments()
{
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        to.SetAutoGridSize();
        edit.Upkeep(to);
    });
    mScene.setUp.OnTerrainChanged();
}

ColorRGBA SelectedObjectEdit::STO_GetFillColor() const
{
    const TO* to = Current();
    // White with all four components at 255 stands in when there is no current entry.
    return to ? to->GetFillColor() : ColorRGBA(255, 255, 255, 255);
}

void SelectedObjectEdit::STO_CenterToGravityPoint()
{
    const VectorF point = mScene.fields.mGravityCenter;
    // Each object moves by its own distance: with the point at (30, 5), one centred on (10, 0)
    // moves by (20, 5). Several selected objects end up centred on the same point and lose their
    // arrangement.
    ForEachSelected([&](TO& to) { to.Move(point - to.GetCenter()); });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetTextureWrapX(float x)
{
    // Y is taken from each object in turn, so a selection with differing Y wraps keeps them.
    ForEachSelected([&](TO& to) { to.SetTextureWrap(VectorF(x, to.mTextureWrap.mY)); });
}

void SelectedObjectEdit::STO_SetTextureWrapY(float y)
{
    ForEachSelected([&](TO& to) { to.SetTextureWrap(VectorF(to.mTextureWrap.mX, y)); });
}

void SelectedObjectEdit::STO_SetSceneTexture(const std::string& name)
{
    ForEachSelected([&](TO& to) { to.SetSceneTexture(name); });
}

std::string SelectedObjectEdit::STO_GetSceneTexture() const
{
    const TO* to = Current();
    return to ? to->mSceneTextureName : std::string();
}

void SelectedObjectEdit::STO_SetRingPolygon(bool on)
{
    bool cleared = false;
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        // A ring never collides: its collisions go before it turns.
        if (on && to.mCollisions)
        {
            // Must precede the clearing below, because MarkLines ignores objects that do not
            // collide.
            MarkLines(to);
            to.mCollisions = false;
            cleared = true;
        }
        to.SetRingPolygon(on);
        edit.Upkeep(to);
    });
    // The rebuild is needed only if an object that collided has stopped doing so.
    if (cleared)
        mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetRingRadius(float radius)
{
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        // Stored for objects that are not rings too, so the value is already there if one is
        // turned into a ring later; only a ring needs its shape worked out now.
        to.mRingRadius = radius;
        if (to.IsRing())
            to.UpdateShape(true);
        edit.Upkeep(to);
    });
}

void SelectedObjectEdit::STO_SetRingThickness(float thickness)
{
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        to.mRingThickness = thickness;
        if (to.IsRing())
            to.UpdateShape(true);
        edit.Upkeep(to);
    });
}

void SelectedObjectEdit::STO_SetRingSegments(int32_t segments)
{
    // Refused before the walk, so every object keeps its earlier count.
    if (segments < 3)
        return;
    SceneTOEdit edit(mScene);
    ForEachSelected([&](TO& to) {
        to.mRingSegments = segments;
        if (to.IsRing())
            to.UpdateShape(true);
        edit.Upkeep(to);
    });
}

std::string SelectedObjectEdit::STO_GetParalTexFn() const
{
    const TO* to = Current();
    return to ? to->mParalTexFileName : std::string();
}

void SelectedObjectEdit::STO_SetParalTexFn(const std::string& name)
{
    ForEachSelected([&](TO& to) { to.SetParalTexFileName(name); });
}

VectorF SelectedObjectEdit::STO_GetParalTexScale() const
{
    const TO* to = Current();
    return to ? to->mParalTexScale : VectorF(1.0f, 1.0f);
}

void SelectedObjectEdit::STO_SetZoneName(const std::string& name)
{
    // Whether the zone is set or cleared is judged by the cleaned name, so a name with nothing
    // left after cleaning clears it.
    const std::string clean = MakeCleanName(name);
    bool zonesChanged = false;
    bool cleared = false;
    ForEachSelected([&](TO& to) {
        // Compared before the name is overwritten, and true only when an object becomes a zone or
        // stops being one. Renaming an existing zone leaves it false.
        zonesChanged = zonesChanged || to.IsZone() != !clean.empty();
        to.mZoneName = clean;
        if (clean.empty())
            return;
        if (to.mCollisions)
        {
            MarkLines(to);
            to.mCollisions = false;
            cleared = true;
        }
        to.mVisible = false;
    });
    // Rebuilt on every call because a mere renaming changes the list too, while the wider notice
    // below waits for a real change of zones.
    mScene.fields.RebuildZoneList();
    if (zonesChanged)
        mScene.fields.OnZonesChanged();
    if (cleared)
        mScene.setUp.OnTerrainChanged();
}

std::string SelectedObjectEdit::STO_GetZoneName() const
{
    const TO* to = Current();
    return to ? to->mZoneName : std::string();
}

void SelectedObjectEdit::STO_SetZoneText(const std::string& encoded)
{
    // Objects hold the decoded text, and STO_GetZoneText returns it in that form, not
    // percent-encoded.
    const std::string text = PercentDecode(encoded);
    ForEachSelected([&](TO& to) { to.mZoneText = text; });
}

std::string SelectedObjectEdit::STO_GetZoneText() const
{
    const TO* to = Current();
    return to ? to->mZoneText : std::string();
}

void SelectedObjectEdit::STO_SetActiveZone(bool on)
{
    bool changed = false;
    ForEachSelected([&](TO& to) {
        // The old flag is read before it is replaced, and one differing object is enough to keep
        // the result true.
        changed = changed || to.mActiveZone != on;
        to.mActiveZone = on;
    });
    mScene.fields.RebuildZoneList();
    if (changed)
        mScene.fields.OnZonesChanged();
}

std::string SelectedObjectEdit::STO_GetFadeZoneName() const
{
    const TO* to = Current();
    return to ? to->mFadeZoneName : std::string();
}

void SelectedObjectEdit::STO_SetFadeZoneName(const std::string& name)
{
    ForEachSelected([&](TO& to) { to.SetFadeZoneName(name); });
}

void SelectedObjectEdit::STO_SetHeating(float value)
{
    ForEachSelected([&](TO& to) {
        to.mHeating = value;
        // Called inside the walk, so an empty selection leaves the heating alone.
        mScene.fields.HeatingChanged();
    });
}

void SelectedObjectEdit::STO_SetHeatingMin(float value)
{
    ForEachSelected([&](TO& to) {
        to.mHeatingMin = value;
        mScene.fields.HeatingChanged();
    });
}

void SelectedObjectEdit::STO_SetHeatingMax(float value)
{
    ForEachSelected([&](TO& to) {
        to.mHeatingMax = value;
        mScene.fields.HeatingChanged();
    });
}

void SelectedObjectEdit::STO_SetParalTex(bool on)
{
    ForEachSelected([&](TO& to) { to.SetParalTex(on); });
}

void SelectedObjectEdit::STO_SetParalTexScale(const VectorF& scale)
{
    ForEachSelected([&](TO& to) {
        to.mParalTexScale = scale;
        to.UpdateParalTexMesh(true);
    });
}

void SelectedObjectEdit::STO_SetVisible(bool on)
{
    ForEachSelected([&](TO& to) { to.mVisible = on; });
}

void SelectedObjectEdit::STO_SetBlender(int32_t blender)
{
    ForEachSelected([&](TO& to) {
        to.mBlender = blender;
        to.mFlashFrames = 0;
    });
}

void SelectedObjectEdit::STO_SetTextureBlur(float blur)
{
    ForEachSelected([&](TO& to) { to.mTextureBlur = blur; });
}

void SelectedObjectEdit::STO_SetFadeOutWhenPlayerInZone(bool on)
{
    ForEachSelected([&](TO& to) { to.mFadeOutWhenPlayerInZone = on; });
}

void SelectedObjectEdit::STO_SetFadeInWhenPlayerNotInZone(bool on)
{
    ForEachSelected([&](TO& to) { to.mFadeInWhenPlayerNotInZone = on; });
}

void SelectedObjectEdit::STO_SetSlippery(float value)
{
    ForEachSelected([&](TO& to) { to.mSlippery = value; });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetAtomizable(bool on)
{
    // Unlike the slipperiness and the two pass flags, this one asks for no terrain rebuild.
    ForEachSelected([&](TO& to) { to.mAtomizable = on; });
}

void SelectedObjectEdit::STO_SetPassDynamics(bool on)
{
    ForEachSelected([&](TO& to) { to.mPassDynamics = on; });
    mScene.setUp.OnTerrainChanged();
}

void SelectedObjectEdit::STO_SetPassParticles(bool on)
{
    ForEachSelected([&](TO& to) { to.mPassParticles = on; });
    mScene.setUp.OnTerrainChanged();
}

// Materials

Material* SelectedObjectEdit::SelectedListMaterial()
{
    // The scene's index is checked on every use, since the global list may have become shorter
    // since it was set. A negative index means the material of the selected object is meant.
    const int32_t index = mScene.services.mSelectedMaterial;
    if (!gMaterialMan || index < 0 || index >= gMaterialMan->count)
        return nullptr;
    // Even a plain query goes through here, so asking for the material, its MO or its description
    // can move the global list's selection.
    gMaterialMan->selected = index;
    return gMaterialMan->data[index];
}

MO* SelectedObjectEdit::SharedMaterialMO()
{
    MO* mo = SceneTOEdit(mScene).GetSelectedMO();
    return mo && mo->mUsePhysicsMaterial && mo->mPhysicsMaterial ? mo : nullptr;
}

Material* SelectedObjectEdit::GetSelectedMaterial()
{
    // The library entry goes first; the object's material is used only while the scene's index
    // points at none.
    if (Material* material = SelectedListMaterial())
        return material;
    MO* mo = SharedMaterialMO();
    return mo ? mo->mPhysicsMaterial : nullptr;
}

MO* SelectedObjectEdit::GetSelectedMaterialMO()
{
    return SelectedListMaterial() ? nullptr : SharedMaterialMO();
}

std::string SelectedObjectEdit::GetSelectedMaterialWhere()
{
    // Tested in the same order as in GetSelectedMaterial, so the text describes the material that
    // method returns.
    if (SelectedListMaterial())
        return "one of basic materials";
    if (SharedMaterialMO())
        return EditModeOf(mScene.core).mBlueprintEditMOsOn ? "material of obj. in blueprint builder"
                                                           : "material of obj. in simulation";
    return "! NULL MATERIAL !";
}

void SelectedObjectEdit::SelectPhysicsMaterial(int32_t index)
{
    if (!gMaterialMan)
        return;
    if (index >= 0 && index < gMaterialMan->count)
        gMaterialMan->selected = index;
    // With five materials and entry 2 current, index 7 leaves the list at 2 and the scene takes 2.
    // Even an invalid index can therefore lead the scene away from the object's material.
    mScene.services.mSelectedMaterial = gMaterialMan->selected;
}

void SelectedObjectEdit::SelectObjectMaterial()
{
    // This fails the range test in SelectedListMaterial, so lookups pass on to the selected MO.
    // The global list keeps its own selection.
    mScene.services.mSelectedMaterial = -1;
}

void SelectedObjectEdit::SMO_MaterialChangeEvent(bool reload)
{
    MO* mo = SceneTOEdit(mScene).GetSelectedMO();
    // The object's private material comes before the shared one, so a reload writes into the
    // private copy when there is one.
    Material* material = mo ? (mo->mPrivateMaterial ? mo->mPrivateMaterial : mo->mPhysicsMaterial) : nullptr;
    if (!material)
        return;
    if (reload && gMaterialMan)
        if (const Material* stored = gMaterialMan->GetByName(mo->GetPhysicsMaterialName()))
            if (stored != material)
                material->CopyFrom(*stored);
    // Done without a reload too, and after the copying, so the object takes the density that was
    // just brought in.
    mo->SetDensity(material->mDensity);
}

void SelectedObjectEdit::RelinkMaterials()
{
    // Objects in the blueprint builder hold material pointers as well, so both lists are
    // refreshed.
    for (MOList* list : {&ListsOf(mScene.core).mMOs, &BlueprintEditListsOf(mScene.core).mBlueprintEditMOs})
        for (int32_t i = 0; i < list->count; ++i)
            list->data[i]->RefreshMaterialPointer();
    for (int32_t i = mScene.terrain.mTOs.count - 1; i >= 0; --i)
    {
        TO& to = *mScene.terrain.mTOs.data[i];
        // Setting the name it already has makes the object take its material from the list again.
        to.SetPhysicsMaterialName(to.mPhysicsMaterialName);
    }
}

void SelectedObjectEdit::OnMaterialDensityChanged(const std::string& name, float density)
{
    // The current entry only has to exist; the objects to change are chosen by the name passed in,
    // not by that entry.
    if (!gMaterialMan || !SelectedEntry<Material>(*gMaterialMan))
        return;
    for (int32_t i = 0; i < ListsOf(mScene.core).mMOs.count; ++i)
    {
        MO& mo = *ListsOf(mScene.core).mMOs.data[i];
        // Objects with a private material are left out, as a change in the library does not alter
        // their copy. Only the scene's list is walked, not the blueprint builder's.
        if (mo.mUsePhysicsMaterial && !mo.mPrivateMaterial && mo.GetPhysicsMaterialName() == name)
            mo.SetDensity(density);
    }
}

void SelectedObjectEdit::OnMaterialAuriumChargeChanged(const std::string& name)
{
    if (!gMaterialMan || !SelectedEntry<Material>(*gMaterialMan))
        return;
    for (int32_t i = 0; i < ListsOf(mScene.core).mMOs.count; ++i)
    {
        MO& mo = *ListsOf(mScene.core).mMOs.data[i];
        // The same choice of objects as for the density, so the two must be kept alike.
        if (mo.mUsePhysicsMaterial && !mo.mPrivateMaterial && mo.GetPhysicsMaterialName() == name)
            mo.UpdateAuriumCapacity();
    }
}

void SelectedObjectEdit::MaterialsUndoAutoSave(const std::string& label, const std::string& text)
{
    // While a series is open, single edits add no snapshots of their own.
    if (gMaterialMan && !gMaterialMan->mUndoSeriesOpen)
        gMaterialMan->UndoAutoSave(label, text);
}

void SelectedObjectEdit::MaterialsUndoAutoSaveStartSerie(const std::string& label, const std::string& text)
{
    if (gMaterialMan)
        gMaterialMan->UndoAutoSaveStartSerie(label, text);
}

void SelectedObjectEdit::LoadMaterialSnapshot(File* snapshot)
{
    // Undo and redo pass null when there is no library; nothing is loaded or relinked then.
    if (!snapshot || !gMaterialMan)
        return;
    // The list is loaded before anything is relinked, because objects find their materials by name
    // and must find the loaded ones.
    gMaterialMan->Load(*snapshot);
    gMaterialMan->LoadMaterialPSs(NamesOf(mScene.core).mScene);
    gMaterialMan->LoadDecalPictures();
    if (!gSLVGame)
    {
        RelinkMaterials();
        return;
    }
    // The material list is shared by the whole game, so a step made from one scene has to relink
    // all four, each through an editor made for it.
    for (Scene* scene : {&gSLVGame->mGameScene, &gSLVGame->mMenuScene, &gSLVGame->mSceneForLoadingEngine,
                         &gSLVGame->mSceneForPreloading})
        SelectedObjectEdit(EditedSceneOf(*scene)).RelinkMaterials();
}

void SelectedObjectEdit::MaterialsUndoNow() { LoadMaterialSnapshot(gMaterialMan ? gMaterialMan->UndoMaterials() : nullptr); }

void SelectedObjectEdit::MaterialsRedoNow()
{
    LoadMaterialSnapshot(gMaterialMan ? gMaterialMan->GetRedoSnapshot() : nullptr);
}

}  // namespace SLV
