// The scene editor's input of one frame: modifier and mouse states, the
// gesture in progress, one-frame key requests and the pointer. The game fills
// it before the editor runs; the edit mode itself is the scene's mEditWhat.
// Unless marked kept, a field holds for the frame it was filled in.
//
// The game fills it from its input devices, which live above the world, so
// the three methods that read them are defined with the editor.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class GameInput;

struct EditInputState
{
    // The pointer fields, from the first mouse (none: the pointer stays put).
    void UpdatePointer(const GameInput* input, const VectorI& windowSize, const VectorF& pointerWorld);
    // The key, button and modifier fields for the scene's edit mode; the
    // mode the number keys ask for, or 11 for no change. No input: every
    // key and button reads as up.
    int32_t UpdateKeys(const GameInput* input, int32_t editWhat);
    // Window pixels (y from the top) to fractions of the window, y up.
    RectF PixelRectToView(const RectI& rect) const;


    // The gesture in progress of the current mode; kept.
    int32_t mSubMode = 0;
    // SCENE: frame (Bezier) editing switched on; kept.
    bool mFrameEdit = false;

    bool mCtrl = false;
    bool mShift = false;
    bool mAlt = false;
    // The mode's pick gesture: a left click, or a left press in the modes
    // that pick on the press.
    bool mClick = false;
    // SCENE selection modifiers.
    bool mAddMod = false;
    bool mRemoveMod = false;
    bool mAltMod = false;  // also picks on locked layers
    bool mGroupMod = false;
    bool mGroupAltMod = false;
    bool mRectDrag = false;
    // Press point and current point in window pixels, mP1 the minimum.
    RectI mDragRect;
    bool mNoToolKey = false;
    // The view is being panned (right button or Space): no gesture edits.
    bool mPanning = false;
    // The scene's on-screen pointer control (the compass) holds the pointer.
    bool mWidgetHasPointer = false;

    // Gestures of the sub-modes: move (1), rotate (2), scale (3).
    bool mMoveDown = false;
    bool mMoveUp = false;
    bool mMoveKey = false;
    bool mRotateKey = false;
    bool mMoveDown2 = false;
    bool mScaleDown = false;
    bool mScaleUp = false;
    bool mScaleShift = false;
    bool mRotateDown = false;
    bool mRotateUp = false;

    bool mLeftPressed = false;
    bool mLeftDown = false;
    bool mLeftReleased = false;
    bool mLeftClick = false;
    bool mLeftDragging = false;
    bool mLeftDragStarted = false;
    VectorI mLeftPressPos;
    bool mMiddlePressed = false;
    bool mMiddleDown = false;
    bool mMiddleReleased = false;
    bool mKeyA = false;
    bool mKeyS = false;
    bool mKeyD = false;

    // Frame editing: left pressed or up, left down, left released.
    bool mFramePick = false;
    bool mFrameDown = false;
    bool mFrameUp = false;
    // A frame point moved and the change is not committed yet; kept.
    bool mFrameChanged = false;
    bool mToggleToolBar = false;

    // One-frame requests; at most one key request per frame.
    bool mReqInsert = false;
    bool mReqCreateTO = false;  // from the scene's Lua; cleared when used
    bool mReqClone = false;
    bool mReqDelete = false;
    bool mReqFlipX = false;
    bool mReqFlipY = false;
    bool mReqNextTexture = false;
    bool mReqPrevTexture = false;
    bool mReqToFront = false;
    bool mReqToBack = false;
    bool mReqLayerFarther = false;
    bool mReqLayerCloser = false;
    bool mReqCollisionsOff = false;
    bool mReqCollisionsOn = false;
    bool mReqAlphaInvert = false;  // tool bar only
    bool mReqResetDeform = false;  // tool bar only
    bool mReqInsertMO = false;
    bool mReqInsertBlueprint = false;
    bool mReqActivityAdd = false;
    bool mReqActivityDelete = false;
    bool mReqLightAdd = false;
    bool mReqLightClone = false;
    bool mReqLightDelete = false;

    // The pointer: window pixels (y up), fraction of the window (0..1, y up),
    // its change since the last frame (zero when a button went down), world
    // point of the main layer, and the window size.
    VectorI mPointerPixels;
    VectorF mPointerView;
    VectorF mPointerViewDelta;
    bool mPointerMoved = false;
    VectorF mPointerWorld;
    VectorI mWindowSize;
};

}  // namespace SLV
