// Mouse side of the input manager, mostly through SDL's event queue.
#include "app/InputMan.h"

#include <gtest/gtest.h>

#include "Fixtures.h"

namespace SLV {
namespace {

// The Push helpers queue SDL events, Drain hands the queue to an InputMan, and EndFrame closes the
// frame. Movement, wheel steps and double-click marks last for one frame, so the place of EndFrame
// in a test decides what its checks can see.
class MouseTest : public test::SdlTest
{
protected:
    void SetUp() override
    {
        // The devices are added after the base set-up, so tests that use mInput start with mouse 0
        // present and a mouse count of 1.
        SdlTest::SetUp();
        mInput.AddKeyboard();
        mInput.AddMouse();
    }

    static void PushMotion(Uint32 which, int x, int y)
    {
        // The event starts zeroed and its relative movement stays 0, so the deltas the tests
        // expect have to come from the absolute positions.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        PushEvent(event);
    }
    static void PushButton(Uint32 which, bool down, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.which = which;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        PushEvent(event);
    }
    static void PushWheel(Uint32 which, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.which = which;
        event.wheel.y = y;
        PushEvent(event);
    }
    void EndFrame() { mInput.EndFrame(VectorF()); }

    InputMan mInput;
};

TEST_F(MouseTest, DoubleClickNeedsTheSecondPressWithin400Ms)
{
    const struct
    {
        // The limit itself is already too late: after a first press at 10000, one at 10399 is a
        // double-click and one at 10400 is not.
        uint32_t gap;
        bool doubleClick;
    } cases[] = {{300, true}, {399, true}, {400, false}, {500, false}};
    for (const auto& c : cases)
    {
        // A fresh manager for each case keeps the press times of one case out of the next. The gap
        // runs from press to press; the release carries no time.
        InputMan input;
        input.AddMouse();
        MouseState& mouse = *input.GetMouseForEvent(0);
        input.MouseButtonDown(0, SDL_BUTTON_LEFT, 10000);
        input.MouseButtonUp(0, SDL_BUTTON_LEFT);
        input.EndFrame(VectorF());
        input.MouseButtonDown(0, SDL_BUTTON_LEFT, 10000 + c.gap);
        EXPECT_EQ(mouse.mDoubleClicked[SDL_BUTTON_LEFT] != 0, c.doubleClick) << c.gap;
        input.EndFrame(VectorF());
        EXPECT_EQ(mouse.mDoubleClicked[SDL_BUTTON_LEFT], 0) << c.gap;
    }
}

TEST_F(MouseTest, SmallMovementIsAClickLargerADrag)
{
    // The border lies between 2 and 3 pixels. One step on both axes, from (10, 10) to (11, 11), is
    // still a click, and going from x = 10 to 13 is a drag whether it takes one event or three.
    const struct
    {
        const char* name;
        std::vector<VectorI> moves;  // motion events while the button is down, one frame
        bool click;
    } cases[] = {
        {"still", {}, true},
        {"2 pixels", {{12, 10}}, true},
        {"1 + 1 pixels diagonal", {{11, 11}}, true},
        {"3 pixels", {{13, 10}}, false},
        {"2 pixels in two events", {{11, 10}, {12, 10}}, true},
        {"there and back", {{11, 10}, {10, 10}}, true},
        {"1 pixel three times", {{11, 10}, {12, 10}, {13, 10}}, false},
    };
    for (const auto& c : cases)
    {
        InputMan input;
        input.AddMouse();
        // Brings the pointer to the press position in a frame of its own, so that this movement
        // cannot count towards the drag.
        PushMotion(0, 10, 10);
        Drain(input);
        input.EndFrame(VectorF());
        PushButton(0, true, SDL_BUTTON_LEFT, 10, 10);
        for (const VectorI& p : c.moves)
            PushMotion(0, p.mX, p.mY);
        Drain(input);
        EXPECT_EQ(input.IsMouseDragging(0, SDL_BUTTON_LEFT), !c.click) << c.name;
        EXPECT_EQ(input.GetMouseForEvent(0)->mDragStarted[SDL_BUTTON_LEFT] != 0, !c.click) << c.name;
        // A drag is recognised while the button is still down; the release follows in a new frame.
        input.EndFrame(VectorF());
        // Releasing where the last motion ended adds no movement, so the outcome rests on the
        // moves in the table alone.
        const VectorI end = c.moves.empty() ? VectorI(10, 10) : c.moves.back();
        PushButton(0, false, SDL_BUTTON_LEFT, end.mX, end.mY);
        Drain(input);
        EXPECT_TRUE(input.IsMouseButtonReleased(0, SDL_BUTTON_LEFT)) << c.name;
        // The release is reported either way, but it is a click only if no drag had begun;
        // otherwise it ends the drag.
        EXPECT_EQ(input.IsMouseButtonClicked(0, SDL_BUTTON_LEFT), c.click) << c.name;
        EXPECT_EQ(input.GetMouseForEvent(0)->mDragEnded[SDL_BUTTON_LEFT] != 0, !c.click) << c.name;
        EXPECT_EQ(input.GetMousePressPosition(0, SDL_BUTTON_LEFT), VectorI(10, 10)) << c.name;
        EXPECT_EQ(input.GetMouseDragPosition(0, SDL_BUTTON_LEFT), end) << c.name;
        EXPECT_FALSE(input.IsMouseDragging(0, SDL_BUTTON_LEFT)) << c.name;
    }
}

TEST_F(MouseTest, PositionDeltaAndWheelLastOneFrame)
{
    PushMotion(0, 100, 50);
    Drain(mInput);
    // This frame ends at (100, 50), and the next delta is measured from there across both motions:
    // 110 - 100 = 10 and 40 - 50 = -10.
    EndFrame();
    PushMotion(0, 104, 47);
    PushMotion(0, 110, 40);
    // An amount of 0 adds nothing, so the four events come to 1 + 1 - 1 + 0 = 1.
    PushWheel(0, 2);
    PushWheel(0, 1);
    PushWheel(0, -1);
    PushWheel(0, 0);
    Drain(mInput);
    EXPECT_EQ(mInput.GetMousePosition(0), VectorI(110, 40));
    EXPECT_EQ(mInput.GetMouseDelta(0), VectorF(10.0f, -10.0f));
    const MouseState& mouse = *mInput.GetMouseForEvent(0);
    EXPECT_TRUE(mouse.mMoved);
    // One step per event, whatever its amount.
    EXPECT_EQ(mouse.mWheel, 1);
    EndFrame();
    EXPECT_EQ(mInput.GetMouseDelta(0), VectorF());
    EXPECT_FALSE(mouse.mMoved);
    EXPECT_EQ(mouse.mWheel, 0);
    EXPECT_EQ(mInput.GetMousePosition(0), VectorI(110, 40));
}

TEST_F(MouseTest, EveryMouseKeepsItsEventsOnceASecondOneExists)
{
    // The set-up added mouse 0 only; an event from index 1 brings the second mouse into being.
    PushButton(1, true, SDL_BUTTON_LEFT, 5, 5);
    Drain(mInput);
    ASSERT_EQ(mInput.mMice.count, 2);
    EXPECT_TRUE(mInput.IsMouseButtonPressed(1, SDL_BUTTON_LEFT));
    EXPECT_FALSE(mInput.IsMouseButtonPressed(0, SDL_BUTTON_LEFT));
    // Index -1 stands for no particular mouse: the press on mouse 1 is enough.
    EXPECT_TRUE(mInput.IsMouseButtonPressed(-1, SDL_BUTTON_LEFT));

    // The first mouse goes on working.
    PushMotion(0, 30, 40);
    PushButton(0, true, SDL_BUTTON_RIGHT, 30, 40);
    Drain(mInput);
    EXPECT_EQ(mInput.GetMousePosition(0), VectorI(30, 40));
    EXPECT_TRUE(mInput.IsMouseButtonDown(0, SDL_BUTTON_RIGHT));
    EXPECT_EQ(mInput.GetMousePosition(1), VectorI(5, 5));

    // Touch counts as mouse 0; indices from 64 on are ignored.
    PushMotion(SDL_TOUCH_MOUSEID, 7, 8);
    PushMotion(64, 1, 1);
    PushButton(64, true, SDL_BUTTON_LEFT, 1, 1);
    Drain(mInput);
    EXPECT_EQ(mInput.GetMousePosition(0), VectorI(7, 8));
    EXPECT_EQ(mInput.mMice.count, 2);
}

TEST_F(MouseTest, BadIndicesGiveNeutralResults)
{
    mInput.MouseButtonDown(0, SDL_BUTTON_LEFT, 100);
    // Buttons 8 and -1 are out of range and must be dropped without disturbing the left button
    // pressed before.
    mInput.MouseButtonDown(0, 8, 100);
    mInput.MouseButtonDown(0, -1, 100);
    EXPECT_TRUE(mInput.IsMouseButtonDown(0, SDL_BUTTON_LEFT));
    EXPECT_FALSE(mInput.IsMouseButtonDown(0, 8));
    EXPECT_FALSE(mInput.IsMouseButtonDown(3, SDL_BUTTON_LEFT));
    EXPECT_FALSE(mInput.IsMouseButtonPressed(0, -1));
    // Asking for a mouse or button that does not exist gives zero and adds no mouse, so the count
    // stays 1. For the delta, -1 does not mean whichever mouse fits, as it does for a press.
    EXPECT_EQ(mInput.GetMousePosition(3), VectorI());
    EXPECT_EQ(mInput.GetMousePressPosition(0, 9), VectorI());
    EXPECT_EQ(mInput.GetMouseDelta(-1), VectorF());
    EXPECT_EQ(mInput.mMice.count, 1);
}

TEST_F(MouseTest, ClearAllResetsTheMouseCompletely)
{
    PushMotion(0, 20, 20);
    PushButton(0, true, SDL_BUTTON_LEFT, 20, 20);
    // Moving 20 pixels with the button down starts a drag, so ClearAll has a distance, a press
    // time and a position to wipe.
    PushMotion(0, 40, 20);
    Drain(mInput);
    ASSERT_TRUE(mInput.IsMouseDragging(0, SDL_BUTTON_LEFT));
    mInput.ClearAll();
    const MouseState& mouse = *mInput.GetMouseForEvent(0);
    EXPECT_FALSE(mInput.IsMouseButtonDown(0, SDL_BUTTON_LEFT));
    EXPECT_EQ(mouse.mDragDistance[SDL_BUTTON_LEFT], 0);
    // A press time left behind could turn the next press into a double-click.
    EXPECT_EQ(mouse.mLastPressTicks[SDL_BUTTON_LEFT], 0u);
    EXPECT_EQ(mInput.GetMousePosition(0), VectorI());
}

}  // namespace
}  // namespace SLV
