// The test pull the game's keys run each frame: the held left button pulls
// the selected MO towards the pointer, the backquote holds it off, and the
// teleport key moves it only when the caller allows it.
#include <gtest/gtest.h>

#include "PlayersInputFixture.h"
#include "common/SharedOwners.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "physics/MO.h"
#include "world/PileScene.h"
#include "world/SceneCore.h"

namespace SLV {
namespace {

using test::PlayersInputTest;

TEST_F(PlayersInputTest, TheTestPullFollowsTheMouseAndTeleportsOnlyWhenAllowed)
{
    SceneCore& s = *mCore;
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    MO* mo = test::AddBox(s, {500.0f, 500.0f}, 1.0f);
    ASSERT_NE(mo, nullptr);
    s.mMOs.selected = s.mMOs.IndexOf(mo);
    s.mMouseWorldPoint = {510.0f, 500.0f};
    const bool paused = s.mPaused;
    s.mPaused = false;

    Key(true, SDLK_BACKQUOTE);
    Mouse(true, SDL_BUTTON_LEFT);
    Drain();
    grouping.UpdateTestPull(true);
    EXPECT_EQ(mo->mAddedAcceleration, VectorF()) << "the backquote holds the pull off";
    EndFrame();
    Key(false, SDLK_BACKQUOTE);
    Drain();
    grouping.UpdateTestPull(false);
    EXPECT_GT(mo->mAddedAcceleration.mX, 0.0f) << "pulled towards the pointer";
    EndFrame();
    Mouse(false, SDL_BUTTON_LEFT);
    Drain();
    EndFrame();

    for (const bool allowed : {false, true})
    {
        SCOPED_TRACE(allowed ? "teleport allowed" : "teleport not allowed");
        Key(true, SDLK_i);
        Drain();
        grouping.UpdateTestPull(allowed);
        EXPECT_EQ(mo->mPosition == s.mMouseWorldPoint, allowed);
        EndFrame();
        Key(false, SDLK_i);
        Drain();
        EndFrame();
    }
    s.mMOs.selected = -1;
    test::Shared<SceneContent>().DeleteMO(mo);
    s.mPaused = paused;
}

}  // namespace
}  // namespace SLV
