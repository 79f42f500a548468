#include "editor/EditorFrame.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "editor/BlueprintEditor.h"
#include "editor/SceneSelection.h"
#include "game/FrameClock.h"
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "ui/EditWindowMan.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr float PollInterval = 0.2f;

}  // namespace

void EditorFrame::PollEditWindows(bool textLayersOnly, bool gameTextLayer)
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (!textLayersOnly)
    {
        mPollTime += mGame.mClock.mFrameTime;
        if (mPollTime < PollInterval)
            return;
        mPollTime = std::min(mPollTime - PollInterval, PollInterval);
    }
    const int32_t layer = gameTextLayer ? EditWindow::KindGameTextLayer : EditWindow::KindMenuTextLayer;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        EditWindow* w = windows.mWindows.data[i];
        const bool isLayer = w->mKind == EditWindow::KindGameTextLayer || w->mKind == EditWindow::KindMenuTextLayer;
        if (textLayersOnly ? w->mKind != layer : isLayer)
            continue;
        if (w->mNoPage || !w->mView || !w->mView->IsPageReady())
            continue;
        windows.SetCurrentWindow(i);
        const std::string script = w->TakeQueuedScript();
        if (!script.empty())
            w->ExecuteScript(script);
    }
    windows.SetCurrentWindow(-1);
}
void EditorFrame::UpdateLuaErrorNotice() {}
void EditorFrame::RefreshLuaErrorWindow(int32_t) {}

std::string EditorFrame::GetLibraryReloadText()
{
    return std::string();
}

void EditorFrame::FinishLibraryReloads() {}

void EditorFrame::LoadWindowsLayout(int32_t index, bool keepMainWindow)
{
    mLayout.LoadWindowsLayout(index, keepMainWindow);
}

void EditorFrame::SaveWindowsLayout(int32_t) {}

VectorI EditorFrame::GetMainWindowPosition()
{
    return VectorI();
}

void EditorFrame::ShowHelpPage(const std::string&) {}
void EditorFrame::OpenHelpPage(const std::string&) {}
void EditorFrame::CloseHelpWindow() {}
void EditorFrame::HandleDroppedFiles() {}
void EditorFrame::UpdateDropTargets(float) {}

void EditorFrame::ClearAllDragItems()
{
    mDrag.ClearAllDragItems();
}

void EditorFrame::UpdateSceneEditing(Scene& scene)
{
    SceneSelection selection = SceneSelection::Of(scene);
    selection.DropHiddenOrLockedSelection();
    // SCENE mode with no gesture running.
    if (scene.mEditWhat == 0 && scene.mEditInput.mSubMode == 0)
        selection.UpdateSelectionBounds(scene.mEditInput.mPointerView);
}

void EditorFrame::UpdateBlueprintEditor(Scene& scene, const VectorI& pointer, int32_t ms, float seconds)
{
    if (Assembly* edited = scene.mEditAssembly)
    {
        float& since = edited->mBlueprint.mSecondsSinceLastEdit;
        since = std::clamp(since + seconds, 0.0f, 10.0f);
    }
    // The view keys set it again while they pan.
    scene.mBlueprintEdit.mPanning = false;
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* window = windows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    BlueprintEditor editor(scene);
    editor.RefreshEditedAssembly(ms, window);
    if (!window || !window->mVisible || !gGameInput)
        return;
    const GameInput& input = *gGameInput;
    if (scene.mPendingBlueprintLoad)
    {
        const std::string answer = editor.UpdateSaveDialog(*window, pointer, seconds, input);
        if (answer == "dont save")
            scene.LoadBlueprintForEditing(scene.mPendingBlueprintName);
        else if (answer == "save")
            scene.SaveEditedBlueprint();
        return;
    }
    editor.UpdateButtons(*window, pointer, seconds);
    editor.UpdateMouse(*window, pointer);
    if (windows.GetFocusedWindow() != window)
        return;
    mGame.HandleBlueprintEditorViewKeys();
    editor.Update(window, input);
}

}  // namespace SLV
