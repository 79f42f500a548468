/*
 * Connects blueprint commands to the current scene, the user configuration and the blueprint
 * editor window. A load runs in a fixed order: check the name, remember it, let the scene load,
 * arrange the windows, then place the camera on the edited assembly. Version changes load first
 * and then glide the camera over. Without a current scene the commands do nothing.
 */
#include "game/BlueprintEditorLoads.h"

#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "gameplay/SceneCopies.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

VectorF EditedBlueprintCentre(Scene& scene)
{
    return scene.mMode->mEditAssembly ? scene.mMode->mEditAssembly->GetApproxPos() : VectorF();
}

// Setting start, target and current zoom alike leaves no zoom in progress; a caller that wants one
// sets mZoomTarget afterwards.
void SetZooms(Camera& camera, float zoom)
{
    camera.mZoom = camera.mZoomStart = camera.mZoomTarget = zoom;
    camera.ComputeViewRect();
}

}  // namespace

void BlueprintEditorLoads::LoadBlueprintForEditing(const std::string& encodedName, bool zoomIn, int32_t loadMode,
                                                   bool hideLibrary)
{
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    // The stack is cleared only at run depth 0: a load asked for by a running script must leave
    // that script's values in place.
    if (scene->mRuntime->mLuaMan && scene->mRuntime->mLuaMan->mRunDepth == 0)
        scene->mRuntime->mLuaMan->ClearStack();
    // Decoding comes before the path check, so "%2E%2E%2F" is judged as the "../" it stands for.
    const std::string name = PercentDecode(encodedName);
    // A malformed escape or a path out of the data folder names nothing.
    if (name.empty() || !IsInsideRelativeName(name))
        return;
    if (gUserConfig)
    {
        gUserConfig->mLastBlueprint = name;
        gUserConfig->mLastEditMode = scene->mMode->mEditWhat;
        gUserConfig->Save(mGame.mMachineKey, true, true);
    }
    scene->BlueprintEditLoads().LoadBlueprintForEditing(name, loadMode, std::string(), true);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Loaded blueprint " + name;

    EditWindowMan& windows = mGame.mEditWindows;
    if (hideLibrary)
        windows.HideWindowsOfKind(EditWindow::KindBlueprintLibrary);
    EditWindow* editor = windows.GetBlueprintEditorWindow();
    if (!editor)
        return;
    // The call toggles, so it is made only for a hidden window; a visible one would be hidden.
    if (!editor->mVisible)
        windows.ToggleWindowsOfKind(EditWindow::KindBlueprintEditor, false);
    Camera& camera = editor->mCamera;
    camera.mPosition = camera.mPositionTarget = camera.mPositionStart = EditedBlueprintCentre(*scene);
    camera.ComputeViewRect();
    // The load's own time must not count as frame time.
    mGame.mClock.mShortFrames = 3;
    // With zoomIn the view goes from 2.0 to 0.15; without it, from 0.15 to 0.15, so it stands
    // still. The target is set after SetZooms, which would overwrite it.
    SetZooms(camera, zoomIn ? WideZoom : NearZoom);
    camera.mZoomTarget = NearZoom;
}

void BlueprintEditorLoads::SaveEditedBlueprint()
{
    if (mGame.mCurrentScene && mGame.mCurrentScene->BlueprintFileIO().SaveEditedBlueprint())
        mGame.SaveUserConfig(true);
}

void BlueprintEditorLoads::PlaceEditorCameraOnEditedBlueprint()
{
    EditWindow* editor = mGame.mEditWindows.GetBlueprintEditorWindow();
    if (!editor || !mGame.mCurrentScene)
        return;
    Camera& camera = editor->mCamera;
    camera.mPosition = camera.mPositionTarget = camera.mPositionStart = EditedBlueprintCentre(*mGame.mCurrentScene);
    SetZooms(camera, NearZoom);
}

// Callers make sure there is a current scene, since it is used here unchecked. Only the position
// target changes, so the camera travels from where it is.
void BlueprintEditorLoads::GlideToEditedBlueprint()
{
    EditWindow* editor = mGame.mEditWindows.GetBlueprintEditorWindow();
    if (!editor)
        return;
    SetZooms(editor->mCamera, WideZoom);
    editor->mCamera.mZoomTarget = NearZoom;
    editor->mCamera.mPositionTarget = EditedBlueprintCentre(*mGame.mCurrentScene);
}

void BlueprintEditorLoads::EdyLoadBlueprintPrevVersionSelected()
{
    if (!mGame.mCurrentScene)
        return;
    mGame.mCurrentScene->BlueprintEditLoads().LoadBlueprintPrevVersionSelected();
    GlideToEditedBlueprint();
}

void BlueprintEditorLoads::EdyLoadBlueprintCurrentVersion()
{
    if (!mGame.mCurrentScene)
        return;
    mGame.mCurrentScene->BlueprintEditLoads().LoadBlueprintCurrentVersion();
    GlideToEditedBlueprint();
}

// The saves decode the page's name and keep it to a plain file name.
void BlueprintEditorLoads::SavePSToPSLib(const std::string& name)
{
    if (mGame.mCurrentScene)
        mGame.mCurrentScene->Copies().SavePSToPSLib(name);
}

void BlueprintEditorLoads::SavePSToMaterialPSLib(const std::string& name)
{
    if (mGame.mCurrentScene)
        mGame.mCurrentScene->Copies().SavePSToMaterialPSLib(name, mGame.mCurrentScene->Copies().GetSelectedPS());
}

}  // namespace SLV
