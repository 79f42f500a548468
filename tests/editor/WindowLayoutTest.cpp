// Window layout files: round trips of the edit windows and the main window,
// old versions, damaged files, in a scratch data folder under Xvfb.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "editor/WindowLayout.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"

namespace SLV {
namespace {

class WindowLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        mPreviousConfig = gUserConfig;
        gUserConfig = &mConfig;
        mConfig.mEulaAccepted = true;
        ASSERT_TRUE(mMain.Open("main", 1280, 720));
        mState.mWindow = mMain.Window();
        mState.mWindowSize = VectorI(1280, 720);
        mWindows.CreateWindows(mState.mWindowSize);
        mLayout.mFolder = mData.DrivePath();
        mLayout.mToggleFullScreen = [this](int32_t mode) { mToggled.push_back(mode); };
        mLayout.mSetScreenSize = [this](const VectorI& size) { mScenesSize = size; };
    }
    void TearDown() override { gUserConfig = mPreviousConfig; }

    EditWindow& At(int32_t index) { return *mWindows.mWindows.data[index]; }
    std::vector<EditWindowRect> Placements()
    {
        std::vector<EditWindowRect> all;
        for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
            all.push_back(At(i).GetPlacement());
        return all;
    }
    void FitAll()
    {
        for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
            mWindows.FitWindowToScreen(At(i), mState.mWindowSize);
    }
    void Place(int32_t index, const EditWindowRect& r)
    {
        EditWindow& w = At(index);
        w.MoveAndResize(r.mWidth - w.mWidth, r.mHeight - w.mHeight, r.mX - w.mLeft, r.mY - w.mTop, false);
    }
    // A layout file of an old version: the main window's fields when given,
    // then count entries of which the first `written` are in the file.
    void WriteFile(const std::string& name, uint8_t version, int32_t count,
                   const std::vector<EditWindowRect>& entries, std::optional<EditWindowRect> main = std::nullopt)
    {
        File file;
        file.SaveUChar(version);
        if (main)
            for (int32_t v : {main->mX, main->mY, main->mWidth, main->mHeight})
                file.SaveInt(v);
        file.SaveInt(count);
        for (const EditWindowRect& r : entries)
        {
            for (int32_t v : {r.mX, r.mY, r.mWidth, r.mHeight})
                file.SaveInt(v);
            if (version >= 2)
                for (int32_t v : {1, 2, 300, 200})
                    file.SaveInt(v);
            if (version >= 5)
                file.SaveBool(true);
        }
        ASSERT_TRUE(file.Save(mData.DrivePath() + u"\\" + StringToWString(name)));
    }
    VectorI MainPosition()
    {
        VectorI p;
        SDL_GetWindowPosition(mMain.Window(), &p.mX, &p.mY);
        return p;
    }

    std::unique_ptr<SLVLogger> mLogger;
    UserConfig* mPreviousConfig = nullptr;
    UserConfig mConfig;
    test::HiddenGLWindow mMain;
    test::TempDataFolder mData;
    MainWindowState mState;
    std::string mUserComputerName = "tester-machine";
    EditWindowMan mWindows;
    WindowLayout mLayout{mWindows, mState, mUserComputerName};
    std::vector<int32_t> mToggled;
    VectorI mScenesSize{-1, -1};
};

TEST_F(WindowLayoutTest, ThePerUserLayoutComesBack)
{
    EXPECT_EQ(mLayout.GetLayoutPath(0), mData.DrivePath() + u"\\win_layout.tester-machine.slv");
    EXPECT_EQ(mLayout.GetLayoutPath(3), mData.DrivePath() + u"\\win_layout_3.slv");
    Place(11, {40, 600, 650, 420});
    Place(13, {300, 500, 500, 300});
    Place(12, {700, 300, 422, 165});
    EditWindow& help = *mWindows.GetHelpWindow();
    Place(15, {20, 700, 900, 600});
    help.SetNativeRect(VectorI(33, 44), VectorI(555, 444));
    // A detached library with its native window.
    EditWindow& library = *mWindows.GetSceneLibraryWindow();
    library.Show();
    library.Detach(MainPosition(), mState.mWindowSize);
    ASSERT_TRUE(library.mDetached && library.mNativeWindow);
    const EditWindowRect native = library.GetNativeRect();
    FitAll();
    const std::vector<EditWindowRect> saved = Placements();
    mLayout.SaveWindowsLayout(0);

    // Everything moves, then the layout comes back.
    for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
        Place(i, {i * 7, 400 + i, At(i).mWidth + (At(i).mResizable ? 16 : 0), At(i).mHeight + (At(i).mResizable ? 8 : 0)});
    help.SetNativeRect(VectorI(0, 0), VectorI(0, 0));
    library.SetNativeRect(VectorI(5, 5), VectorI(300, 300));
    const EditWindowRect helpMoved = help.GetPlacement();
    mLayout.LoadWindowsLayout(0, true);
    FitAll();
    for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
    {
        EditWindow& w = At(i);
        EXPECT_FALSE(w.mDetached) << i;
        if (w.mKind != EditWindow::KindHelp)
        {
            EXPECT_EQ(w.GetPlacement(), saved[size_t(i)]) << i;
        }
    }
    // The help window stays, with the stored native rectangle.
    EXPECT_EQ(help.GetPlacement(), helpMoved);
    EXPECT_EQ(help.GetNativeRect(), (EditWindowRect{33, 44, 555, 444}));
    EXPECT_EQ(library.GetNativeRect(), native);
    int nx = 0, ny = 0, nw = 0, nh = 0;
    SDL_GetWindowPosition(library.mNativeWindow->mWindow, &nx, &ny);
    SDL_GetWindowSize(library.mNativeWindow->mWindow, &nw, &nh);
    EXPECT_EQ((EditWindowRect{nx, ny, nw, nh}), native);
    EXPECT_FALSE(SDL_GetWindowFlags(library.mNativeWindow->mWindow) & SDL_WINDOW_SHOWN);
    // The main window is kept.
    EXPECT_FALSE(mLayout.mPendingRect);
    EXPECT_TRUE(mToggled.empty());
    EXPECT_EQ(mScenesSize, VectorI(-1, -1));
}

TEST_F(WindowLayoutTest, ANumberedLayoutMovesTheMainWindow)
{
    // Saved from a main window at (120, 90) of 1000 x 640.
    SDL_SetWindowPosition(mMain.Window(), 120, 90);
    mState.mWindowSize = VectorI(1000, 640);
    const VectorI savedAt = mLayout.GetMainWindowPosition();
    mLayout.SaveWindowsLayout(4);
    SDL_SetWindowPosition(mMain.Window(), 10, 10);
    SDL_SetWindowSize(mMain.Window(), 640, 480);
    mState.mWindowSize = VectorI(640, 480);

    mLayout.LoadWindowsLayout(4, false);
    EXPECT_FALSE(mLayout.mPendingRect);
    int w = 0, h = 0;
    SDL_GetWindowSize(mMain.Window(), &w, &h);
    EXPECT_EQ(VectorI(w, h), VectorI(1000, 640));
    EXPECT_EQ(MainPosition(), savedAt);
    EXPECT_EQ(mState.mWindowSize, VectorI(1000, 640));
    EXPECT_EQ(mScenesSize, VectorI(1000, 640));
    EXPECT_FALSE(mState.mResizePending);
    EXPECT_TRUE(mToggled.empty());

    // Stored windowed, the game full screen: the switch runs with the stored mode.
    mState.mFullScreen = 1;
    mLayout.LoadWindowsLayout(4, false);
    EXPECT_EQ(mToggled, std::vector<int32_t>{0});
    // The file of another layout number is not there: nothing happens.
    mLayout.LoadWindowsLayout(5, false);
    EXPECT_EQ(mToggled.size(), 1u);

    // A damaged main-window size is refused; the windows are still placed,
    // those far away held near the screen.
    mState.mFullScreen = 0;
    WriteFile("win_layout_6.slv", 4, 1, {{2000000000, -2000000000, 700, 500}}, EditWindowRect{5, 5, 0, -3});
    mLayout.LoadWindowsLayout(6, false);
    EXPECT_EQ(SLVLogger::GetLastError(), "Window layout: main window size 0 x -3 refused");
    EXPECT_EQ(mState.mWindowSize, VectorI(1000, 640));
    EXPECT_EQ(MainPosition(), savedAt);
    EXPECT_EQ(At(0).GetPlacement(), (EditWindowRect{1 << 20, -(1 << 20), 700, 500}));
}

TEST_F(WindowLayoutTest, OldVersionsAndTheirFields)
{
    // Version 3: no main window, whatever the caller allows.
    SDL_SetWindowPosition(mMain.Window(), 50, 60);
    const VectorI before = MainPosition();
    const EditWindowRect third = At(2).GetPlacement();
    WriteFile("win_layout_7.slv", 3, 2, {{100, 500, 700, 500}, {120, 400, 512, 600}});
    mLayout.LoadWindowsLayout(7, false);
    EXPECT_EQ(MainPosition(), before);
    EXPECT_FALSE(mLayout.mPendingRect);
    EXPECT_EQ(mScenesSize, VectorI(-1, -1));
    EXPECT_EQ(At(0).GetPlacement(), (EditWindowRect{100, 500, 700, 500}));
    EXPECT_EQ(At(1).GetPlacement(), (EditWindowRect{120, 400, 512, 600}));
    EXPECT_EQ(At(1).GetNativeRect(), (EditWindowRect{1, 2, 300, 200}));
    // Fewer entries than windows: the others stay.
    EXPECT_EQ(At(2).GetPlacement(), third);

    // Version 5 has no full-screen flag: taken as windowed, so a game in full
    // screen switches; a stored detached window comes back attached.
    mState.mFullScreen = 1;
    WriteFile("win_layout_10.slv", 5, 1, {{100, 500, 700, 500}}, EditWindowRect{50, 60, 800, 600});
    mLayout.LoadWindowsLayout(10, false);
    EXPECT_EQ(mToggled, std::vector<int32_t>{0});
    EXPECT_FALSE(At(0).mDetached);
    mState.mFullScreen = 0;

    // Version 1: no native rectangles.
    WriteFile("win_layout_8.slv", 1, 1, {{90, 450, 512, 600}});
    At(0).SetNativeRect(VectorI(9, 9), VectorI(99, 99));
    mLayout.LoadWindowsLayout(8, false);
    EXPECT_EQ(At(0).GetPlacement(), (EditWindowRect{90, 450, 512, 600}));
    EXPECT_EQ(At(0).GetNativeRect(), (EditWindowRect{0, 0, 0, 0}));

    // A window of fixed size moves but keeps its size.
    const int32_t picker = mWindows.IndexOf(mWindows.GetColorPickerWindow());
    std::vector<EditWindowRect> entries(size_t(picker + 1), EditWindowRect{100, 500, 700, 500});
    entries[size_t(picker)] = {200, 300, 999, 999};
    WriteFile("win_layout_9.slv", 2, int32_t(entries.size()), entries);
    mLayout.LoadWindowsLayout(9, true);
    EXPECT_EQ(At(picker).GetPlacement(), (EditWindowRect{200, 300, 422, 165}));
}

TEST_F(WindowLayoutTest, AFileThatEndsEarlyAppliesWhatItRead)
{
    // Version 3 with two entries whose second lacks its native rectangle.
    File file;
    file.SaveUChar(3);
    file.SaveInt(2);
    for (int32_t v : {100, 500, 700, 500, 1, 2, 3, 4, 130, 480})
        file.SaveInt(v);
    ASSERT_TRUE(file.Save(mData.DrivePath() + u"\\win_layout_11.slv"));
    gSLVLogger->errors.Clear();
    mLayout.LoadWindowsLayout(11, true);
    EXPECT_EQ(SLVLogger::GetLastError(), "File - load value");
    EXPECT_EQ(At(0).GetPlacement(), (EditWindowRect{100, 500, 700, 500}));
    // The cut entry is applied with what it holds; its missing values are 0.
    EXPECT_EQ(At(1).GetPosition(), VectorI(130, 480));
    EXPECT_EQ(At(1).GetNativeRect(), (EditWindowRect{0, 0, 0, 0}));

    // A header without the window count applies nothing.
    const EditWindowRect second = At(1).GetPlacement();
    File header;
    header.SaveUChar(2);
    ASSERT_TRUE(header.Save(mData.DrivePath() + u"\\win_layout_12.slv"));
    gSLVLogger->errors.Clear();
    mLayout.LoadWindowsLayout(12, true);
    EXPECT_EQ(SLVLogger::GetLastError(), "File - load value");
    EXPECT_EQ(At(1).GetPlacement(), second);
}

TEST_F(WindowLayoutTest, ADamagedCountStopsWhereTheDataEnds)
{
    WriteFile("win_layout_13.slv", 2, 2000000000, {{100, 500, 700, 500}, {140, 420, 600, 400}});
    gSLVLogger->errors.Clear();
    const auto start = std::chrono::steady_clock::now();
    mLayout.LoadWindowsLayout(13, true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(At(0).GetPlacement(), (EditWindowRect{100, 500, 700, 500}));
    EXPECT_EQ(At(1).GetPlacement(), (EditWindowRect{140, 420, 600, 400}));
    // One report per value of the one entry read past the end, no more.
    EXPECT_LE(gSLVLogger->errors.count, 8);
    EXPECT_GE(gSLVLogger->errors.count, 1);

    // More entries than windows: the table's windows take the first ones.
    std::vector<EditWindowRect> entries(40, EditWindowRect{150, 450, 600, 400});
    WriteFile("win_layout_14.slv", 2, 40, entries);
    mLayout.LoadWindowsLayout(14, true);
    EXPECT_EQ(At(26).GetPosition(), VectorI(150, 450));
}

}  // namespace
}  // namespace SLV
