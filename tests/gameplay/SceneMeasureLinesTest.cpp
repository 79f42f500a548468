// The editor's measuring lines, laid through the per-frame input step from
// SDL events pushed into the real input manager.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/InputMan.h"
#include "common/SharedScene.h"
#include "gameplay/SceneMeasureLines.h"
#include "world/scene/Scene.h"

namespace SLV::test {
namespace {

class SceneMeasureLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mInput = std::make_unique<InputMan>();
        mInput->AddKeyboard();
        mInput->AddMouse();
        mScene = &SharedScene();
        mScene->MeasureLines().mMeasureLines.SetSize(0, mScene->MeasureLines().mMeasureLines.capacity);
        mScene->MeasureLines().mMeasureLineDrawing = false;
    }
    void TearDown() override
    {
        mInput.reset();
        SDL_Quit();
    }

    void Key(bool down, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void Left(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // One frame with the mouse over a world point: the events pushed so far,
    // the scene's input step, the end of the frame.
    void Frame(const VectorF& mouse)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            mInput->HandleEvent(event);
        mScene->mMouseWorldPoint = mouse;
        mScene->MeasureLines().UpdateMeasureLineInput(*mInput);
        mInput->EndFrame(VectorF());
    }
    // Tab held, a left click from one point to another.
    void Draw(const VectorF& from, const VectorF& to)
    {
        Key(true, SDLK_TAB);
        Left(true);
        Frame(from);
        Left(false);
        Key(false, SDLK_TAB);
        Frame(to);
    }
    int32_t Count() const { return mScene->MeasureLines().mMeasureLines.count; }
    const MeasureLine& Last() const { return mScene->MeasureLines().mMeasureLines.data[Count() - 1]; }

    std::unique_ptr<InputMan> mInput;
    Scene* mScene = nullptr;
};

TEST_F(SceneMeasureLinesTest, ANewLineJoinsTheLastEndWithinReach)
{
    struct Case
    {
        float x;
        float startX;
    };
    for (const Case c : {Case{0.2f, 0.0f}, Case{0.21f, 0.21f}, Case{-0.1f, 0.0f}})
    {
        mScene->MeasureLines().mMeasureLines.SetSize(0, mScene->MeasureLines().mMeasureLines.capacity);
        Draw(VectorF(-3.0f, 0.0f), VectorF(0.0f, 0.0f));
        ASSERT_EQ(Count(), 1);
        Draw(VectorF(c.x, 0.0f), VectorF(2.0f, 1.0f));
        ASSERT_EQ(Count(), 2) << c.x;
        EXPECT_EQ(Last().mStart.mX, c.startX) << c.x;
        EXPECT_EQ(Last().mStart.mY, 0.0f);
        EXPECT_EQ(Last().mEnd.mX, 2.0f);
        EXPECT_FALSE(mScene->MeasureLines().mMeasureLineDrawing);
    }
    EXPECT_EQ(mScene->MeasureLines().mMeasureLines.growStep, 16);
    EXPECT_GE(mScene->MeasureLines().mMeasureLines.capacity, 16);
}

TEST_F(SceneMeasureLinesTest, TheEndFollowsTheMouseWhileTheButtonIsHeld)
{
    Key(true, SDLK_BACKQUOTE);
    Left(true);
    Frame(VectorF(1.0f, 1.0f));
    Key(false, SDLK_BACKQUOTE);
    Frame(VectorF(4.0f, 5.0f));
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(mScene->MeasureLines().mMeasureLineDrawing);
    EXPECT_EQ(Last().mEnd.mX, 4.0f);
    EXPECT_EQ(Last().mEnd.mY, 5.0f);
    Left(false);
    Frame(VectorF(6.0f, 5.0f));
    EXPECT_EQ(Last().mEnd.mX, 6.0f);
    EXPECT_FALSE(mScene->MeasureLines().mMeasureLineDrawing);
}

TEST_F(SceneMeasureLinesTest, AClickInPlaceLeavesALineOnlyWhenSnapped)
{
    const VectorF p(3.0f, 3.0f);
    Draw(p, p);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(mScene->MeasureLines().mMeasureLineDrawing);

    Draw(VectorF(0.0f, 3.0f), VectorF(2.9f, 3.0f));
    Draw(p, p);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Last().mStart.mX, 2.9f);
    EXPECT_EQ(Last().mEnd.mX, 3.0f);
}

TEST_F(SceneMeasureLinesTest, ReleasesWithoutALineBeingDrawnChangeNothing)
{
    // A press without Tab or backquote starts nothing.
    Left(true);
    Frame(VectorF(1.0f, 1.0f));
    Left(false);
    Frame(VectorF(2.0f, 1.0f));
    EXPECT_EQ(Count(), 0);

    Draw(VectorF(0.0f, 0.0f), VectorF(1.0f, 0.0f));
    Left(true);
    Frame(VectorF(5.0f, 5.0f));
    Left(false);
    Frame(VectorF(6.0f, 6.0f));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Last().mEnd.mX, 1.0f);
}

TEST_F(SceneMeasureLinesTest, AChordEmptiesTheListWhileTheDrawingGoesOn)
{
    for (SDL_Keycode ctrl : {SDLK_LCTRL, SDLK_RCTRL})
    {
        Draw(VectorF(0.0f, 0.0f), VectorF(1.0f, 0.0f));
        Key(true, SDLK_TAB);
        Left(true);
        Frame(VectorF(1.0f, 0.0f));
        ASSERT_TRUE(mScene->MeasureLines().mMeasureLineDrawing);
        Key(true, ctrl);
        Frame(VectorF(2.0f, 0.0f));
        EXPECT_EQ(Count(), 0) << ctrl;
        EXPECT_TRUE(mScene->MeasureLines().mMeasureLineDrawing);
        EXPECT_EQ(mScene->MeasureLines().mMeasureLines.growStep, 16);
        Key(false, ctrl);
        Key(false, SDLK_TAB);
        Left(false);
        Frame(VectorF(3.0f, 0.0f));
        EXPECT_EQ(Count(), 0);
        EXPECT_TRUE(mScene->MeasureLines().mMeasureLineDrawing);
        Draw(VectorF(1.1f, 0.0f), VectorF(4.0f, 0.0f));
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Last().mStart.mX, 1.1f);
        mScene->MeasureLines().mMeasureLines.SetSize(0, mScene->MeasureLines().mMeasureLines.capacity);
    }
}

}  // namespace
}  // namespace SLV::test
