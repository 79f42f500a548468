/*
 * Checks what the game object does to the parts around it: the physics frequency, scene resets,
 * the choice of current scene and the label read from a build file. The tests build their owners
 * as locals, options and input before the game, and then read the result both in the game and in
 * those owners, which are not passed to it. The reset test follows a script through a rebuilt Lua
 * state. The label tests write real files through a folder's native path and read them through its
 * drive path.
 */
#include "common/SharedOwners.h"
#include "game/EngineTuning.h"
#include "game/SLVGame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <lua.hpp>

#include <unistd.h>

#include "app/InputMan.h"
#include "assembly/Activity.h"
#include "common/ScratchFolder.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"
#include "platform/win/WinApi.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

TEST(SLVGame, BlendersListNamesTheNineteenModesInOrder)
{
    EXPECT_EQ(SLVGame::GetBlendersList(),
              "['normal','additive%201','additive%202','additive%203','additive%204','additive%205','additive%206',"
              "'additive%207','additive%208','additive%209','additive%2010','additive%2011','additive%2012',"
              "'additive%2013','additive%2014','ghost%201','ghost%202','ghost%203','ghost%204']");
}

TEST(SLVGame, StartStateAndPhysicsFrequency)
{
    // Locals are destroyed in reverse order, so the game goes first and the options and input it
    // works with outlast it.
    SLVConfig options;
    InputMan input;
    SLVGame game;
    game.InitEngineState();
    EXPECT_EQ(game.mClock.mFrameMsHistory.count, 5);
    EXPECT_EQ(game.mMachineKey, game.mUserName + "-" + game.mComputerName);

    // One call has to reach the clock, the options and the current scene's step. At 60 the step
    // length becomes 1/60 of a second, compared exactly below.
    game.mTuning->SetPhysicsFrequency(60);
    EXPECT_EQ(game.mClock.mPhysicsFrequency, 60);
    EXPECT_EQ(options.mPhysicsFrequency, 60);
    EXPECT_FLOAT_EQ(StepOf(test::CoreOf(*game.GetCurrentScene())).mPhysicsFrequency, 60.0f);
    EXPECT_EQ(StepOf(test::CoreOf(*game.GetCurrentScene())).mDt, 1.0f / 60.0f);

    // A reset forgets input and brings time back to normal speed.
    input.AddKeyboard();
    input.GetKeyboard(0)->KeyDown(SDLK_a);
    game.mClock.mTimeScale = 0.25f;
    StepOf(test::CoreOf(*game.GetCurrentScene())).mFrame = 50;
    game.DoSceneReset(true);
    EXPECT_FALSE(input.IsKeyDown(0, SDLK_a));
    EXPECT_EQ(game.mClock.mTimeScale, 1.0f);
    EXPECT_EQ(StepOf(test::CoreOf(*game.GetCurrentScene())).mFrame, 0);

    game.SetCurrentScene(&game.mMenuScene, false);
    EXPECT_EQ(game.GetCurrentScene(), &game.mMenuScene);
    // A null scene is ignored, so the menu scene stays current.
    game.SetCurrentScene(nullptr, false);
    EXPECT_EQ(game.GetCurrentScene(), &game.mMenuScene);
}

// The game's reset registers the activity's script in a fresh Lua state
// before its Build hook runs; without the scene's reset the hook found no
// script to call.
TEST(SLVGame, AResetRunsTheActivityBuildOnceInAFreshScript)
{
    SLVConfig options;
    InputMan input;
    LuaClassMan classes;
    LuaPresetMan presets;
    SLVGame game;
    Scene& holder = *game.GetCurrentScene();
    SceneCore& scene = test::CoreOf(holder);
    // The hook counts its own runs in a global. A state kept from the previous reset would give 2
    // in the second round, so "1" both times shows a new state and a single call.
    RuntimeOf(scene).mActivity->mScript = "function Activity.Build(a) built = (built or 0) + 1 end";
    auto built = [&] {
        // The state is fetched on each call, because a reset replaces it and a pointer kept from
        // before would be stale.
        lua_State* state = RuntimeOf(scene).mLuaMan->mLuaState;
        lua_getglobal(state, "built");
        // lua_tostring gives a null pointer for nil, which a std::string cannot be built from. The
        // text is copied before the pop releases the value.
        const std::string text = lua_isnil(state, -1) ? "nil" : lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    };
    for (int reset = 0; reset < 2; ++reset)
    {
        game.DoSceneReset(false);
        EXPECT_EQ(built(), "1") << reset;
        EXPECT_TRUE(RuntimeOf(scene).mActivity->mScriptObject.mRegistered);
    }
    game.DoSceneReset(true);
    EXPECT_EQ(built(), "nil") << "the developer's reset skips the hook";
}

TEST(SLVGame, BuildLabelFileReplacesTheLabelUnlessUnreadable)
{
    const test::TempDataFolder folder;
    const std::u16string drivePath = folder.DrivePath() + u"\\build.txt";
    const std::string native = folder.NativePath() + "/build.txt";

    std::string label = "TEST BUILD";
    EXPECT_FALSE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "TEST BUILD");

    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read. The whole file becomes the label, line break included.
    std::ofstream(native, std::ios::binary) << "Build 1234\nsecond line";
    EXPECT_TRUE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "Build 1234\nsecond line");

    // A file of 100000 bytes is refused, and the label set anew below must survive the refusal.
    std::ofstream(native, std::ios::binary) << std::string(100000, 'x');
    label = "TEST BUILD";
    EXPECT_FALSE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "TEST BUILD");
}

// A pipe or a folder where the label file should be is said, never waited on.
TEST(SLVGame, ABuildLabelThatIsNoFileIsSaid)
{
    SLVLogger logger;
    const test::TempDataFolder folder;
    const std::string native = folder.NativePath();
    // Opening a pipe for reading normally blocks until a writer comes, and there is none here, so
    // a plain open would hang the test.
    ASSERT_EQ(mkfifo((native + "/pipe.txt").c_str(), 0600), 0);
    folder.MakeFolder("folder.txt");
    for (const char* name : {"pipe.txt", "folder.txt"})
    {
        logger.errors.Clear();
        std::string label = "TEST BUILD";
        EXPECT_FALSE(ReadBuildLabel(folder.DrivePath() + u"\\" + StringToWString(name), label));
        EXPECT_EQ(label, "TEST BUILD");
        ASSERT_EQ(logger.errors.count, 1) << name;
        EXPECT_NE(SLVLogger::GetLastError().find(name), std::string::npos) << SLVLogger::GetLastError();
    }
    std::filesystem::remove(native + "/pipe.txt");
}

}  // namespace
}  // namespace SLV
