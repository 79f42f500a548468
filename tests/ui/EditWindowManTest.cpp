// The editor's window table: its order, lookups, visibility rules and the
// fitting into the main window, on windows whose pages never load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "ui/EditModePages.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"

namespace SLV {
namespace {

// Drives a table of 27 editor windows through showing, hiding, focusing, dragging and fitting,
// then checks the flags, z-order and rectangles left behind. The fixture points the global
// gUserConfig at a fresh config before it builds the table, so the tests share that global and
// have to run one after another. Many tests begin with HideAll to get a known state, then act on
// windows by table index or by kind, which are different numbers. Rectangles are in pixels with y
// growing upward: mTop is the lower edge of the title bar, and the content hangs mHeight below it.
bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check has to come first: with a longer end the unsigned subtraction would wrap and
    // compare would throw. For "a.html" and ".html" the comparison starts at 6 - 5 = 1.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A window table of a 1920 x 1080 main window with the agreement answered as given.
class WindowTable : public ::testing::Test
{
protected:
    // The config must be in place before CreateWindows, because the agreement window's title and
    // page are chosen from it during creation.
    void SetUp() override
    {
        mPrevious = gUserConfig;
        mConfig = std::make_unique<UserConfig>();
        // While this is false, ShowWindows and the toggles show nothing, so the other tests need
        // it set.
        mConfig->mEulaAccepted = true;
        gUserConfig = mConfig.get();
        mWindows.CreateWindows(VectorI(1920, 1080));
    }
    // Runs before the fixture's members are destroyed, so the global never points at a freed
    // config.
    void TearDown() override { gUserConfig = mPrevious; }

    // Does no range check of its own: index must be from 0 to 26.
    EditWindow& At(int32_t index) { return *mWindows.mWindows.data[index]; }
    // Meant for kinds that occur once in the table. Kind 0 belongs to eleven windows, and this
    // yields only the one GetWindowOfKind picks.
    int32_t IndexOfKind(int32_t kind) { return mWindows.IndexOf(mWindows.GetWindowOfKind(kind)); }
    // Every window hidden, the windows as a whole put away.
    void HideAll()
    {
        // Tests that want a window to come back afterwards set its mRestoreOnShow by hand.
        for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
            At(i).Hide(false);
        // This flag is separate from each window's mVisible. While it is set, a toggle first
        // brings back the marked windows; tests that want plain single toggles clear it again.
        mWindows.mWindowsHidden = 1;
    }

    UserConfig* mPrevious = nullptr;
    // Declared before mWindows, so the table is destroyed first and its config outlives it.
    std::unique_ptr<UserConfig> mConfig;
    EditWindowMan mWindows;
};

TEST_F(WindowTable, TheWindowsFollowTheTable)
{
    // Position is the table index, value is the kind. Indexes 0 to 10 are the edit mode pages, all
    // of kind 0; from 11 on each kind occurs once, in an order of its own: the Lua console is kind
    // 1 at index 13.
    const int32_t kinds[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1, 4, 5, 7, 6, 9, 10, 8, 11, 12, 13, 14, 16, 17};
    // A wrong count ends the test here, since the loops below read 27 entries unchecked.
    ASSERT_EQ(mWindows.mWindows.count, 27);
    ASSERT_EQ(mWindows.mZOrder.count, 27);
    for (int32_t i = 0; i < 27; ++i)
        EXPECT_EQ(At(i).mKind, kinds[i]) << i;
    // A mode page's index is its edit-what mode, and it shows that mode's page.
    for (int32_t mode = 0; mode < 11; ++mode)
    {
        const std::string page = WStringToString(GetEditModePageName(mode)) + ".html";
        EXPECT_TRUE(EndsWith(At(mode).mPendingURL, "/Editor/" + page)) << At(mode).mPendingURL;
        // All eleven pages share one rectangle, so changing the mode swaps pages in place. The
        // dragging test relies on this too.
        EXPECT_EQ(At(mode).GetPlacement(), At(0).GetPlacement());
    }
    // Only the blueprint editor and the video window draw without a page.
    for (int32_t i = 0; i < 27; ++i)
        EXPECT_EQ(At(i).mNoPage, At(i).mKind == 7 || At(i).mKind == 12) << i;
    EXPECT_TRUE(At(IndexOfKind(EditWindow::KindHelp)).mHasNavigationBar);
    EXPECT_EQ(At(IndexOfKind(EditWindow::KindHelp)).mURLs.count, 5);
    EXPECT_TRUE(At(IndexOfKind(EditWindow::KindMasterEditPanel)).mAlwaysOnTop);
    EXPECT_FALSE(At(IndexOfKind(EditWindow::KindColorPicker)).mResizable);

    struct Lookup
    {
        EditWindow* window;
        int32_t index;
    };
    // Other tests use these indexes as bare numbers, such as At(12) for the colour picker and
    // At(17) for the blueprint library, so reordering the table means changing them as well.
    const Lookup lookups[] = {
        {mWindows.GetLuaConsoleWindow(), 13},     {mWindows.GetColorPickerWindow(), 12},
        {mWindows.GetTextureLibraryWindow(), 11}, {mWindows.GetEditorBuilderWindow(), 14},
        {mWindows.GetHelpWindow(), 15},           {mWindows.GetBlueprintEditorWindow(), 16},
        {mWindows.GetBlueprintLibraryWindow(), 17}, {mWindows.GetPSLibraryWindow(), 18},
        {mWindows.GetSceneLibraryWindow(), 19},   {mWindows.GetLuaErrorsWindow(), 20},
        {mWindows.GetAudioLibraryWindow(), 23},   {mWindows.GetAgreementWindow(), 24},
        {mWindows.GetGameTextLayerWindow(), 25},  {mWindows.GetMenuTextLayerWindow(), 26},
    };
    for (const Lookup& l : lookups)
        EXPECT_EQ(mWindows.IndexOf(l.window), l.index);
    // A second call builds nothing more.
    mWindows.CreateWindows(VectorI(800, 600));
    // Had the second call built its windows again, the count would be 54.
    EXPECT_EQ(mWindows.mWindows.count, 27);
}

TEST_F(WindowTable, TheAgreementWindowShowsTheLicenceUnderAForeignTitle)
{
    // The fixture leaves mForeignTitle at its default, so this branch also checks that a fresh
    // config has it on. Here the page is expected in mSecondURL, in the other branch in
    // mPendingURL.
    EXPECT_EQ(mWindows.GetAgreementWindow()->mTitle, "END USER LICENSE AGREEMENT");
    EXPECT_TRUE(EndsWith(mWindows.GetAgreementWindow()->mSecondURL, "Solvane End User License Agreement.html"));
    mConfig->mForeignTitle = false;
    // A second table is needed, because CreateWindows adds nothing to one that is already built.
    EditWindowMan own;
    own.CreateWindows(VectorI(1920, 1080));
    EXPECT_EQ(own.GetAgreementWindow()->mTitle, "GLEBORA KELVANNS FONDREL EDITION");
    EXPECT_TRUE(EndsWith(own.GetAgreementWindow()->mPendingURL, "/Editor/gk_fondrels.html"));
}

TEST_F(WindowTable, FindWindowAtTakesTheFrontVisibleAttachedWindow)
{
    HideAll();
    // Two overlapping library windows, the scene library in front.
    EditWindow& bp = At(17);
    EditWindow& scene = At(19);
    EditWindow& picker = At(12);  // not resizable
    for (EditWindow* w : {&bp, &scene, &picker})
        w->Show();
    // Move takes an offset, so target minus current position puts the window at an absolute place.
    bp.Move(VectorI(100, 600) - bp.GetPosition());
    scene.Move(VectorI(300, 600) - scene.GetPosition());
    picker.Move(VectorI(1500, 600) - picker.GetPosition());
    mWindows.BringToFront(19);
    // The text layers span the whole main window. They are shown here so that the search has to
    // skip them rather than merely not meet them.
    for (int32_t layer : {25, 26})
        At(layer).Show();
    const int32_t right = 300 + 700;  // the scene library's right edge
    struct Case
    {
        const char* what;
        VectorI point;
        int32_t margin;
        const EditWindow* found;
    };
    // The margin widens only resizable frames. The scene library ends at x = 1000, so with margin
    // 15 the point 1015 still hits and 1016 misses, while 1495 misses the fixed picker that starts
    // at 1500. The point at y = 620 lies above mTop = 600, within the title bar.
    const Case cases[] = {
        {"overlap: the front one", {500, 400}, 0, &scene},
        {"only the back one", {150, 400}, 0, &bp},
        {"title bar", {500, 620}, 0, &scene},
        {"15 outside a resizable frame", {right + 15, 400}, 15, &scene},
        {"16 outside", {right + 16, 400}, 15, nullptr},
        {"no margin asked", {right + 1, 400}, 0, nullptr},
        {"a fixed window takes no margin", {1500 - 5, 500}, 15, nullptr},
        {"inside the fixed window", {1505, 500}, 15, &picker},
        {"the text layers cover everything", {1800, 50}, 15, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mWindows.FindWindowAt(c.point, c.margin), c.found) << c.what;

    // The other one to the front, then hidden and detached windows are passed over.
    mWindows.BringToFront(17);
    // The same point as in the first case now finds the other window, so the z-order alone decides
    // an overlap.
    EXPECT_EQ(mWindows.FindWindowAt(VectorI(500, 400), 0), &bp);
    bp.Hide(false);
    EXPECT_EQ(mWindows.FindWindowAt(VectorI(500, 400), 0), &scene);
    scene.mDetached = true;
    EXPECT_EQ(mWindows.FindWindowAt(VectorI(500, 400), 0), nullptr);
    // Attached again, or the focus search below would pass it over as well.
    scene.mDetached = false;
    // The focus follows the pointer.
    EXPECT_EQ(mWindows.FocusWindowAt(VectorI(500, 400)), 19);
    // Only the text layers lie under this point. The miss returns -1 and also clears the focus
    // that the previous call set.
    EXPECT_EQ(mWindows.FocusWindowAt(VectorI(5, 5)), -1);
    EXPECT_EQ(mWindows.GetFocusedWindow(), nullptr);
}

TEST_F(WindowTable, TheMasterEditPanelStaysFrontmost)
{
    const int32_t panel = IndexOfKind(EditWindow::KindMasterEditPanel);
    for (int32_t i = 0; i < 27; ++i)
    {
        // The last entry of mZOrder is the front. After BringToFront(3) entry 25 is 3 and entry 26
        // is still the panel, and the count stays 27 because an index is moved, not added a second
        // time.
        mWindows.BringToFront(i);
        ASSERT_EQ(mWindows.mZOrder.count, 27);
        EXPECT_EQ(mWindows.mZOrder.data[26], panel) << i;
        // Raising the panel itself says nothing about which window comes next, so entry 25 is
        // checked only for the others.
        if (i != panel)
        {
            EXPECT_EQ(mWindows.mZOrder.data[25], i);
        }
    }
    // Focusing a window also raises it, under the same rule for the panel.
    EXPECT_TRUE(mWindows.FocusWindow(3));
    EXPECT_EQ(mWindows.mZOrder.data[25], 3);
    EXPECT_EQ(mWindows.mZOrder.data[26], panel);
    // Out of range: nothing moves.
    for (int32_t bad : {-1, 27})
    {
        // -1 and 27 are the first values outside the table on either side. Order and focus must
        // both survive them.
        mWindows.BringToFront(bad);
        EXPECT_FALSE(mWindows.FocusWindow(bad));
    }
    EXPECT_EQ(mWindows.mZOrder.data[25], 3);
    EXPECT_EQ(mWindows.mFocusedWindow, 3);
}

TEST_F(WindowTable, NothingShowsBeforeTheAgreementIsAccepted)
{
    HideAll();
    mConfig->mEulaAccepted = false;
    // Marked to reappear and then toggled by kind, the console has two ways to show, and both must
    // stay shut.
    At(13).mRestoreOnShow = true;
    mWindows.ShowWindows();
    EXPECT_EQ(mWindows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true), nullptr);
    EXPECT_FALSE(mWindows.AnyEditorWindowVisible());
    EXPECT_TRUE(mWindows.mWindowsHidden);
}

TEST_F(WindowTable, OnlyAShownEditorWindowTakesTheInput)
{
    const int32_t console = IndexOfKind(EditWindow::KindLuaConsole);
    const int32_t gameText = IndexOfKind(EditWindow::KindGameTextLayer);
    const int32_t menuText = IndexOfKind(EditWindow::KindMenuTextLayer);
    struct Case
    {
        const char* name;
        int32_t focused;
        bool hidden;
        bool takes;
        // Defaults to true, so only the case of the console closed alone has to spell it out.
        bool shown = true;
    };
    // A window takes the input only when it is focused, visible, not a text layer, and the windows
    // are not put away as a whole. The console rows break one of these conditions at a time.
    const Case cases[] = {
        {"the game text layer over play", gameText, true, false},
        {"the game text layer with the windows shown", gameText, false, false},
        {"the menu text layer", menuText, false, false},
        {"the console", console, false, true},
        {"the console with the windows put away", console, true, false},
        {"the console closed alone", console, false, false, false},
        {"no window", -1, false, false},
    };
    for (const Case& c : cases)
    {
        // The fields are set directly, so that each row holds exactly the listed state without the
        // side effects of focusing or hiding.
        mWindows.mFocusedWindow = c.focused;
        mWindows.mWindowsHidden = c.hidden ? 1 : 0;
        // The row without a focused window carries -1, which must not reach At.
        if (c.focused >= 0)
            At(c.focused).mVisible = c.shown;
        const EditWindow* w = mWindows.GetInputWindow();
        EXPECT_EQ(w != nullptr, c.takes) << c.name;
        if (c.takes)
        {
            EXPECT_EQ(w, &At(c.focused)) << c.name;
        }
    }
}

// The texture library closed by its key while focused: Insert and the
// number keys are the editor's again, though the master panel stays shown.
TEST_F(WindowTable, AWindowPutAwayGivesTheKeysBack)
{
    // With the windows already on show, the toggles below act on the texture library alone.
    mWindows.ShowWindows();
    EditWindow* library = mWindows.ToggleWindowsOfKind(EditWindow::KindTextureLibrary, true);
    ASSERT_TRUE(library && library->mVisible);
    ASSERT_EQ(mWindows.GetInputWindow(), library);
    mWindows.ToggleWindowsOfKind(EditWindow::KindTextureLibrary, true);
    ASSERT_FALSE(library->mVisible);
    ASSERT_FALSE(mWindows.mWindowsHidden);
    // Null even though mWindowsHidden is clear: the library's own visibility counts here.
    EXPECT_EQ(mWindows.GetInputWindow(), nullptr);
}

TEST_F(WindowTable, TogglingWhileHiddenBringsBackTheWindowsMarkedToReappear)
{
    HideAll();
    At(11).mRestoreOnShow = true;  // the texture library was open
    // One call does three things: it brings back the marked texture library, shows the master edit
    // panel and opens the console. The help window carries no mark and stays away.
    EditWindow* console = mWindows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true);
    ASSERT_EQ(console, mWindows.GetLuaConsoleWindow());
    EXPECT_TRUE(console->mVisible);
    EXPECT_TRUE(At(11).mVisible);
    EXPECT_TRUE(mWindows.GetWindowOfKind(EditWindow::KindMasterEditPanel)->mVisible);
    EXPECT_FALSE(mWindows.GetHelpWindow()->mVisible);
    EXPECT_FALSE(mWindows.mWindowsHidden);
    EXPECT_TRUE(mWindows.mShownOnce);
    // Asked with the focus, the console takes the keys it shows its caret for,
    // so a digit typed into it is not an editor mode key.
    EXPECT_EQ(mWindows.GetInputWindow(), console);
    // Shown windows toggle off alone.
    mWindows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true);
    EXPECT_FALSE(console->mVisible);
    EXPECT_TRUE(At(11).mVisible);
}

TEST_F(WindowTable, TogglingWhileHiddenWithoutTheFocusLeavesTheKeysToTheEditor)
{
    HideAll();
    EditWindow* library = mWindows.ToggleWindowsOfKind(EditWindow::KindTextureLibrary, false);
    ASSERT_TRUE(library && library->mVisible);
    // The second argument alone makes the difference: the library is on screen, yet no window
    // takes the keys.
    EXPECT_EQ(mWindows.GetInputWindow(), nullptr);
}

TEST_F(WindowTable, ALibraryPutsAwayTheOtherLibrariesInTheGameWindowOnly)
{
    HideAll();
    // Cleared so that the calls below handle single libraries instead of first bringing the
    // put-away windows back.
    mWindows.mWindowsHidden = 0;
    EditWindow* ps = mWindows.GetPSLibraryWindow();
    EditWindow* scenes = mWindows.GetSceneLibraryWindow();
    EditWindow* bp = mWindows.GetBlueprintLibraryWindow();
    ps->Show();
    scenes->Show();
    mWindows.ShowBlueprintLibrary();
    EXPECT_TRUE(bp->mVisible);
    EXPECT_FALSE(ps->mVisible);
    EXPECT_FALSE(scenes->mVisible);
    // Shown again, it takes the focus.
    mWindows.ShowBlueprintLibrary();
    EXPECT_EQ(mWindows.GetFocusedWindow(), bp);

    // A detached library stays.
    ps->Show();
    // Libraries put one another away only inside the main window, where they share one place. A
    // detached one needs none of it.
    ps->mDetached = true;
    mWindows.ToggleBlueprintLibrary(true);  // hides it
    mWindows.ToggleBlueprintLibrary(true);
    EXPECT_TRUE(bp->mVisible);
    EXPECT_TRUE(ps->mVisible);
    // Attached again while both are visible, so the next toggle pair has a blueprint library to
    // put away.
    ps->mDetached = false;
    // And the other way round.
    mWindows.TogglePSLibrary();  // hides it
    mWindows.TogglePSLibrary();
    EXPECT_TRUE(ps->mVisible);
    EXPECT_FALSE(bp->mVisible);
    mWindows.ShowSceneLibrary();
    EXPECT_TRUE(scenes->mVisible);
    EXPECT_FALSE(ps->mVisible);
}

TEST_F(WindowTable, SelectingAnEditPage)
{
    HideAll();
    mWindows.mWindowsHidden = 0;
    At(4).Show();
    // Page 7 is only flagged here, not shown. Selecting page 1 must bring it up as well, while
    // page 4, visible but not kept, goes away.
    At(7).mKeptOpen = true;
    mWindows.SelectEditPage(1);
    for (int32_t i = 0; i < 11; ++i)
    {
        EXPECT_EQ(At(i).mVisible, i == 1 || i == 7) << i;
        EXPECT_EQ(At(i).mRestoreOnShow, i == 1 || i == 7) << i;
    }
    // The blueprint editor opens beside the BLUEPRINT page without the focus.
    EXPECT_TRUE(mWindows.GetBlueprintEditorWindow()->mVisible);
    EXPECT_NE(mWindows.GetFocusedWindow(), mWindows.GetBlueprintEditorWindow());
    // Either of the two shown pages may end up with the focus; the test leaves open which.
    EXPECT_TRUE(mWindows.mFocusedWindow == 1 || mWindows.mFocusedWindow == 7);
    // Out of range: nothing changes.
    mWindows.SelectEditPage(27);
    mWindows.SelectEditPage(-1);
    EXPECT_TRUE(At(1).mVisible);

    // Putting the windows away keeps the help window.
    mWindows.GetHelpWindow()->Show();
    // Page 1 is hidden but keeps its mark. Because the help window is still on screen, the windows
    // do not count as put away and mWindowsHidden stays clear.
    mWindows.HideWindows();
    EXPECT_TRUE(mWindows.GetHelpWindow()->mVisible);
    EXPECT_FALSE(At(1).mVisible);
    EXPECT_TRUE(At(1).mRestoreOnShow);
    EXPECT_FALSE(mWindows.GetBlueprintEditorWindow()->mVisible);
    EXPECT_FALSE(mWindows.mWindowsHidden);
    // The edit pages toggle as a group and come back as they were.
    mWindows.ToggleEditPages(3);
    EXPECT_TRUE(At(1).mVisible && At(7).mVisible);
    EXPECT_FALSE(At(3).mVisible);
    mWindows.ToggleEditPages(3);
    EXPECT_FALSE(At(1).mVisible || At(7).mVisible);
}

TEST_F(WindowTable, SingleWindowToggles)
{
    HideAll();
    const VectorI screen(1920, 1080);
    mWindows.ToggleHelpWindow(screen);
    EditWindow* help = mWindows.GetHelpWindow();
    EXPECT_TRUE(help->mVisible);
    EXPECT_EQ(mWindows.GetFocusedWindow(), help);
    // On this screen that is (260, 1040), which leaves 40 pixels above mTop for the title bar.
    EXPECT_EQ(help->GetPosition(), VectorI(960 - 700, 1000 + 540 - 500));
    EXPECT_FALSE(mWindows.mWindowsHidden);
    // Hiding the last window puts the windows away.
    mWindows.ToggleHelpWindow(screen);
    EXPECT_FALSE(help->mVisible);
    EXPECT_TRUE(mWindows.mWindowsHidden);

    mWindows.ToggleAgreementWindow(screen);
    EditWindow* agreement = mWindows.GetAgreementWindow();
    // The fields are left, top, width and height: (1920 - 800) / 2 = 560 centres it, and 1032 -
    // 900 puts its lower edge at 132.
    EXPECT_EQ(agreement->GetPlacement(), (EditWindowRect{560, 1080 - 48, 800, 1080 - 180}));
    EXPECT_TRUE(agreement->mVisible);
    // Shown again only when it is not shown already.
    mWindows.ShowAgreementWindow(screen);
    EXPECT_TRUE(agreement->mVisible);
    agreement->Hide(false);
    mWindows.ShowAgreementWindow(screen);
    EXPECT_TRUE(agreement->mVisible);

    mWindows.ToggleLuaErrorsWindow();
    EXPECT_TRUE(mWindows.GetLuaErrorsWindow()->mVisible);
    EXPECT_EQ(mWindows.GetFocusedWindow(), mWindows.GetLuaErrorsWindow());
    mWindows.ToggleLuaErrorsWindow();
    EXPECT_FALSE(mWindows.GetLuaErrorsWindow()->mVisible);
}

TEST_F(WindowTable, AVideoTakesTheWholeWindow)
{
    HideAll();
    mWindows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true);
    EditWindow* video = mWindows.mWindows.data[22];
    // Starts detached so that PlayVideo has to bring the window back into the main one.
    video->mDetached = true;
    // No such video: it does not play, but the window is shown.
    EXPECT_FALSE(mWindows.PlayVideo(u"no such video.avi"));
    EXPECT_TRUE(video->mVisible);
    EXPECT_FALSE(video->mDetached);
    EXPECT_FALSE(mWindows.GetLuaConsoleWindow()->mVisible);
    // The console is hidden without a mark, so later showing the windows does not bring it back by
    // itself.
    EXPECT_FALSE(mWindows.GetLuaConsoleWindow()->mRestoreOnShow);
    EXPECT_EQ(mWindows.GetFocusedWindow(), video);
    EXPECT_FALSE(mWindows.mWindowsHidden);
    // Scripts name only files of the video folder.
    EXPECT_FALSE(mWindows.PlayVideo(u"..\\Intro.avi"));
}

TEST_F(WindowTable, KeptOpenPagesAndTexturePictures)
{
    At(2).mKeptOpen = true;
    // A single kept page loses its flag, while two kept pages both keep theirs.
    mWindows.ResetKeptOpenPages();
    EXPECT_FALSE(At(2).mKeptOpen);
    At(2).mKeptOpen = At(5).mKeptOpen = true;
    mWindows.ResetKeptOpenPages();
    EXPECT_TRUE(At(2).mKeptOpen && At(5).mKeptOpen);

    for (int32_t i = 0; i < 27; ++i)
        At(i).TakeQueuedScript();
    mWindows.RefreshAllTexturePictures();
    // Called twice on purpose: the queue must hold the script once, not twice.
    mWindows.RefreshAllTexturePictures();
    // The typeof test lets the script run without an error on a page that does not define the
    // function.
    const std::string refresh =
        "if (typeof refresh_all_textures_picture == 'function') { refresh_all_textures_picture();} ";
    EXPECT_EQ(At(11).TakeQueuedScript(), refresh);
    EXPECT_EQ(At(16).TakeQueuedScript(), "");  // the blueprint editor has no page
}

// Placement: each case puts one window somewhere and fits it into 1280 x 720.
TEST_F(WindowTable, FittingKeepsWindowsOnTheScreen)
{
    HideAll();
    const VectorI screen(1280, 720);
    struct Case
    {
        const char* what;
        int32_t index;
        EditWindowRect from;
        EditWindowRect to;
    };
    // Windows keep 2 pixels from the left, right and bottom edges, and 28 at the top for the title
    // bar. With mTop 50 and height 300 the bottom would be at -250, so mTop rises to 302. A height
    // of 2000 shrinks to 720 - 28 - 2 = 690. The fixed window of 1500 cannot shrink, so its left
    // edge lands at -222.
    const Case cases[] = {
        {"far past the right edge", 13, {5000, 400, 700, 300}, {1280 - 2 - 700, 400, 700, 300}},
        {"past the left edge", 13, {-300, 400, 700, 300}, {2, 400, 700, 300}},
        {"below the bottom", 13, {100, 50, 700, 300}, {100, 302, 700, 300}},
        {"title bar above the top", 13, {100, 710, 700, 300}, {100, 720 - 28, 700, 300}},
        {"taller than the screen: shrunk first", 13, {100, 700, 700, 2000}, {100, 692, 700, 690}},
        {"wider than the screen: shrunk", 13, {0, 400, 3000, 300}, {2, 400, 1276, 300}},
        {"fixed and wider: right edge inside, left outside", 12, {0, 400, 1500, 165}, {1280 - 2 - 1500, 400, 1500, 165}},
        {"text layer pinned", 25, {300, 200, 1920, 1080}, {0, 720, 1920, 1080}},
        {"video pinned", 22, {-50, 5000, 1920, 1080}, {0, 720, 1920, 1080}},
        {"master panel centred near the bottom", 21, {0, 600, 500, 40}, {(1280 - 948) / 2, 40, 948, 32}},
    };
    for (const Case& c : cases)
    {
        EditWindow& w = At(c.index);
        // Fitting skips hidden windows, so the window has to be visible first.
        w.Show();
        // All four numbers are changes from the present values: width and height first, then x and
        // y.
        w.MoveAndResize(c.from.mWidth - w.mWidth, c.from.mHeight - w.mHeight, c.from.mX - w.mLeft,
                        c.from.mY - w.mTop, false);
        // Non-resizable windows keep whatever size they were given.
        w.mWidth = c.from.mWidth;
        w.mHeight = c.from.mHeight;
        mWindows.FitWindowToScreen(w, screen);
        EXPECT_EQ(w.GetPlacement(), c.to) << c.what;
    }
    // Hidden and detached windows are left where they are.
    EditWindow& console = At(13);
    // Far off the screen, so a fit that did happen would show.
    console.Move(VectorI(5000, 0));
    const EditWindowRect away = console.GetPlacement();
    console.mDetached = true;
    mWindows.FitWindowToScreen(console, screen);
    console.mDetached = false;
    // Attached but hidden now, where the first call had it visible but detached: each condition
    // alone must stop the fitting.
    console.Hide(false);
    mWindows.FitWindowToScreen(console, screen);
    EXPECT_EQ(console.GetPlacement(), away);
}

// A window's whole frame, title bar included, and its title bar alone.
struct Box
{
    int32_t left, bottom, right, top;
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at
    // 100 and one starting at 100 are apart.
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};
Box FrameOf(const EditWindow& w)
{
    // The title bar lies above mTop and is not part of mHeight. With mTop 692 and height 690 the
    // frame runs from 2 to 720.
    return {w.mLeft, w.mTop - w.mHeight, w.mLeft + w.mWidth,
            w.mTop + (w.mHasTitleBar ? EditWindow::TitleBarHeight : 0)};
}
Box TitleBarOf(const EditWindow& w)
{
    // Assumes a title bar without looking at mHasTitleBar, unlike FrameOf.
    return {w.mLeft, w.mTop, w.mLeft + w.mWidth, w.mTop + EditWindow::TitleBarHeight};
}

TEST(WindowPlaces, EveryWindowOpensWholeOnTheScreenItOpensOn)
{
    UserConfig config;
    config.mEulaAccepted = true;
    UserConfig* previous = gUserConfig;
    gUserConfig = &config;
    for (const VectorI screen : {VectorI(1280, 800), VectorI(1920, 1080), VectorI(1024, 768), VectorI(1280, 720)})
    {
        // A new table for each size, because an existing one would not be placed again.
        EditWindowMan windows;
        windows.CreateWindows(screen);
        const std::string at = std::to_string(screen.mX) + "x" + std::to_string(screen.mY);
        const EditWindow& panel = *windows.GetWindowOfKind(EditWindow::KindMasterEditPanel);
        const Box panelBox = FrameOf(panel);
        EXPECT_GE(panelBox.left, 0) << at;
        EXPECT_LE(panelBox.right, screen.mX) << at;
        // The windows of the editor proper: placed at once, none moved by the fitting.
        const int32_t placed[] = {
            EditWindow::KindEditModePage,    EditWindow::KindLuaConsole,    EditWindow::KindColorPicker,
            EditWindow::KindTextureLibrary,  EditWindow::KindEditorBuilder, EditWindow::KindBlueprintLibrary,
            EditWindow::KindBlueprintEditor, EditWindow::KindLuaErrors,     EditWindow::KindPSLibrary,
            EditWindow::KindSceneLibrary,    EditWindow::KindAudioLibrary,
        };
        for (const int32_t kind : placed)
        {
            EditWindow& w = *windows.GetWindowOfKind(kind);
            const std::string what = at + " kind " + std::to_string(kind);
            const Box box = FrameOf(w);
            EXPECT_GE(box.left, 2) << what;
            EXPECT_LE(box.right, screen.mX - 2) << what;
            EXPECT_GE(box.bottom, 2) << what;
            EXPECT_LE(box.top, screen.mY) << what;
            EXPECT_FALSE(box.Overlaps(panelBox)) << what << ": under the master edit panel";
            const EditWindowRect before = w.GetPlacement();
            // Without this the fitting would skip the hidden window, and the comparison below
            // would hold without testing anything.
            w.Show();
            windows.FitWindowToScreen(w, screen);
            EXPECT_EQ(w.GetPlacement(), before) << what;
        }
        // No two title bars meet; the windows used together cover no title bar
        // at all, the tools opened now and then none of those.
        const int32_t together[] = {EditWindow::KindEditModePage, EditWindow::KindBlueprintEditor,
                                    EditWindow::KindBlueprintLibrary, EditWindow::KindTextureLibrary,
                                    EditWindow::KindLuaConsole};
        // Each pair is visited in both orders, so either window is tried as the one whose title
        // bar has to stay free.
        for (const int32_t a : placed)
            for (const int32_t b : placed)
            {
                // The three libraries put one another away: they share one place.
                const auto library = [](int32_t k) {
                    // Leaving out pairs within this group lets them share a rectangle; each is
                    // still checked against the windows outside it.
                    return k == EditWindow::KindBlueprintLibrary || k == EditWindow::KindPSLibrary ||
                           k == EditWindow::KindSceneLibrary;
                };
                if (a == b || (library(a) && library(b)))
                    continue;
                const EditWindow& wa = *windows.GetWindowOfKind(a);
                const EditWindow& wb = *windows.GetWindowOfKind(b);
                EXPECT_FALSE(TitleBarOf(wa).Overlaps(TitleBarOf(wb))) << at << ": title bars of " << a << ", " << b;
                const bool coversTogether =
                    std::find(std::begin(together), std::end(together), b) != std::end(together);
                // The whole frame of a counts here, not just its bar, and b is the window that
                // must be in the list.
                EXPECT_FALSE(coversTogether && FrameOf(wa).Overlaps(TitleBarOf(wb)))
                    << at << ": kind " << a << " covers the title bar of kind " << b;
            }
        // The blueprint editor's bar hangs 65 pixels below its top; all of it
        // lies inside the window, above the last-action line at its foot.
        const EditWindow& editor = *windows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
        // With no buttons the loop would pass without checking anything.
        ASSERT_GT(editor.mButtons.count, 0) << at;
        for (int32_t i = 0; i < editor.mButtons.count; ++i)
        {
            const ScreenButton& button = *editor.mButtons.data[i];
            // Gives the button's height above the window's lower edge. In a window 500 high a
            // mPosition.mY of -421 gives 435 - 421 = 14 and just passes, while -422 fails.
            const float bottom = float(editor.mHeight - 65) + button.mPosition.mY;
            EXPECT_GE(bottom, 14.0f) << at << " " << button.mName;
        }
    }
    gUserConfig = previous;
}

TEST_F(WindowTable, DraggingTheModePageTakesTheHiddenPagesButNotAKeptOne)
{
    HideAll();
    At(0).Show();
    At(4).mKeptOpen = true;
    // Page 4 is both kept and visible, so it stays behind while the hidden pages follow page 0.
    At(4).Show();
    const VectorI before = At(0).GetPosition();
    const VectorI textures = At(11).GetPosition();
    // Set directly in place of a mouse press; DragWindows then moves by the offset it is given.
    mWindows.mDraggedWindow = 0;
    mWindows.DragWindows(VectorI(-30, 12));
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(At(i).GetPosition(), i == 4 ? before : before + VectorI(-30, 12)) << i;
    EXPECT_EQ(At(11).GetPosition(), textures);
    EXPECT_TRUE(mWindows.mLayoutChanged);
}

TEST_F(WindowTable, DetachingAModePageTakesAllOfThem)
{
    // Starting from detached makes the toggle go the attaching way, and afterwards no page may be
    // left detached.
    At(3).mDetached = true;
    mWindows.ToggleDetachWindow(3, VectorI(), VectorI());
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_FALSE(At(i).mDetached) << i;
    EXPECT_TRUE(mWindows.mLayoutChanged);
    // Nothing is asserted after these two calls: indexes outside the table just have to be
    // survived.
    mWindows.ToggleDetachWindow(27, VectorI(), VectorI());
    mWindows.ToggleDetachWindow(-1, VectorI(), VectorI());
}

TEST_F(WindowTable, AHeldPadStickScrollsOneStepEveryFifthOfASecond)
{
    struct Case
    {
        float stick;
        int32_t steps;
    };
    // 2 s of 1/60 s frames.
    const Case cases[] = {{0.5f, 10}, {-0.5f, -10}, {0.15f, 0}, {-0.2f, 0}, {0.21f, 10}};
    for (const Case& c : cases)
    {
        // A new object for each case, so no waiting time is carried over from the last one. It
        // needs no windows for this.
        EditWindowMan windows;
        int32_t steps = 0, firstAt = -1;
        for (int32_t frame = 0; frame < 120; ++frame)
        {
            const int32_t step = windows.TakePadWheelStep(c.stick, 1.0f / 60.0f);
            if (step != 0 && firstAt < 0)
                firstAt = frame;
            // The sum is signed, so a step in the wrong direction would spoil the total.
            steps += step;
        }
        EXPECT_EQ(steps, c.steps) << c.stick;
        // Cases without steps leave firstAt at -1, so they are left out here.
        if (c.steps != 0)
        {
            EXPECT_EQ(firstAt, 0) << "the first step goes at once";
        }
    }
}

}  // namespace
}  // namespace SLV
