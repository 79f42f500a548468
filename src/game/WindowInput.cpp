/*
 * Copies mouse 0 and the pads' stick heights out of GameInput into one plain frame, turning the
 * places of presses and releases from y down to y up on the way.
 */
#include "game/WindowInput.h"

#include <algorithm>

#include "game/GameInput.h"

namespace SLV {

WindowInputFrame ReadWindowInput(const GameInput& input, int32_t windowHeight)
{
    WindowInputFrame frame;
    frame.mMouseMoved = input.IsMouseMoved(0);
    frame.mPlacesKnown = true;
    // In a window 1080 pixels high, y 0 becomes 1079 and y 1079 becomes 0.
    const auto yUp = [&](VectorI p) { return VectorI(p.mX, windowHeight - p.mY - 1); };
    for (int button = 1; button <= 3; ++button)
    {
        frame.mPressed[button] = input.IsMouseButtonPressed(0, button);
        frame.mReleased[button] = input.IsMouseButtonReleased(0, button);
        frame.mPressAt[button] = yUp(input.GetMousePressPosition(0, button));
        frame.mReleaseAt[button] = yUp(input.GetMouseReleasePosition(0, button));
    }
    frame.mWheel = input.GetMouseWheel(0);
    // Pads past the frame's room are never the first to be held.
    frame.mPadCount = std::clamp(input.GetPadCount(), 0, WindowInputFrame::MaxPads);
    for (int32_t i = 0; i < frame.mPadCount; ++i)
    {
        const int32_t id = input.GetPadId(i);
        // A pad without this stick keeps the height the frame started with.
        if (const VectorF* left = input.GetLeftStick(id))
            frame.mLeftStickY[i] = left->mY;
        if (const VectorF* right = input.GetRightStick(id))
            frame.mRightStickY[i] = right->mY;
    }
    return frame;
}

}  // namespace SLV
