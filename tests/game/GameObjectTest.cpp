// The game object's own operations and the engine tuning methods, reached
// through the scripts' "slv" on the shared game object.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/EngineTuning.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintEditLoads.h"
#include "physics/MO.h"
#include "render/TextureFileLinks.h"
#include "script/LuaMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// ASSERT needs a function returning void and leaves this helper alone, so the calling test goes on
// after a failed script. The script runs in the Lua state of the scene given, which decides the
// scene its slv calls act from.
void RunLua(SceneCore& scene, const std::string& text)
{
    ASSERT_TRUE(RuntimeOf(scene).mLuaMan->RunString(text, true)) << text;
}

// Runs the expression as a chunk that returns it and reads the top of the stack. lua_tonumber
// gives 0 for a boolean, so callers turn one into a number with "and 1 or 0". The value is copied
// before the stack is cleared, and clearing keeps results from piling up.
double LuaNumber(SceneCore& scene, const std::string& expression)
{
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    EXPECT_TRUE(lua.RunString("return " + expression, true)) << expression;
    const double value = lua_tonumber(lua.mLuaState, -1);
    lua.ClearStack();
    return value;
}

TEST(GameObject, ScenesAndTheirNames)
{
    SLVGame& game = test::SharedGame();
    EXPECT_EQ(NamesOf(test::CoreOf(game.mSceneForPreloading)).mName, "SceneForPreloading");
    EXPECT_EQ(NamesOf(test::CoreOf(game.mSceneForLoadingEngine)).mName, "mSceneForLoadingEngine");
    EXPECT_EQ(NamesOf(test::CoreOf(game.mCopyScene)).mName, "mCopyScene");
    EXPECT_EQ(NamesOf(test::CoreOf(game.mSFScene)).mName, "mSFScene");
    EXPECT_TRUE(StepOf(test::CoreOf(game.mMenuScene)).mIsMenuScene);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mGameScene)).mIsMenuScene);
    // A fresh game object starts on its game scene.
    SLVGame fresh;
    EXPECT_EQ(fresh.GetCurrentScene(), &fresh.mGameScene);
    // The default hook tests the table and then the function before calling, so a scene without
    // either runs it with no Lua error.
    EXPECT_EQ(fresh.mBuildHookScript, "if slv_update then if slv_update.build then slv_update.build() end end");
}

// The texture manager's reloads and removals reach the blueprints edited in
// both the game scene and the menu scene.
TEST(GameObject, TextureFileChangesReachTheGameAndMenuScenes)
{
    SLVGame& game = test::SharedGame();
    const std::u16string file = u"Rocks\\Stone.png";
    // Both links take the same kind of argument and must have the same effect, so one body checks
    // them in turn.
    for (auto* link : {gTextureFileLinks.reloaded, gTextureFileLinks.unloaded})
    {
        ASSERT_NE(link, nullptr);
        // The list is new for each link, because clearing the blueprint below may free the entries
        // of the round before.
        std::vector<BlueprintMO*> entries;
        for (Scene* scene : {&game.mGameScene, &game.mMenuScene})
        {
            test::OwnerOf<BlueprintEditLoads>(*scene).ClearBlueprintForEditing();
            ASSERT_NE(EditModeOf(test::CoreOf(*scene)).mEditAssembly, nullptr);
            BlueprintMO* entry = EditModeOf(test::CoreOf(*scene)).mEditAssembly->mBlueprint.mMOs.AddNew();
            entry->mTextureFile = "Rocks\\Stone.png";
            entries.push_back(entry);
        }
        // The link gets the path as UTF-16 while the blueprints hold it as a narrow string; the
        // two must still be matched, in both scenes at once.
        link(file);
        for (const BlueprintMO* entry : entries)
            EXPECT_TRUE(entry->mTextureChanged);
    }
    for (Scene* scene : {&game.mGameScene, &game.mMenuScene})
    {
        // The edit assembly is deleted through its scene and the pointer cleared after it, so the
        // shared scenes keep no pointer to a deleted object.
        test::OwnerOf<SceneContent>(*scene).DeleteAssembly(EditModeOf(test::CoreOf(*scene)).mEditAssembly);
        EditModeOf(test::CoreOf(*scene)).mEditAssembly = nullptr;
    }
}

TEST(GameObject, MicroPauseFrameRateAndResizeCountdown)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    // The pause is clamped to 0 through 1, so -1 gives 0 and 5 gives 1. In Lua 0/0 is not a
    // number; it is stored as 0 and leaves a message.
    const std::pair<const char*, float> pauses[] = {{"-1", 0.0f}, {"5", 1.0f}, {"0.25", 0.25f}, {"0/0", 0.0f}};
    for (const auto& [argument, stored] : pauses)
    {
        // None of the cases expects 0.5, so a call that changed nothing would fail.
        game.mClock.mMicroPause = 0.5f;
        RunLua(scene, std::string("slv:MicroPause(") + argument + ")");
        EXPECT_FLOAT_EQ(game.mClock.mMicroPause, stored) << argument;
    }
    // The case that is not a number comes last in the table, so its message is still the last
    // error here.
    EXPECT_NE(SLVLogger::GetLastError().find("MicroPause"), std::string::npos);
    game.mClock.mMicroPause = 0.0f;

    game.mClock.mSmoothedFPS = 59.5f;
    // The smoothed rate is rounded for scripts: 59.5 is given as 60.
    EXPECT_EQ(LuaNumber(scene, "slv:GetCurrentFPS()"), 60.0);

    // The second request comes while the first is pending and does not replace it, so the size
    // stays 800 wide. One request is answered with true five times and then runs out.
    game.mWindow.RequestResizeWindow(800, 600);
    game.mWindow.RequestResizeWindow(640, 480);
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_TRUE(game.mWindow.TakeResizeWindowRequest()) << pass;
    EXPECT_FALSE(game.mWindow.TakeResizeWindowRequest());
    EXPECT_EQ(game.mWindow.mPendingSize.mX, 800);
}

TEST(GameObject, TheClockSeedsTheGamesGenerator)
{
    struct Case
    {
        int hour, minute, second;
        int32_t seed;
    };
    // The seed is (hour + 1) * (minute + 1) * (second + 1): midnight gives 1, 23:59:59 gives 24 *
    // 60 * 60 = 86400, and 12:30:05 gives 13 * 31 * 6 = 2418. Adding 1 keeps the seed from being
    // 0, a state that a multiplicative generator can never leave.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{23, 59, 59, 86400}, Case{12, 30, 5, 13 * 31 * 6}})
    {
        RandomGenerator random;
        SeedFromClock(random, c.hour, c.minute, c.second);
        EXPECT_EQ(random.GetSeed(), c.seed) << c.hour << ":" << c.minute << ":" << c.second;
        // One Park-Miller step from the seed.
        EXPECT_EQ(random.GetState(), int32_t((int64_t(c.seed) * 16807) % 2147483647));
    }
    // Two games started in the same second draw the same numbers.
    RandomGenerator a, b;
    SeedFromClock(a, 8, 15, 42);
    SeedFromClock(b, 8, 15, 42);
    EXPECT_EQ(a.GetRandomI(1000000), b.GetRandomI(1000000));
}

TEST(GameObject, TestSwitchSetsTheElasticityOfTheCurrentScenesObjectsOnly)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    Scene& otherHolder = game.mMenuScene;
    SceneCore& other = test::CoreOf(otherHolder);
    ListsOf(other).mMOs.Init(16);
    MO* here = ListsOf(scene).mMOs.Add(-1);
    MO* there = ListsOf(other).mMOs.Add(-1);
    ASSERT_NE(here, nullptr);
    ASSERT_NE(there, nullptr);
    // The elasticity factor is the elasticity divided by the time step, so the step has to be
    // known first. At 1/120 s an elasticity of 0.8 is a factor of 96.
    here->SetTimeStep(1.0f / 120.0f);
    there->SetTimeStep(1.0f / 120.0f);
    here->mElasticityFactor = there->mElasticityFactor = 0.8f * 120.0f;

    // Off means an elasticity of 0.2, a factor of 24, and on means 0.8, a factor of 96. The value
    // of 0.5 set between the two shows that switching on overwrites whatever was set by hand.
    RunLua(scene, "slv:SetTestSwitch(false)");
    EXPECT_NEAR(here->mElasticityFactor, 0.2f * 120.0f, 1e-3f);
    EXPECT_NEAR(there->mElasticityFactor, 0.8f * 120.0f, 1e-3f);
    RunLua(scene, "slv:SetElasticity(0.5)");
    EXPECT_NEAR(here->mElasticityFactor, 0.5f * 120.0f, 1e-3f);
    RunLua(scene, "slv:SetTestSwitch(true)");
    EXPECT_NEAR(here->mElasticityFactor, 0.8f * 120.0f, 1e-3f);
    RunLua(scene, "slv:SetRestitutionToAllObjects(0.6)");
    // One call sets both the restitution between objects and the one with terrain.
    EXPECT_FLOAT_EQ(here->mRestitution, 0.6f);
    EXPECT_FLOAT_EQ(here->mRestitutionWithTerrain, 0.6f);
    EXPECT_NE(there->mRestitution, 0.6f);

    // Delete takes a position, so it is looked up from the pointer just before the call. The
    // shared scenes must not keep the test's objects.
    ListsOf(scene).mMOs.Delete(ListsOf(scene).mMOs.IndexOf(here));
    ListsOf(other).mMOs.Delete(ListsOf(other).mMOs.IndexOf(there));
}

TEST(GameObject, TuningValuesAndWhatTheySave)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    test::TempDataFolder folder;
    const std::u16string settingsPath = gSLVOptions->mSettingsPath;
    // Saves go to a scratch folder, so the real settings file is not written over.
    gSLVOptions->mSettingsPath = folder.DrivePath() + u"\\Engine Settings.xml";
    // The same file in the form the standard library can open; the setting itself uses a drive
    // path with backslashes.
    const std::string settingsFile = folder.NativePath() + "/Engine Settings.xml";

    RunLua(scene, "slv:SetElasticity(0.3)");
    // This check has to come before the first setter that saves, since the file stays there
    // afterwards.
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    RunLua(scene, "slv:SetAtomizerVelocityLimit(4.5)");
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    // 4.5 has an exact float form, so it comes back unchanged as a double.
    EXPECT_DOUBLE_EQ(LuaNumber(scene, "slv:GetAtomizerVelocityLimit()"), 4.5);

    RunLua(scene, "slv:SetMaxvABPSquared(25)");
    EXPECT_NEAR(LuaNumber(scene, "slv:GetMaxvABPSquared()"), 25.0, 1e-3);
    RunLua(scene, "slv:SetVelIterations(12); slv:SetSleepingEnabled(false)");
    EXPECT_EQ(gSLVOptions->mVelIterations, 12);
    EXPECT_EQ(LuaNumber(scene, "slv:GetSleepingEnabled() and 1 or 0"), 0.0);

    // Numbers that are not finite become 0 with a message.
    RunLua(scene, "slv:SetSoftSpring(0/0)");
    // In Lua 0/0 is not a number, and the message has to name the method that was called.
    EXPECT_EQ(gSLVOptions->mJointSoftSpring, 0.0f);
    EXPECT_NE(SLVLogger::GetLastError().find("SetSoftSpring"), std::string::npos);

    // A frequency below 1 is refused and named.
    for (const char* refused : {"0", "-30"})
    {
        // A refused call answers false, and both the frequency and the scene's time step stay at
        // 120 per second.
        EXPECT_EQ(LuaNumber(scene, std::string("slv:SetPhysicsFrequency(") + refused + ") and 1 or 0"), 0.0);
        EXPECT_EQ(game.mTuning->GetPhysicsFrequency(), 120) << refused;
        EXPECT_FLOAT_EQ(StepOf(scene).mDt, 1.0f / 120.0f) << refused;
        EXPECT_NE(SLVLogger::GetLastError().find(refused), std::string::npos) << refused;
    }
    // The options are shared with later tests. The fields are written directly and not through the
    // setters, so putting them back saves nothing to the real path.
    gSLVOptions->mSettingsPath = settingsPath;
    gSLVOptions->mAtomizerVelocityLimit = 3.0f;
    gSLVOptions->mVelIterations = 40;
    gSLVOptions->mSleepingEnabled = true;
    gSLVOptions->mJointSoftSpring = 0.0025f;
    gSLVOptions->mMaxvABPSquared = 0.0004f;
}

// Scripts save and load window layouts through the editor's frame.
TEST(GameObject, ScriptsSaveAndLoadWindowLayoutsThroughTheEditor)
{
    // Records the calls in place of an editor window.
    struct LayoutCalls : EditorFrameHooks
    {
        void SaveWindowsLayout(int32_t index) override { saved.push_back(index); }
        // Index and flag are packed into one number: layout 2 with keep is 2 * 10 + 1 = 21, and
        // layout 0 without it is 0.
        void LoadWindowsLayout(int32_t index, bool keep) override { loaded.push_back(index * 10 + (keep ? 1 : 0)); }
        std::vector<int32_t> saved, loaded;
    } frame;
    SLVGame& game = test::SharedGame();
    game.SetShellHooks(&frame, nullptr, nullptr);
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    RunLua(scene, "slv:SaveWindowsLayout(0) slv:SaveWindowsLayout(3)");
    RunLua(scene, "slv:LoadWindowsLayout(2, true) slv:LoadWindowsLayout(0, false)");
    // The hooks are taken out again before the local frame is destroyed, or the shared game would
    // keep a pointer to it.
    game.SetShellHooks(nullptr, nullptr, nullptr);
    EXPECT_EQ(frame.saved, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(frame.loaded, (std::vector<int32_t>{21, 0}));
}

}  // namespace
}  // namespace SLV
