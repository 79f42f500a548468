// One mouse's per-frame state. Per-button arrays are indexed by the SDL
// mouse button number; positions are window pixels.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class MouseState
{
public:
    static constexpr int ButtonCount = 8;
    // Presses closer together than this are a double click (ms).
    static constexpr uint32_t DoubleClickTime = 400;
    // Movement (|dx| + |dy| summed) up to this is still a click, beyond it a drag.
    static constexpr int32_t DragThreshold = 2;

    void ButtonDown(int button, uint32_t now);
    void ButtonUp(int button);
    void SetPosition(int32_t x, int32_t y);
    void EndFrame();
    // Every field back to zero.
    void Clear();

    uint8_t mDown[ButtonCount] = {};
    uint8_t mPressed[ButtonCount] = {};
    uint8_t mReleased[ButtonCount] = {};
    uint8_t mDoubleClicked[ButtonCount] = {};
    uint32_t mLastPressTicks[ButtonCount] = {};
    uint8_t mClicked[ButtonCount] = {};
    int32_t mDragDistance[ButtonCount] = {};
    uint8_t mDragging[ButtonCount] = {};
    uint8_t mDragStarted[ButtonCount] = {};
    VectorI mPressPosition[ButtonCount] = {};
    uint8_t mDragEnded[ButtonCount] = {};
    VectorI mDragPosition[ButtonCount] = {};
    VectorI mReleasePosition[ButtonCount] = {};
    VectorI mPosition;
    VectorI mPreviousPosition;
    VectorI mDelta;
    bool mMoved = false;
    int32_t mWheel = 0;
};

}  // namespace SLV
