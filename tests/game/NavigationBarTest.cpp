// The help window's navigation bar in the game update, driven by SDL mouse
// events pushed into the real input manager of the shared game: the history
// buttons, the volume sliders and their save countdown, the two-step reset,
// and the addresses, which a stand-in desktop opener on the PATH records.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/InputMan.h"
#include "common/GameEvents.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/ShippedData.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameUpdate.h"
#include "game/WindowState.h"
#include "platform/steamworks/Steamworks.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "steam/SteamService.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

class NavigationBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::InstallShippedData({"Textures/Editor"});
        static PictureMan pictures;
        static TextureMan textures;
        mGame = &test::SharedGame();
        mEvents.emplace(*mGame);
        ASSERT_TRUE(mEvents->Started()) << SDL_GetError();
        mSavedConfig = gUserConfig;
        gUserConfig = &mConfig;
        mSavedAddresses = gEditPageAddresses;
        gEditPageAddresses.mGuides = "https://example.org/guides?a=1&b=2";
        gEditPageAddresses.mStore = "https://example.org/store";
        mGame->mWindow.mWindowSize = VectorI(1280, 720);
        mGame->mWindow.mFullScreen = 0;
        EditWindowMan& windows = mGame->mEditWindows;
        windows.mWindowsHidden = 0;
        mWindow = windows.AddWindow(VectorF(1000, 300), VectorF(100, 600), true, true, EditWindow::KindHelp, "HELP",
                                    "about:blank", "", true);
        ASSERT_TRUE(mWindow && mWindow->mHasNavigationBar);
        for (const char* url : {"help", "guides", "welcome", "file:///opt/slv/Docs/LuaManDocs.html", "xq"})
            *mWindow->mURLs.AddNew() = url;
        mWindow->Show();
        mGame->mClock.mFrameTime = 0.016f;
        mGame->mClock.mFrameTimeMs = 16.0f;
        mGame->mUpdate->mUserConfigSaveCountdown = 0.0f;
        mGame->mRestartRequested = false;
    }
    void TearDown() override
    {
        EditWindowMan& windows = mGame->mEditWindows;
        if (mWindow)
            mWindow->Hide(true);
        windows.mWindowsHidden = 1;
        windows.mFocusedWindow = -1;
        mGame->mRestartRequested = false;
        mGame->mQuit = false;
        gUserConfig = mSavedConfig;
        gEditPageAddresses = mSavedAddresses;
        steamworks::Shutdown();
        steamworks::SetClientPresentForTests(-1);
        mEvents.reset();
    }
    InputMan& Input() { return static_cast<InputMan&>(*gGameInput); }

    // One update with the mouse at x and y up from the bottom of the main window.
    void Frame(VectorI at, int button = 0, bool down = false)
    {
        mEvents->MouseMove(at.mX, at.mY);
        if (button)
            mEvents->Button(button, down);
        mEvents->Update();
    }
    void Click(VectorI at)
    {
        Frame(at, SDL_BUTTON_LEFT, true);
        Frame(at, SDL_BUTTON_LEFT, false);
    }
    // The middle of a bar button in the main window's pixels, y up.
    VectorI On(const char* name)
    {
        const ScreenButton* b = mWindow->mButtons.FindButton(name);
        EXPECT_TRUE(b && b->GetSize().mX > 0.0f) << name;
        if (!b)
            return {};
        return VectorI(mWindow->mLeft + int(b->mPosition.mX + b->GetSize().mX / 2),
                       mWindow->mTop - EditWindow::NavigationBarHeight + int(b->mPosition.mY + b->GetSize().mY / 2));
    }
    void Focus() { mGame->mEditWindows.FocusWindowAt(VectorI(mWindow->mLeft + 300, mWindow->mTop - 150)); }

    SLVGame* mGame = nullptr;
    std::optional<test::GameEvents> mEvents;
    EditWindow* mWindow = nullptr;
    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
    EditPageAddresses mSavedAddresses;
};

// A desktop opener on the PATH that appends each address it is given.
class RecordingOpener
{
public:
    RecordingOpener()
    {
        mRecord = mFolder.NativePath() + "/opened";
        mFolder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + mRecord + "\"\n");
        fs::permissions(mFolder.NativePath() + "/bin/xdg-open", fs::perms::owner_all);
        mOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (mFolder.NativePath() + "/bin:" + mOldPath).c_str(), 1);
    }
    ~RecordingOpener() { setenv("PATH", mOldPath.c_str(), 1); }
    // What the opener wrote, waiting for it to start.
    std::string Opened(size_t lines)
    {
        std::string text;
        for (int i = 0; i < 500; ++i)
        {
            std::ifstream in(mRecord);
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (size_t(std::count(text.begin(), text.end(), '\n')) >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

private:
    test::TempDataFolder mFolder;
    std::string mRecord;
    std::string mOldPath;
};

TEST_F(NavigationBarTest, HistoryButtonsShowTheirSecondPictureWithoutHistory)
{
    Focus();
    Click(On("navi back"));
    const ScreenButton* back = mWindow->mButtons.FindButton("navi back");
    const ScreenButton* forward = mWindow->mButtons.FindButton("navi fwd");
    EXPECT_FALSE(back->mHighlight);
    EXPECT_TRUE(back->mAlwaysLit);
    EXPECT_FALSE(forward->mHighlight);
    EXPECT_TRUE(forward->mAlwaysLit);
    EXPECT_TRUE(mWindow->mVisible);
    EXPECT_FALSE(mGame->mQuit);
    EXPECT_FALSE(mGame->mRestartRequested);
}

TEST_F(NavigationBarTest, TheResetNeedsTwoClicksOnOnePlace)
{
    Focus();
    const VectorI reset = On("reset user config");
    Click(reset);
    EXPECT_FALSE(mGame->mRestartRequested) << "the first click only arms it";
    EXPECT_FALSE(mWindow->mButtons.FindButton("reset user config")->mVisible);
    EXPECT_TRUE(mWindow->mButtons.FindButton("reset user config 2")->mVisible);
    Click(reset);
    EXPECT_TRUE(mGame->mRestartRequested);
    EXPECT_TRUE(mWindow->mButtons.FindButton("reset user config")->mVisible);
    EXPECT_FALSE(mWindow->mButtons.FindButton("reset user config 2")->mVisible);
}

TEST_F(NavigationBarTest, ClicksCountOnlyOnAButtonOfTheFocusedWindow)
{
    // The bar alone, as the update runs it, with the focus given.
    auto click = [&](VectorI at, bool focused) {
        NavigationBarRequest request;
        for (bool down : {true, false})
        {
            SDL_Event press{};
            press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            press.button.x = at.mX;
            press.button.y = 720 - at.mY - 1;
            Input().HandleEvent(press);
            mWindow->UpdateNavigationButtons(at, 0.016f);
            request = mWindow->HandleNavigationBar(Input(), focused);
            Input().EndFrame(VectorF(1280, 720));
        }
        return request.mAction;
    };
    const VectorI quit = On("navi quit game");
    EXPECT_EQ(click(quit, false), NavigationBarRequest::None) << "not focused";
    EXPECT_EQ(click(VectorI(mWindow->mLeft + 990, mWindow->mTop - 30), true), NavigationBarRequest::None)
        << "on no button";
    EXPECT_EQ(click(quit, true), NavigationBarRequest::Quit);
    EXPECT_EQ(click(On("navi xq"), true), NavigationBarRequest::OpenAddress);

    // Through the update, the click focuses the window and ends the game.
    Click(quit);
    EXPECT_TRUE(mGame->mQuit);
}

TEST_F(NavigationBarTest, TheVolumeSliderFollowsADragAndRestartsTheSaveCountdown)
{
    mConfig.mFXVolume = 0.5f;
    const ScreenButton* slider = mWindow->mButtons.FindButton("sfx volume");
    ASSERT_TRUE(slider);
    const VectorI middle = On("sfx volume");
    Frame(middle, SDL_BUTTON_LEFT, true);
    const VectorI left(mWindow->mLeft + int(slider->mPosition.mX) - 20, middle.mY);
    Frame(left);
    EXPECT_EQ(mConfig.mFXVolume, 0.0f) << "below its left edge";
    // Restarted at 5 s, then the update's own count-down took this frame off.
    EXPECT_NEAR(mGame->mUpdate->mUserConfigSaveCountdown, 5.0f, 0.02f);
    // A frame without change leaves the countdown running down.
    mGame->mUpdate->mUserConfigSaveCountdown = 3.0f;
    Frame(left);
    EXPECT_LT(mGame->mUpdate->mUserConfigSaveCountdown, 3.0f);
    Frame(middle);
    EXPECT_GT(mConfig.mFXVolume, 0.0f);
    EXPECT_NEAR(mGame->mUpdate->mUserConfigSaveCountdown, 5.0f, 0.02f);
    Frame(middle, SDL_BUTTON_LEFT, false);
}

TEST_F(NavigationBarTest, AddressesGoToTheDesktopTheOverlayOrTheWindow)
{
    RecordingOpener opener;
    steamworks::SetClientPresentForTests(1);
    ASSERT_TRUE(steamworks::Init());
    SteamService steam;
    steam.mStarted = true;
    Focus();
    // Windowed: the browser even with Steam running; the address as it is.
    Click(On("navi guides"));
    // The openers run on their own: one at a time keeps the record in order.
    EXPECT_EQ(opener.Opened(1), "1|https://example.org/guides?a=1&b=2\n");
    Click(On("navi lua"));
    EXPECT_EQ(opener.Opened(2), "1|https://example.org/guides?a=1&b=2\n1|file:///opt/slv/Docs/LuaManDocs.html\n");
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), "");

    // Full screen with Steam: the overlay; without: the window's guides entry.
    mGame->mWindow.mFullScreen = 1;
    Click(On("navi guides"));
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), "https://example.org/guides?a=1&b=2");
    steam.mStarted = false;
    Click(On("navi guides"));
    EXPECT_TRUE(mWindow->mPendingLoad);
    EXPECT_EQ(mWindow->mPendingURL, "guides");
    mGame->mWindow.mFullScreen = 0;
}

}  // namespace
}  // namespace SLV
