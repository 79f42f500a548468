// The scene editor's selection summary, rebuilt each frame from the objects'
// selection marks, with the state of the tool bar and of the common
// deformation frame. The scene file carries part of it (the terrain-edit
// record): the bounds, the frame and its rectangles, the counts and the tool
// bar switch.
#pragma once

#include <cstdint>

#include "foundation/Angle.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "world/SceneTypes.h"

namespace SLV {

struct SelectionInfo
{
    int32_t mTOCount = 0;
    // Layer indexes of the first and the last layer holding a selected TO.
    int32_t mFirstLayer = 0;
    int32_t mLastLayer = 0;
    int32_t mLightCount = 0;
    int32_t mPSCount = 0;
    int32_t mActivityCount = 0;
    // mPointerOverSelection as the SCENE input saw it before its gestures.
    bool mPressOverSelection = false;
    bool mPointerOverSelection = false;
    int32_t mHoverTool = 0;
    int32_t mGrabbedTool = 0;
    // Switched on with F; kept.
    bool mToolBarShown = false;
    // Drawn and answering the pointer this frame.
    bool mToolBarActive = false;
    // In the frame of the edit camera's orientation, grown by 0.2 a side;
    // mCorners are its corners back in world coordinates.
    RectF mBounds;
    VectorF mCorners[4];
    Angle mCameraAngle;
    // A selected TO lies partly outside the world grid.
    bool mHiddenSelected = false;
    bool mRectSelect = false;
    RectF mRectSelectRect;
    VectorF mRectSelectCorners[4];
    bool mRectSelectPending = false;
    // The rectangle when a scale or frame gesture started, moved along with it.
    RectF mFrameStartRect;
    // The common deformation frame of a multiple selection, valid once set up
    // on mFrameRect.
    BezierFrame mFrame;
    bool mFrameValid = false;
    RectF mFrameRect;
    int32_t mFramePoint = -1;
    bool mUseCommonFrame = false;
    bool mFrameVisible = false;
    // The common frame is set up again at the next summary.
    bool mSelectionChanged = false;
    // The texture blur that the selection by blur looks for, within 0.1.
    float mSelectByBlur = 0.0f;
};

}  // namespace SLV
