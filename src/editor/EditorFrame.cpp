#include "editor/EditorFrame.h"

#include "editor/SceneSelection.h"
#include "world/scene/Scene.h"

namespace SLV {

void EditorFrame::PollEditWindows(bool, bool) {}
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

}  // namespace SLV
