// The edit input of the single-object modes: movable objects, joints,
// particle systems, the blueprint placed into the world, water and lights.
#include "editor/SceneEditInput.h"

#include "assembly/Assembly.h"
#include "editor/SceneLayersEdit.h"
#include "editor/SceneTOEdit.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"

namespace SLV {

namespace {

constexpr const char* LightCategory = "Light";
constexpr const char* PSCategory = "PS";

// A new world MO from the texture library's selected picture, at its full size.
void InsertMOFromTextureLibrary(const EditedScene& scene, const VectorF& point)
{
    if (!gTextureMan || gTextureMan->mSelectedTexture.empty())
        return;
    const std::string key = WStringToString(gTextureMan->mSelectedTexture);
    Texture* texture = gTextureMan->AcquireTextureUtf8(key, nullptr);
    if (!texture)
        return;
    const VectorF size = texture->GetSizeF();
    // The texture is held just long enough to read its size into a local value; the MO is created
    // from the key, not from this pointer.
    gTextureMan->ReleaseTexture(texture);
    SceneContent& content = scene.content;
    MO* mo = content.AddMO(false);
    if (!mo)
        return;
    bool centreOffset = false;
    if (!mo->CreateFromTexture(key, point, &centreOffset, 0.0f, size, 1.0f, false, VectorF(), 1.0f, 0.3f))
    {
        // AddMO has already put the object into the scene, so a failed creation must take it out
        // again, and it does so before the grid learns of it.
        content.DeleteMO(mo);
        return;
    }
    // Filed last, once the object has its position and size.
    ListsOf(scene.core).mWorldGrid.AddMOObject(mo);
}

}  // namespace

// Inserting, selecting and denting work in any sub-mode; sub-mode 5 is a single delete of the
// selected object.
void SceneEditInput::HandleMOMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    if (in.mReqInsertMO)
        InsertMOFromTextureLibrary(mScene, point);
    if (in.mClick)
        mSelect.SelectMOAtPoint(point);
    if (in.mCtrl && in.mLeftPressed)
    {
        const int32_t index = mSelect.GetMOIndexAtPoint(point);
        // A test dent: impact velocity and surface normal both (1, 0), decal size 1.
        if (index >= 0)
            mScene.materialEffects.DentMO(ListsOf(mScene.core).mMOs.data[index], point, VectorF(1.0f, 0.0f),
                                          VectorF(1.0f, 0.0f), 1.0f, -1);
    }
    if (in.mSubMode == 5)
    {
        if (MO* mo = SceneTOEdit(mScene).GetSelectedMO())
        {
            SceneContent& content = mScene.content;
            // Deleting unlinks, so the lists shrink under the loops.
            for (int32_t i = mo->mLinkedPSs.count - 1; i >= 0; --i)
                if (i < mo->mLinkedPSs.count)
                    content.DeletePS(mo->mLinkedPSs.data[i]);
            // The inner test matters when one delete removes more than one link. If three are
            // linked and the first delete takes two, one is left: index 1 is skipped and index 0
            // is still deleted.
            for (int32_t i = mo->mLinkedLights.count - 1; i >= 0; --i)
                if (i < mo->mLinkedLights.count)
                    content.DeleteLight(mo->mLinkedLights.data[i]);
            // Comes after both loops, since they read the lists inside the object.
            content.DeleteMO(mo);
        }
        // Reset even when nothing was selected; otherwise the next object to be selected would be
        // deleted at once.
        in.mSubMode = 0;
    }
}

void SceneEditInput::HandleJointMode()
{
    EditInputState& in = mInput;
    // Clicks select in sub-mode 0 alone, so a running gesture does not change the selected joint.
    if (in.mSubMode == 0 && in.mClick)
        mSelect.SelectJointAtPoint(in.mPointerWorld);
    if (in.mSubMode == 5)
    {
        mScene.content.DeleteJoint(SceneTOEdit(mScene).GetSelectedJoint());
        in.mSubMode = 0;
    }
}

// Sub-modes 1 to 3 are drags that go on over many calls: the position, the emit vector and the end
// of the emit line. Sub-mode 4 copies the selected system to the pointer and 5 deletes it, each
// once, falling back to 0.
void SceneEditInput::HandlePSMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    if (in.mSubMode == 0 && in.mClick && mSelect.SelectPSAtPoint(point))
    {
        // A scene system is edited itself, not a child or a material's.
        mScene.editorState.mEditChildPS = nullptr;
        // Both resets depend on the click hitting a system; a click into the void leaves the child
        // or material system being edited as it was.
        mScene.editorState.mEditMaterialPSSlot = 0;
    }
    if (in.mSubMode >= 1 && in.mSubMode <= 3)
    {
        // The selected system may also be a child or belong to a material, and then it need not be
        // part of the scene. That is why each drag below asks mIncludeInScene before it opens a
        // scene undo series.
        PS* ps = SelectedObjectEdit(mScene).GetSelectedPS();
        if (ps && in.mLeftDown && in.mPointerMoved)
        {
            SceneTOEdit edit(mScene);
            const VectorF delta = in.mPointerViewDelta;
            if (in.mSubMode == 1)
            {
                if (ps->mIncludeInScene)
                    mScene.undo.SceneUndoAutoSaveStartSerie("SCENE - move selected PS", PSCategory);
                edit.MoveSelectedPS(delta);
            }
            else if (in.mSubMode == 2)
            {
                if (ps->mIncludeInScene)
                    mScene.undo.SceneUndoAutoSaveStartSerie("SCENE - PS - emit vector", PSCategory);
                edit.DragSelectedPSEmitVector(delta);
            }
            else
            {
                if (ps->mIncludeInScene)
                    mScene.undo.SceneUndoAutoSaveStartSerie("SCENE - PS - emit line", PSCategory);
                edit.DragSelectedPSLineEnd(delta);
            }
        }
        // Ends the undo series but leaves the sub-mode standing, so another press can drag again
        // under the same sub-mode.
        if (in.mLeftReleased)
            mScene.undo.SceneUndoAutoSaveEndSerie();
    }
    else if (in.mSubMode == 4)
    {
        PS* source = SelectedObjectEdit(mScene).GetSelectedPS();
        // Without a source the copy is null too, so an empty selection falls through to the reset
        // of the sub-mode.
        if (PS* copy = source ? mScene.content.AddPSCopy(source, false, nullptr) : nullptr)
        {
            copy->SetPositionTree(point);
            // The blueprint, material and child editing state is dropped before the copy is
            // selected, so that the copy is what gets edited next.
            EditModeOf(mScene.core).mBlueprintEditPSsOn = false;
            mScene.editorState.mEditMaterialPSSlot = 0;
            mScene.editorState.mEditChildPS = nullptr;
            EditModeOf(mScene.core).mEditedPS = nullptr;
            mSelect.SelectPS(copy);
        }
        in.mSubMode = 0;
    }
    else if (in.mSubMode == 5)
    {
        PS* ps = SelectedObjectEdit(mScene).GetSelectedPS();
        const DefaultMan<PS>& list = ListsOf(mScene.core).mPSs.mPSs;
        // Only a system found in the scene's own list is deleted; a selected child or material
        // system is not there and stays. The break is needed because the delete changes the list
        // being walked.
        for (int32_t i = 0; ps && i < list.count; ++i)
            if (list.data[i] == ps)
            {
                mScene.content.DeletePS(ps);
                break;
            }
        in.mSubMode = 0;
    }
}

// Puts a copy of the edited assembly into the world by saving it to a record and building a new
// assembly from that record. The steps after the build depend on its success.
void SceneEditInput::HandleBlueprintMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    Assembly* edited = EditModeOf(mScene.core).mEditAssembly;
    if (in.mReqInsertBlueprint && edited)
    {
        SceneContent& content = mScene.content;
        // The same point and gravity angle go to both the load and the build, so the two agree on
        // where and how the assembly stands.
        const float angle = mScene.fields.GetGravityAngleAtPoint(point);
        LibraryLoad load;
        load.mPosition = point;
        load.mAngle = angle;
        if (Assembly* assembly = content.LoadAssemblyFromLibrary(load))
        {
            File record;
            edited->Save(record);
            // Saving leaves the record at its end; without the rewind the build would start
            // reading behind the data.
            record.Seek(0);
            // On a failed build the assembly is deleted before the grid, a controller or its
            // script gets to know it.
            if (!mScene.blueprintFileIO.ReadBlueprintAndBuild(record, assembly,
                                                          {.mPlacement = {.mPosition = point, .mAngle = angle}}))
                content.DeleteAssembly(assembly);
            else
            {
                // Filed by where its objects now stand.
                ListsOf(mScene.core).mWorldGrid.AddAssembly(assembly);
                if (assembly->mBlueprint.HasTag("Kelvan"))
                    mScene.players.AddController(assembly, true, true);
                assembly->RunBuildScript(StepOf(mScene.core).mFrame);
                mScene.grouping.ConnectAssemblyJoints(assembly);
                // Splitting waits until the joints are connected, and happens only if the
                // blueprint starts dead and the built assembly is in fact dead.
                if (assembly->mBlueprint.GetStartDead() && assembly->mDead)
                    mScene.content.SplitDisconnectedAssembly(assembly);
            }
        }
    }
    // A press that hits an object also leaves this mode for object editing; a miss changes
    // nothing.
    if (in.mLeftPressed && mSelect.SelectMOAtPoint(point))
        mScene.drawLists.SetEditWhat(EditWhatMO);
}

// Brings three selections into line on one press: the object, its assembly in the scene's list,
// and the object's index inside that assembly.
void SceneEditInput::HandleAssemblyPress()
{
    const VectorF point = mInput.mPointerWorld;
    // The index is fetched apart from the selecting call because the object itself is needed
    // below; a negative one means nothing was hit.
    const int32_t index = mSelect.GetMOIndexAtPoint(point);
    if (!mInput.mLeftPressed || index < 0)
        return;
    mSelect.SelectMOAtPoint(point);
    MO* mo = ListsOf(mScene.core).mMOs.data[index];
    Assembly* assembly = mo->mAssemblyLinked;
    // An object without an assembly is still selected, but the assembly selection keeps its former
    // value.
    if (!assembly)
        return;
    AssemblyList& assemblies = ListsOf(mScene.core).mAssemblies;
    for (int32_t i = 0; i < assemblies.count; ++i)
        if (assemblies.data[i] == assembly)
            assemblies.selected = i;
    // Selections are kept as list indices, so the object has to be searched for in its assembly's
    // own list.
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        if (assembly->mMOs.data[i] == mo)
            assembly->mSelectedMO = i;
}

// Filling goes on with each call while sub-mode 1 lasts; adding happens once.
void SceneEditInput::HandleWaterMode()
{
    EditInputState& in = mInput;
    SceneTerrain& terrain = mScene.terrain;
    if (in.mSubMode == 1)
        terrain.FillWaterAt(in.mPointerWorld);
    else if (in.mSubMode == 4)
    {
        terrain.AddWaterAt(in.mPointerWorld);
        // One body per press.
        in.mSubMode = 0;
    }
}

void SceneEditInput::HandleLightMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    SceneLayersEdit lights(mScene);
    // The press that hit the selected light holds it for the whole drag.
    bool& grabbed = mSelection.mPressOverSelection;
    // Runs before the press test below, so that test already sees a light picked in the same call.
    if (in.mSubMode == 0 && in.mClick)
        lights.SelectLightAtPoint(point);
    // Tested on each press in any sub-mode. The result lives in the shared selection state, not in
    // a local, and so survives from call to call.
    if (in.mLeftPressed)
    {
        grabbed = lights.IsPointOnSelectedLight(point);
        if (grabbed)
            mScene.editorState.mEditCursorType = 3;
    }
    // The pointer's view step is converted through layer 0 once and serves both the move and the
    // scale.
    const VectorF delta = ListsOf(mScene.core).mLayers.ScaleRotateByLayer(in.mPointerViewDelta, 0);
    if (in.mSubMode == 1)
    {
        // A press beside the selected light leaves it in place for the whole drag. Scaling in
        // sub-mode 3 has no such condition and works from anywhere.
        if (in.mLeftDown && grabbed)
        {
            mScene.editorState.mEditCursorType = 3;
            if (in.mPointerMoved && !in.mPanning)
            {
                // Repeated on each moving call. The light gestures open with
                // UndoAutoSaveStartSerie and must close with UndoAutoSaveEndSerie, not with the
                // SceneUndo pair the particle systems use.
                mScene.undo.UndoAutoSaveStartSerie("LIGHT - move light position", LightCategory);
                lights.LightsMoveXY(delta);
                mSelection.mSelectionChanged = true;
            }
        }
    }
    else if (in.mSubMode == 3)
    {
        mScene.editorState.mEditCursorType = 4;
        if (in.mLeftDown && in.mPointerMoved && !in.mPanning)
        {
            mScene.undo.UndoAutoSaveStartSerie("LIGHT - scale light radius", LightCategory);
            lights.LightsScale(delta);
        }
    }
    // The keys already left the gesture's sub-mode on the release that ends
    // it; its flags tell, and the move or scale closes as one undo step.
    if (in.mMoveUp || in.mScaleUp)
    {
        in.mSubMode = 0;
        grabbed = false;
        mScene.undo.UndoAutoSaveEndSerie();
    }
    // The requests come after a finished gesture has closed its series, so each one makes an undo
    // step of its own.
    if (in.mReqLightAdd)
    {
        mScene.undo.SceneUndoAutoSave("LIGHT - add light", LightCategory);
        lights.AddLightAt(point);
    }
    if (in.mReqLightClone)
    {
        mScene.undo.SceneUndoAutoSave("LIGHT - clone light", LightCategory);
        lights.CloneSelectedLightTo(point);
    }
    if (in.mReqLightDelete)
    {
        mScene.undo.SceneUndoAutoSave("LIGHT - delete light", LightCategory);
        lights.DeleteSelectedLight();
    }
}

}  // namespace SLV
