/*
 * Turns button events and pointer positions into flags that hold for one frame. The movement
 * summed in mDragDistance tells a click from a drag: SetPosition grows it while a button is down,
 * and ButtonUp judges it and sets it back to 0. EndFrame drops the one-frame flags, so it has to
 * run after the frame's readers.
 */
#include "app/MouseState.h"

#include <cstdlib>

namespace SLV {

void MouseState::ButtonDown(int button, uint32_t now)
{
    if (button < 0 || button >= ButtonCount)
        return;
    mPreviousPosition = mPosition;
    mDelta = VectorI();
    mMoved = false;
    mDown[button] = 1;
    mPressed[button] = 1;
    // The test keeps the unsigned subtraction from wrapping. Presses at 1000 and 1399 are 399
    // apart, a double click; 1000 and 1400 are not.
    if (now > mLastPressTicks[button])
        mDoubleClicked[button] = now - mLastPressTicks[button] < DoubleClickTime;
    mLastPressTicks[button] = now;
    mDragging[button] = 0;
    mPressPosition[button] = mPosition;
}

void MouseState::ButtonUp(int button)
{
    if (button < 0 || button >= ButtonCount)
        return;
    mDown[button] = 0;
    mReleased[button] = 1;
    // Judged before the distance is zeroed below: a sum of 2 is still a click, 3 is not.
    if (mDragDistance[button] <= DragThreshold)
        mClicked[button] = 1;
    mDragPosition[button] = mPosition;
    mReleasePosition[button] = mPosition;
    if (mDragging[button])
        mDragEnded[button] = 1;
    mDragDistance[button] = 0;
    mDragging[button] = 0;
}

void MouseState::SetPosition(int32_t x, int32_t y)
{
    // A drag sums the movement of every event, not the distance from the
    // frame's start, which would count a move made of several events again.
    const int32_t step = std::abs(x - mPosition.mX) + std::abs(y - mPosition.mY);
    mPosition = VectorI(x, y);
    mDelta = mPosition - mPreviousPosition;
    mMoved = true;
    for (int b = 0; b < ButtonCount; ++b)
    {
        if (!mDown[b])
        {
            mDragging[b] = 0;
            mDragStarted[b] = 0;
            continue;
        }
        const bool wasDragging = mDragDistance[b] > DragThreshold;
        mDragDistance[b] += step;
        // Moves of 1, 1 and 1 sum to 3, so the third one crosses the threshold and flags the start
        // once per press.
        if (!wasDragging && mDragDistance[b] > DragThreshold)
            mDragStarted[b] = 1;
        mDragging[b] = mDragDistance[b] > DragThreshold;
        if (mDragging[b])
            mDragPosition[b] = mPosition;
    }
}

void MouseState::EndFrame()
{
    for (int b = 0; b < ButtonCount; ++b)
    {
        mPressed[b] = 0;
        mReleased[b] = 0;
        mDoubleClicked[b] = 0;
        mClicked[b] = 0;
        mDragStarted[b] = 0;
        mDragEnded[b] = 0;
    }
    // Held buttons and their drag distance carry over into the next frame.
    mPreviousPosition = mPosition;
    mDelta = VectorI();
    mMoved = false;
    mWheel = 0;
}

void MouseState::Clear()
{
    *this = MouseState();
}

}  // namespace SLV
