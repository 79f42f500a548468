#include "game/SLVGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/InputMan.h"
#include "foundation/Drives.h"
#include "foundation/settings/SLVConfig.h"
#include "platform/win/WinApi.h"
#include "world/Scene.h"
#include "common/ScratchFolder.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"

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
    SLVConfig options;
    InputMan input;
    SLVGame game;
    game.InitEngineState();
    EXPECT_EQ(game.mClock.mFrameMsHistory.count, 5);
    EXPECT_EQ(game.mMachineKey, game.mUserName + "-" + game.mComputerName);

    game.SetPhysicsFrequency(60);
    EXPECT_EQ(game.mClock.mPhysicsFrequency, 60);
    EXPECT_EQ(options.mPhysicsFrequency, 60);
    EXPECT_FLOAT_EQ(game.GetCurrentScene()->mPhysicsFrequency, 60.0f);
    EXPECT_EQ(game.GetCurrentScene()->mDt, 1.0f / 60.0f);

    // A reset forgets input and brings time back to normal speed.
    input.AddKeyboard();
    input.GetKeyboard(0)->KeyDown(SDLK_a);
    game.mClock.mTimeScale = 0.25f;
    game.GetCurrentScene()->mFrame = 50;
    game.DoSceneReset(true);
    EXPECT_FALSE(input.IsKeyDown(0, SDLK_a));
    EXPECT_EQ(game.mClock.mTimeScale, 1.0f);
    EXPECT_EQ(game.GetCurrentScene()->mFrame, 0);

    game.SetCurrentScene(&game.mMenuScene, false);
    EXPECT_EQ(game.GetCurrentScene(), &game.mMenuScene);
    game.SetCurrentScene(nullptr, false);
    EXPECT_EQ(game.GetCurrentScene(), &game.mMenuScene);
}

TEST(SLVGame, BuildLabelFileReplacesTheLabelUnlessUnreadable)
{
    const test::TempDataFolder folder;
    const std::u16string drivePath = folder.DrivePath() + u"\\build.txt";
    const std::string native = folder.NativePath() + "/build.txt";

    std::string label = "TEST BUILD";
    EXPECT_FALSE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "TEST BUILD");

    std::ofstream(native, std::ios::binary) << "Build 1234\nsecond line";
    EXPECT_TRUE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "Build 1234\nsecond line");

    std::ofstream(native, std::ios::binary) << std::string(100000, 'x');
    label = "TEST BUILD";
    EXPECT_FALSE(ReadBuildLabel(drivePath, label));
    EXPECT_EQ(label, "TEST BUILD");
}

}  // namespace
}  // namespace SLV
