#include "editor/EditorFrame.h"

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

}  // namespace SLV
