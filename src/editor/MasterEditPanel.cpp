/*
 * Carries out the mode and window requests that edit pages make, on the game's current scene and
 * its window list. GoEdit and ShowHide lead into EdyRequestEditWhat, which changes the scene's
 * mode and swaps the mode pages. A mode number is also the index of its page in the window list,
 * so entries 0 to 10 have to stay the mode pages in mode order. Answers return as scripts queued
 * on the window that asked, while FollowEditMode tells the panel of a new mode by itself; both
 * share mModeShown, so the panel isn't told the same mode twice.
 */
#include "editor/MasterEditPanel.h"

#include "editor/SceneLayersEdit.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "game/GameSceneFiles.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"
#include "game/WindowDetach.h"
#include "game/WindowState.h"
#include "gameplay/SceneDrawLists.h"
#include "persistence/BlueprintUndo.h"
#include "platform/win/WinApi.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// The panel works on the current scene, which the game always has.
EditedScene PanelScene(SLVGame& game)
{
    return EditedSceneOf(*game.mCurrentScene);
}

// The window kind behind each button of the panel, in the panel's order.
constexpr int32_t ButtonKinds[MasterEditPanel::PanelButtons] = {
    EditWindow::KindHelp,          EditWindow::KindEditModePage,     EditWindow::KindBlueprintEditor,
    EditWindow::KindTextureLibrary, EditWindow::KindAudioLibrary,    EditWindow::KindSceneLibrary,
    EditWindow::KindBlueprintLibrary, EditWindow::KindPSLibrary,     EditWindow::KindLuaConsole,
    EditWindow::KindLuaErrors,     EditWindow::KindEditorBuilder,    EditWindow::KindColorPicker,
};

// The window each detach number moves: -1 none; 0 stands for the mode pages.
constexpr int32_t DetachKinds[] = {
    EditWindow::KindEditModePage, -1, EditWindow::KindTextureLibrary, EditWindow::KindAudioLibrary,
    EditWindow::KindSceneLibrary, EditWindow::KindBlueprintLibrary, EditWindow::KindPSLibrary,
    EditWindow::KindLuaConsole, EditWindow::KindLuaErrors, EditWindow::KindEditorBuilder, EditWindow::KindHelp,
    EditWindow::KindColorPicker,
};

// The highest mode number, one less than MasterEditPanel::ModePages; it bounds both the requested
// mode and the page index taken from it.
constexpr int32_t LastMode = 10;
constexpr uint8_t JointToolRotateView = 5;

// Without a loaded user configuration the agreement counts as not accepted.
bool AgreementAccepted()
{
    return gUserConfig && gUserConfig->mEulaAccepted;
}

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// plain prefix test.
bool IsWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

MasterEditPanel::MasterEditPanel(SLVGame& game) : mGame(game)
{
    mOpenAddress = [](const std::string& address) { OpenWithShell(win::Utf8ToUtf16(address)); };
}

// The remembered window is looked up in the list before it is handed out, so a pointer that is no
// longer listed gives null instead of being used. Callers have to expect null.
EditWindow* MasterEditPanel::CallingWindow()
{
    EditWindowMan& windows = mGame.mEditWindows;
    return windows.IndexOf(windows.mCurrentWindow) >= 0 ? windows.mCurrentWindow : nullptr;
}

// Switches edit mode on but not off. Without the agreement it changes nothing and reports nothing,
// so a caller such as ShowHide goes on to its window either way.
void MasterEditPanel::EnterEditModeIfAllowed()
{
    if (!EditModeOf(PanelScene(mGame).core).mEditMode && AgreementAccepted())
        EditModeOf(PanelScene(mGame).core).mEditMode = true;
}

bool MasterEditPanel::ModePageVisible(int32_t mode)
{
    EditWindowMan& windows = mGame.mEditWindows;
    return mode >= 0 && mode < windows.mWindows.count && windows.mWindows.data[mode]->mVisible;
}

// Makes mode the edited one and brings its page forward. previousMode names the page to be
// replaced, which need not be the current mode's: GoEdit passes 1 to replace the blueprint page.
// With keepOldPage the old page stays open beside the new one; otherwise the new page takes over
// its place.
void MasterEditPanel::EdyRequestEditWhat(int32_t mode, bool keepOldPage, int32_t previousMode)
{
    EditWindowMan& windows = mGame.mEditWindows;
    const EditedScene s = PanelScene(mGame);
    // The unsigned cast turns a negative mode into a huge number, so one comparison rejects both
    // ends. The count check guards the indexing below, as every mode from 0 to 10 needs its
    // window.
    if (uint32_t(mode) > uint32_t(LastMode) || windows.mWindows.count <= LastMode)
        return;
    // An out-of-range previous mode, such as -1, stands for the current one. It has to be read
    // before SetEditWhat is called, or the old page could no longer be told from the new.
    if (uint32_t(previousMode) > uint32_t(LastMode))
        previousMode = EditModeOf(s.core).mEditWhat;
    if (mode != EditModeOf(s.core).mEditWhat)
        s.drawLists.SetEditWhat(mode);
    // The scene's mode is already set here, and only the page handling is skipped. Asking for mode
    // 1 with -1 while mode 1 is current therefore leaves windows, focus and saved settings alone.
    if (mode == previousMode)
        return;

    EditWindow& oldPage = *windows.mWindows.data[previousMode];
    EditWindow& newPage = *windows.mWindows.data[mode];
    if (keepOldPage)
    {
        oldPage.mKeptOpen = true;
        // A page that is already visible keeps the place the user gave it; a hidden one is lined
        // up with the old page, using 40, 40 so that the two don't coincide.
        if (!newPage.mVisible)
            newPage.MatchWindow(oldPage, VectorI(40, 40));
    }
    else
    {
        newPage.MatchWindow(oldPage, VectorI(0, 0));
        oldPage.mKeptOpen = false;
    }
    newPage.mKeptOpen = true;
    // Both pages' mKeptOpen flags are settled before the window manager goes through the kept
    // pages.
    windows.ResetKeptOpenPages();

    // The page model can hold fewer pages than there are modes, so the selection is left alone for
    // a mode without one.
    if (mode < mGame.mEditModePages.mPages.count)
        mGame.mEditModePages.SelectPageOfMode(mode);
    windows.FocusWindow(mode);
    mGame.mSceneFiles->SetActivityEditEnabled(false);
    mGame.SaveUserConfig(true);
}

// Any page may ask and gets the answer, but mModeShown is noted only for the panel itself. Noting
// it for another page would make FollowEditMode believe the panel already knew the mode.
void MasterEditPanel::MasterPanelGetEditingWhat()
{
    if (EditWindow* w = CallingWindow())
    {
        const int32_t mode = EditModeOf(PanelScene(mGame).core).mEditWhat;
        if (w->mKind == EditWindow::KindMasterEditPanel)
            mModeShown = mode;
        w->QueueScript("update_main_buttons(" + std::to_string(mode) + ");");
    }
}

// Compares the mode with the one last sent and queues a script only on a difference. Going from
// mode 3 to 5 sends one script, and the following frames send none.
void MasterEditPanel::FollowEditMode()
{
    EditWindow* panel = mGame.mEditWindows.GetWindowOfKind(EditWindow::KindMasterEditPanel);
    if (!panel || !panel->mVisible)
    {
        // Forgetting the mode while the panel is hidden or absent makes the first frame after it
        // shows again send the mode, even if it hasn't changed.
        mModeShown = -1;
        return;
    }
    const int32_t mode = EditModeOf(PanelScene(mGame).core).mEditWhat;
    if (mode == mModeShown)
        return;
    panel->QueueScript("update_main_buttons(" + std::to_string(mode) + ");");
    mModeShown = mode;
}

// Builds one flag per entry of ButtonKinds, in that order, because the page matches flags to
// buttons by position. A request from any window but the panel is ignored.
void MasterEditPanel::MasterPanelGetVisibleWindows()
{
    EditWindow* panel = CallingWindow();
    if (!panel || panel->mKind != EditWindow::KindMasterEditPanel)
        return;
    EditWindowMan& windows = mGame.mEditWindows;
    std::string list = "[";
    for (int32_t kind : ButtonKinds)
    {
        bool visible = false;
        if (kind == EditWindow::KindEditModePage)
        {
            // The mode pages share one kind, so their button lights when at least one of them is
            // visible. The other kinds are judged by the single window GetWindowOfKind returns,
            // and a missing window counts as hidden.
            for (int32_t i = 0; i < windows.mWindows.count; ++i)
                visible |= windows.mWindows.data[i]->mKind == kind && windows.mWindows.data[i]->mVisible;
        }
        else if (const EditWindow* w = windows.GetWindowOfKind(kind))
            visible = w->mVisible;
        AppendJsArrayItem(list, visible ? "1" : "0");
    }
    CloseJsArray(list);
    panel->QueueScript("update_win_buttons(" + list + ");");
}

void MasterEditPanel::MasterPanelUpdateViewButton(const std::string& id, bool on)
{
    if (EditWindow* w = CallingWindow())
        w->QueueScript("update_view_button(" + id + "," + (on ? "true" : "false") + ");");
}

// The case numbers follow the order of ButtonKinds; a button moved in one has to move in the
// other, or its light would show another window's state. Buttons 2 to 7 go through ShowHide, which
// first tries to enter edit mode, while the others toggle their windows directly. Unknown numbers
// do nothing.
void MasterEditPanel::MasterPanelRequestShowHideWindow(int32_t button)
{
    EditWindowMan& windows = mGame.mEditWindows;
    switch (button)
    {
    case 0: windows.ToggleHelpWindow(mGame.mWindow.mWindowSize); break;
    case 1:
        windows.ToggleEditPages(EditModeOf(PanelScene(mGame).core).mEditWhat);
        break;
    case 2: ShowHide(BlueprintEditor); break;
    case 3: ShowHide(TextureLibrary); break;
    case 4: ShowHide(AudioLibrary); break;
    case 5: ShowHide(SceneLibrary); break;
    case 6: ShowHide(BlueprintLibrary); break;
    case 7: ShowHide(PSLibrary); break;
    case 8: windows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true); break;
    case 9: windows.ToggleLuaErrorsWindow(); break;
    case 10: windows.ToggleWindowsOfKind(EditWindow::KindEditorBuilder, true); break;
    case 11: windows.ToggleWindowsOfKind(EditWindow::KindColorPicker, true); break;
    default: break;
    }
}

// These numbers are not the panel's button numbers: the texture library is 2 here but button 3
// there, and help is 10 here but button 0 there. Number 1 and anything outside the table are
// ignored.
void MasterEditPanel::MasterPanelRequestSwitchWindowExternal(int32_t n)
{
    if (uint32_t(n) >= std::size(DetachKinds) || DetachKinds[n] < 0)
        return;
    EditWindowMan& windows = mGame.mEditWindows;
    // Number 0 takes the first window of the list itself, since a lookup by kind could not say
    // which of the mode pages is meant.
    EditWindow* window = n == 0 ? (windows.mWindows.count > 0 ? windows.mWindows.data[0] : nullptr)
                                : windows.GetWindowOfKind(DetachKinds[n]);
    if (window)
        SwitchWindowExternal(mGame, *window);
}

// The blueprint targets first set which part the blueprint editor works on and select it, then
// name mode 1 as the page to replace. The scene targets leave previous at -1, meaning the current
// mode, and hide the blueprint editor.
void MasterEditPanel::GoEdit(GoEditTarget target)
{
    Scene& scene = *mGame.mCurrentScene;
    const EditedScene s = EditedSceneOf(scene);
    constexpr int32_t ModeBlueprint = 1;
    constexpr int32_t Current = -1;
    int32_t mode = 0;
    int32_t previous = Current;
    switch (target)
    {
    case GoBlueprintMO:
        s.blueprintUndo.mBlueprintEdit.mEditWhat = BlueprintEditState::Objects;
        s.blueprintUndo.SelectEditBlueprintMO();
        mode = 3, previous = ModeBlueprint;
        break;
    case GoBlueprintJoint:
        s.blueprintUndo.mBlueprintEdit.mEditWhat = BlueprintEditState::Joints;
        s.blueprintUndo.SelectEditBlueprintJoint();
        mode = 4, previous = ModeBlueprint;
        break;
    case GoBlueprintPS:
        s.blueprintUndo.mBlueprintEdit.mEditWhat = BlueprintEditState::Particles;
        s.blueprintUndo.SelectEditBlueprintPS();
        mode = 5, previous = ModeBlueprint;
        break;
    case GoBlueprintLight:
        s.blueprintUndo.mBlueprintEdit.mEditWhat = BlueprintEditState::Lights;
        SceneLayersEdit(s).SelectEditBlueprintLight();
        mode = 6, previous = ModeBlueprint;
        break;
    case GoTerrain: mode = 0; break;
    case GoMO: mode = 3; break;
    case GoJoint: mode = 4; break;
    case GoPS: mode = 5; break;
    case GoLight: mode = 6; break;
    }
    if (previous == Current)
        mGame.mEditWindows.HideWindowsOfKind(EditWindow::KindBlueprintEditor);
    // The target's own visibility decides about the old page. For GoBlueprintPS, mode 5 with
    // previous 1, a hidden page 5 takes the place of page 1; if page 5 is already visible, it
    // stays where it is and page 1 stays open too.
    EdyRequestEditWhat(mode, ModePageVisible(mode), previous);
}

void MasterEditPanel::ShowHide(ShowHideTarget target)
{
    EnterEditModeIfAllowed();
    EditWindowMan& windows = mGame.mEditWindows;
    switch (target)
    {
    case BlueprintEditor:
        windows.ToggleWindowsOfKind(EditWindow::KindBlueprintEditor, true);
        // The request follows whether the toggle showed or hid the editor. If mode 1 is already
        // current, it changes nothing.
        EdyRequestEditWhat(1, false, -1);
        break;
    case BlueprintLibrary: windows.ToggleBlueprintLibrary(true); break;
    case TextureLibrary: windows.ToggleWindowsOfKind(EditWindow::KindTextureLibrary, true); break;
    case PSLibrary: windows.TogglePSLibrary(); break;
    case SceneLibrary: windows.ToggleSceneLibrary(); break;
    case AudioLibrary: windows.ToggleWindowsOfKind(EditWindow::KindAudioLibrary, true); break;
    }
}

void MasterEditPanel::ShowBlueprint3DVisualisation()
{
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* editor = windows.GetBlueprintEditorWindow();
    if (!editor)
        return;
    // The call is a toggle, so it may run only while the editor is hidden; otherwise it would
    // close the window that is wanted.
    if (!editor->mVisible)
        windows.ToggleWindowsOfKind(EditWindow::KindBlueprintEditor, false);
    PanelScene(mGame).blueprintUndo.mBlueprintEdit.mEditWhat = BlueprintEditState::Joints;
    if (gSLVOptions)
        gSLVOptions->mBPJointTool = JointToolRotateView;
}

// Does nothing when edit mode is already on. Without the agreement the scene stays out of edit
// mode and the windows are marked hidden, but the current mode's page is selected in both cases.
void MasterEditPanel::SetEditMode()
{
    SceneCore& core = PanelScene(mGame).core;
    if (EditModeOf(core).mEditMode)
        return;
    EditWindowMan& windows = mGame.mEditWindows;
    if (AgreementAccepted())
    {
        EditModeOf(core).mEditMode = true;
        windows.ShowWindows();
    }
    else
        windows.mWindowsHidden = 1;
    windows.SelectEditPage(EditModeOf(core).mEditWhat);
}

void MasterEditPanel::SelectEditWindowNone()
{
    mGame.mEditWindows.mFocusedWindow = -1;
}

void MasterEditPanel::ShowHideJointConstraints()
{
    DrawOptions& draw = RuntimeOf(PanelScene(mGame).core).mDrawOptions;
    draw.mJointConstraints = !draw.mJointConstraints;
    // The joints follow the new state of the constraints, so switching the constraints off also
    // hides joints that were shown before.
    draw.mJoints = draw.mJointConstraints;
}

// The selected index of the page model is used directly as a window index, which works because
// both are numbered by mode.
void MasterEditPanel::ZurOzududaRefresh()
{
    EditWindowMan& windows = mGame.mEditWindows;
    const int32_t page = mGame.mEditModePages.mPages.selected;
    if (page >= 0 && page < windows.mWindows.count)
        windows.mWindows.data[page]->ReloadPage();
}

void MasterEditPanel::RequireEdyWindowRefresh()
{
    EditWindow* w = CallingWindow();
    if (!w)
        return;
    const int32_t index = mGame.mEditWindows.IndexOf(w);
    w->QueueScript("reload_edy_page(" + mGame.mEditModePages.GetPageScript(index) + ");");
}

// Only stores the request; OpenHelpPage is what acts on one. The text "none" means that nothing is
// pending. A non-empty address replaces whatever is waiting.
void MasterEditPanel::OpenHelpWindow(const std::string& address)
{
    // An empty address waits behind a pending one.
    std::string& request = mGame.mUpdate->mHelpPageRequest;
    if (address.empty() && request != "none")
        return;
    request = address;
}

void MasterEditPanel::OpenHelpPage(const std::string& address)
{
    if (IsWebAddress(address))
    {
        mOpenAddress(address);
        return;
    }
    if (!address.empty())
        return;
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* help = windows.GetHelpWindow();
    if (!help)
        return;
    // A load already under way is left to finish. Otherwise the window reloads the address it had,
    // or the guides page if it had none.
    if (!help->mPendingLoad)
        help->LoadURLDeferred(!help->mURL.empty() ? help->mURL : gEditPageAddresses.mGuides);
    // ToggleHelpWindow would close a window that is already shown, hence the check;
    // CloseHelpWindow tests for the opposite state for the same reason.
    if (!windows.mHelpShown)
        windows.ToggleHelpWindow(mGame.mWindow.mWindowSize);
}

void MasterEditPanel::CloseHelpWindow()
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (windows.GetHelpWindow() && windows.mHelpShown)
        windows.ToggleHelpWindow(mGame.mWindow.mWindowSize);
}

bool MasterEditPanel::GetHelpWindowIsOpen()
{
    return mGame.mEditWindows.mHelpShown;
}

// Clears the playing flag, lets a paused scene run again and hides the page windows of the video
// kind. Unlike the panel's other calls, it allows for there being no current scene.
void MasterEditPanel::VideoPlaybackEndedEvent()
{
    mGame.mVideoPlaying = false;
    Scene* scene = mGame.mCurrentScene;
    if (SceneCore* core = scene ? &EditedSceneOf(*scene).core : nullptr; core && StepOf(core)->mPaused)
    {
        constexpr int32_t ModeActivity = 8;
        // The single step is requested outside edit mode and in every edit mode but 8. While mode
        // 8 is being edited, the scene resumes without it.
        if (!EditModeOf(core)->mEditMode || EditModeOf(core)->mEditWhat != ModeActivity)
            StepOf(core)->mStepOnce = true;
        StepOf(core)->mResumeFrames = 3;
        StepOf(core)->mPaused = false;
    }
    EditWindowMan& windows = mGame.mEditWindows;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        if (windows.mWindows.data[i]->mKind == EditWindow::KindPage1080)
            windows.mWindows.data[i]->Hide(false);
    if (!windows.mWindowsHidden)
        windows.HideWindows();
}

}  // namespace SLV
