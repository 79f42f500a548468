// Edit windows: their geometry and frame hit test, pages loaded on the real
// headless browser with fallback to the local pages, and native windows.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "script/LuaMan.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// Sets mNoPage before Init so that the geometry tests need neither a browser nor a texture. The
// window belongs to the caller and the returned pointer is just its address. The position is the
// top left corner at x 100, y 500 with y pointing up, so a height of 200 puts the bottom at 300.
EditWindow* MakeWindow(EditWindow& w, int kind, VectorF size, bool resizable = true, bool navigationBar = false)
{
    w.mNoPage = true;
    EXPECT_TRUE(w.Init(size, VectorF(100, 500), resizable, true, kind, "w", navigationBar));
    return &w;
}

TEST(EditWindowPages, TheBaseAddressIsTheProgramsEditorFolder)
{
    // The address must start with exactly three slashes, so the ninth character is checked not to
    // be a fourth one. Pages are appended straight to this string elsewhere in these tests, which
    // is why it has to end in a slash. The tail check compares the last eight characters, the
    // length of "/Editor/".
    const std::string base = GetEditorPageBaseURL();
    EXPECT_EQ(base.rfind("file:///", 0), 0u) << base;
    EXPECT_NE(base.compare(0, 9, "file:////"), 0) << base;
    EXPECT_EQ(base.find('\\'), std::string::npos) << base;
    EXPECT_EQ(base.substr(base.size() - 8), "/Editor/");
}

TEST(EditWindowGeometry, PageAndContentSizes)
{
    // mContent is the area left for the page inside the window, mPage the size the page is laid
    // out at. They differ when a page is laid out smaller than the area it fills, as in the first
    // case: 3840 x 2160 shown from a 1920 x 1080 page.
    struct Case
    {
        int mKind;
        VectorF mSize;
        bool mNavigationBar;
        VectorI mContent;
        VectorI mPage;
    };
    // KindPage1080 reduces just the large window; at 1000 x 500 the page keeps the window's size.
    // The navigation bar costs 63 units of height: 200 leaves 137, while 50 would leave -13 and is
    // held at 0. The width is untouched by the bar.
    const Case cases[] = {
        {EditWindow::KindPage1080, {3840, 2160}, false, {3840, 2160}, {1920, 1080}},
        {EditWindow::KindPage1080, {1000, 500}, false, {1000, 500}, {1000, 500}},
        {0, {3840, 2160}, false, {3840, 2160}, {3840, 2160}},
        {0, {300, 50}, true, {300, 0}, {300, 0}},
        {0, {300, 200}, true, {300, 137}, {300, 137}},
    };
    for (const Case& c : cases)
    {
        EditWindow w;
        MakeWindow(w, c.mKind, c.mSize, true, c.mNavigationBar);
        EXPECT_EQ(w.GetContentSize(), c.mContent) << c.mSize.mX << " x " << c.mSize.mY;
        EXPECT_EQ(w.GetPageSize(), c.mPage) << c.mSize.mX << " x " << c.mSize.mY;
    }
    // A size with a zero side is refused: Init returns false and the window stays uninitialised,
    // although the height of 10 alone would be valid.
    EditWindow empty;
    EXPECT_FALSE(empty.Init(VectorF(0, 10), VectorF(), true, true, 0, "", false));
    EXPECT_FALSE(empty.mInitialised);
}

// The size is clamped on each side separately, and the lower limit depends on the kind. An
// ordinary window stops at 256 x 128 and 4096 x 4096, while the master edit panel may shrink to a
// height of 32 because it is a low strip.
TEST(EditWindowGeometry, ResizeKeepsTheLimits)
{
    EditWindow w;
    MakeWindow(w, 0, VectorF(300, 200));
    w.MoveAndResize(-1000, -1000, 0, 0, false);
    EXPECT_EQ(w.GetSize(), VectorI(256, 128));
    w.MoveAndResize(10000, 10000, 0, 0, false);
    EXPECT_EQ(w.GetSize(), VectorI(4096, 4096));
    EditWindow panel;
    MakeWindow(panel, EditWindow::KindMasterEditPanel, VectorF(300, 200));
    panel.MoveAndResize(-1000, -1000, 0, 0, false);
    EXPECT_EQ(panel.GetSize(), VectorI(256, 32));
}

// HitTestFrame stores its result in flags on the window. One window serves all the cases, so a
// "none" following a hit also proves that the flags of the previous pointer were cleared.
TEST(EditWindowGeometry, FrameHitTest)
{
    EditWindow w;
    MakeWindow(w, 0, VectorF(400, 300));  // left 100, top 500, right 500, bottom 200
    struct Case
    {
        VectorI mPointer;
        const char* mHit;
    };
    // The title bar lies above the page, so y 510 is 10 above the top at 500. Measured from the
    // right edge at 500, 22 is still the close box and 24 already the second button. The corner
    // zone reaches 10 beyond the right edge but not 25, and the top resize zone, hit at 530, lies
    // above the title bar.
    const Case cases[] = {
        {{500 - 22, 510}, "close"},        {{500 - 24, 510}, "second"},
        {{500 - 50, 510}, "third"},        {{500 - 70, 510}, "drag"},
        {{510, 200 - 1 - 10}, "bottom-right"}, {{525, 200 - 1 - 25}, "none"},
        {{300, 530}, "top"},               {{300, 350}, "none"},
    };
    for (const Case& c : cases)
    {
        // The flags are read in a fixed order and the first one set names the hit, so the chain
        // reports a single zone even if several flags were set.
        w.HitTestFrame(c.mPointer);
        std::string hit = "none";
        if (w.mCloseBoxUnderMouse)
            hit = "close";
        else if (w.mSecondButtonUnderMouse)
            hit = "second";
        else if (w.mThirdButtonUnderMouse)
            hit = "third";
        else if (w.mTitleDragUnderMouse)
            hit = "drag";
        else if (w.mCornerUnderMouse[EditWindow::BottomRight])
            hit = "bottom-right";
        else if (w.mEdgeUnderMouse[EditWindow::Top])
            hit = "top";
        EXPECT_EQ(hit, c.mHit) << c.mPointer.mX << ", " << c.mPointer.mY;
    }
}

// The frame gestures: a press on a resize zone or the title bar starts one,
// the held button carries the pointer's movement, letting go ends it.
TEST(EditWindowFrameGestures, EachZoneResizesTheWindowWithThePointer)
{
    // Each case presses one zone and moves the pointer by (10, 5). EditWindowRect holds left, top,
    // width and height, so moving the bottom edge changes the height alone, while moving the top
    // edge changes both top and height.
    struct Case
    {
        const char* mZone;
        VectorI mPress;  // the page spans x 100..400, y 300..500; the title bar lies above
        EditWindowRect mAfter;  // after the pointer moved by (10, 5), y up
    };
    // Worked for the bottom right corner: the right edge goes from 400 to 410, giving width 310,
    // and the bottom rises from 300 to 305, giving height 195 under an unchanged top. For the top
    // left corner the left becomes 110 with width 290, and the top becomes 505 with height 205. A
    // press on the page itself changes nothing.
    const Case cases[] = {
        {"bottom-right", {405, 295}, {100, 500, 310, 195}}, {"bottom-left", {95, 295}, {110, 500, 290, 195}},
        {"top-right", {405, 510}, {100, 505, 310, 205}},    {"top-left", {95, 510}, {110, 505, 290, 205}},
        {"left", {95, 400}, {110, 500, 290, 200}},          {"right", {405, 400}, {100, 500, 310, 200}},
        {"top", {250, 530}, {100, 505, 300, 205}},          {"bottom", {250, 290}, {100, 500, 300, 195}},
        {"title bar", {200, 510}, {110, 505, 300, 200}},    {"page", {250, 400}, {100, 500, 300, 200}},
    };
    for (const Case& c : cases)
    {
        // A new manager for each case starts with no gesture and with mLayoutChanged unset, so the
        // check on that flag below speaks for this case alone.
        EditWindowMan windows;
        EditWindow* w = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true, 0, "w", "", "", false);
        ASSERT_TRUE(w);
        ASSERT_TRUE(windows.FocusWindow(0));
        // Marks the window as maximised by hand, without moving it, so that the end of the loop
        // can tell which gestures drop that state.
        w->mRestore = true;
        // The hit test has to come first: the gesture takes its zone from the flags this call
        // leaves on the window, not from a pointer position of its own.
        w->HitTestFrame(c.mPress);
        // The arguments are whether the button went down in this frame, whether it is held, and
        // the movement since the last frame. The press starts the gesture with no movement, and
        // the second call carries the 10 and 5.
        windows.UpdateFrameGestures(true, true, VectorI());
        windows.UpdateFrameGestures(false, true, VectorI(10, 5));
        EXPECT_EQ(w->GetPlacement(), c.mAfter) << c.mZone;
        // The layout counts as changed only when the placement did, so the press on the page must
        // leave the flag unset.
        EXPECT_EQ(windows.mLayoutChanged, c.mAfter != (EditWindowRect{100, 500, 300, 200})) << c.mZone;
        // The gesture holds while the button does, wherever the pointer goes.
        w->HitTestFrame(VectorI(-500, -500));
        // The pointer is now far outside each zone with the button still down. The release that
        // follows carries a movement of (30, 30), which must not be applied: the placement has to
        // stay where the held button left it.
        windows.UpdateFrameGestures(false, true, VectorI(0, 0));
        windows.UpdateFrameGestures(false, false, VectorI(30, 30));
        EXPECT_EQ(w->GetPlacement(), c.mAfter) << c.mZone << ": moved after the release";
        EXPECT_FALSE(windows.IsDraggingOrResizing()) << c.mZone;
        // A resize by hand ends the maximised state; a drag keeps it.
        EXPECT_EQ(w->mRestore, c.mZone == std::string("title bar") || c.mZone == std::string("page")) << c.mZone;
    }
}

// All four windows start at the same place, so any difference in the final positions comes from
// the drag. The dragged page goes from (100, 500) to (80, 510) and the second page of the same
// kind goes with it. The page marked mKeptOpen and the help window stay.
TEST(EditWindowFrameGestures, DraggingAModePageTakesTheHiddenModePagesAlong)
{
    EditWindowMan windows;
    EditWindow* pages[3];
    for (EditWindow*& page : pages)
        page = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true, 0, "mode", "", "", false);
    windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true, EditWindow::KindHelp, "help", "", "", false);
    pages[2]->mKeptOpen = true;  // kept open in its own place
    ASSERT_TRUE(windows.FocusWindow(0));
    // The pointer is 10 above the window's top and well left of the buttons, which is the title
    // bar, so the press starts a drag and not a resize.
    pages[0]->HitTestFrame(VectorI(200, 510));
    windows.UpdateFrameGestures(true, true, VectorI());
    windows.UpdateFrameGestures(false, true, VectorI(-20, 10));
    EXPECT_EQ(pages[0]->GetPosition(), VectorI(80, 510));
    EXPECT_EQ(pages[1]->GetPosition(), VectorI(80, 510));
    EXPECT_EQ(pages[2]->GetPosition(), VectorI(100, 500));
    // Windows are stored in the order they were added, so index 3 is the help window.
    EXPECT_EQ(windows.mWindows.data[3]->GetPosition(), VectorI(100, 500));
}

// Maximising sets a state on the window, and KeepMaximizedWindowsFilled turns that state into a
// target for the current main window size. UpdateAnimations then moves the window there, so a
// placement is checked only after enough animation time has been given.
TEST(EditWindowFrameGestures, AMaximisedWindowKeepsFillingTheMainWindowUntilRestored)
{
    EditWindowMan windows;
    EditWindow* w = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true, 0, "w", "", "", false);
    EditWindow* fixed = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), false, true, 0, "f", "", "", false);
    ASSERT_TRUE(w && fixed);
    ASSERT_TRUE(windows.FocusWindow(0));
    // Works on the focused window, which is why FocusWindow comes before each toggle in this test.
    windows.ToggleMaximize();
    EXPECT_TRUE(windows.mLayoutChanged);
    // Eased over the whole main window; a move under way is left to end.
    windows.KeepMaximizedWindowsFilled(VectorI(1000, 800));
    // 75 ms must leave the window still on its way, which the check below proves by its not having
    // arrived.
    w->UpdateAnimations(75);
    const EditWindowRect halfway = w->GetPlacement();
    EXPECT_NE(halfway, (EditWindowRect{2, 772, 996, 770}));
    // The same size is passed again in the middle of the move. If this restarted the easing, the
    // next 75 ms would end short of the target.
    windows.KeepMaximizedWindowsFilled(VectorI(1000, 800));
    w->UpdateAnimations(75);
    // The filled area leaves 2 units at the left, right and bottom and 28 at the top for the
    // frame: 1000 - 4 = 996 wide, top at 800 - 28 = 772, and 770 high, which puts the bottom at 2.
    // For 800 x 600 the same margins give 2, 572, 796, 570.
    EXPECT_EQ(w->GetPlacement(), (EditWindowRect{2, 772, 996, 770}));
    // The main window shrinks: the window follows.
    windows.KeepMaximizedWindowsFilled(VectorI(800, 600));
    w->UpdateAnimations(EditWindow::FadeMs);
    EXPECT_EQ(w->GetPlacement(), (EditWindowRect{2, 572, 796, 570}));
    // Restored: back to its place, and no longer kept filling.
    windows.ToggleMaximize();
    w->UpdateAnimations(EditWindow::FadeMs);
    EXPECT_EQ(w->GetPlacement(), (EditWindowRect{100, 500, 300, 200}));
    // A call for the main window's size must leave a restored window alone. Without the maximised
    // state being cleared, this would send it back to filling the main window.
    windows.KeepMaximizedWindowsFilled(VectorI(800, 600));
    w->UpdateAnimations(EditWindow::FadeMs);
    EXPECT_EQ(w->GetPlacement(), (EditWindowRect{100, 500, 300, 200}));
    // A window of fixed size is never maximised.
    ASSERT_TRUE(windows.FocusWindow(1));
    windows.ToggleMaximize();
    windows.KeepMaximizedWindowsFilled(VectorI(800, 600));
    fixed->UpdateAnimations(EditWindow::FadeMs);
    EXPECT_FALSE(fixed->mRestore);
    EXPECT_EQ(fixed->GetPlacement(), (EditWindowRect{100, 500, 300, 200}));
}

// Needs a real GL context, as detaching creates a second SDL window while the renderer's context
// has to stay bound to the main one. The three windows go through Init but never get a page view.
TEST(EditWindowNative, DetachingMakesAnSDLWindowAndKeepsTheMainOneCurrent)
{
    test::HiddenGLWindow main;
    ASSERT_TRUE(main.Open("main", 64, 64));
    SDL_GLContext context = SDL_GL_CreateContext(main.Window());
    ASSERT_TRUE(context) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(main.Window(), context), 0);

    EditWindow panel, agreement, help;
    for (EditWindow* w : {&panel, &agreement, &help})
        w->mNoPage = false;
    ASSERT_TRUE(panel.Init(VectorF(300, 32), VectorF(0, 40), false, false, EditWindow::KindMasterEditPanel, "", false));
    ASSERT_TRUE(agreement.Init(VectorF(300, 300), VectorF(0, 400), true, true, EditWindow::KindAgreement, "", false));
    ASSERT_TRUE(help.Init(VectorF(300, 200), VectorF(10, 400), true, true, EditWindow::KindHelp, "HELP", false));
    // The master edit panel and the agreement refuse to detach: the call leaves them attached and
    // creates no native window.
    panel.Detach(VectorI(0, 0), VectorI(640, 480));
    agreement.Detach(VectorI(0, 0), VectorI(640, 480));
    EXPECT_FALSE(panel.mDetached || panel.mNativeWindow);
    EXPECT_FALSE(agreement.mDetached || agreement.mNativeWindow);

    help.mVisible = true;
    help.Detach(VectorI(20, 30), VectorI(640, 480));
    ASSERT_TRUE(help.mDetached);
    ASSERT_TRUE(help.mNativeWindow && help.mNativeWindow->mWindow) << SDL_GetError();
    // Detach gets the main window's desktop position and its size. The left is 20 + 10 = 30.
    // Desktop y points down, so the top is flipped: 480 - 400 = 80 below the main window's top,
    // plus 30, is 110. The native window is 330 x 240, larger than the 300 x 200 page by the room
    // for the frame.
    EXPECT_EQ(help.GetNativeRect(), (EditWindowRect{30, 480 - 400 + 30, 330, 240}));
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), main.Window());
    // The renderer's context draws into it, and the main window is current again.
    ASSERT_EQ(SDL_GL_MakeCurrent(help.mNativeWindow->mWindow, context), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(main.Window(), context), 0);
    std::string result = "x";
    // Without a page view the script cannot run. The call must return false and also clear the old
    // "x", so that a caller cannot take a stale text for an answer.
    EXPECT_FALSE(help.ExecuteScriptGetResult("1", result));
    EXPECT_EQ(result, "");
    // Attaching ends the detached state but keeps the native window object, so mDetached and not
    // mNativeWindow tells whether the window is detached.
    help.Attach();
    EXPECT_FALSE(help.mDetached);
    EXPECT_TRUE(help.mNativeWindow);
    SDL_GL_DeleteContext(context);
}

// Windows with pages on the real browser. The page texture's GL name stands
// for the one the renderer gives it at its first upload.
class EditWindowPageTest : public ::testing::Test
{
protected:
    // Starts the shared browser before anything else, then creates the GL context, which SDL makes
    // current, since glGenTextures needs one. The page addresses are saved last so that a test can
    // overwrite the global ones freely.
    void SetUp() override
    {
        test::SharedHtmlUI();
        ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
        ASSERT_TRUE(mMain.Open("pages", 64, 64));
        mContext = SDL_GL_CreateContext(mMain.Window());
        ASSERT_TRUE(mContext) << SDL_GetError();
        glGenTextures(1, &mRecord.mName);
        mSaved = gEditPageAddresses;
    }
    // The texture name is deleted before the context, because GL calls need a current context. The
    // window itself goes later, with the fixture's members.
    void TearDown() override
    {
        gEditPageAddresses = mSaved;
        glDeleteTextures(1, &mRecord.mName);
        SDL_GL_DeleteContext(mContext);
    }

    // A window with a page whose view runs.
    void Open(EditWindow& w, int kind, const std::string& url)
    {
        ASSERT_TRUE(w.Init(VectorF(64, 48), VectorF(0, 48), true, true, kind, "page", false));
        // The texture has to exist before the fixture's GL record can be put into it, and the
        // record has to be there before the view is created and starts painting.
        w.EnsureTexture();
        ASSERT_TRUE(w.mTexture);
        w.mTexture->mGLTexture = &mRecord;
        // The address and the pending flag together ask for a load. The first Update creates the
        // view, as the check after it shows, and the second gives the window a further step with
        // its view in place.
        w.mPendingURL = url;
        w.mPendingLoad = true;
        w.Update(0.0f);
        ASSERT_TRUE(w.mView);
        w.Update(0.0f);
    }
    // Updates the window until done() holds.
    bool UpdateUntil(EditWindow& w, const std::function<bool()>& done, double seconds = 15.0)
    {
        // Each round steps the window by 0.01 s before asking done(), so window timers advance
        // while waiting. Only this window is stepped; others in the same test stand still. It
        // needs an existing view, gives up after the given seconds and returns whether done()
        // held.
        return test::UpdateUntil(
            *w.mView,
            [&] {
                w.Update(0.01f);
                return done();
            },
            seconds);
    }
    void Close(EditWindow& w)
    {
        // The view goes first, while the texture it paints into is still complete. Then the
        // borrowed record is taken out of the texture, because mRecord belongs to the fixture and
        // must not be reached through a window that outlives this call.
        w.mView.reset();
        if (w.mTexture)
            w.mTexture->mGLTexture = nullptr;
    }

    TextureMan mTextures;
    test::HiddenGLWindow mMain;
    SDL_GLContext mContext = nullptr;
    // Lent to the textures of a test's windows through mGLTexture. Several windows may share it,
    // and Close has to take it back from each one.
    GLTexture mRecord;
    EditPageAddresses mSaved;
    test::TempDataFolder mFolder;
};

// On file addresses the slash behind the page name is dropped, also when a fragment follows it:
// "page.html/#part" becomes "page.html#part". A web address keeps its closing slash. The stored
// text is checked at once, so it does not depend on whether the page can be loaded.
TEST_F(EditWindowPageTest, URLsAreStoredAsTheWindowShowsThem)
{
    EditWindow w;
    mFolder.WriteFile("a.html", "<html><body>a</body></html>");
    Open(w, 0, test::FileUrl(mFolder.NativePath() + "/a.html"));
    w.LoadURL("file:///x/page.html/", false);
    EXPECT_EQ(w.mURL, "file:///x/page.html");
    w.LoadURL("file:///x/page.html/#part", false);
    EXPECT_EQ(w.mURL, "file:///x/page.html#part");
    w.LoadURL("https://example.invalid/", false);
    EXPECT_EQ(w.mURL, "https://example.invalid/");
    Close(w);
}

// The fallback swaps the configured help address at the front of the URL for the local help page
// and keeps the rest, here "/topic.html?x=1". The window is of kind 0, so it is the address and
// not the window's kind that selects the help fallback.
TEST_F(EditWindowPageTest, AFailedHelpPageFallsBackOnceToTheLocalHelp)
{
    const std::string missing = test::FileUrl(mFolder.NativePath() + "/missing");
    gEditPageAddresses.mHelp = missing;
    EditWindow w;
    Open(w, 0, missing + "/topic.html?x=1");
    const std::string alternative = GetEditorPageBaseURL() + "slv_help.html/topic.html?x=1";
    ASSERT_TRUE(UpdateUntil(w, [&] { return w.mLoadedAsAlternative; }));
    EXPECT_EQ(w.mURL, alternative);
    // The fallback is disarmed once used. Otherwise the failing local page would start it again
    // and the window would keep reloading.
    EXPECT_FALSE(w.mFallbackArmed);
    // The alternative fails too (no such file): nothing more is loaded.
    UpdateUntil(w, [&] { return false; }, 2.0);
    EXPECT_EQ(w.mURL, alternative);
    Close(w);
}

// Hiding the help window with true replaces its page by the blank one. The welcome address is not
// loaded until the window is shown again and updated.
TEST_F(EditWindowPageTest, TheHelpWindowComesBackToTheWelcomePage)
{
    mFolder.WriteFile("welcome.html", "<html><body>welcome</body></html>");
    gEditPageAddresses.mWelcome = test::FileUrl(mFolder.NativePath() + "/welcome.html");
    EditWindow w;
    Open(w, EditWindow::KindHelp, gEditPageAddresses.mWelcome);
    ASSERT_EQ(w.mURL, gEditPageAddresses.mWelcome);
    w.Hide(true);
    EXPECT_EQ(w.mURL, GetEditorPageBaseURL() + "slv_blank.html");
    w.Show();
    w.Update(0.0f);
    EXPECT_EQ(w.mURL, gEditPageAddresses.mWelcome);
    Close(w);
}

// The page loads well but has none of the agreement's functions, so it cannot answer. After about
// three seconds without an answer the window turns to the local agreement page.
TEST_F(EditWindowPageTest, TheAgreementReloadsUntilItsPageAnswers)
{
    mFolder.WriteFile("plain.html", "<html><body>no agreement here</body></html>");
    EditWindow w;
    Open(w, EditWindow::KindAgreement, test::FileUrl(mFolder.NativePath() + "/plain.html"));
    ASSERT_TRUE(UpdateUntil(w, [&] { return w.mView->IsPageReady() && w.mView->AreBindingsReady(); }));
    // Waiting for the page stepped the window by 0.01 s per round, which may have run the timer
    // up. Starting from zero makes the next two steps exact: 2.9 s is still too early, and 3.1 s
    // in total is past the limit.
    w.mAgreementTimer = 0.0f;
    w.Update(2.9f);
    EXPECT_FALSE(w.mLoadedAsAlternative);
    w.Update(0.2f);
    EXPECT_TRUE(w.mLoadedAsAlternative);
    EXPECT_EQ(w.mURL, GetEditorPageBaseURL() + "Solvane End User License Agreement.html");
    Close(w);
}

TEST_F(EditWindowPageTest, EventsAreQueuedForThePage)
{
    EditWindow w;
    mFolder.WriteFile("a.html", "<html><body>a</body></html>");
    Open(w, 0, test::FileUrl(mFolder.NativePath() + "/a.html"));
    // Discards whatever loading the page has queued, since the comparison below is with the
    // complete text.
    w.TakeQueuedScript();
    w.Show();
    w.Blur();
    // Show queues the show event and then the focus event, and Blur adds its own behind them. Each
    // call is guarded by typeof, so a page lacking the function raises no error. Taking the script
    // empties the queue, which is why the second call returns an empty string.
    EXPECT_EQ(w.TakeQueuedScript(),
              "if(typeof show_window_event == 'function') show_window_event(); "
              "if(typeof focus_window_event == 'function') focus_window_event();"
              "if(typeof blur_window_event == 'function') blur_window_event();");
    EXPECT_EQ(w.TakeQueuedScript(), "");
    Close(w);
}

TEST_F(EditWindowPageTest, APageShowsInItsTextureAndTakesTypedKeys)
{
    // ExecuteScriptGetResult relies on the page: its handler runs the text it is sent and returns
    // the value through GetResultString with the same id. The other pages here carry the same kind
    // of handler. The input field is 4 x 4 in the corner, clear of the pixel that is tested.
    mFolder.WriteFile("green.html", "<!DOCTYPE html><html><body style='margin:0;background:#00ff00'>"
                                    "<input id='field' type='text' style='position:absolute;left:0;top:0;width:4px;height:4px;"
                                    "border:0;padding:0'>"
                                    "<script>engine.on('ExeScriptGetResult', function (s, id) {"
                                    " var r = eval(s); if (r !== undefined) engine.call('GetResultString', r, id); });"
                                    "document.getElementById('field').focus();</script></body></html>");
    EditWindowMan windows;
    EditWindow* w = windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "green",
                                      test::FileUrl(mFolder.NativePath() + "/green.html"), "", false);
    ASSERT_TRUE(w);
    w->EnsureTexture();
    w->mTexture->mGLTexture = &mRecord;
    glBindTexture(GL_TEXTURE_2D, mRecord.mName);
    // Gives the texture 64 x 48 RGBA storage without contents. The page is painted into it and
    // glGetTexImage later reads the same number of bytes, 64 * 48 * 4.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 48, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    w->Update(0.0f);
    ASSERT_TRUE(w->mView);
    ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mFinishedLoading && w->mView->AreBindingsReady(); }));
    std::vector<uint8_t> pixels(64 * 48 * 4);
    EXPECT_TRUE(UpdateUntil(*w, [&] {
        // Painting goes in two steps, the window's preparation and then the view's Paint. Both are
        // repeated in each round because the browser may deliver its first frames before the page
        // is drawn.
        w->PreparePaint();
        w->mView->Paint();
        glBindTexture(GL_TEXTURE_2D, mRecord.mName);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Row 24, column 32 of a 64 wide image is pixel 24 * 64 + 32 = 1568, so its bytes start at
        // 6272. Green with full alpha reads as 0, 255, 0, 255.
        const uint8_t* middle = &pixels[(24 * 64 + 32) * 4];
        return middle[0] == 0 && middle[1] == 255 && middle[2] == 0 && middle[3] == 255;
    })) << "the middle of the page is not green";

    // Typed text goes to the focused window's page.
    ASSERT_TRUE(windows.FocusWindow(0));
    std::string answer;
    // The script gives the field's id only once the document has the focus and false until then.
    // Waiting for it ensures that the text sent next has somewhere to go.
    ASSERT_TRUE(UpdateUntil(*w, [&] {
        w->ExecuteScriptGetResult("document.hasFocus() && document.activeElement.id", answer);
        return answer == "field";
    }));
    SDL_TextInputEvent text = {};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text, sizeof(text.text), "%s", "ok");
    // The manager picks the receiver, so the text reaches the page only because the window was
    // focused above. The page handles it later, hence the wait for the field's value.
    windows.SendTextInput(text);
    EXPECT_TRUE(UpdateUntil(*w, [&] {
        w->ExecuteScriptGetResult("document.getElementById('field').value", answer);
        return answer == "ok";
    })) << answer;
    Close(*w);
}

// The frame's pointer and pad input reach the focused window's page: presses
// only off the title bar, releases always, a held stick as wheel steps.
TEST_F(EditWindowPageTest, TheFocusedPageTakesThePointerAndThePads)
{
    // The page is much taller than the window so that there is something to scroll, and it counts
    // the events it receives. The counters are compared at the end.
    mFolder.WriteFile("count.html",
                      "<!DOCTYPE html><html><body style='margin:0;height:4000px'><script>"
                      "var wheels = 0, downs = 0, ups = 0;"
                      "window.addEventListener('wheel', function () { wheels++; }, {passive: true});"
                      "document.addEventListener('mousedown', function () { downs++; });"
                      "document.addEventListener('mouseup', function () { ups++; });"
                      "engine.on('ExeScriptGetResult', function (s, id) {"
                      " var r = eval(s); if (r !== undefined) engine.call('GetResultString', r, id); });"
                      "</script></body></html>");
    EditWindowMan windows;
    EditWindow* w = windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "count",
                                      test::FileUrl(mFolder.NativePath() + "/count.html"), "", false);
    ASSERT_TRUE(w);
    w->EnsureTexture();
    w->mTexture->mGLTexture = &mRecord;
    w->Update(0.0f);
    ASSERT_TRUE(w->mView);
    ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mFinishedLoading && w->mView->AreBindingsReady(); }));
    ASSERT_TRUE(windows.FocusWindow(0));
    const VectorI pointer(10, 30);
    // One frame as the program runs it: input is routed to the focused window first, then the
    // window is updated. The suppress flag stands for a pointer on the title bar.
    auto frame = [&](const WindowInputFrame& input, bool suppress, float seconds) {
        windows.RouteInputToFocusedWindow(input, pointer, suppress, seconds);
        w->Update(seconds);
    };
    WindowInputFrame left;
    left.mMouseMoved = true;
    left.mPressed[1] = true;
    // The left press is suppressed, so the page counts no press, yet the release after it is
    // delivered. The right button then adds one of each, which makes one press and two releases.
    frame(left, true, 0.01f);  // on the title bar: no press
    WindowInputFrame up;
    up.mReleased[1] = true;
    frame(up, true, 0.01f);
    WindowInputFrame right;
    right.mPressed[3] = true;
    frame(right, false, 0.01f);
    WindowInputFrame rightUp;
    rightUp.mReleased[3] = true;
    frame(rightUp, false, 0.01f);
    // One second of a stick held at 0.5 on the second pad, then one at 0.15.
    // The browser merges wheel events that come close together: each step
    // is let arrive before the next frame.
    std::string answer;
    int32_t steps = 0;
    WindowInputFrame held;
    held.mPadCount = 2;
    // The second pad is moved while the first rests, so the stick has to be looked for on each of
    // the connected pads and not just on the first.
    held.mLeftStickY[1] = 0.5f;
    for (int i = 0; i < 120; ++i)
    {
        if (i == 60)
        {
            held.mLeftStickY[1] = 0.15f;
            held.mRightStickY[0] = -0.1f;
        }
        frame(held, false, 1.0f / 60.0f);
        // A frame that makes a wheel step leaves the repeat timer at exactly 0.2, and frames
        // without a step leave another value. The timer thus tells when the page should have one
        // more wheel event.
        if (windows.mScrollRepeat != 0.2f)
            continue;
        ++steps;
        EXPECT_TRUE(UpdateUntil(*w, [&] {
            w->ExecuteScriptGetResult("String(wheels)", answer);
            return answer == std::to_string(steps);
        })) << answer << " at frame " << i;
    }
    // Five steps in 120 frames of 1/60 s: the repeat time of 0.2 s spans about twelve frames, so a
    // held stick does not scroll in every frame.
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(UpdateUntil(*w, [&] {
        w->ExecuteScriptGetResult("wheels + ',' + downs + ',' + ups", answer);
        return answer == "5,1,2";
    })) << answer;
    Close(*w);
}

// A slow frame can hold a click and the move away from it: the page gets
// the press and the release where they were made, then the pointer where it
// is now.
TEST_F(EditWindowPageTest, AClickHeldInOneFrameWithTheMoveAwayLandsWhereItWasMade)
{
    // The page notes each event as a letter and its place. The sixth character of the event name
    // is the letter: d for mousedown, u for mouseup, m for mousemove.
    mFolder.WriteFile("where.html",
                      "<!DOCTYPE html><html><body style='margin:0;height:48px'><script>"
                      "var seen = [];"
                      "['mousedown', 'mouseup', 'mousemove'].forEach(function (k) {"
                      " document.addEventListener(k, function (e) { seen.push(k[5] + e.clientX + ',' + e.clientY); });"
                      "});"
                      "engine.on('ExeScriptGetResult', function (s, id) {"
                      " var r = eval(s); if (r !== undefined) engine.call('GetResultString', r, id); });"
                      "</script></body></html>");
    EditWindowMan windows;
    EditWindow* w = windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "where",
                                      test::FileUrl(mFolder.NativePath() + "/where.html"), "", false);
    ASSERT_TRUE(w);
    w->EnsureTexture();
    w->mTexture->mGLTexture = &mRecord;
    w->Update(0.0f);
    ASSERT_TRUE(w->mView);
    ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mFinishedLoading && w->mView->AreBindingsReady(); }));
    ASSERT_TRUE(windows.FocusWindow(0));
    const VectorI clickAt(10, 30), now(50, 10);
    WindowInputFrame frame;
    frame.mMouseMoved = true;
    // Press and release fall into the same frame, so the pointer's present position says nothing
    // about where the click was. With mPlacesKnown set, the places recorded for each button are
    // used instead.
    frame.mPressed[1] = frame.mReleased[1] = true;
    frame.mPlacesKnown = true;
    frame.mPressAt[1] = frame.mReleaseAt[1] = clickAt;
    windows.RouteInputToFocusedWindow(frame, now, false, 0.01f);
    // The expected places go through the window's own conversion to page coordinates, as the
    // pointer's y points up and the page's clientY points down.
    const VectorI a = w->PagePoint(clickAt), b = w->PagePoint(now);
    const std::string at = std::to_string(a.mX) + "," + std::to_string(a.mY);
    const std::string to = std::to_string(b.mX) + "," + std::to_string(b.mY);
    // The last move, as the browser may merge the moves before the press.
    std::string answer;
    EXPECT_TRUE(UpdateUntil(*w, [&] {
        // Keeps the presses and releases and, of the moves, those equal to the last event. A move
        // to the click's place before the press is allowed but not required.
        w->ExecuteScriptGetResult("seen.filter(function (e) { return e[0] != 'm' || e == seen[seen.length - 1]; })"
                                  ".join(' ')",
                                  answer);
        return answer == "d" + at + " u" + at + " m" + to;
    })) << answer << " (wanted the press and release at " << at << ", then the pointer at " << to << ")";
    Close(*w);
}

// The poll hands each window's queued JavaScript to its page: the edit
// windows every 0.2 s, the text layer of the asked kind at once.
TEST_F(EditWindowPageTest, ThePollDeliversQueuedScripts)
{
    mFolder.WriteFile("a.html", "<html><body><script>engine.on('ExeScriptGetResult', function (s, id) {"
                                " var r = eval(s); if (r !== undefined) engine.call('GetResultString', r, id); });"
                                "</script></body></html>");
    SLVGame game;
    EditorFrame frame(game);
    const std::string url = test::FileUrl(mFolder.NativePath() + "/a.html");
    EditWindow* page = game.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "p", url, "", false);
    EditWindow* layer = game.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), false, false,
                                                    EditWindow::KindGameTextLayer, "", url, "", false);
    for (EditWindow* w : {page, layer})
    {
        w->EnsureTexture();
        w->mTexture->mGLTexture = &mRecord;
        w->Update(0.0f);
        ASSERT_TRUE(w->mView);
        ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mView->IsPageReady() && w->mView->AreBindingsReady(); }));
        // Empties the queue of loading events so that the only script waiting in either window is
        // the one queued next.
        w->TakeQueuedScript();
        w->QueueScript("window.delivered = 'yes';");
    }
    std::string answer;
    // Less than the 0.2 s between two polls of the edit windows, so one pass is too early and two
    // passes, 0.30 s in all, are enough.
    game.mClock.mFrameTime = 0.15f;
    frame.PollEditWindows(true, false);  // the menu's text layer: neither
    frame.PollEditWindows(false, false);  // too early for the pages
    for (EditWindow* w : {page, layer})
    {
        // This question goes to the page directly and not through the queue, so asking does not
        // deliver what is still waiting there.
        ASSERT_TRUE(w->ExecuteScriptGetResult("typeof window.delivered", answer));
        EXPECT_EQ(answer, "undefined");
    }
    // The first argument selects the text layers, the second which of them: true matches the
    // game's layer. It is served without waiting, and the edit window's script must stay queued.
    frame.PollEditWindows(true, true);
    ASSERT_TRUE(layer->ExecuteScriptGetResult("window.delivered", answer));
    EXPECT_EQ(answer, "yes");
    ASSERT_TRUE(page->ExecuteScriptGetResult("typeof window.delivered", answer));
    EXPECT_EQ(answer, "undefined");
    frame.PollEditWindows(false, false);
    ASSERT_TRUE(page->ExecuteScriptGetResult("window.delivered", answer));
    EXPECT_EQ(answer, "yes");
    for (EditWindow* w : {page, layer})
        Close(*w);
}

// Pages keep the Lua their controls made; the poll takes it from every shown
// page the data folder served and runs it in the current scene's Lua state.
TEST_F(EditWindowPageTest, ThePollRunsTheLuaOfLocalPagesOnly)
{
    // Here the text is run as a function body, so a question needs a return to get an answer.
    // Errors are caught and lead to no answer at all. The script element stays open for the caller
    // to add to and close.
    const std::string answers = "<script>engine.on('ExeScriptGetResult', function (s, id) {"
                                " var r; try { r = (new Function(s))(); } catch (e) {}"
                                " if (r !== undefined && r !== null) engine.call('GetResultString', String(r), id); });";
    // The argument is JavaScript source for a string, quotes included. get_lua_script clears the
    // text as it hands it over, so each page gives its Lua once.
    auto page = [&](const std::string& lua) {
        return "<html><body>" + answers + "var lua = " + lua +
               "; function get_lua_script() { var l = lua; lua = ''; return l; }</script></body></html>";
    };
    // Two lines: a line feed ends a statement as in any Lua text.
    mFolder.WriteFile("edits.html",
                      page("'edited = (edited or 0) + 1 --[[ SLV lua script update: --]] rest = 2\\nmore = 3'"));
    mFolder.WriteFile("broken.html", page("'error(\\'boom\\')'"));
    // The console also hands over its command line and shows what comes back.
    mFolder.WriteFile("console.html",
                      "<html><body>" + answers +
                          "var command = 'print(\"six\", 6 * 7, nil) return 6 * 7', shown = [];"
                          "function get_lua_script_console() { var c = command; command = ''; return c; }"
                          "function write_lua_result_console(t) { shown.push('result ' + decodeURIComponent(t)); }"
                          "function add_listened_command(t) { shown.push('listened ' + decodeURIComponent(t)); }"
                          "</script></body></html>");
    SLVGame game;
    EditorFrame frame(game);
    LuaMan& lua = *RuntimeOf(test::CoreOf(*game.mCurrentScene)).mLuaMan;
    lua.Open();
    EditWindowMan& windows = game.mEditWindows;
    // The page is complete in its own address and has a working get_lua_script. It is passed over
    // because it does not come from the data folder, not because it lacks anything.
    const std::string remote = "data:text/html," + PercentEncode(page("'remote = 1'"));
    EditWindow* shown[4] = {
        windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "edits",
                          test::FileUrl(mFolder.NativePath() + "/edits.html"), "", false),
        windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "broken",
                          test::FileUrl(mFolder.NativePath() + "/broken.html"), "", false),
        windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "online", remote, "", false),
        windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 1, "console",
                          test::FileUrl(mFolder.NativePath() + "/console.html"), "", false),
    };
    for (EditWindow* w : shown)
    {
        w->EnsureTexture();
        w->mTexture->mGLTexture = &mRecord;
        w->Update(0.0f);
        ASSERT_TRUE(w->mView);
        ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mView->IsPageReady(); })) << w->mTitle;
        // The poll asks shown windows only, so each one is made visible by hand.
        w->mVisible = true;
    }
    // The bindings are awaited for the three local pages but not for the online one, which the
    // check below expects to stay silent towards the engine.
    ASSERT_TRUE(UpdateUntil(*shown[0], [&] { return shown[0]->mView->AreBindingsReady(); }));
    for (int i : {1, 3})
        ASSERT_TRUE(UpdateUntil(*shown[i], [&] { return shown[i]->mView->AreBindingsReady(); }));
    std::string answer;
    shown[2]->ExecuteScriptGetResult("return 'answered'", answer);
    EXPECT_EQ(answer, "") << "an online page answered the engine";

    const int32_t errorsBefore = lua.GetErrorCount();
    game.mClock.mFrameTime = 0.25f;
    frame.PollEditWindows(false, false);
    // Reads a Lua global as text: the statement returns it through tostring, and the value is then
    // fetched with GetError. A global that was never set reads as "nil".
    auto global = [&](const char* name) {
        lua.RunString(std::string("return tostring(") + name + ")", true);
        std::string value;
        lua.GetError(value);
        return value;
    };
    EXPECT_EQ(global("edited"), "1");
    EXPECT_EQ(global("rest"), "2");
    EXPECT_EQ(global("more"), "3");
    EXPECT_EQ(global("remote"), "nil");
    // Exactly one error is added, by the broken page, and its entry names that window's title. The
    // other pages still had their Lua run, so one failing script does not stop the poll.
    ASSERT_EQ(lua.GetErrorCount(), errorsBefore + 1);
    EXPECT_EQ(lua.GetErrorEntry(0).mSource, "edit window script; window: broken");
    // What the command printed, its answer and the listened command reached it in the same poll.
    ASSERT_TRUE(shown[3]->ExecuteScriptGetResult("return shown.join('|')", answer));
    // The print joins its values with tabs and comes before the returned 42. Of the Lua from the
    // edits page, only the statement before the marker comment is listed, closed by a line feed;
    // "rest" and "more" ran too but do not appear.
    EXPECT_EQ(answer, "result six\t42\tnil|result 42|listened edited = (edited or 0) + 1\n");
    EXPECT_TRUE(frame.mPoll.mListenedCommands.empty());
    // Taken once: the next poll finds nothing new.
    frame.PollEditWindows(false, false);
    // A second run of the same text would have made this 2.
    EXPECT_EQ(global("edited"), "1");
    for (EditWindow* w : shown)
        Close(*w);
    lua.Close();
}

TEST_F(EditWindowPageTest, TheAgreementAnswerReachesTheUserConfiguration)
{
    mFolder.WriteFile("agreement.html",
                      "<html><body><script>engine.on('ExeScriptGetResult', function (s, id) {"
                      " var r; try { r = (new Function(s))(); } catch (e) {}"
                      " if (r !== undefined && r !== null) engine.call('GetResultString', String(r), id); });"
                      "var answer = 'not yet'; function slv_eula_accept_state() { return answer; }"
                      "function get_lua_script() { return 'asked_for_lua = 1'; }</script></body></html>");
    UserConfig config;
    // Starts as accepted so that the later refusal is visible as a change, and so that a page
    // without a decision can be seen to leave it alone.
    config.mEulaAccepted = true;
    UserConfig* previous = gUserConfig;
    // The poll writes to the global configuration, so a local one takes its place for this test.
    // It is put back before the local object goes out of scope.
    gUserConfig = &config;
    SLVGame game;
    EditorFrame frame(game);
    SceneCore& core = test::CoreOf(*game.mCurrentScene);
    RuntimeOf(core).mLuaMan->Open();
    EditWindowMan& windows = game.mEditWindows;
    EditWindow* w = windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, EditWindow::KindAgreement,
                                      "agreement", test::FileUrl(mFolder.NativePath() + "/agreement.html"), "", false);
    ASSERT_TRUE(w);
    w->EnsureTexture();
    w->mTexture->mGLTexture = &mRecord;
    w->Update(0.0f);
    ASSERT_TRUE(w->mView);
    ASSERT_TRUE(UpdateUntil(*w, [&] { return w->mView->IsPageReady() && w->mView->AreBindingsReady(); }));
    windows.ToggleAgreementWindow(VectorI(1000, 800));
    ASSERT_TRUE(w->mVisible);
    game.mClock.mFrameTime = 0.25f;
    // No decision yet: nothing changes, and the agreement is never asked for Lua.
    frame.PollEditWindows(false, false);
    EXPECT_TRUE(config.mEulaAccepted);
    EXPECT_TRUE(w->mVisible);
    // Changes what slv_eula_accept_state returns, as a click in the page would. The next poll
    // reads it, stores the refusal and hides the window.
    w->ExecuteScript("answer = 'declined';");
    frame.PollEditWindows(false, false);
    EXPECT_FALSE(config.mEulaAccepted);
    EXPECT_FALSE(windows.mAgreementShown);
    EXPECT_FALSE(w->mVisible);
    // The page does offer Lua, which would have set this global. It is still unset after two
    // polls, so the agreement was not asked.
    RuntimeOf(core).mLuaMan->RunString("return tostring(asked_for_lua)", true);
    std::string value;
    RuntimeOf(core).mLuaMan->GetError(value);
    EXPECT_EQ(value, "nil");

    // Accepted: the page is told once, the agreement goes and the editor opens with the help.
    windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, EditWindow::KindHelp, "help", "", "", false);
    windows.ToggleAgreementWindow(VectorI(1000, 800));
    ASSERT_TRUE(w->mVisible);
    // The page's slv_decline_eula overwrites the answer with "told". Reading that text at the end
    // shows that the poll called the function after it had seen "accepted".
    w->ExecuteScript("answer = 'accepted'; function slv_decline_eula() { answer = 'told'; }");
    // Edit mode is switched off first, so finding it on afterwards is the work of the poll.
    EditModeOf(core).mEditMode = false;
    frame.PollEditWindows(false, false);
    EXPECT_TRUE(config.mEulaAccepted);
    EXPECT_FALSE(w->mVisible);
    EXPECT_TRUE(EditModeOf(core).mEditMode);
    EXPECT_FALSE(windows.mWindowsHidden);
    EXPECT_TRUE(windows.mHelpShown);
    ASSERT_TRUE(w->ExecuteScriptGetResult("return answer", value));
    EXPECT_EQ(value, "told");
    gUserConfig = previous;
    Close(*w);
    RuntimeOf(core).mLuaMan->Close();
}

// The shipped text layer runs the scene's statements and calls back.
TEST_F(EditWindowPageTest, TheTextLayerRunsTheSceneStatements)
{
    test::InstallShippedData({"Editor"});
    std::vector<std::string> calls;
    // The hooks below reach the list through this static pointer, so their lambdas need no
    // capture. It points to a local vector, so the hooks are cleared before the test returns.
    static std::vector<std::string>* record = nullptr;
    record = &calls;
    gSceneHTMLUIHooks.mCallEventHandler = [](const std::string& id, const std::string& event, int index) {
        record->push_back(id + " " + event + " " + std::to_string(index));
    };
    gSceneHTMLUIHooks.mRemoveAllEventHandlers = [](const std::string& id) { record->push_back("removed " + id); };
    EditWindow w;
    w.mNoPage = false;
    Open(w, EditWindow::KindGameTextLayer, GetEditorPageBaseURL() + "slv_text_layer.html");
    ASSERT_TRUE(UpdateUntil(w, [&] { return w.mView->IsPageReady() && w.mView->AreBindingsReady(); }));
    // The text arguments are percent-encoded so that quotes and markup survive inside a script:
    // "my%20id%27s" arrives as "my id's". The element is then found under that name with "slv-el-"
    // in front.
    ASSERT_TRUE(w.ExecuteScript("slv_add_gui_html_element('my%20id%27s','%3Cb%3Ehi%3C%2Fb%3E', []);"
                                "slv_add_gui_html_event_handler('my%20id%27s','click','',7);"
                                "slv_add_gui_html_remove_handler('my%20id%27s',8);"
                                "slvui_clear();slvui_add_label('a%20label',10,20,'left',12,'#00FF00');"));
    std::string answer;
    ASSERT_TRUE(w.ExecuteScriptGetResult("document.getElementById(\"slv-el-my id's\").textContent", answer));
    EXPECT_EQ(answer, "hi");
    ASSERT_TRUE(w.ExecuteScriptGetResult("document.getElementById('labels').textContent", answer));
    EXPECT_EQ(answer, "a label");
    // The click has to come before the clearing, as the handler goes with the element. The
    // expected calls keep that order: the click with its index 7, then the removal.
    w.ExecuteScript("document.getElementById(\"slv-el-my id's\").click(); slv_clear_gui_html_elements();");
    // The answer serves as a round trip: once it is back, the page has run the script before it
    // and the calls can be compared.
    ASSERT_TRUE(w.ExecuteScriptGetResult("'done'", answer));
    EXPECT_EQ(calls, (std::vector<std::string>{"my id's click 7", "removed my id's"}));
    gSceneHTMLUIHooks = {};
    Close(w);
}

}  // namespace
}  // namespace SLV
