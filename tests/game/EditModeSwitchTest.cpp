// The edit-mode switch and the master edit panel's methods as the edit pages'
// Lua reaches them through slv, on the game's window table of eleven mode
// pages and the single windows (no pages loaded), with the editor's frame as
// the game's hooks.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/HiddenGLWindow.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/EditorFrame.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditingSwitches.h"
#include "game/GameUpdate.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Fixture that refills the shared game's window table before a test. The order of adding sets the
// indexes: mode pages take 0 to 10, so Window(n) is the page of mode n, and the single windows
// follow from 11. Tests drive the game through Run and then read the scene, the windows or the
// text queued for a page.
class EditModeSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mSavedConfig = gUserConfig;
        mConfig.mEulaAccepted = true;
        gUserConfig = &mConfig;
        EditWindowMan& windows = mGame->mEditWindows;
        // Windows left over from another test would shift the indexes that Window(n) relies on, so
        // the table is emptied before the pages are added.
        test::DeleteEditWindows(*mGame);
        windows.mWindowsHidden = 0;
        windows.mHelpShown = false;
        // Mode page n at (100 + 10n, 600) of 300 x 400, each a little apart.
        for (int32_t mode = 0; mode <= 10; ++mode)
            Add(EditWindow::KindEditModePage, VectorF(300, 400), VectorF(100.0f + 10.0f * float(mode), 600));
        // These follow the mode pages in this order: help at 11, blueprint editor at 12, master
        // panel at 13, colour picker at 14 and texture library at 15.
        for (int32_t kind : {EditWindow::KindHelp, EditWindow::KindBlueprintEditor, EditWindow::KindMasterEditPanel,
                             EditWindow::KindColorPicker, EditWindow::KindTextureLibrary})
            Add(kind, VectorF(400, 300), VectorF(50, 500));
        mGame->SetShellHooks(&mFrame, nullptr, nullptr);
        // Records the address instead of handing it to a browser, so a test can compare what would
        // have been opened.
        mFrame.mPanel.mOpenAddress = [this](const std::string& address) { mOpened.push_back(address); };
        Scene& holder = *mGame->mCurrentScene;
        SceneCore& scene = test::CoreOf(holder);
        EditModeOf(scene).mEditMode = true;
        EditModeOf(scene).mEditWhat = 0;
        // A marker that no test requests, so an untouched request can be told from one that a
        // script has set.
        mGame->mUpdate->mHelpPageRequest = "none";
    }
    void TearDown() override
    {
        // The hooks point at mFrame, a member of this fixture that dies with the test, while the
        // game lives on. They have to be cleared here.
        mGame->SetShellHooks(nullptr, nullptr, nullptr);
        test::DeleteEditWindows(*mGame);
        EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditMode = false;
        gUserConfig = mSavedConfig;
    }

    // Adds a window to the game's table and returns it for further setup. The pointer is good
    // until the table drops the window, which happens in TearDown at the latest.
    EditWindow* Add(int32_t kind, const VectorF& size, const VectorF& position)
    {
        EditWindow* w = mGame->mEditWindows.AddWindow(size, position, true, true, kind, "w", "", "", false);
        EXPECT_TRUE(w);
        // Pages that never load still keep what is queued for them.
        w->mNoPage = false;
        return w;
    }
    EditWindow& Window(int32_t index) { return *mGame->mEditWindows.mWindows.data[index]; }
    // Looks the window up by its kind and dereferences the result at once, so a window of that
    // kind must have been added before.
    EditWindow& OfKind(int32_t kind) { return *mGame->mEditWindows.GetWindowOfKind(kind); }
    // Runs the chunk with the window as the calling page (null: no page) and
    // returns what it returns as text.
    std::string Run(const std::string& chunk, EditWindow* caller = nullptr)
    {
        // The slv methods learn from this field which page is calling them. It is set for the
        // length of the chunk and cleared afterwards, so that a later call doesn't answer to the
        // wrong window.
        mGame->mEditWindows.mCurrentWindow = caller;
        LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
        std::string text = "(failed)";
        if (lua.RunString(chunk, true))
            text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
        else if (lua_isstring(lua.mLuaState, -1))
            text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
        // The text has been copied into a std::string by now. The character pointers from Lua are
        // good only while their values stay on the stack, so clearing has to come after the copy.
        lua.ClearStack();
        mGame->mEditWindows.mCurrentWindow = nullptr;
        return text;
    }
    std::string Queued(int32_t kind) { return OfKind(kind).TakeQueuedScript(); }

    SLVGame* mGame = nullptr;
    // Takes the game from SharedGame() because mGame is still null when the members are built;
    // SetUp fills it later.
    EditorFrame mFrame{test::SharedGame()};
    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
    std::vector<std::string> mOpened;
};

// ---- The mode switch

TEST_F(EditModeSwitch, TheNewPageTakesTheOldPagesPlaceOrOpensBesideIt)
{
    // mKeep is the second argument of the switch and mNewShown says whether page 5 is already
    // open. The remaining fields are the expected position of page 5 and the expected mKeptOpen
    // marks of pages 0 and 5.
    struct Case
    {
        const char* mName;
        bool mKeep;
        bool mNewShown;
        VectorI mNewPosition;
        bool mOldKept;
        bool mNewKept;
    };
    // Page 0 stands at (100, 600) and page 5 at (150, 600). Without keeping, page 5 moves to (100,
    // 600). With keeping, it opens 40 further in both directions, at (140, 640). If it is already
    // shown, it remains at (150, 600).
    const Case cases[] = {
        // The single kept page is no choice: no mode page stays marked.
        {"exact place", false, false, VectorI(100, 600), false, false},
        {"beside a hidden page", true, false, VectorI(140, 640), true, true},
        // A shown page stays where it is.
        {"shown page stays", true, true, VectorI(150, 600), true, true},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Scene& holder = *mGame->mCurrentScene;
        SceneCore& scene = test::CoreOf(holder);
        // Differs from the 300 that every mode page is created with, so the later width check can
        // tell that page 5 took over the size of page 0.
        Window(0).mWidth = 320;
        Window(0).mVisible = true;
        Window(5).mVisible = c.mNewShown;
        mConfig.mLastEditMode = 0;
        // A marker that the switch is expected to replace with the machine key, at the same time
        // as it records mode 5 as the last one.
        mConfig.mName = "not saved";
        // The last argument is the previous mode. Here -1 differs from 5, so the pages change
        // along with the scene; an equal value would leave them alone.
        Run(std::string("slv:EdyRequestEditWhat(5, ") + (c.mKeep ? "true" : "false") + ", -1)");
        EXPECT_EQ(EditModeOf(scene).mEditWhat, 5) << c.mName;
        EXPECT_EQ(Window(5).GetPosition(), c.mNewPosition) << c.mName;
        if (!c.mNewShown)
        {
            EXPECT_EQ(Window(5).mWidth, 320) << c.mName;
        }
        EXPECT_EQ(Window(0).mKeptOpen, c.mOldKept) << c.mName;
        EXPECT_EQ(Window(5).mKeptOpen, c.mNewKept) << c.mName;
        EXPECT_EQ(mGame->mEditWindows.mFocusedWindow, 5) << c.mName;
        EXPECT_EQ(mConfig.mLastEditMode, 5) << c.mName;
        EXPECT_EQ(mConfig.mName, mGame->mMachineKey) << c.mName;
        EXPECT_EQ(mGame->mEditModePages.mPages.selected, 5) << c.mName;
        TearDown();
    }
}

TEST_F(EditModeSwitch, InvalidModesChangeNothingAndTheSameModeOnlyTheScene)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    // The modes run from 0 to 10, so these are the nearest values outside either end. Neither may
    // move the scene from mode 0 or give a window the focus.
    for (const char* mode : {"11", "-1"})
    {
        Run(std::string("slv:EdyRequestEditWhat(") + mode + ", false, 0)");
        EXPECT_EQ(EditModeOf(scene).mEditWhat, 0) << mode;
        EXPECT_EQ(mGame->mEditWindows.mFocusedWindow, -1) << mode;
    }
    // Previous equals the mode: the scene switches, the pages stay.
    mConfig.mLastEditMode = 1;
    // mLastEditMode was set to 1, which is neither the old mode 0 nor the new mode 3, so any write
    // to it would show.
    Run("slv:EdyRequestEditWhat(3, false, 3)");
    EXPECT_EQ(EditModeOf(scene).mEditWhat, 3);
    EXPECT_EQ(mGame->mEditWindows.mFocusedWindow, -1);
    EXPECT_EQ(mConfig.mLastEditMode, 1);
    // Too few windows: nothing at all.
    while (mGame->mEditWindows.mWindows.count > 10)
        mGame->mEditWindows.mWindows.Delete(mGame->mEditWindows.mWindows.count - 1);
    // Deleting from the end leaves pages 0 to 9. Page 4 still exists, yet the switch is refused
    // because the table is shorter than the eleven mode pages, and the scene stays in mode 3.
    Run("slv:EdyRequestEditWhat(4, false, -1)");
    EXPECT_EQ(EditModeOf(scene).mEditWhat, 3);
}

TEST_F(EditModeSwitch, SwitchingToActivityMarksEveryEntryChanged)
{
    Activity& activity = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mActivity;
    ActivityBlueprint* entry = activity.mBlueprints.AddNew();
    ASSERT_TRUE(entry);
    entry->mPictureChanged = 0;
    // Starts from a mode other than 8, so that the request is a real change of mode.
    EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditWhat = 3;
    Run("slv:EdyRequestEditWhat(8, false, -1)");
    EXPECT_EQ(EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditWhat, 8);
    EXPECT_EQ(entry->mPictureChanged, 1);
    // The activity belongs to the shared game, so the added entry is taken out again. It is the
    // last one, as nothing else is added in between.
    activity.mBlueprints.Delete(activity.mBlueprints.count - 1);
}

// ---- Test switches and the shader reload

TEST_F(EditModeSwitch, TestSwitchesBlendValuesAndTheShaderReload)
{
    SLVConfig& options = *gSLVOptions;
    // Turns off one switch only. Numbers 0 and 13 are read as well, to show that their values
    // don't follow number 3.
    options.SetMOSubPlayEnabled(3, false);
    EXPECT_EQ(Run("return slv:GetMOSubPlayEnabled(0)"), "true");
    EXPECT_EQ(Run("return slv:GetMOSubPlayEnabled(13)"), "true");
    EXPECT_EQ(Run("return slv:GetMOSubPlayEnabled(3)"), "false");
    options.SetMOSubPlayEnabled(3, true);
    EXPECT_EQ(Run("return slv:GetMOSubPlayEnabled(3)"), "true");
    // Both values come back as they were set, the negative one included: 7 and -2 give "7,-2".
    EXPECT_EQ(Run("slv:SetBlendSrcTest(7) slv:SetBlendDestTest(-2) "
                  "return slv:GetBlendSrcTest() .. ',' .. slv:GetBlendDestTest()"),
              "7,-2");
    // The options outlive this test, so the blend values go back to zero.
    options.mBlendSrcTest = options.mBlendDestTest = 0;

    mGame->mReloadShadersRequested = true;
    // Taking the request also clears it, so one request leads to one reload: the first call
    // returns true and the second false.
    EXPECT_TRUE(mGame->mEditingSwitches->TakeShaderReloadRequest());
    EXPECT_FALSE(mGame->mEditingSwitches->TakeShaderReloadRequest());
}

// ---- The master panel's window methods

TEST_F(EditModeSwitch, ThePanelLightsTheModeTheKeysChoseOnceEachChange)
{
    EditWindow& panel = OfKind(EditWindow::KindMasterEditPanel);
    SceneCore& scene = test::CoreOf(*mGame->mCurrentScene);
    panel.mVisible = true;
    // Empties the queue, so that the comparisons below see only what this test causes. Taking the
    // script removes it, which is why each check starts from an empty queue.
    panel.TakeQueuedScript();
    // Its own question tells it the mode; nothing more until the mode changes.
    Run("slv:MasterPanelGetEditingWhat()", &panel);
    // The answer counts as having told the panel about mode 0, so the frame update that follows
    // queues nothing.
    EXPECT_EQ(panel.TakeQueuedScript(), "update_main_buttons(0);");
    mFrame.UpdateSceneEditing(*mGame->mCurrentScene);
    EXPECT_EQ(panel.TakeQueuedScript(), "");
    EditModeOf(scene).mEditWhat = 6;  // LIGHT, by its key
    mFrame.UpdateSceneEditing(*mGame->mCurrentScene);
    EXPECT_EQ(panel.TakeQueuedScript(), "update_main_buttons(6);");
    mFrame.UpdateSceneEditing(*mGame->mCurrentScene);
    EXPECT_EQ(panel.TakeQueuedScript(), "");
    // Put away and shown again, it hears the mode anew.
    panel.mVisible = false;
    // This update has to run while the panel is hidden: it makes the frame forget which mode the
    // panel was told. Mode 6 is then sent again on the next showing, although it hasn't changed.
    mFrame.UpdateSceneEditing(*mGame->mCurrentScene);
    panel.mVisible = true;
    mFrame.UpdateSceneEditing(*mGame->mCurrentScene);
    EXPECT_EQ(panel.TakeQueuedScript(), "update_main_buttons(6);");
    panel.mVisible = false;
    EditModeOf(scene).mEditWhat = 0;
}

TEST_F(EditModeSwitch, ThePanelButtonsShowAndHideTheirWindows)
{
    EditWindow& panel = OfKind(EditWindow::KindMasterEditPanel);
    // Only the panel hears which windows show.
    Run("slv:MasterPanelGetVisibleWindows()", &Window(3));
    EXPECT_EQ(Window(3).TakeQueuedScript(), "");
    Window(4).mVisible = true;
    OfKind(EditWindow::KindColorPicker).mVisible = true;
    Run("slv:MasterPanelGetVisibleWindows()", &panel);
    // The list has twelve entries, numbered from 0. Entry 1 stands for the mode pages, set here by
    // page 4, and entry 11 for the colour picker.
    EXPECT_EQ(panel.TakeQueuedScript(), "update_win_buttons(['0','1','0','0','0','0','0','0','0','0','0','1']);");
    // Both calls add to the same queue, in call order. The view name is put into the script text
    // as it is, so it has to bring its own quotes.
    Run("slv:MasterPanelGetEditingWhat() slv:MasterPanelUpdateViewButton(\"'grid'\", true)", &panel);
    EXPECT_EQ(panel.TakeQueuedScript(), "update_main_buttons(0);update_view_button('grid',true);");

    // Button 1 with no mode page shown: the pages marked to come back, else the current mode's.
    Window(4).mVisible = false;
    OfKind(EditWindow::KindColorPicker).mVisible = false;
    EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditWhat = 6;
    Run("slv:MasterPanelRequestShowHideWindow(1)");
    EXPECT_TRUE(Window(6).mVisible);
    Run("slv:MasterPanelRequestShowHideWindow(1)");
    EXPECT_FALSE(Window(6).mVisible);
    // Page 2 is marked and page 6 is not, while the scene is still in mode 6. The marks win over
    // the current mode, so the button brings back page 2 alone.
    Window(2).mRestoreOnShow = true;
    Window(6).mRestoreOnShow = false;
    Run("slv:MasterPanelRequestShowHideWindow(1)");
    EXPECT_TRUE(Window(2).mVisible);
    EXPECT_FALSE(Window(6).mVisible);

    // Unknown buttons and detach numbers do nothing.
    Run("slv:MasterPanelRequestShowHideWindow(12) slv:MasterPanelRequestShowHideWindow(-1) "
        "slv:MasterPanelRequestSwitchWindowExternal(1) slv:MasterPanelRequestSwitchWindowExternal(12)");
    for (int32_t i = 0; i < mGame->mEditWindows.mWindows.count; ++i)
        EXPECT_FALSE(Window(i).mDetached) << i;
    EXPECT_EQ(Run("return 1"), "1");
}

TEST_F(EditModeSwitch, DetachingThePagesButtonMovesAllElevenModePages)
{
    test::HiddenGLWindow main;
    ASSERT_TRUE(main.Open("main", 64, 64));
    // Leaves only page 3 shown, so the checks below also prove that hidden pages are detached with
    // the shown one.
    for (int32_t mode = 0; mode <= 10; ++mode)
        Window(mode).mVisible = mode == 3;
    Run("slv:MasterPanelRequestSwitchWindowExternal(0)");
    for (int32_t mode = 0; mode <= 10; ++mode)
        EXPECT_TRUE(Window(mode).mDetached) << mode;
    EXPECT_FALSE(OfKind(EditWindow::KindHelp).mDetached);
    // The same call switches back: with the pages detached, it returns all eleven to the main
    // window.
    Run("slv:MasterPanelRequestSwitchWindowExternal(0)");
    for (int32_t mode = 0; mode <= 10; ++mode)
    {
        EXPECT_FALSE(Window(mode).mDetached) << mode;
        Window(mode).mVisible = false;
        // Releases the native windows while the main window is still open; main closes when the
        // test function ends.
        Window(mode).mNativeWindow.reset();
    }
    mGame->mEditWindows.mLayoutChanged = false;
}

TEST_F(EditModeSwitch, GoEditTerrainClosesTheBlueprintEditorTheBlueprintSwitchesKeepIt)
{
    EditWindow& editor = OfKind(EditWindow::KindBlueprintEditor);
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    struct Case
    {
        const char* mMethod;
        int32_t mMode;
        bool mEditorOpen;
    };
    // The last two rows close the editor. GoEditMO and GoEditBlueprintMO both lead to mode 3 and
    // differ only in what happens to the editor.
    const Case cases[] = {{"GoEditBlueprintMO", 3, true},   {"GoEditBlueprintJoint", 4, true},
                          {"GoEditBlueprintPS", 5, true},   {"GoEditBlueprintLight", 6, true},
                          {"GoEditMO", 3, false},           {"GoEditTerrain", 0, false}};
    for (const Case& c : cases)
    {
        editor.mVisible = true;
        // Mode 2 is not the target of any row, so a method that did nothing would fail the mode
        // check.
        EditModeOf(scene).mEditWhat = 2;
        // The trailing return shows that the call went through. A Lua error, such as from a
        // missing method, would give a text starting with "(error)" instead of "0".
        EXPECT_EQ(Run(std::string("slv:") + c.mMethod + "() return 0"), "0") << c.mMethod;
        EXPECT_EQ(EditModeOf(scene).mEditWhat, c.mMode) << c.mMethod;
        EXPECT_EQ(editor.mVisible, c.mEditorOpen) << c.mMethod;
    }
}

TEST_F(EditModeSwitch, SetEditModeBeforeTheAgreementShowsOnlyTheModePage)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    EditWindowMan& windows = mGame->mEditWindows;
    EditModeOf(scene).mEditMode = false;
    EditModeOf(scene).mEditWhat = 9;
    mConfig.mEulaAccepted = false;
    // Marks a window that would normally come back. The first call must leave it hidden and keep
    // the mark, since the second call, after the agreement, relies on it to show the window.
    OfKind(EditWindow::KindTextureLibrary).mRestoreOnShow = true;
    Run("slv:SetEditMode()");
    EXPECT_FALSE(EditModeOf(scene).mEditMode);
    EXPECT_EQ(windows.mWindowsHidden, 1);
    EXPECT_TRUE(Window(9).mVisible);
    EXPECT_FALSE(OfKind(EditWindow::KindTextureLibrary).mVisible);

    mConfig.mEulaAccepted = true;
    Run("slv:SetEditMode()");
    EXPECT_TRUE(EditModeOf(scene).mEditMode);
    EXPECT_EQ(windows.mWindowsHidden, 0);
    EXPECT_TRUE(OfKind(EditWindow::KindTextureLibrary).mVisible);
}

TEST_F(EditModeSwitch, TheBuildersPageGoesToTheWindowThatAsks)
{
    Run("slv:RequireEdyWindowRefresh()");
    // With no calling page there is no window to answer, so nothing may be queued, not even for a
    // mode page.
    EXPECT_EQ(Window(4).TakeQueuedScript(), "");
    Run("slv:RequireEdyWindowRefresh()", &Window(4));
    EXPECT_EQ(Window(4).TakeQueuedScript(), "reload_edy_page(" + mGame->mEditModePages.GetPageScript(4) + ");");
    // A window past the builder's pages gets an empty page text.
    EditWindow& picker = OfKind(EditWindow::KindColorPicker);
    // The colour picker is at index 14, beyond the page indexes 0 to 10, so the call is still
    // answered but with nothing between the brackets.
    Run("slv:RequireEdyWindowRefresh()", &picker);
    EXPECT_EQ(picker.TakeQueuedScript(), "reload_edy_page();");
}

// ---- Help

TEST_F(EditModeSwitch, HelpRequestsWaitOpenAndAreRefusedToDownloadedScripts)
{
    // A reference to the game's own string, so the checks below see each change a script makes to
    // it.
    std::string& request = mGame->mUpdate->mHelpPageRequest;
    // The second call comes while the first address is still waiting and must not replace it.
    Run("slv:OpenHelpWindow('https://example.org/a') slv:OpenHelpWindow('')");
    EXPECT_EQ(request, "https://example.org/a");

    // Plays the part of the game handing the waiting request to the frame. The script call itself
    // opened nothing; the address reaches mOpened here.
    mFrame.OpenHelpPage(request);
    EXPECT_EQ(mOpened, std::vector<std::string>{"https://example.org/a"});
    // Other texts are ignored.
    mFrame.OpenHelpPage("file:///etc/passwd");
    mFrame.OpenHelpPage("javascript:alert(1)");
    EXPECT_EQ(mOpened.size(), 1u);

    // The empty address opens the help window on its last page.
    EditWindow& help = OfKind(EditWindow::KindHelp);
    help.mURL = "file:///help.html";
    mFrame.OpenHelpPage("");
    EXPECT_TRUE(mGame->mEditWindows.mHelpShown);
    // The page is asked for again through mPendingURL, using the address the window last held in
    // mURL.
    EXPECT_EQ(help.mPendingURL, "file:///help.html");
    EXPECT_EQ(Run("return slv:GetHelpWindowIsOpen()"), "true");
    Run("slv:CloseHelpWindow()");
    EXPECT_EQ(Run("return slv:GetHelpWindowIsOpen()"), "false");

    // A downloaded item's script opens neither the browser nor the editor's help.
    request = "none";
    LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
    {
        // Marks the Lua state as running a downloaded item's script for this block. Both an
        // address and the empty text must leave the request at "none".
        DownloadedRun downloaded(&lua, true);
        Run("slv:OpenHelpWindow('https://example.org/b')");
        EXPECT_EQ(request, "none");
        Run("slv:OpenHelpWindow('')");
        EXPECT_EQ(request, "none");
    }
    // The state keeps refusing until its next open.
    request = "none";
    Run("slv:OpenHelpWindow('https://example.org/b')");
    EXPECT_EQ(request, "none");
    // Opening the state anew lifts the refusal. It also matters for later tests, which use the
    // same LuaMan of the shared scene.
    lua.Open();
    Run("slv:OpenHelpWindow('https://example.org/b')");
    EXPECT_EQ(request, "https://example.org/b");
}

TEST_F(EditModeSwitch, TheEndOfAPagesVideoReleasesThePausedScene)
{
    EditWindow& video = *Add(EditWindow::KindPage1080, VectorF(640, 360), VectorF(0, 360));
    video.mVisible = true;
    // An ordinary mode page is shown next to the video, to prove that the event hides more than
    // the video window.
    Window(2).mVisible = true;
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    StepOf(scene).mPaused = true;
    // The scene is paused outside edit mode with no step pending, so the step flag checked below
    // can only come from the event.
    EditModeOf(scene).mEditMode = false;
    StepOf(scene).mStepOnce = false;
    Run("slv:VideoPlaybackEndedEvent()");
    EXPECT_FALSE(StepOf(scene).mPaused);
    EXPECT_TRUE(StepOf(scene).mStepOnce);
    EXPECT_FALSE(video.mVisible);
    EXPECT_FALSE(Window(2).mVisible);
    EXPECT_EQ(mGame->mEditWindows.mWindowsHidden, 1);
    // The scene is shared, so the pending step is cleared before another test runs the game.
    StepOf(scene).mStepOnce = false;
}

}  // namespace
}  // namespace SLV
