#include "editor/EditorFrame.h"

#include <algorithm>

#include "editor/SceneEditInput.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "game/FrameClock.h"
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
    SceneTransforms transforms = SceneTransforms::Of(scene);
    // Keys typed into an edit window are not edits of the world.
    if (!mGame.mEditWindows.GetFocusedWindow())
        SceneEditInput(scene).HandleSceneEditInput();
    SceneSelection selection = SceneSelection::Of(scene);
    selection.DropHiddenOrLockedSelection();
    const EditInputState& input = scene.mEditInput;
    scene.mToolBar.Update(mGame.mClock.mFrameTime, VectorF(float(input.mPointerPixels.mX),
                                                          float(input.mPointerPixels.mY)));
    // SCENE mode with no gesture running.
    if (scene.mEditWhat == 0 && input.mSubMode == 0)
    {
        selection.UpdateSelectionBounds(input.mPointerView);
        transforms.PlaceTransformToolBar();
    }
}

}  // namespace SLV
