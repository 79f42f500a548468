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
#include "persistence/SceneUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr const char* LightCategory = "Light";
constexpr const char* PSCategory = "PS";

// A new world MO from the texture library's selected picture, at its full size.
void InsertMOFromTextureLibrary(Scene& scene, const VectorF& point)
{
    if (!gTextureMan || gTextureMan->mSelectedTexture.empty())
        return;
    const std::string key = WStringToString(gTextureMan->mSelectedTexture);
    Texture* texture = gTextureMan->AcquireTextureUtf8(key, nullptr);
    if (!texture)
        return;
    const VectorF size = texture->GetSizeF();
    gTextureMan->ReleaseTexture(texture);
    SceneContent& content = scene.Content();
    MO* mo = content.AddMO(false);
    if (!mo)
        return;
    bool centreOffset = false;
    if (!mo->CreateFromTexture(key, point, &centreOffset, 0.0f, size, 1.0f, false, VectorF(), 1.0f, 0.3f))
    {
        content.DeleteMO(mo);
        return;
    }
    scene.mWorldGrid.AddMOObject(mo);
}

}  // namespace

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
            mScene.Effects().DentMO(mScene.mMOs.data[index], point, VectorF(1.0f, 0.0f), VectorF(1.0f, 0.0f), 1.0f,
                                    -1);
    }
    if (in.mSubMode == 5)
    {
        if (MO* mo = SceneTOEdit::Of(mScene).GetSelectedMO())
        {
            SceneContent& content = mScene.Content();
            // Deleting unlinks, so the lists shrink under the loops.
            for (int32_t i = mo->mLinkedPSs.count - 1; i >= 0; --i)
                if (i < mo->mLinkedPSs.count)
                    content.DeletePS(mo->mLinkedPSs.data[i]);
            for (int32_t i = mo->mLinkedLights.count - 1; i >= 0; --i)
                if (i < mo->mLinkedLights.count)
                    content.DeleteLight(mo->mLinkedLights.data[i]);
            content.DeleteMO(mo);
        }
        in.mSubMode = 0;
    }
}

void SceneEditInput::HandleJointMode()
{
    EditInputState& in = mInput;
    if (in.mSubMode == 0 && in.mClick)
        mSelect.SelectJointAtPoint(in.mPointerWorld);
    if (in.mSubMode == 5)
    {
        mScene.Content().DeleteJoint(SceneTOEdit::Of(mScene).GetSelectedJoint());
        in.mSubMode = 0;
    }
}

void SceneEditInput::HandlePSMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    if (in.mSubMode == 0 && in.mClick && mSelect.SelectPSAtPoint(point))
    {
        // A scene system is edited itself, not a child or a material's.
        mScene.EditorState().mEditChildPS = nullptr;
        mScene.EditorState().mEditMaterialPSSlot = 0;
    }
    if (in.mSubMode >= 1 && in.mSubMode <= 3)
    {
        PS* ps = SelectedObjectEdit::Of(mScene).GetSelectedPS();
        if (ps && in.mLeftDown && in.mPointerMoved)
        {
            SceneTOEdit edit = SceneTOEdit::Of(mScene);
            const VectorF delta = in.mPointerViewDelta;
            if (in.mSubMode == 1)
            {
                if (ps->mIncludeInScene)
                    mScene.SceneUndoAutoSaveStartSerie("SCENE - move selected PS", PSCategory);
                edit.MoveSelectedPS(delta);
            }
            else if (in.mSubMode == 2)
            {
                if (ps->mIncludeInScene)
                    mScene.SceneUndoAutoSaveStartSerie("SCENE - PS - emit vector", PSCategory);
                edit.DragSelectedPSEmitVector(delta);
            }
            else
            {
                if (ps->mIncludeInScene)
                    mScene.SceneUndoAutoSaveStartSerie("SCENE - PS - emit line", PSCategory);
                edit.DragSelectedPSLineEnd(delta);
            }
        }
        if (in.mLeftReleased)
            mScene.SceneUndoAutoSaveEndSerie();
    }
    else if (in.mSubMode == 4)
    {
        PS* source = SelectedObjectEdit::Of(mScene).GetSelectedPS();
        if (PS* copy = source ? mScene.Content().AddPSCopy(source, false, nullptr) : nullptr)
        {
            copy->SetPositionTree(point);
            mScene.mBlueprintEditPSsOn = false;
            mScene.EditorState().mEditMaterialPSSlot = 0;
            mScene.EditorState().mEditChildPS = nullptr;
            mScene.mEditedPS = nullptr;
            mSelect.SelectPS(copy);
        }
        in.mSubMode = 0;
    }
    else if (in.mSubMode == 5)
    {
        PS* ps = SelectedObjectEdit::Of(mScene).GetSelectedPS();
        const DefaultMan<PS>& list = mScene.mPSs.mPSs;
        for (int32_t i = 0; ps && i < list.count; ++i)
            if (list.data[i] == ps)
            {
                mScene.Content().DeletePS(ps);
                break;
            }
        in.mSubMode = 0;
    }
}

void SceneEditInput::HandleBlueprintMode()
{
    EditInputState& in = mInput;
    const VectorF point = in.mPointerWorld;
    Assembly* edited = mScene.mEditAssembly;
    if (in.mReqInsertBlueprint && edited)
    {
        SceneContent& content = mScene.Content();
        const float angle = mScene.Fields().GetGravityAngleAtPoint(point);
        LibraryLoad load;
        load.mPosition = point;
        load.mAngle = angle;
        if (Assembly* assembly = content.LoadAssemblyFromLibrary(load))
        {
            File record;
            edited->Save(record);
            record.Seek(0);
            const WStringArray none;
            if (!mScene.ReadBlueprintAndBuild(record, assembly, point, angle, false, false, none, none, none, none,
                                              u"", u"", false, false, nullptr, 0.0f, 1.0f, false))
                content.DeleteAssembly(assembly);
            else
            {
                // Filed by where its objects now stand.
                mScene.mWorldGrid.AddAssembly(assembly);
                if (assembly->mBlueprint.HasTag("Kelvan"))
                    mScene.Players().AddController(assembly, true, true);
                assembly->RunBuildScript(mScene.mFrame);
                mScene.Grouping().ConnectAssemblyJoints(assembly);
                if (assembly->mBlueprint.GetStartDead() && assembly->mDead)
                    mScene.SplitDisconnectedAssembly(assembly);
            }
        }
    }
    if (in.mLeftPressed && mSelect.SelectMOAtPoint(point))
        mScene.DrawLists().SetEditWhat(EditWhatMO);
}

void SceneEditInput::HandleAssemblyPress()
{
    const VectorF point = mInput.mPointerWorld;
    const int32_t index = mSelect.GetMOIndexAtPoint(point);
    if (!mInput.mLeftPressed || index < 0)
        return;
    mSelect.SelectMOAtPoint(point);
    MO* mo = mScene.mMOs.data[index];
    Assembly* assembly = mo->mAssemblyLinked;
    if (!assembly)
        return;
    AssemblyList& assemblies = mScene.mAssemblies;
    for (int32_t i = 0; i < assemblies.count; ++i)
        if (assemblies.data[i] == assembly)
            assemblies.selected = i;
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        if (assembly->mMOs.data[i] == mo)
            assembly->mSelectedMO = i;
}

void SceneEditInput::HandleWaterMode()
{
    EditInputState& in = mInput;
    SceneTerrain& terrain = mScene.Terrain();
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
    SceneLayersEdit lights = SceneLayersEdit::Of(mScene);
    // The press that hit the selected light holds it for the whole drag.
    bool& grabbed = mSelection.mPressOverSelection;
    if (in.mSubMode == 0 && in.mClick)
        lights.SelectLightAtPoint(point);
    if (in.mLeftPressed)
    {
        grabbed = lights.IsPointOnSelectedLight(point);
        if (grabbed)
            mScene.EditorState().mEditCursorType = 3;
    }
    const VectorF delta = mScene.mLayers.ScaleRotateByLayer(in.mPointerViewDelta, 0);
    if (in.mSubMode == 1)
    {
        if (in.mLeftDown && grabbed)
        {
            mScene.EditorState().mEditCursorType = 3;
            if (in.mPointerMoved && !in.mPanning)
            {
                mScene.UndoAutoSaveStartSerie("LIGHT - move light position", LightCategory);
                lights.LightsMoveXY(delta);
                mSelection.mSelectionChanged = true;
            }
        }
        if (in.mMoveUp || in.mLeftReleased)
        {
            in.mSubMode = 0;
            grabbed = false;
            mScene.UndoAutoSaveEndSerie();
        }
    }
    else if (in.mSubMode == 3)
    {
        mScene.EditorState().mEditCursorType = 4;
        if (in.mLeftDown && in.mPointerMoved && !in.mPanning)
        {
            mScene.UndoAutoSaveStartSerie("LIGHT - scale light radius", LightCategory);
            lights.LightsScale(delta);
        }
        if (in.mLeftReleased || in.mScaleUp)
        {
            in.mSubMode = 0;
            mScene.UndoAutoSaveEndSerie();
        }
    }
    if (in.mReqLightAdd)
    {
        mScene.SceneUndoAutoSave("LIGHT - add light", LightCategory);
        lights.AddLightAt(point);
    }
    if (in.mReqLightClone)
    {
        mScene.SceneUndoAutoSave("LIGHT - clone light", LightCategory);
        lights.CloneSelectedLightTo(point);
    }
    if (in.mReqLightDelete)
    {
        mScene.SceneUndoAutoSave("LIGHT - delete light", LightCategory);
        lights.DeleteSelectedLight();
    }
}

}  // namespace SLV
