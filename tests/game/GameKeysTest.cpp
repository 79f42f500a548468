// The game's hotkeys and the editor's keys, driven by real SDL events through
// the input manager and the game update of the shared game.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "assembly/Assembly.h"
#include "common/GameEvents.h"
#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/EditorFrame.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameStats.h"
#include "game/GameUpdate.h"
#include "game/SceneSwitcher.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// The real frame, but the memory log is only counted: writing it opens the shell.
struct CountingFrame : EditorFrame
{
    using EditorFrame::EditorFrame;
    void WriteMemoryLog() override { ++mMemoryLogs; }
    // SetUp hands this frame to the game as its shell hook, so the count tells whether a key
    // really asked for the log.
    int mMemoryLogs = 0;
};

// The game is shared between the tests, so SetUp brings the state they depend on to a known start,
// and a test that changes anything beyond what SetUp and TearDown cover has to put it back itself.
class GameKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mEvents = std::make_unique<test::GameEvents>(*mGame);
        ASSERT_TRUE(mEvents->Started()) << SDL_GetError();
        mSavedConfig = gUserConfig;
        // The global points into the fixture from here on, so TearDown must put the saved pointer
        // back before the fixture is destroyed.
        gUserConfig = &mConfig;
        // F2 enters the editor only with both of these flags set. The developer keys start
        // switched off, so that EnterEditor can show that F2 turns them on.
        mConfig.mEulaAccepted = true;
        mConfig.mForeignTitle = true;
        mConfig.mDebugKeysEnabled = false;
        mGame->SetShellHooks(&mFrame, nullptr, nullptr);
        // The size is fixed before the windows are made from it. It also makes 640, 360, where the
        // drag tests start, the middle of the window.
        mGame->mWindow.mWindowSize = VectorI(1280, 720);
        EditWindowMan& windows = mGame->mEditWindows;
        windows.CreateWindows(mGame->mWindow.mWindowSize);
        windows.HideWindows();
        windows.mShownOnce = false;
        windows.mAgreementShown = false;
        windows.mHelpShown = false;
        // No window has the focus at the start, whatever the test before left focused.
        windows.mFocusedWindow = -1;
        mGame->mUpdate->mSpeedFactor = 1;
        Scene& holder = Current();
        SceneCore& scene = test::CoreOf(holder);
        SceneEditorState& editorState = test::OwnerOf<SceneEditorState>(holder);
        SceneServices& services = test::OwnerOf<SceneServices>(holder);
        // A default-built DrawOptions clears the switches that earlier debug keys may have turned
        // on.
        RuntimeOf(scene).mDrawOptions = DrawOptions();
        services.mPhysicsDebugView = 0;
        services.mPhysicsDebugDecimals = 0;
        services.mShowLogPanel = false;
        EditModeOf(scene).mEditWhat = 0;
        editorState.mEditInput.mSubMode = 0;
        StepOf(scene).mIsMenuScene = false;
        StepOf(scene).mResumeFrames = 0;
    }
    void TearDown() override
    {
        // The event source goes first, while the hooks and the config it was used with are still
        // in place.
        mEvents.reset();
        Scene& holder = Current();
        SceneCore& scene = test::CoreOf(holder);
        // Edit mode is cleared in the field and not with F2, so this works whatever keys, titles
        // or agreement the test left behind.
        EditModeOf(scene).mEditMode = false;
        StepOf(scene).mIsMenuScene = false;
        StepOf(scene).mTransitionIn = StepOf(scene).mTransitionOut = false;
        mGame->mEditWindows.HideWindows();
        // mFrame dies with the fixture, so the shared game must not keep a pointer to it.
        mGame->SetShellHooks(nullptr, nullptr, nullptr);
        gUserConfig = mSavedConfig;
    }

    // The current scene is looked up on each call, so these helpers follow a scene switch. A
    // reference that a test has stored does not: it stays with the scene it came from.
    Scene& Current() { return *mGame->mCurrentScene; }
    SceneCore& Core() { return test::CoreOf(Current()); }
    template <class Owner>
    Owner& Part() { return test::OwnerOf<Owner>(Current()); }
    test::GameEvents& Events() { return *mEvents; }
    // F2 once: the developer keys on, the editor entered with its windows put away.
    void EnterEditor()
    {
        Events().Chord({SDLK_F2});
        // A failed ASSERT returns only from this helper. The calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(EditModeOf(Core()).mEditMode);
        ASSERT_TRUE(mConfig.mDebugKeysEnabled);
    }

    SLVGame* mGame = nullptr;
    std::unique_ptr<test::GameEvents> mEvents;
    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
    // Built together with the fixture, before SetUp has filled mGame, so it has to ask for the
    // shared game itself.
    CountingFrame mFrame{test::SharedGame()};
};

TEST_F(GameKeysTest, TheFirstF2EntersWithTheWindowsAwayTheSecondLeavesAndShiftF2ShowsThem)
{
    EditWindowMan& windows = mGame->mEditWindows;
    // Press and release are sent apart here to look at the state while the key is still down: the
    // editor opens on the press, not on the release.
    Events().Key(SDLK_F2, true);
    Events().Update();
    EXPECT_TRUE(EditModeOf(Core()).mEditMode);
    EXPECT_TRUE(windows.mWindowsHidden);
    EXPECT_TRUE(mConfig.mDebugKeysEnabled);
    Events().Key(SDLK_F2, false);
    Events().Update();

    Events().Chord({SDLK_F2});
    EXPECT_FALSE(EditModeOf(Core()).mEditMode);
    EXPECT_TRUE(windows.mWindowsHidden);

    // The windows were put away by the first F2 and stayed away on leaving, so it is Shift that
    // brings them up here.
    Events().Chord({SDLK_LSHIFT, SDLK_F2});
    EXPECT_TRUE(EditModeOf(Core()).mEditMode);
    EXPECT_FALSE(windows.mWindowsHidden);
    EXPECT_TRUE(windows.mShownOnce);
}

TEST_F(GameKeysTest, ThePlayersTakeTheInputInPlayButNotWhileAnEditorWindowHoldsIt)
{
    // In play the text layer takes the page input, and the players keep theirs.
    Events().Update();
    EditWindowMan& windows = mGame->mEditWindows;
    // SetUp left mFocusedWindow at -1; after one update the game text layer counts as the focused
    // window, and this focus must not take the input from the players.
    ASSERT_EQ(windows.GetFocusedWindow(), windows.GetGameTextLayerWindow());
    EXPECT_TRUE(Part<ScenePlayers>().mGameHasInput);

    // A console typed into holds the keys.
    ASSERT_NE(windows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true), nullptr);
    windows.FocusWindow(windows.IndexOf(windows.GetLuaConsoleWindow()));
    Events().Update();
    ASSERT_EQ(windows.GetFocusedWindow(), windows.GetLuaConsoleWindow());
    EXPECT_FALSE(Part<ScenePlayers>().mGameHasInput);
}

TEST_F(GameKeysTest, WithoutTheAgreementTheEditorKeysOnlyOpenTheAgreementWindow)
{
    mConfig.mEulaAccepted = false;
    // F2 is missing from this table because it has more conditions than the agreement; the next
    // test covers it.
    const struct
    {
        const char* name;
        std::initializer_list<SDL_Keycode> keys;
    } cases[] = {
        {"F3", {SDLK_F3}},       {"F5", {SDLK_F5}},       {"F6", {SDLK_F6}},
        {"F7", {SDLK_F7}},       {"F8", {SDLK_F8}},       {"Ctrl+F4", {SDLK_LCTRL, SDLK_F4}},
        {"Ctrl+F8", {SDLK_RCTRL, SDLK_F8}}, {"F11", {SDLK_F11}},
    };
    EditWindowMan& windows = mGame->mEditWindows;
    for (const auto& c : cases)
    {
        // Cleared in each round, so that each key has to raise the window by itself and cannot
        // pass on the work of the one before.
        windows.mAgreementShown = false;
        Events().Chord(c.keys);
        EXPECT_TRUE(windows.mAgreementShown) << c.name;
        EXPECT_FALSE(EditModeOf(Core()).mEditMode) << c.name;
        EXPECT_FALSE(windows.mShownOnce) << c.name;
    }
    // Allowed, F11 has nothing to open.
    mConfig.mEulaAccepted = true;
    windows.mAgreementShown = false;
    // The counterpart to the loop: the same key with the agreement accepted shows that the window
    // came from the missing agreement and not from the key alone.
    Events().Chord({SDLK_F11});
    EXPECT_FALSE(windows.mAgreementShown);
}

TEST_F(GameKeysTest, F2EntersTheEditorOnlyUnderAnEditionsTitleOnceTheAgreementIsAccepted)
{
    // The four rows are the four combinations of the two flags, and only the one with both set
    // lets F2 through.
    const struct
    {
        const char* name;
        bool foreignTitle;
        bool accepted;
        bool enters;
    } cases[] = {
        {"our edition, accepted", true, true, true},
        {"our edition, not yet accepted", true, false, false},
        {"the plain title, accepted", false, true, false},
        {"the plain title", false, false, false},
    };
    EditWindowMan& windows = mGame->mEditWindows;
    for (const auto& c : cases)
    {
        mConfig.mForeignTitle = c.foreignTitle;
        mConfig.mEulaAccepted = c.accepted;
        windows.mAgreementShown = false;
        // The first row enters the editor. Without this reset the F2 of the second row would leave
        // the editor instead of trying to enter it, and the row would pass for the wrong reason.
        EditModeOf(Core()).mEditMode = false;
        Events().Chord({SDLK_F2});
        EXPECT_EQ(EditModeOf(Core()).mEditMode, c.enters) << c.name;
        // Refused, the key shows the agreement or the welcome page instead.
        EXPECT_EQ(windows.mAgreementShown, !c.enters) << c.name;
    }
}

TEST_F(GameKeysTest, TheNumberKeysChooseTheEditModesAndWaterHasNone)
{
    EnterEditor();
    // Keys 1 to 7 give the mode one below their digit, 8 and 9 give their own number and 0 gives
    // 10, so no key leads to mode 7. Key 1 comes last on purpose for two checks: mode 0 is where
    // the editor starts, so pressed first it would prove nothing, and the Ctrl+3 check after the
    // loop needs to begin at 0 to notice a wrong change to 2.
    const struct
    {
        SDL_Keycode key;
        int32_t mode;
    } cases[] = {{SDLK_2, 1}, {SDLK_3, 2}, {SDLK_4, 3}, {SDLK_5, 4}, {SDLK_6, 5},
                 {SDLK_7, 6}, {SDLK_8, 8}, {SDLK_9, 9}, {SDLK_0, 10}, {SDLK_1, 0}};
    for (const auto& c : cases)
    {
        // Any value but 0 will do: it has to be seen going back to 0.
        Part<SceneEditorState>().mEditInput.mSubMode = 3;
        Events().Chord({c.key});
        EXPECT_EQ(EditModeOf(Core()).mEditWhat, c.mode) << SDL_GetKeyName(c.key);
        // A mode change starts its tool afresh.
        EXPECT_EQ(Part<SceneEditorState>().mEditInput.mSubMode, 0) << SDL_GetKeyName(c.key);
    }
    // With Ctrl the number keys are developer keys, not modes.
    Events().Chord({SDLK_LCTRL, SDLK_3});
    EXPECT_EQ(EditModeOf(Core()).mEditWhat, 0);
}

TEST_F(GameKeysTest, AParticleSystemGestureKeepsItsSubModeAndHoldsTheNumberKeys)
{
    EnterEditor();
    EditModeOf(Core()).mEditWhat = 5;
    Events().MouseMove(600, 300);
    // The button stays down over the next updates, which is what makes this a running gesture.
    Events().Button(SDL_BUTTON_LEFT, true);
    Events().Update();
    ASSERT_EQ(Part<SceneEditorState>().mEditInput.mSubMode, 0);
    // Ctrl would make it 2, and 1 would choose SCENE: neither while the button is down.
    Events().Key(SDLK_LCTRL, true);
    Events().Key(SDLK_1, true);
    Events().Update();
    EXPECT_EQ(Part<SceneEditorState>().mEditInput.mSubMode, 0);
    EXPECT_EQ(EditModeOf(Core()).mEditWhat, 5);
    // The 1 key goes up before the button does, so that only Ctrl is still held when the gesture
    // ends and mode 5 is kept.
    Events().Key(SDLK_1, false);
    Events().Button(SDL_BUTTON_LEFT, false);
    Events().Update();
    Events().Update();
    // The button up, Ctrl takes effect.
    EXPECT_EQ(Part<SceneEditorState>().mEditInput.mSubMode, 2);
    // The sub mode lasts only as long as Ctrl is held; letting go brings back 0 without another
    // key.
    Events().Key(SDLK_LCTRL, false);
    Events().Update();
    EXPECT_EQ(Part<SceneEditorState>().mEditInput.mSubMode, 0);
}

TEST_F(GameKeysTest, HeldCtrlZUndoesStepAfterStepInSceneModeOnly)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    for (const char* label : {"a", "b", "c", "d"})
        undo.SceneUndoSaveNow(label);
    const int32_t last = undo.mUndo.GetCurrentIndex();
    // The test takes three undo steps from here and needs room for them. With last at 3 the index
    // goes to 2 on the press, to 1 on the repeat and to 0 on the quick chord.
    ASSERT_GE(last, 3);

    EditModeOf(scene).mEditWhat = 3;  // MOVABLE OBJECT: the scene's history stays
    Events().Chord({SDLK_LCTRL, SDLK_z});
    EXPECT_EQ(undo.mUndo.GetCurrentIndex(), last);

    EditModeOf(scene).mEditWhat = 0;
    Events().Key(SDLK_LCTRL, true);
    Events().Key(SDLK_z, true);
    Events().Update();
    // The first press is only required to go back; from this index on, each further undo is
    // checked to be exactly one step.
    const int32_t first = undo.mUndo.GetCurrentIndex();
    EXPECT_LT(first, last);
    Events().Key(SDLK_z, true, true);  // auto-repeat
    Events().Update();
    EXPECT_EQ(undo.mUndo.GetCurrentIndex(), first - 1);
    Events().Update();  // held, no repeat: nothing
    EXPECT_EQ(undo.mUndo.GetCurrentIndex(), first - 1);
    Events().Key(SDLK_z, false);
    Events().Key(SDLK_LCTRL, false);
    Events().Update();

    // A quick chord, down and up again between two frames, undoes one step.
    for (SDL_Keycode key : {SDLK_LCTRL, SDLK_z})
        Events().Key(key, true);
    // Both presses and both releases are queued before the one update, so no key is down any more
    // when the game looks. The undo has to come from the press events and not from the state of
    // the keys.
    for (SDL_Keycode key : {SDLK_z, SDLK_LCTRL})
        Events().Key(key, false);
    Events().Update();
    EXPECT_EQ(undo.mUndo.GetCurrentIndex(), first - 2);
}

TEST_F(GameKeysTest, ADragOnTheSelectionWithRealMouseEventsRecordsOneUndoPoint)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    const VectorI start(640, 360);
    // The pointer is moved and one frame run first, because the world point under it is needed to
    // place the light.
    Events().MouseMove(start.mX, start.mY);
    Events().Update();
    // A copy, since the field follows the pointer during the drag.
    const VectorF from = test::OwnerOf<SceneEditorState>(holder).mMouseWorldPoint;
    // The light is moved in SCENE mode, as part of the selection, so the lock on lights is taken
    // off first.
    RuntimeOf(scene).mDrawOptions.mSceneEditLockLights = false;
    Light* light = ListsOf(scene).mLights.AddLight(true);
    ASSERT_TRUE(light);
    // The light's centre lies exactly under the pointer, so the press lands on it and, after the
    // drag, its position can be compared directly with the world point under the pointer.
    light->mPosition = from;
    light->SetRadius(3.0f);
    light->mIncludeInScene = true;
    light->mSelected = true;
    Events().Update();  // the selection's frame around the pointer
    // From the newest point of the history, so that a new point adds one.
    while (undo.mUndo.GetCount() > 0 && !undo.mUndo.IsCurrentLast())
        undo.mUndo.Delete(undo.mUndo.GetCount() - 1);
    // If the history held five points with the third as the current one, the loop above would
    // delete two, leaving 3 here, and the drag must then make it 4.
    const int32_t before = undo.mUndo.GetCount();

    Events().Button(SDL_BUTTON_LEFT, true);
    Events().Update();
    // Five moves of 12 by 6 pixels take the pointer from 640, 360 to 700, 390, with a frame after
    // each. The light moves over several frames, yet the whole drag may add just one undo point.
    for (int k = 1; k <= 5; ++k)
    {
        Events().MouseMove(start.mX + 12 * k, start.mY + 6 * k);
        Events().Update();
    }
    const VectorF to = test::OwnerOf<SceneEditorState>(holder).mMouseWorldPoint;
    Events().Button(SDL_BUTTON_LEFT, false);
    Events().Update();

    EXPECT_NEAR(light->mPosition.mX, to.mX, 1e-3);
    EXPECT_NEAR(light->mPosition.mY, to.mY, 1e-3);
    EXPECT_EQ(undo.mUndo.GetCount() - before, 1);
    EXPECT_EQ(undo.mUndoLabel, "TERRAIN - move selected objects");
    // Letting go of the button has to close the series, or the next change would be able to join
    // this one.
    EXPECT_FALSE(undo.mUndoSeriesOpen);
    // The light was added last, so it is the last entry. It has to go because the scene is shared.
    ListsOf(scene).mLights.DeleteAt(ListsOf(scene).mLights.GetCount() - 1);
}

TEST_F(GameKeysTest, ALightDraggedAndThenClonedInLightModeAreTwoUndoStepsNamedAsDone)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    EditModeOf(scene).mEditWhat = 6;  // LIGHT
    const VectorI start(640, 360);
    Events().MouseMove(start.mX, start.mY);
    Events().Update();
    const VectorF from = test::OwnerOf<SceneEditorState>(holder).mMouseWorldPoint;
    Light* light = ListsOf(scene).mLights.AddLight(true);
    ASSERT_TRUE(light);
    light->mPosition = from;
    light->SetRadius(3.0f);
    light->mIncludeInScene = true;
    Events().Update();
    // This point holds the light at its first position. The last Ctrl+Z of the test comes back to
    // it; without it the history would have no state with the light still unmoved.
    undo.SceneUndoSaveNow("before");
    while (undo.mUndo.GetCount() > 0 && !undo.mUndo.IsCurrentLast())
        undo.mUndo.Delete(undo.mUndo.GetCount() - 1);
    const int32_t before = undo.mUndo.GetCount();

    // Pressed on the light, dragged, let go.
    Events().Button(SDL_BUTTON_LEFT, true);
    Events().Update();
    for (int k = 1; k <= 5; ++k)
    {
        Events().MouseMove(start.mX + 12 * k, start.mY + 6 * k);
        Events().Update();
    }
    Events().Button(SDL_BUTTON_LEFT, false);
    Events().Update();
    // The later checks count lights and read index 0, so the test needs a scene that had no lights
    // of its own.
    ASSERT_EQ(ListsOf(scene).mLights.GetCount(), 1);
    Light* moved = ListsOf(scene).mLights.GetAt(0);
    // Only a clear move to the right is asked for here; the exact end of a drag is checked in the
    // test before.
    EXPECT_GT(moved->mPosition.mX, from.mX + 1.0f) << "the light did not follow the drag";
    EXPECT_EQ(undo.mUndo.GetCount() - before, 1);
    EXPECT_FALSE(undo.mUndoSeriesOpen);

    // A clone after the move is a step of its own, and Ctrl+Z names it.
    Events().Chord({SDLK_c});
    ASSERT_EQ(ListsOf(scene).mLights.GetCount(), 2) << "C cloned nothing";
    // The history now ends with the point before, the move and the clone. The first Ctrl+Z takes
    // back the clone alone, so the count falls from 2 to 1 while the light stays where it was
    // dragged.
    Events().Chord({SDLK_LCTRL, SDLK_z});
    EXPECT_EQ(test::OwnerOf<SceneStatusLine>(holder).mStatusMessage, "UNDO APPLIED > LIGHT - clone light");
    EXPECT_EQ(ListsOf(scene).mLights.GetCount(), 1);

    // One more Ctrl+Z takes the light back to where it was.
    Events().Chord({SDLK_LCTRL, SDLK_z});
    // The light is read through the list again instead of through an earlier pointer, so the check
    // does not rely on an undo keeping the same Light object.
    ASSERT_EQ(ListsOf(scene).mLights.GetCount(), 1);
    EXPECT_NEAR(ListsOf(scene).mLights.GetAt(0)->mPosition.mX, from.mX, 1e-3);
    EXPECT_NEAR(ListsOf(scene).mLights.GetAt(0)->mPosition.mY, from.mY, 1e-3);
    ListsOf(scene).mLights.DeleteAt(0);
    EditModeOf(scene).mEditWhat = 0;
    // The shared scene's history ends at its newest point again.
    while (undo.mUndo.GetCount() > 0 && !undo.mUndo.IsCurrentLast())
        undo.mUndo.Delete(undo.mUndo.GetCount() - 1);
}

TEST_F(GameKeysTest, BackFromTheMapThePlayersCameraIsAtThePlayZoom)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    ScenePlayers& players = test::OwnerOf<ScenePlayers>(holder);
    // The test leaves for the menu scene and comes back, which only makes sense if it starts in
    // the game scene.
    ASSERT_EQ(&holder, &mGame->mGameScene);
    Assembly* body = content.LoadAssemblyFromLibrary({});
    ASSERT_TRUE(body);
    Controller* player = players.AddController(body, true, true);
    ASSERT_TRUE(player);
    // It left for the map all the way out.
    player->mCamera.mZoom = player->mCamera.mZoomTarget = 100.0f;
    mGame->SetCurrentScene(&mGame->mMenuScene, false);
    // The way back is asked for through the flag and carried out by calling the switcher alone. No
    // full game update runs in between, so the zoom values below come from the switch and not from
    // a camera moving towards its target.
    mGame->mSwitchToGameScene = true;
    mGame->mSceneSwitcher->UpdateSceneSwitch();
    EXPECT_EQ(mGame->mCurrentScene, &holder);
    EXPECT_TRUE(StepOf(scene).mTransitionIn);
    // Zoom and target are both at the play value, so the camera is there at once and does not
    // travel in from 100.
    EXPECT_FLOAT_EQ(player->mCamera.mZoom, 1.28f);
    EXPECT_FLOAT_EQ(player->mCamera.mZoomTarget, 1.28f);
    EXPECT_LT(test::OwnerOf<SceneCameras>(holder).mGameCamera.mZoomTarget, 50.0f) << "the game camera shows the map";

    StepOf(scene).mTransitionIn = StepOf(scene).mTransitionOut = false;
    // The id is read while the body surely exists. Deleting the controller may take the body
    // along, so afterwards the pointer is only compared with what the list finds under the id, and
    // never followed.
    const int32_t id = body->mID;
    players.DeleteController(player);
    if (ListsOf(scene).mAssemblies.GetByID(id) == body)
        content.DeleteAssembly(body);
}

TEST_F(GameKeysTest, ZoomingOutFullyLeavesTheGameForTheMenuOnce)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneCameras& cameras = test::OwnerOf<SceneCameras>(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    ScenePlayers& players = test::OwnerOf<ScenePlayers>(holder);
    ASSERT_EQ(&holder, &mGame->mGameScene);
    // The script replaces the global slv_update by a table with a single callback that counts its
    // calls, so the test can tell how often the fade to the menu was announced.
    ASSERT_TRUE(
        RuntimeOf(scene).mLuaMan->RunString("fades = 0\nslv_update = {}\n"
                                            "function slv_update.on_start_fading_to_menu() fades = fades + 1 end",
                                            true));
    Assembly* body = content.LoadAssemblyFromLibrary({});
    ASSERT_TRUE(body);
    Controller* player = players.AddController(body, true, true);
    ASSERT_TRUE(player);
    // The wheel is mouse input, so this player is given the keyboard and the mouse.
    player->mHasKeyboardMouse = true;
    // Runs a chunk that leaves the counter on the Lua stack, reads it from the top and clears the
    // stack, so that repeated calls do not pile up values. lua_tointeger gives 0 for a value that
    // is no number, hence the separate check of the run.
    auto fades = [&] {
        EXPECT_TRUE(RuntimeOf(scene).mLuaMan->RunString("return fades", true));
        const int32_t n = int32_t(lua_tointeger(RuntimeOf(scene).mLuaMan->mLuaState, -1));
        RuntimeOf(scene).mLuaMan->ClearStack();
        return n;
    };
    Camera& camera = cameras.mGameCamera;

    // The wheel turned towards the player at the last zoom step.
    const int32_t id = body->mID;
    // Just short of 100, which the test above uses for all the way out, so a single notch has to
    // be enough.
    camera.mZoomTarget = 99.0f;
    // The due step is set by hand for the updates below and put back to 0 afterwards, so that
    // later tests do not inherit it.
    mGame->mClock.mStepsDue = 1;
    Events().Wheel(-1);
    Events().Update();
    EXPECT_TRUE(StepOf(scene).mTransitionOut);
    EXPECT_EQ(fades(), 1);
    // While the transition runs the check waits.
    camera.mZoomTarget = 99.0f;
    // The same zoom and the same notch as before: only the running transition differs, so a second
    // call of the callback would show up as 2.
    Events().Wheel(-1);
    Events().Update();
    EXPECT_EQ(fades(), 1);
    mGame->mClock.mStepsDue = 0;

    StepOf(scene).mTransitionOut = false;
    // The controller goes before the body it was made for.
    players.DeleteController(player);
    // The step drops an assembly without objects by itself.
    if (ListsOf(scene).mAssemblies.GetByID(id) == body)
        content.DeleteAssembly(body);
}

TEST_F(GameKeysTest, GameSpeedKeysAndEscape)
{
    EnterEditor();
    Events().Chord({SDLK_F2});  // back to play, the developer keys stay
    // A reference, so each check below reads the value the update has just set.
    int32_t& factor = mGame->mUpdate->mSpeedFactor;
    // Ctrl+F goes from 1 to 2 and back, and Ctrl+Shift+F from 1 to 10 and back, with either Ctrl
    // key.
    Events().Chord({SDLK_LCTRL, SDLK_f});
    EXPECT_EQ(factor, 2);
    Events().Chord({SDLK_RCTRL, SDLK_f});
    EXPECT_EQ(factor, 1);
    Events().Chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_f});
    EXPECT_EQ(factor, 10);
    Events().Chord({SDLK_RCTRL, SDLK_RSHIFT, SDLK_f});
    EXPECT_EQ(factor, 1);
    Events().Chord({SDLK_LCTRL, SDLK_f});
    // From 2 the fast chord does not go on to 10 but returns to 1: a game that is already sped up
    // is first brought back to normal.
    Events().Chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_f});
    EXPECT_EQ(factor, 1);
    Events().Chord({SDLK_LCTRL, SDLK_f});
    // Escape also ends the speed-up, here from 2.
    Events().Chord({SDLK_ESCAPE});
    EXPECT_EQ(factor, 1);
}

TEST_F(GameKeysTest, TenCtrlShiftGReturnToViewZeroAndViewThreeShowsOnlyImpulses)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    for (int press = 1; press <= 10; ++press)
    {
        Events().Chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_g});
        // SetUp starts at view 0, so nine presses give views 1 to 9 and the tenth wraps round to
        // 0.
        EXPECT_EQ(services.mPhysicsDebugView, press % 10) << press;
        if (press == 3)
        {
            EXPECT_TRUE(RuntimeOf(scene).mDrawOptions.mMOImpulses);
            EXPECT_FALSE(RuntimeOf(scene).mDrawOptions.mMOSprings);
            EXPECT_FALSE(RuntimeOf(scene).mDrawOptions.mJoints);
        }
    }
    // G alone is its own switch.
    EXPECT_FALSE(RuntimeOf(scene).mDrawOptions.mDebugSwitchG);
    // Pressed without Ctrl and Shift, the same key turns on a switch that the ten chords before
    // have left alone.
    Events().Chord({SDLK_g});
    EXPECT_TRUE(RuntimeOf(scene).mDrawOptions.mDebugSwitchG);
}

TEST_F(GameKeysTest, DrawOptionKeysWorkInPlayOnlyWithTheirSwitch)
{
    EnterEditor();
    // Leaving the editor again keeps the developer keys on, so in play it is only the switch for
    // draw keys that is missing.
    Events().Chord({SDLK_F2});
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    ASSERT_FALSE(EditModeOf(scene).mEditMode);
    // The terrain option is off after SetUp, so it stays off if the chord is ignored. The same
    // chord turns it on below, once Ctrl+Shift+8 has set mDebugKeysInPlay.
    Events().Chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_t});
    EXPECT_FALSE(RuntimeOf(scene).mDrawOptions.mTerrain);
    Events().Chord({SDLK_RCTRL, SDLK_RSHIFT, SDLK_8});
    ASSERT_TRUE(RuntimeOf(scene).mDrawOptions.mDebugKeysInPlay);
    Events().Chord({SDLK_RCTRL, SDLK_RSHIFT, SDLK_t});
    EXPECT_TRUE(RuntimeOf(scene).mDrawOptions.mTerrain);
}

TEST_F(GameKeysTest, PPausesAndResumesAndTheResumePhaseRunsOutInThreeFrames)
{
    SceneCore& scene = Core();
    // SetUp does not touch mPaused, so the test sets its own start.
    StepOf(scene).mPaused = false;
    Events().Chord({SDLK_p});
    ASSERT_TRUE(StepOf(scene).mPaused);
    // Sent by hand to read the counter in the very frame of the press. It is 3 there, 2 after the
    // frame of the release and 0 after two more.
    Events().Key(SDLK_p, true);
    Events().Update();
    EXPECT_FALSE(StepOf(scene).mPaused);
    EXPECT_EQ(StepOf(scene).mResumeFrames, 3);
    Events().Key(SDLK_p, false);
    Events().Update();
    EXPECT_EQ(StepOf(scene).mResumeFrames, 2) << "one a frame";
    Events().Update();
    Events().Update();
    EXPECT_EQ(StepOf(scene).mResumeFrames, 0) << "\"UNPAUSING...\" is gone";
    // The next press pauses again at once.
    Events().Chord({SDLK_p});
    EXPECT_TRUE(StepOf(scene).mPaused);
    // TearDown leaves the pause alone, so it is lifted here for the tests that follow.
    StepOf(scene).mPaused = false;
    StepOf(scene).mResumeFrames = 0;
}

TEST_F(GameKeysTest, OPausesAGameSceneButNeverTheMenuScene)
{
    EnterEditor();
    Events().Chord({SDLK_F2});
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    // The flag alone makes the current scene count as the menu scene; no switch of scenes is
    // needed.
    StepOf(scene).mIsMenuScene = true;
    Events().Chord({SDLK_o});
    EXPECT_FALSE(StepOf(scene).mPaused);
    StepOf(scene).mIsMenuScene = false;
    Events().Chord({SDLK_o});
    EXPECT_TRUE(StepOf(scene).mPaused);
    // While paused, O asks for one step.
    Events().Key(SDLK_o, true);
    // The request is read while O is still down, right after the frame that took the press.
    Events().Update();
    EXPECT_TRUE(mGame->mUpdate->mSingleStepRequested);
    Events().Key(SDLK_o, false);
    Events().Update();
    StepOf(scene).mPaused = false;
}

TEST_F(GameKeysTest, TheEditCameraFollowsItsTargetsFrameByFrameInEditModeOnly)
{
    FrameClock& clock = mGame->mClock;
    const float frameTime = clock.mFrameTime;
    // A fixed frame time makes the camera's movement the same on every machine. The clock belongs
    // to the shared game, so the old value is put back at the end.
    clock.mFrameTime = 0.05f;
    Camera& camera = Part<SceneCameras>().mEditCamera;
    // The camera starts at 0, far from its target at 400, so even a small step during play would
    // show in the check of the position.
    camera.Reset();
    camera.mPositionTarget = VectorF(400.0f, -300.0f);
    camera.mZoomTarget = 5.0f;
    // In play the edit camera stays where it is.
    Events().Update();
    EXPECT_FLOAT_EQ(camera.mPosition.mX, 0.0f);

    EnterEditor();
    // Sixty frames of 0.05 s are three seconds of camera time, enough to come within 1 of the
    // target.
    for (int i = 0; i < 60; ++i)
        Events().Update();
    EXPECT_NEAR(camera.mPosition.mX, 400.0f, 1.0f);
    EXPECT_NEAR(camera.mPosition.mY, -300.0f, 1.0f);
    EXPECT_NEAR(camera.mZoom, 5.0f, 0.01f);
    // The view drawn is the camera's.
    EXPECT_NEAR(camera.mViewRect.GetCenter().mX, 400.0f, 1.0f);

    // The wheel towards the user zooms out; the arrows pan.
    Events().Wheel(-1);
    Events().Key(SDLK_RIGHT, true);
    for (int i = 0; i < 60; ++i)
        Events().Update();
    Events().Key(SDLK_RIGHT, false);
    Events().Update();
    // One notch multiplies the zoom by 1.25: 5 becomes 6.25. The wheel turns once while the arrow
    // is held for all sixty frames.
    EXPECT_NEAR(camera.mZoom, 6.25f, 0.01f);
    EXPECT_GT(camera.mPosition.mX, 410.0f);
    clock.mFrameTime = frameTime;
}

TEST_F(GameKeysTest, TheEditCameraZoomStaysWithinItsLimits)
{
    EnterEditor();
    Camera& camera = Part<SceneCameras>().mEditCamera;
    // At the 1.25 a notch seen in the test above, the whole range from 0.15 to 100 takes about 30
    // notches, so 40 run past the end wherever the camera starts.
    for (int i = 0; i < 40; ++i)
    {
        Events().Wheel(-1);
        Events().Update();
    }
    EXPECT_FLOAT_EQ(camera.mZoomTarget, 100.0f);
    for (int i = 0; i < 40; ++i)
    {
        Events().Wheel(1);
        Events().Update();
    }
    EXPECT_FLOAT_EQ(camera.mZoomTarget, 0.15f);
    // Without Ctrl, Z is no undo but sets the zoom target to 1.28, the value the players' camera
    // has in play.
    Events().Chord({SDLK_z});
    EXPECT_FLOAT_EQ(camera.mZoomTarget, 1.28f);
}

TEST_F(GameKeysTest, TheBlueprintEditorZoomStaysWithinItsLimits)
{
    EnterEditor();
    EditWindowMan& windows = mGame->mEditWindows;
    Events().Chord({SDLK_F4});
    EditWindow* editor = windows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->mVisible);
    // The wheel has to reach this window and not the scene's camera, so it gets the focus and the
    // pointer is moved to it.
    windows.FocusWindow(windows.IndexOf(editor));
    const VectorI inside(editor->mLeft + 50, editor->mTop - 100);
    Events().MouseMove(inside.mX, inside.mY);
    for (int i = 0; i < 40; ++i)
    {
        Events().Wheel(-1);
        Events().Update();
        // The focus is set again after each frame, so the next notch still goes to the editor if
        // the update has moved it.
        windows.FocusWindow(windows.IndexOf(editor));
    }
    EXPECT_FLOAT_EQ(editor->mCamera.mZoom, 1.0f);
    for (int i = 0; i < 60; ++i)
    {
        Events().Wheel(1);
        Events().Update();
        windows.FocusWindow(windows.IndexOf(editor));
    }
    // This window has limits of its own, 0.03 to 1, apart from the 0.15 to 100 of the scene's edit
    // camera.
    EXPECT_FLOAT_EQ(editor->mCamera.mZoom, 0.03f);
}

TEST_F(GameKeysTest, WithoutInputDevicesNoKeyActs)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneEditorState& editorState = test::OwnerOf<SceneEditorState>(holder);
    // A request left over from an earlier frame: the update has to clear it even when there is no
    // input to read.
    editorState.mEditInput.mReqInsert = true;
    GameInput* saved = gGameInput;
    // The update is called directly, since the event helper works through the input that is
    // missing here. The pointer is put back right after this one call, before any check can end
    // the test.
    gGameInput = nullptr;
    mGame->mUpdate->Update();
    gGameInput = saved;
    EXPECT_TRUE(EditModeOf(scene).mEditMode);
    EXPECT_FALSE(editorState.mEditInput.mReqInsert);
    EXPECT_FALSE(editorState.mEditInput.mLeftDown);
    EXPECT_FALSE(editorState.mEditInput.mCtrl);
    EXPECT_EQ(EditModeOf(scene).mEditWhat, 0);
    EXPECT_EQ(editorState.mEditInput.UpdateKeys(nullptr, 5), 11);
}

TEST_F(GameKeysTest, KeysThatNeedAMissingObjectDoNothing)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    BlueprintEditLoads& blueprintLoads = test::OwnerOf<BlueprintEditLoads>(holder);
    // Ctrl+B with no object of an assembly selected.
    const Assembly* edited = EditModeOf(scene).mEditAssembly;
    // Nothing is selected, so the chord has no blueprint to open: the mode, the edited assembly
    // and the pending load must stay as they were.
    Events().Chord({SDLK_LCTRL, SDLK_b});
    EXPECT_EQ(EditModeOf(scene).mEditWhat, 0);
    EXPECT_EQ(EditModeOf(scene).mEditAssembly, edited);
    EXPECT_FALSE(blueprintLoads.mPendingBlueprintLoad);
    // I with no local player.
    Events().Chord({SDLK_F2});
    mGame->mClock.mStepsDue = 1;
    Events().Chord({SDLK_i});
    mGame->mClock.mStepsDue = 0;
    EXPECT_FALSE(EditModeOf(scene).mEditMode);
}

// B: the selected object's blueprint in the blueprint library window, on the
// tab of the first library that has it (downloaded, workshop, the player's).
TEST_F(GameKeysTest, BShowsTheSelectedObjectsBlueprintInTheFirstLibraryThatHasIt)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    test::TempDataFolder folder;
    // The same blueprint lies in the player's own library and in the workshop one, while the
    // downloaded one is empty. The search has to pass over the empty library and stop at the
    // workshop, before it reaches the player's.
    folder.WriteFile("Own/Rover.png", test::PackedBlueprintBytes("Rover"));
    folder.WriteFile("Workshop/Rover.png", test::PackedBlueprintBytes("Rover"));
    folder.MakeFolder("Downloaded");
    FileLibrary own, workshop, downloaded;
    const std::u16string root = folder.DrivePath().substr(5) + u"\\";
    own.Load(root + u"Own", u"*.png");
    workshop.Load(root + u"Workshop", u"*.png");
    downloaded.Load(root + u"Downloaded", u"*.png");
    // The globals point at local objects until the end of the test, where they must be cleared
    // before the libraries are destroyed.
    gBlueprintLib = &own;
    gWorkshopBPLib = &workshop;
    gDownloadedBPLib = &downloaded;

    Assembly* assembly = content.LoadAssemblyFromLibrary({});
    ASSERT_TRUE(assembly);
    // This name ties the assembly to Rover.png. B gets to it from the selected object through
    // mAssemblyLinked.
    assembly->mBlueprint.mName = "Rover";
    MO* mo = content.AddMO(false);
    ASSERT_TRUE(mo);
    mo->mAssemblyLinked = assembly;
    // The new object is the last in the list, so count - 1 is its index.
    ListsOf(scene).mMOs.selected = ListsOf(scene).mMOs.count - 1;
    EditWindow* library = mGame->mEditWindows.GetWindowOfKind(EditWindow::KindBlueprintLibrary);
    ASSERT_TRUE(library);
    // Takes away whatever script was waiting, so that the searches below see only what B has
    // queued.
    library->TakeQueuedScript();
    SceneEditorCalls editor;
    // The hooks are a local object too, so they are set for this one key press only.
    SetSceneEditorHooks(&editor);

    Events().Chord({SDLK_b});
    SetSceneEditorHooks(nullptr);
    EXPECT_TRUE(library->mVisible);
    EXPECT_EQ(workshop.GetSelectedName(), "Rover.png");
    // Tab 1 is the workshop, second after the downloaded library at 0. In the script the dot of
    // the file name is written as %2E.
    EXPECT_NE(library->mQueuedScript.find("tab_show_lib(1);"), std::string::npos) << library->mQueuedScript;
    EXPECT_NE(library->mQueuedScript.find("workshopbplib.select_file('Rover%2Epng');"), std::string::npos);
    EXPECT_EQ(EditModeOf(scene).mEditAssembly->GetName(), "") << "B opens nothing for editing";

    // The object is unlinked and the selection cleared before the deletions, so neither a link to
    // a deleted assembly nor the index of a deleted object is left in the shared scene.
    mo->mAssemblyLinked = nullptr;
    ListsOf(scene).mMOs.selected = -1;
    content.DeleteMO(mo);
    content.DeleteAssembly(assembly);
    gBlueprintLib = gWorkshopBPLib = gDownloadedBPLib = nullptr;
}

TEST_F(GameKeysTest, HighlightTimersCountDownByScaledFrameTimeOnlyInEditMode)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    MO* mo = ListsOf(scene).mMOs.AddNew();
    ASSERT_TRUE(mo);
    FrameClock& clock = mGame->mClock;
    const float frameTime = clock.mFrameTime;
    clock.mFrameTime = 0.02f;
    clock.mTimeScale = 2.0f;
    mo->mOutlineFlashTime = 1.0f;
    Events().Update();
    EXPECT_EQ(mo->mOutlineFlashTime, 1.0f) << "not while playing";
    EnterEditor();
    // Set again because entering the editor has already run frames in edit mode, which count the
    // timer down.
    mo->mOutlineFlashTime = 1.0f;
    Events().Update();
    // The timer loses the frame time divided by the time scale: 0.02 / 2 = 0.01, so 1.0 becomes
    // 0.99. The flash thus lasts equally long at any game speed.
    EXPECT_FLOAT_EQ(mo->mOutlineFlashTime, 0.99f);
    // It may end below 0: nothing clamps it.
    mo->mOutlineFlashTime = 0.005f;
    // The same 0.01 is taken from 0.005, which leaves about -0.005.
    Events().Update();
    EXPECT_LT(mo->mOutlineFlashTime, 0.0f);
    clock.mFrameTime = frameTime;
    clock.mTimeScale = 1.0f;
    content.DeleteMO(mo);
}

TEST_F(GameKeysTest, TheResetKeysPreviewTheActivityWhileItIsEdited)
{
    EnterEditor();
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    const struct
    {
        const char* name;
        std::initializer_list<SDL_Keycode> keys;
    } cases[] = {
        {"X", {SDLK_x}},
        {"Ctrl+X", {SDLK_LCTRL, SDLK_x}},
        {"Ctrl+Shift+F9", {SDLK_LCTRL, SDLK_LSHIFT, SDLK_F9}},
    };
    for (const auto& c : cases)
    {
        // The state is set to the opposite of what is expected, in each round anew, so that each
        // chord has to change all of it by itself.
        EditModeOf(scene).mEditWhat = 8;
        StepOf(scene).mPaused = true;
        StepOf(scene).mStepOnce = false;
        mGame->mResetRequested = false;
        Events().Chord(c.keys);
        // Back to the scene, unpaused with one step, and reset while the editor stays open.
        EXPECT_EQ(EditModeOf(scene).mEditWhat, 0) << c.name;
        EXPECT_FALSE(StepOf(scene).mPaused) << c.name;
        EXPECT_TRUE(StepOf(scene).mStepOnce) << c.name;
        EXPECT_EQ(StepOf(scene).mResumeFrames, 3) << c.name;
        EXPECT_TRUE(mGame->mResetRequested) << c.name;
        EXPECT_TRUE(EditModeOf(scene).mEditMode) << c.name;
    }
    // The reset was only asked for, not carried out. The request is dropped here so that it does
    // not reach the next test.
    mGame->mResetRequested = false;
    StepOf(scene).mResumeFrames = 0;
    StepOf(scene).mStepOnce = false;
}

TEST_F(GameKeysTest, LeftCtrlZeroWritesTheMemoryLogOnlyWithTheEditorKeys)
{
    // The developer keys are still off here, so the chord must do nothing.
    Events().Chord({SDLK_LCTRL, SDLK_0});
    EXPECT_EQ(mFrame.mMemoryLogs, 0);
    EnterEditor();
    Events().Chord({SDLK_LCTRL, SDLK_0});
    EXPECT_EQ(mFrame.mMemoryLogs, 1);
    // The count stays at 1: the right Ctrl key does not write the log, unlike the speed keys,
    // which take either one.
    Events().Chord({SDLK_RCTRL, SDLK_0});
    EXPECT_EQ(mFrame.mMemoryLogs, 1);
}

}  // namespace
}  // namespace SLV
