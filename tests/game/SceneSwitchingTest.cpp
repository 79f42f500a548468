// Scene loads, switches and the restart on the shared game, asked for from
// real Lua through slv.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameDriver.h"
#include "game/SceneSwitcher.h"
#include "script/LuaMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Asks for scene loads, switches and a restart mostly by running Lua in the game scene's state,
// then calls the scene switcher or the frame driver by hand and checks what became of the request.
// A Lua call only leaves a request behind; UpdateSceneSwitch acts on it, and a load must be taken
// before a waiting switch can go on. The tests work on one shared game, so SetUp clears leftover
// requests and tests put back the scene state they change.
class SceneSwitchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        test::ClearSceneLoads(*mGame);
        mGame->mRestartRequested = false;
        mGame->mNoFadeInOnNextSwitchToGameScene = false;
        // A transition flag left set by an earlier test would make the later checks on fading in
        // or out pass or fail for the wrong reason.
        StepOf(test::CoreOf(mGame->mGameScene)).mTransitionIn = StepOf(test::CoreOf(mGame->mGameScene)).mTransitionOut =
            false;
    }
    // Some tests make the menu scene current; the shared game outlives them, so the pointer goes
    // back to the game scene.
    void TearDown() override { mGame->mCurrentScene = &mGame->mGameScene; }
    // ASSERT_TRUE needs a function returning void. A failure here leaves this helper only, and the
    // calling test runs on.
    void Run(const std::string& script)
    {
        // The game scene is the one set up: its state runs the scripts.
        ASSERT_TRUE(RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan->RunString(script, true)) << script;
    }
    // Evaluates the expression into the Lua global "answer" and reads it back as text. Nil, false
    // and numbers all come out as false here, because only the text "true" counts.
    bool Answer(const std::string& expression)
    {
        LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
        lua.RunString("answer = " + expression, true);
        lua.RunString("return tostring(answer)", true);
        std::string text;
        // GetError hands over the string that the chunk just returned, so it must follow that
        // RunString directly.
        lua.GetError(text);
        return text == "true";
    }

    SLVGame* mGame = nullptr;
};

// Three updates trace the order: the first turns the name into a file to load, the second finds
// that load not yet taken and waits, the third comes after the load was taken and makes the
// switch.
TEST_F(SceneSwitchingTest, ALoadAndASwitchInOneUpdateSwitchAfterTheLoad)
{
    SLVGame& game = *mGame;
    game.mCurrentScene = &game.mMenuScene;
    Run("slv:LoadGameScene('Elsewhere', false, false) slv:SwitchToGameScene()");
    // The Lua call has only recorded the name; no file is looked up until the update.
    EXPECT_EQ(game.mSceneSwitcher->GetPendingSceneName(), "Elsewhere");
    game.mSceneSwitcher->UpdateSceneSwitch();
    EXPECT_EQ(game.mCurrentScene, &game.mMenuScene);
    EXPECT_EQ(game.mSceneSwitcher->PendingSceneLoad().mFile, u"Elsewhere.png");
    EXPECT_TRUE(game.mSwitchToGameScene);
    // Still waiting while the main loop has the load in hand.
    game.mSceneSwitcher->UpdateSceneSwitch();
    EXPECT_EQ(game.mCurrentScene, &game.mMenuScene);
    // The test takes the load here in place of the main loop, which is what releases the waiting
    // switch.
    EXPECT_EQ(game.mSceneSwitcher->TakeSceneLoad(), u"Elsewhere.png");
    game.mSceneSwitcher->UpdateSceneSwitch();
    EXPECT_EQ(game.mCurrentScene, &game.mGameScene);
    EXPECT_FALSE(game.mSwitchToGameScene);
    // SetUp cleared the flag that suppresses the fade, so arriving in the game scene starts a fade
    // in.
    EXPECT_TRUE(StepOf(test::CoreOf(game.mGameScene)).mTransitionIn);
}

TEST_F(SceneSwitchingTest, LoadingTheSameSceneOnlyIfDifferentLoadsNothing)
{
    SLVGame& game = *mGame;
    // The name comes from the scene itself, so the request is certain to match what is loaded.
    // With true as second argument such a request is not even recorded.
    const std::string name = test::OwnerOf<SceneIdentity>(game.mGameScene).GetSceneFileName();
    Run("slv:LoadGameScene('" + name + "', true, false)");
    EXPECT_EQ(game.mSceneSwitcher->GetPendingSceneName(), "");
    game.mSceneSwitcher->UpdateSceneSwitch();
    EXPECT_EQ(game.mSceneSwitcher->PendingSceneLoad().mFile, u"");
    EXPECT_TRUE(game.mSceneSwitcher->PendingSceneLoad().mScene.empty());
}

TEST_F(SceneSwitchingTest, SwitchingToTheMenuWhileEditingIsDropped)
{
    SLVGame& game = *mGame;
    EditModeOf(test::CoreOf(game.mGameScene)).mEditMode = true;
    Run("slv:SwitchToMenuScene()");
    game.mSceneSwitcher->UpdateSceneSwitch();
    // The request is cleared, not put off, so ending edit mode later does not cause a belated
    // switch.
    EXPECT_FALSE(game.mSwitchToMenuScene);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mGameScene)).mTransitionOut);
    EditModeOf(test::CoreOf(game.mGameScene)).mEditMode = false;
    Run("slv:SwitchToMenuScene()");
    game.mSceneSwitcher->UpdateSceneSwitch();
    // The same call outside edit mode does start the fade out, which shows that edit mode alone
    // held back the first one.
    EXPECT_TRUE(StepOf(test::CoreOf(game.mGameScene)).mTransitionOut);
}

TEST_F(SceneSwitchingTest, OnlyTheStepMayResetTheUserConfiguration)
{
    SLVGame& game = *mGame;
    Run("slv:ResetUserConfig()");
    EXPECT_FALSE(game.mRestartRequested);
    // Set by hand to stand for a script running inside the update step. Outside it the call above
    // raises no Lua error but asks for nothing.
    game.mInLuaUpdate = true;
    Run("slv:ResetUserConfig()");
    game.mInLuaUpdate = false;
    EXPECT_TRUE(game.mRestartRequested);
}

TEST_F(SceneSwitchingTest, LoadedAndPlayingOnlyAfterTheFirstStep)
{
    SLVGame& game = *mGame;
    const std::string name = test::OwnerOf<SceneIdentity>(game.mGameScene).GetSceneFileName();
    // Frame and time at zero imitate a scene that is loaded but has not stepped yet.
    StepOf(test::CoreOf(game.mGameScene)).mFrame = 0;
    StepOf(test::CoreOf(game.mGameScene)).mTime = 0.0f;
    EXPECT_FALSE(Answer("slv:GetGameSceneLoadedAndPlaying('" + name + "')"));
    StepOf(test::CoreOf(game.mGameScene)).mFrame = 1;
    StepOf(test::CoreOf(game.mGameScene)).mTime = 0.01f;
    EXPECT_TRUE(Answer("slv:GetGameSceneLoadedAndPlaying('" + name + "')"));
    EXPECT_FALSE(Answer("slv:GetGameSceneLoadedAndPlaying('other')"));
}

TEST_F(SceneSwitchingTest, ARestartStartsAfreshAndDrawsNothing)
{
    SLVGame& game = *mGame;
    UserConfig config;
    config.mSaveEnabled = true;
    // The process id keeps test runs at the same time from sharing one configuration file.
    const std::string name = "restart-test-" + std::to_string(getpid());
    config.mEulaAccepted = true;
    ASSERT_TRUE(config.Save(name, true, false));
    const std::u16string path = UserConfig::GetConfigPath(name);
    ASSERT_TRUE(FileExists(path));

    // A scene name that tries to end the literal stays a name.
    const std::string hostile = "x') deleted = 'code' --\"]]";
    NamesOf(test::CoreOf(game.mGameScene)).mFileName = hostile;
    Run("deleted = nil save = {delete = function(n) deleted = n end}");
    // Edit mode ends with the editor's lists emptied.
    EditModeOf(test::CoreOf(game.mGameScene)).mEditMode = true;
    ListsOf(test::CoreOf(game.mGameScene)).mActiveFragmentPoints.Add(VectorF(1, 2));
    game.mRestartRequested = true;
    std::vector<FrameStep> steps;
    // The list reaches the observer through the user pointer, as the lambda captures nothing. It
    // is a local, so the observer is removed right after Run.
    game.mFrameDriver->mStepObserverUser = &steps;
    game.mFrameDriver->mStepObserver = [](FrameStep step, void* user) {
        static_cast<std::vector<FrameStep>*>(user)->push_back(step);
    };
    game.mFrameDriver->Run();
    game.mFrameDriver->mStepObserver = nullptr;

    // Restart is the only step reported, so no update or drawing step ran before Run returned.
    EXPECT_EQ(steps, std::vector<FrameStep>{FrameStep::Restart});
    EXPECT_TRUE(game.mRestarted);
    EXPECT_FALSE(FileExists(path));
    // The reset reaches the configuration object in memory as well as the file on disk.
    EXPECT_FALSE(config.mEulaAccepted);
    EXPECT_EQ(game.mSceneSwitcher->PendingSceneLoad().mFile, u"Roduriv");
    EXPECT_EQ(game.mCurrentScene, &game.mGameScene);
    EXPECT_FALSE(EditModeOf(test::CoreOf(game.mGameScene)).mEditMode);
    EXPECT_EQ(ListsOf(test::CoreOf(game.mGameScene)).mActiveFragmentPoints.count, 0);
    LuaMan& lua = *RuntimeOf(test::CoreOf(game.mGameScene)).mLuaMan;
    lua.RunString("return deleted", true);
    std::string deleted;
    lua.GetError(deleted);
    // Pasted unescaped into a quoted literal, the name would end it at its quote and the rest
    // would run as code, leaving another value in "deleted".
    EXPECT_EQ(deleted, hostile);
    NamesOf(test::CoreOf(game.mGameScene)).mFileName.clear();
    game.mRestarted = false;
}

// The menu scene's activation hook runs when it becomes current by a switch,
// once, in its own Lua state.
TEST_F(SceneSwitchingTest, TheMenuSceneActivationHookRunsWhenItBecomesCurrent)
{
    SLVGame& game = *mGame;
    LuaMan& menu = *RuntimeOf(test::CoreOf(game.mMenuScene)).mLuaMan;
    // The menu's Lua state may be closed in the shared game; it is opened for this test and closed
    // again only if it was closed before.
    const bool wasOpen = menu.IsOpen();
    if (!wasOpen)
        menu.Open();
    ASSERT_TRUE(menu.RunString("activated = 0 slv_update = slv_update or {} "
                               "slv_update.on_activate_menu_scene = function() activated = activated + 1 end",
                               true));
    auto activated = [&] {
        menu.RunString("return tostring(activated)", true);
        std::string text;
        menu.GetError(text);
        return text;
    };
    game.mCurrentScene = &game.mGameScene;
    // With false as second argument the scene becomes current without the hook, so the counter
    // stays at 0.
    game.SetCurrentScene(&game.mMenuScene, false);
    EXPECT_EQ(activated(), "0");
    // Going back to the game scene first makes the next call a real change of scene.
    game.SetCurrentScene(&game.mGameScene, true);
    game.SetCurrentScene(&game.mMenuScene, true);
    EXPECT_EQ(activated(), "1");
    game.SetCurrentScene(&game.mMenuScene, true);  // already current
    EXPECT_EQ(activated(), "1");
    menu.RunString("slv_update.on_activate_menu_scene = nil", true);
    if (!wasOpen)
        menu.Close();
}

// Before a day-light bake the reset scene runs one second of steps.
TEST_F(SceneSwitchingTest, SettlingRunsOneSecondOfStepsOnTheCurrentScene)
{
    SLVGame& game = *mGame;
    Scene& scene = game.mGameScene;
    game.mCurrentScene = &scene;
    SceneCore& core = test::CoreOf(scene);
    // Frequency and pause state belong to the shared scene and are put back at the end.
    const float frequency = StepOf(core).mPhysicsFrequency;
    const bool paused = StepOf(core).mPaused;
    StepOf(core).mPaused = false;
    Run("steps = 0 slv_update = slv_update or {} slv_update.update = function() steps = steps + 1 end");
    // At 60 steps a second one second is 60 steps; at 30.4 it is 30, so the fraction adds no extra
    // step.
    for (const auto& [given, expected] : {std::pair{60.0f, "60"}, std::pair{30.4f, "30"}})
    {
        StepOf(core).mPhysicsFrequency = given;
        Run("steps = 0");
        game.mSceneSwitcher->SettleScene();
        EXPECT_TRUE(Answer("steps == " + std::string(expected))) << given;
    }
    // Without this the counting hook would keep running in later tests that step the scene.
    Run("slv_update.update = nil");
    StepOf(core).mPhysicsFrequency = frequency;
    StepOf(core).mPaused = paused;
}

}  // namespace
}  // namespace SLV
