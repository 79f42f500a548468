// The editor's part of the game frame: the edit windows' page scripts, the
// Lua error notice and window, the library reload status, the window layout,
// the help window and dropped files. The windows have no pages yet, so these
// have nothing to poll, show or save.
#include "game/SLVGame.h"

namespace SLV {

void SLVGame::PollEditWindows(bool, bool) {}
void SLVGame::UpdateLuaErrorNotice() {}
void SLVGame::RefreshLuaErrorWindow(int32_t) {}

std::string SLVGame::GetLibraryReloadText()
{
    return std::string();
}

void SLVGame::FinishLibraryReloads() {}
void SLVGame::SaveWindowsLayout(int32_t) {}

VectorI SLVGame::GetMainWindowPosition()
{
    return VectorI();
}

void SLVGame::ShowHelpPage(const std::string&) {}
void SLVGame::OpenHelpPage(const std::string&) {}
void SLVGame::CloseHelpWindow() {}
void SLVGame::HandleDroppedFiles() {}
void SLVGame::UpdateDropTargets(float) {}

}  // namespace SLV
