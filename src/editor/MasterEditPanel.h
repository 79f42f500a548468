// The edit-mode switch and the master edit panel: which mode page shows and
// where, the panel's window buttons, the mode and window switches every edit
// page calls, the help window and the end of a page's video.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/EditPageCalls.h"

namespace SLV {

class EditWindow;
class SLVGame;

class MasterEditPanel : public EditModeCalls
{
public:
    explicit MasterEditPanel(SLVGame& game);

    void EdyRequestEditWhat(int32_t mode, bool keepOldPage, int32_t previousMode) override;
    void MasterPanelGetEditingWhat() override;
    void MasterPanelGetVisibleWindows() override;
    void MasterPanelUpdateViewButton(const std::string& id, bool on) override;
    void MasterPanelRequestShowHideWindow(int32_t button) override;
    void MasterPanelRequestSwitchWindowExternal(int32_t n) override;
    void GoEdit(GoEditTarget target) override;
    void ShowHide(ShowHideTarget target) override;
    void ShowBlueprint3DVisualisation() override;
    void SetEditMode() override;
    void SelectEditWindowNone() override;
    void ShowHideJointConstraints() override;
    void ZurOzududaRefresh() override;
    void RequireEdyWindowRefresh() override;
    void OpenHelpWindow(const std::string& address) override;
    void CloseHelpWindow() override;
    bool GetHelpWindowIsOpen() override;
    void VideoPlaybackEndedEvent() override;

    // Once a frame in edit mode: the panel's page lights the current mode's
    // button; the mode keys switch the mode without the page asking.
    void FollowEditMode();

    // The help page request of the frame: "" the help window, a web address
    // the desktop's browser; anything else is ignored.
    void OpenHelpPage(const std::string& address);

    static constexpr int32_t ModePages = 11;
    static constexpr int32_t PanelButtons = 12;
    // Hands a web address to the desktop; tests put a recorder here.
    std::function<void(const std::string&)> mOpenAddress;

private:
    // The page whose script is running; null for any other script.
    EditWindow* CallingWindow();
    // Switches the current scene into edit mode when the agreement allows it.
    void EnterEditModeIfAllowed();
    bool ModePageVisible(int32_t mode);

    SLVGame& mGame;
    // The mode the panel's page was last told; -1 when it has to be told.
    int32_t mModeShown = -1;
};

}  // namespace SLV
