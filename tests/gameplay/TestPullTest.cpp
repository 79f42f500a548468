// The test pull the game's keys run each frame: the held left button pulls
// the selected MO towards the pointer, the backquote holds it off, and the
// teleport key moves it only when the caller allows it. The editor's drag:
// the selected MO pressed on follows the pointer step by step.
#include <gtest/gtest.h>

#include "PlayersInputFixture.h"
#include "common/SharedOwners.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "physics/MO.h"
#include "world/PileScene.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

using test::PlayersInputTest;

TEST_F(PlayersInputTest, TheTestPullFollowsTheMouseAndTeleportsOnlyWhenAllowed)
{
    SceneCore& s = *mCore;
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    MO* mo = test::AddBox(s, {500.0f, 500.0f}, 1.0f);
    ASSERT_NE(mo, nullptr);
    ListsOf(s).mMOs.selected = ListsOf(s).mMOs.IndexOf(mo);
    test::Shared<SceneEditorState>().mMouseWorldPoint = {510.0f, 500.0f};
    const bool paused = StepOf(s).mPaused;
    StepOf(s).mPaused = false;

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
        EXPECT_EQ(mo->mPosition == test::Shared<SceneEditorState>().mMouseWorldPoint, allowed);
        EndFrame();
        Key(false, SDLK_i);
        Drain();
        EndFrame();
    }
    ListsOf(s).mMOs.selected = -1;
    test::Shared<SceneContent>().DeleteMO(mo);
    StepOf(s).mPaused = paused;
}

TEST_F(PlayersInputTest, ThePressedSelectedMOFollowsThePointerWhileTheButtonIsHeld)
{
    SceneCore& s = *mCore;
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    MO* mo = test::AddBox(s, {500.0f, 500.0f}, 1.0f);
    MO* other = test::AddBox(s, {520.0f, 500.0f}, 1.0f);
    ASSERT_TRUE(mo && other);
    const float dt = mo->mDeltaTime > 0.0f ? mo->mDeltaTime : StepOf(s).mDt;
    ASSERT_GT(dt, 0.0f);
    struct Case
    {
        const char* what;
        VectorF press;
        bool ctrl;
        bool dragged;
    };
    const Case cases[] = {
        {"a press on the selected MO", {500.2f, 500.1f}, false, true},
        {"a press beside it", {503.0f, 500.0f}, false, false},
        {"a press with Ctrl (the dent)", {500.2f, 500.1f}, true, false},
        {"a press on another MO", {520.0f, 500.0f}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ListsOf(s).mMOs.selected = ListsOf(s).mMOs.IndexOf(mo);
        mo->mVelocity = VectorF();
        test::Shared<SceneEditorState>().mMouseWorldPoint = c.press;
        if (c.ctrl)
            Key(true, SDLK_LCTRL);
        Mouse(true, SDL_BUTTON_LEFT);
        Drain();
        grouping.DragSelectedMOStep(true);
        // A later step of the same update, the pointer moved on (slower
        // than the speed limit).
        test::Shared<SceneEditorState>().mMouseWorldPoint = c.press + VectorF(0.5f, 0.25f);
        grouping.DragSelectedMOStep(false);
        if (c.dragged)
        {
            EXPECT_NEAR(mo->mVelocity.mX * dt, 0.5f, 1e-4f);
            EXPECT_NEAR(mo->mVelocity.mY * dt, 0.25f, 1e-4f);
            EXPECT_FALSE(mo->mSleeping);
        }
        else
            EXPECT_EQ(mo->mVelocity, VectorF());
        EndFrame();
        // Let go: it flies on as it was and is driven no more.
        Mouse(false, SDL_BUTTON_LEFT);
        if (c.ctrl)
            Key(false, SDLK_LCTRL);
        Drain();
        const VectorF flying = mo->mVelocity;
        test::Shared<SceneEditorState>().mMouseWorldPoint = c.press + VectorF(-5.0f, 0.0f);
        grouping.DragSelectedMOStep(true);
        EXPECT_EQ(mo->mVelocity, flying);
        EndFrame();
    }
    ListsOf(s).mMOs.selected = -1;
    test::Shared<SceneContent>().DeleteMO(other);
    test::Shared<SceneContent>().DeleteMO(mo);
}

}  // namespace
}  // namespace SLV
