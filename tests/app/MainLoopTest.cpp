#include "WindowFixtures.h"

#include "app/AppMain.h"
#include "app/GameShell.h"
#include "app/InputMan.h"
#include "app/LoadTasks.h"
#include "common/PackedFiles.h"
#include "common/PrivateCopy.h"
#include "common/SharedOwners.h"
#include "editor/DropFiles.h"
#include "editor/DropOverlay.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineFileWatchers.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/StartupLoading.h"
#include "game/WindowState.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/FileLibrary.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "steam/SteamService.h"
#include "ui/EditWindowMan.h"
#include "ui/LoadingScreen.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace SLV;

namespace {

class MainLoopTest : public test::AppObjectsTest
{
protected:
    // Runs passes until the condition holds; false after maxPasses. The start-up
    // loading sets up two scenes, each building a world grid of a few seconds
    // on a busy machine.
    bool RunUntil(const std::function<bool()>& done, int maxPasses = 2000)
    {
        for (int i = 0; i < maxPasses; ++i)
        {
            if (done())
                return true;
            if (mLoop.RunPass() != MainLoop::PassResult::Continue)
                return done();
        }
        return done();
    }
    void RunPasses(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Continue);
    }
    void StartAndPlay()
    {
        Create(true);
        ASSERT_TRUE(RunUntil([] { return gGameShell->mStart.mFirstFrameDone; }, 20000));
        SettleWindow();
    }
    // The X server answers the start's window changes (the full-screen
    // switch) when it gets to them, late on a busy machine: run passes until
    // twenty in a row meet no window event and no resize waiting, so a test's
    // own window events never meet a late one.
    void SettleWindow()
    {
        const MainWindowState& w = gSLVGame->mWindow;
        int quiet = 0;
        for (int i = 0; i < 400 && quiet < 20; ++i)
        {
            SDL_Delay(5);
            SDL_PumpEvents();
            const bool busy = SDL_HasEvent(SDL_WINDOWEVENT) || w.mResizePending;
            RunPasses(1);
            quiet = busy ? 0 : quiet + 1;
        }
    }
    void Chord(int modifier)
    {
        PushKey(true, modifier);
        PushKey(true, SDLK_RETURN);
        RunPasses(1);
        PushKey(false, SDLK_RETURN);
        PushKey(false, modifier);
        RunPasses(1);
    }
    // A test that gave up early must not destroy the game under its loading task.
    void TearDown() override
    {
        mLoop.mLoad.WaitForTasks();
        AppObjectsTest::TearDown();
    }

    MainLoop mLoop;
};

}  // namespace

TEST_F(MainLoopTest, StartsLoadsAndPlays)
{
    Create(true);
    ASSERT_NE(gSLVGame->mWindow.mWindow, nullptr);
    EXPECT_FALSE(gRenderer->Context().mCreatedOk);
    ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Continue);
    // The first pass creates the renderer, draws the loading screen and queues the loading task.
    EXPECT_TRUE(gRenderer->Context().mCreatedOk);
    EXPECT_TRUE(mLoop.mLoad.mLoadTaskStarted.load());
    EXPECT_TRUE(mLoop.mLoad.mInitialLoading.load());
    ASSERT_TRUE(RunUntil([] { return gGameShell->mStart.mFirstFrameDone; }, 20000));
    EXPECT_TRUE(mLoop.mLoad.mLoadingDone.load());
    EXPECT_FALSE(mLoop.mLoad.mInitialLoading.load());
    EXPECT_TRUE(gSLVGame->mStartupLoadingDone);
    EXPECT_EQ(gSLVGame->GetCurrentScene(), &gSLVGame->mMenuScene);
    EXPECT_FALSE(gSLVGame->mMusicLocked);
    EXPECT_TRUE(gSLVGame->mFileWatchers->mActive);
    EXPECT_TRUE(gUserConfig->mSaveEnabled);
    // The menu shows at once, without a fade.
    EXPECT_EQ(test::OwnerOf<SceneDrawing>(gSLVGame->mMenuScene).mFullScrFadeColor, ColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(test::OwnerOf<SceneDrawing>(gSLVGame->mMenuScene).mFullScrFadeTimer.mTime, test::OwnerOf<SceneDrawing>(gSLVGame->mMenuScene).mFullScrFadeTimer.mTimeLimit);

    // Edit mode opens onto each scene's world, the menu's too.
    for (Scene* scene : {&gSLVGame->mMenuScene, &gSLVGame->mGameScene})
    {
        const Camera& edit = test::OwnerOf<SceneCameras>(*scene).mEditCamera;
        const VectorF centre = test::OwnerOf<SceneTerrain>(*scene).GetTerrainRect().GetCenter();
        EXPECT_FLOAT_EQ(edit.mZoomTarget, 5.0f) << "the camera was never aimed";
        EXPECT_FLOAT_EQ(edit.mPositionTarget.mX, centre.mX);
        EXPECT_FLOAT_EQ(edit.mPositionTarget.mY, centre.mY);
    }

    // The first-frame work runs once only.
    gSLVGame->SetCurrentScene(&gSLVGame->mGameScene, false);
    gGameShell->mStart.StartFirstFrame();
    EXPECT_EQ(gSLVGame->GetCurrentScene(), &gSLVGame->mGameScene);
}

TEST_F(MainLoopTest, NoAssembliesKeyCountsOnlyWhileLoading)
{
    Create(true);
    for (int i = 0; i < 3; ++i)
    {
        PushKey(true, SDLK_a);
        PushKey(false, SDLK_a);
    }
    RunPasses(1);
    EXPECT_TRUE(gSLVOptions->mNoAssembliesMode);
    ASSERT_TRUE(RunUntil([this] { return mLoop.mLoad.mLoadingDone.load(); }));
    for (int i = 0; i < 3; ++i)
    {
        PushKey(true, SDLK_a);
        PushKey(false, SDLK_a);
    }
    RunPasses(1);
    EXPECT_TRUE(gSLVOptions->mNoAssembliesMode);
}

TEST_F(MainLoopTest, FullScreenKeysSwitchModes)
{
    StartAndPlay();
    MainWindowState& w = gSLVGame->mWindow;
    // No stored layout: the first start is exclusive full-screen.
    ASSERT_TRUE(w.mFullScreen);
    ASSERT_EQ(w.mBorderless, 0);

    Chord(SDLK_LALT);
    EXPECT_FALSE(w.mFullScreen);
    Chord(SDLK_RCTRL);
    EXPECT_TRUE(w.mFullScreen);
    EXPECT_EQ(w.mBorderless, 1);
    Chord(SDLK_MODE);
    EXPECT_FALSE(w.mFullScreen);
    EXPECT_EQ(w.mBorderless, 1);
    Chord(SDLK_RALT);
    EXPECT_TRUE(w.mFullScreen);
    EXPECT_EQ(w.mBorderless, 0);
    EXPECT_TRUE(SDL_GetWindowFlags(w.mWindow) & SDL_WINDOW_FULLSCREEN);

    // Return alone, or with Shift, switches nothing.
    Chord(SDLK_LSHIFT);
    EXPECT_TRUE(w.mFullScreen);
    EXPECT_EQ(w.mBorderless, 0);
}

TEST_F(MainLoopTest, ResizeBurstAppliesTheLastSizeFivePassesLater)
{
    StartAndPlay();
    RunPasses(6);
    MainWindowState& w = gSLVGame->mWindow;
    ASSERT_FALSE(w.mResizePending);
    gSLVGame->mLayoutSaveCountdownMs = 0.0f;

    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    PushWindowEvent(SDL_WINDOWEVENT_RESIZED, 900, 650);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 700);
    RunPasses(1);
    EXPECT_TRUE(w.mResizePending);
    EXPECT_EQ(w.mPendingSize, VectorI(1000, 700));
    EXPECT_GT(gSLVGame->mLayoutSaveCountdownMs, 0.0f);

    // A later event before the resize is applied still wins.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 640);
    RunPasses(4);
    EXPECT_TRUE(w.mResizePending);
    EXPECT_NE(w.mWindowSize, VectorI(1024, 640));
    // Noted in the first pass, applied five passes after it.
    RunPasses(1);
    EXPECT_FALSE(w.mResizePending);
    EXPECT_EQ(w.mWindowSize, VectorI(1024, 640));
    EXPECT_EQ(gRenderer->mWidth, 1024);
    EXPECT_EQ(gRenderer->mHeight, 640);
    EXPECT_EQ(StepOf(test::CoreOf(gSLVGame->mMenuScene)).mViewport, VectorI(1024, 640));
    EXPECT_TRUE(gRenderer->Context().mCreatedOk);

    // Another window's size is not the main window's, but the change countdown restarts.
    gSLVGame->mLayoutSaveCountdownMs = 0.0f;
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    other.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    other.window.windowID = w.mWindowId + 1;
    other.window.data1 = 300;
    other.window.data2 = 200;
    Push(other);
    RunPasses(1);
    EXPECT_FALSE(w.mResizePending);
    EXPECT_GT(gSLVGame->mLayoutSaveCountdownMs, 0.0f);
}

// A script's asked size: refused in full-screen and when it is no window
// size; in a window the real window takes it and the loop resizes the
// renderer and the scenes as for any other resize.
TEST_F(MainLoopTest, AScriptsAskedSizeResizesTheRealWindow)
{
    StartAndPlay();
    MainWindowState& w = gSLVGame->mWindow;
    LuaMan& lua = *RuntimeOf(test::CoreOf(*gSLVGame->mCurrentScene)).mLuaMan;
    const auto ask = [&](int width, int height) {
        ASSERT_TRUE(lua.RunString("slv:SetWannaResizeWindowSizeX(" + std::to_string(width) +
                                      ") slv:SetWannaResizeWindowSizeY(" + std::to_string(height) +
                                      ") slv:AskToResizeWindow()",
                                  true));
        EXPECT_TRUE(gSLVGame->mResizeWindowRequested);
        RunPasses(1);
        EXPECT_FALSE(gSLVGame->mResizeWindowRequested);
        ASSERT_TRUE(RunUntil([&] { return !w.mResizePending; }, 20));
    };
    const auto windowSize = [&] {
        VectorI size;
        SDL_GetWindowSize(w.mWindow, &size.mX, &size.mY);
        return size;
    };
    ASSERT_TRUE(w.mFullScreen);
    const VectorI screen = w.mWindowSize;
    ask(720, 480);
    EXPECT_EQ(w.mWindowSize, screen);

    Chord(SDLK_LALT);
    ASSERT_FALSE(w.mFullScreen);
    ASSERT_TRUE(RunUntil([&] { return !w.mResizePending; }, 20));
    ask(720, 480);
    EXPECT_EQ(windowSize(), VectorI(720, 480));
    EXPECT_EQ(w.mWindowSize, VectorI(720, 480));
    EXPECT_EQ(gRenderer->mWidth, 720);
    EXPECT_EQ(gRenderer->mHeight, 480);
    EXPECT_EQ(StepOf(test::CoreOf(gSLVGame->mMenuScene)).mViewport, VectorI(720, 480));
    for (const VectorI bad : {VectorI(0, 480), VectorI(720, -1), VectorI(20000, 480)})
    {
        ask(bad.mX, bad.mY);
        EXPECT_EQ(windowSize(), VectorI(720, 480)) << bad.mX << " x " << bad.mY;
        EXPECT_EQ(w.mWindowSize, VectorI(720, 480));
    }
}

TEST_F(MainLoopTest, FocusChangeForgetsHeldKeys)
{
    StartAndPlay();
    PushKey(true, SDLK_w);
    RunPasses(1);
    // The game frame ends the input frame; the key stays held.
    ASSERT_TRUE(gInputMan->IsKeyDown(0, SDLK_w));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0);
    RunPasses(1);
    EXPECT_FALSE(gInputMan->IsKeyDown(0, SDLK_w));
}

TEST_F(MainLoopTest, SceneLoadDuringPlayRunsAsATask)
{
    StartAndPlay();
    gSLVGame->mSceneSwitcher->RequestSceneLoad({.mFile = u"Scenes\\Other Place.png"});
    RunPasses(1);
    EXPECT_TRUE(mLoop.mLoad.mSceneLoadRunning.load() || mLoop.mLoad.mSceneLoadTaskDone.load() ||
                gSLVGame->mSceneSwitcher->PendingSceneLoad().mFile.empty());
    EXPECT_EQ(mLoop.mLoad.mPendingSceneLoadPath, u"Scenes\\Other Place.png");
    EXPECT_TRUE(gSLVGame->mSceneSwitcher->PendingSceneLoad().mFile.empty());
    ASSERT_TRUE(RunUntil([this] { return !mLoop.mLoad.mSceneLoadRunning.load(); }));
    EXPECT_FALSE(mLoop.mLoad.mSceneLoadTaskDone.load());
    EXPECT_FALSE(mLoop.mLoad.mSceneLoadTexturesDue.load());
    EXPECT_EQ(gSLVGame->mLoadingScreen.mLoadingTitle, "Scenes\\Other Place");
    // Back to game frames once the loading screen has faded out.
    ASSERT_TRUE(RunUntil([] { return !gSLVGame->mLoadingScreen.mLoadingFading; }));
}

TEST_F(MainLoopTest, ClosingTheWindowLeavesThroughTheExitPath)
{
    StartAndPlay();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0);
    EXPECT_EQ(mLoop.RunPass(), MainLoop::PassResult::ExitWithSave);
    EXPECT_EQ(RunExitPath(mLoop.mLoad, true), 0);
    mAlive = false;
    EXPECT_EQ(gSLVGame, nullptr);
    EXPECT_EQ(gRenderer, nullptr);
    EXPECT_EQ(gThreadPoolPair, nullptr);
}

TEST_F(MainLoopTest, QuitDuringStartupLoadingWaitsForTheTask)
{
    Create(true);
    // Hold every worker of the main pool, so the loading task waits in the queue.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    size_t workers = gThreadPoolPair->mMainPool.GetWorkerCount();
    for (size_t i = 0; i < workers; ++i)
        TaskNoArguments(gThreadPoolPair->mMainPool, [&] {
            std::unique_lock<std::mutex> lock(mutex);
            opened.wait(lock, [&] { return open; });
        });

    ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Continue);
    ASSERT_TRUE(mLoop.mLoad.mLoadTaskStarted.load());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Exit);
    ASSERT_FALSE(mLoop.mLoad.mLoadTaskFinished.load());

    using Clock = std::chrono::steady_clock;
    Clock::time_point openedAt;
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard<std::mutex> lock(mutex);
        openedAt = Clock::now();
        open = true;
        opened.notify_all();
    });
    EXPECT_EQ(RunExitPath(mLoop.mLoad, false), 0);
    Clock::time_point returnedAt = Clock::now();
    mAlive = false;
    opener.join();
    EXPECT_TRUE(mLoop.mLoad.mLoadTaskFinished.load());
    EXPECT_GE(returnedAt, openedAt);
    // Every object is gone, the pools with their threads included.
    EXPECT_EQ(gThreadPoolPair, nullptr);
    EXPECT_EQ(gSLVGame, nullptr);
}

TEST_F(MainLoopTest, LoadingFramesShowTheLoadingTextsBeforeTheFirstFrame)
{
    Create(true);
    // Hold every worker of the main pool: the loading task waits in the queue
    // while the texts below are shown.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    for (size_t i = 0; i < gThreadPoolPair->mMainPool.GetWorkerCount(); ++i)
        TaskNoArguments(gThreadPoolPair->mMainPool, [&] {
            std::unique_lock<std::mutex> lock(mutex);
            opened.wait(lock, [&] { return open; });
        });

    ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Continue);
    Scene& loadingHolder = gSLVGame->mSceneForLoadingEngine;
    SceneDrawing& loading = test::OwnerOf<SceneDrawing>(loadingHolder);
    // The first frame before any text: the build label alone.
    ASSERT_NE(loading.mHUDMesh.mTexture, nullptr);
    const int32_t labelOnly = loading.mHUDMesh.mTriangles.count;
    EXPECT_GT(labelOnly, 0);

    gSLVGame->mStartupLoading->SetText("Loading PS library");
    gSLVGame->mStartupLoading->SetNoticeText("First start");
    RunPasses(2);
    EXPECT_EQ(gSLVGame->mLoadingScreen.mLoadingTitle, "Loading PS library");
    EXPECT_EQ(gSLVGame->mLoadingScreen.mLoadingNotice, "First start");
    EXPECT_GT(loading.mHUDMesh.mTriangles.count, labelOnly);
    // Every line lies inside the window.
    const RectF& bounds = loading.mHUDMesh.mBounds;
    const VectorI size = gSLVGame->mWindow.mWindowSize;
    EXPECT_GE(bounds.mP1.mX, -1.0f);
    EXPECT_GE(bounds.mP1.mY, -1.0f);
    EXPECT_LE(bounds.mP2.mX, float(size.mX) + 1.0f);
    EXPECT_LE(bounds.mP2.mY, float(size.mY) + 1.0f);
    EXPECT_FALSE(gGameShell->mStart.mFirstFrameDone);

    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(RunUntil([] { return gGameShell->mStart.mFirstFrameDone; }));
    // With textures in use the preload counts them up to its end.
    const std::string text = gSLVGame->mStartupLoading->GetText();
    EXPECT_TRUE(text == "Preloading Textures" || text == "Preloading textures... 100%") << text;
    // The pools end while the holding tasks' mutex still exists.
    Destroy();
}

TEST_F(MainLoopTest, QuitBeforeLoadingStartsStillEndsEveryThread)
{
    Create(true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_EQ(mLoop.RunPass(), MainLoop::PassResult::Exit);
    EXPECT_EQ(RunExitPath(mLoop.mLoad, false), 0);
    mAlive = false;
    EXPECT_EQ(gThreadPoolPair, nullptr);
}

TEST_F(MainLoopTest, ShellPartOfInputEvents)
{
    StartAndPlay();
    SLVGame& game = *gSLVGame;

    // A mouse press forgets the dragged library items.
    DragItems& drag = gGameShell->mEditorFrame.mDrag;
    drag.mDragItemBlueprint = u"Cart.png";
    drag.mDragItemTexture = u"Rocks\\Stone.png";
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 5;
    press.button.y = 6;
    Push(press);
    RunPasses(1);
    EXPECT_TRUE(drag.mDragItemBlueprint.empty());
    EXPECT_TRUE(drag.mDragItemTexture.empty());
    EXPECT_EQ(gInputMan->GetMousePosition(0), VectorI(5, 6));

    // A player's controller leaving pauses the game scene, never the menu.
    auto removeJoystick = [&](int32_t instance, int32_t engineId) {
        JoystickState* joystick = gInputMan->mJoysticks.AddNew();
        joystick->mInstanceId = instance;
        joystick->mEngineId = engineId;
        SDL_Event removed{};
        removed.type = SDL_JOYDEVICEREMOVED;
        removed.jdevice.which = instance;
        Push(removed);
        RunPasses(1);
        EXPECT_EQ(gInputMan->FindJoystickByInstance(instance), -1);
    };
    Controller* player = RuntimeOf(test::CoreOf(game.mGameScene)).mControllers->AddController();
    player->mGameControllerID = 7;
    Controller* menuPlayer = RuntimeOf(test::CoreOf(game.mMenuScene)).mControllers->AddController();
    menuPlayer->mGameControllerID = 8;
    ASSERT_EQ(game.GetCurrentScene(), &game.mMenuScene);
    removeJoystick(40, 8);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mMenuScene)).mPaused);
    game.mCurrentScene = &game.mGameScene;
    removeJoystick(41, 9);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mGameScene)).mPaused) << "nobody played with that one";
    removeJoystick(42, 7);
    EXPECT_TRUE(StepOf(test::CoreOf(game.mGameScene)).mPaused);
}

TEST_F(MainLoopTest, EditorPlacementRequestMovesTheWindow)
{
    StartAndPlay();
    Chord(SDLK_LALT);  // to a window first
    SLVGame& game = *gSLVGame;
    ASSERT_FALSE(game.mWindow.mFullScreen);
    WindowLayout& layout = gGameShell->mEditorFrame.mLayout;
    layout.mPendingRect = true;
    layout.mPendingPosition = {70, 80};
    layout.mPendingSize = {600, 500};
    RunPasses(1);
    EXPECT_FALSE(layout.mPendingRect);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(game.mWindow.mWindow, &x, &y);
    SDL_GetWindowSize(game.mWindow.mWindow, &w, &h);
    EXPECT_EQ(VectorI(x, y), VectorI(70, 80));
    EXPECT_EQ(VectorI(w, h), VectorI(600, 500));
}

namespace {

// The workshop's library folders are fixed ones below "DATA:", which the test
// programs share: the game runs in a private copy of this program.
class MainLoopWorkshopPrivate : public MainLoopTest
{
protected:
    void TearDown() override
    {
        MainLoopTest::TearDown();
        steamworks::SetClientPresentForTests(-1);
        steamworks::SetWorkshopFoldersForTests(u"", u"");
        steamworks::SetRemoteStorageFolderForTests(u"");
    }
};

}  // namespace

TEST(MainLoopWorkshop, RunsInAPrivateCopy)
{
    if (!test::HaveDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    EXPECT_TRUE(test::RunInPrivateCopy("MainLoopWorkshopPrivate.*"));
}

// The first Steam update, with its queries, file copies and library reloads,
// runs in the loading task on a pool worker; the main loop meanwhile only
// draws the loading screen.
TEST_F(MainLoopWorkshopPrivate, DISABLED_TheLoadingTaskMirrorsTheWorkshop)
{
    steamworks::SetClientPresentForTests(1);
    steamworks::SetWorkshopFoldersForTests(u"DATA:Workshop", u"DATA:Installed");
    steamworks::SetRemoteStorageFolderForTests(u"DATA:Cloud");
    Create(true);
    ASSERT_TRUE(IsSteamRunning());
    steamworks::WorkshopRecord record;
    record.mDetails.mConsumerAppId = SteamAppId();
    record.mDetails.mOwner = 76561198000000777ull;
    record.mKeyValueTags = {{"itype", "Blueprint"}, {"iname", "Loaded Tank"}};
    ASSERT_TRUE(steamworks::SaveWorkshopRecord(77, record));
    const std::string bytes = test::PackedBlueprintBytes("Loaded Tank");
    File content;
    content.SaveBytes(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(CreateFolders(u"DATA:", u"Workshop\\77\\content"));
    ASSERT_TRUE(content.Save(u"DATA:Workshop\\77\\content\\upload.png"));
    steamworks::SetSubscribedForTests(77, true);
    ASSERT_TRUE(steamworks::InstallItemForTests(77));

    ASSERT_TRUE(RunUntil([] { return gGameShell->mStart.mFirstFrameDone; }, 20000));
    EXPECT_TRUE(gSteamService->mSynced);
    ASSERT_EQ(gSteamService->mItems.size(), 1u);
    EXPECT_TRUE(gSteamService->mItems[0]->mInLibrary);
    EXPECT_TRUE(FileExists(u"DATA:Blueprints\\Workshop\\Loaded Tank.png"));
    EXPECT_TRUE(gWorkshopBPLib->mFiles.Contains(u"Loaded Tank.png"));
}

namespace {

// A drop writes into the shipped texture folder: the game runs in a private
// copy of this program.
class MainLoopDropsPrivate : public MainLoopTest
{
};

}  // namespace

TEST(MainLoopDrops, RunInAPrivateCopy)
{
    if (!test::HaveDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    EXPECT_TRUE(test::RunInPrivateCopy("MainLoopDropsPrivate.*"));
}

// SDL's drop events, as a file manager's drop arrives: the drag enters at the
// pointer, the game builds its zones for one frame, and the next pass drops.
TEST_F(MainLoopDropsPrivate, DISABLED_ADroppedPictureGoesIntoTheTextureLibrary)
{
    StartAndPlay();
    SLVGame& game = *gSLVGame;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "drops";
    std::filesystem::create_directories(folder);
    const std::filesystem::path rock = folder / "rock.png";
    {
        const uint8_t pixels[4 * 4] = {200, 100, 50, 255, 10, 20, 30, 255, 90, 90, 90, 255, 0, 0, 0, 255};
        File png;
        ASSERT_TRUE(EncodePNG(pixels, VectorI(2, 2), true, VectorI(), &png, nullptr));
        ASSERT_TRUE(png.SaveFullPath(win::EnginePath(rock.string())));
    }
    // The X server places the window and moves the pointer in its own time:
    // warp until the pointer is 40 pixels into the window where it stands now.
    auto pointerInside = [&] {
        int x = 0, y = 0, px = 0, py = 0;
        SDL_GetWindowPosition(game.mWindow.mWindow, &x, &y);
        SDL_GetGlobalMouseState(&px, &py);
        if (px == x + 40 && py == y + 40)
            return true;
        SDL_WarpMouseGlobal(x + 40, y + 40);
        return false;
    };
    ASSERT_TRUE(RunUntil(pointerInside, 200)) << "the pointer never reached the window";

    auto drop = [&](uint32_t type, const char* text) {
        SDL_Event event{};
        event.type = type;
        event.drop.windowID = game.mWindow.mWindowId;
        event.drop.file = text ? SDL_strdup(text) : nullptr;
        Push(event);
    };
    drop(SDL_DROPBEGIN, nullptr);
    drop(SDL_DROPFILE, rock.string().c_str());
    drop(SDL_DROPCOMPLETE, nullptr);
    // The drop waits over the window until a frame built its zones.
    DropOverlay& overlay = gGameShell->mEditorFrame.mDropOverlay;
    ASSERT_TRUE(RunUntil([&] { return overlay.mZonesBuilt; }, 200)) << "no frame built the drop zones";
    ASSERT_TRUE(gDropFiles->mOver) << "the drag is over the window until it drops";
    ASSERT_GE(overlay.mHoveredDropTarget, 0);
    EXPECT_EQ(overlay.mDropTargets.data[overlay.mHoveredDropTarget]->mLabel, "CREATE TERRAIN OBJECT");
    EXPECT_EQ(overlay.GetDropKindLabel(), "TEXTURE");
    EXPECT_EQ(overlay.GetDropItemName(), "rock.png");
    // The frame drew the overlay: the chosen full-window zone in orange, and the texts.
    ASSERT_EQ(overlay.mHighlightMesh.mColors.count, 4);
    const ColorRGBA highlight = overlay.mHighlightMesh.mColors.data[0];
    EXPECT_EQ(ColorRGBA(highlight.mRed, highlight.mGreen, highlight.mBlue, 0), ColorRGBA(255, 175, 34, 0));
    EXPECT_GT(highlight.mAlpha, 0);
    EXPECT_LE(highlight.mAlpha, 40);
    EXPECT_GT(overlay.mBorderMesh.mVertices.count, 0);
    EXPECT_GT(overlay.mInfoMesh.mVertices.count, 0);

    EXPECT_TRUE(RunUntil([] { return !gDropFiles->mOver && !gDropFiles->mDropped; }, 200)) << "the drop was handled";
    EXPECT_TRUE(FileExists(u"DATA:Textures\\!-Import-\\rock.png"));
    EXPECT_EQ(gTextureMan->mSelectedTexture, u"!-Import-\\rock.png");
    std::filesystem::remove_all(folder);
}
