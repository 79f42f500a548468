// The editor's input record filled from the game's input devices once per
// update, before the editor runs. Keys are polled, never taken from events;
// with no keyboard or mouse every key and button reads as up.
#include <algorithm>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "game/GameInput.h"
#include "game/KeyPoll.h"
#include "world/EditInputState.h"

namespace SLV {

namespace {

// Lies outside the mode numbers 0 to 10, so it cannot be mistaken for a request.
constexpr int32_t NoModeChange = 11;

// Sub-modes 1 and 3 drag with the left button: a move or a scale.
void SetMoveOrScaleFlags(EditInputState& in)
{
    // In other sub-modes the four flags keep the cleared state UpdateKeys gives them before its
    // switch.
    if (in.mSubMode == 1)
    {
        in.mMoveDown = in.mLeftDown;
        in.mMoveUp = in.mLeftReleased;
    }
    else if (in.mSubMode == 3)
    {
        in.mScaleDown = in.mLeftDown;
        in.mScaleUp = in.mLeftReleased;
    }
}

}  // namespace

// Meant to run once per update: it stores the view position that the next call measures its delta
// from, so a second call with the same input would report no movement.
void EditInputState::UpdatePointer(const GameInput* input, const VectorI& windowSize, const VectorF& pointerWorld)
{
    mWindowSize = windowSize;
    mPointerWorld = pointerWorld;
    const VectorI mouse = input ? input->GetMousePosition(0) : VectorI();
    // Flips to y upwards within the pixel rows: in a window 900 high, row 0 becomes 899 and row
    // 899 becomes 0.
    mPointerPixels = VectorI(mouse.mX, windowSize.mY - mouse.mY - 1);
    // At least 1 each way, so a window of zero size does not cause a division by zero.
    const VectorF size(float(std::max(windowSize.mX, 1)), float(std::max(windowSize.mY, 1)));
    const VectorF view(float(mPointerPixels.mX) / size.mX, float(mPointerPixels.mY) / size.mY);
    // A button going down starts a gesture from where the pointer is now.
    bool buttonWentDown = false;
    for (int button = 1; button <= 4 && input; ++button)
        buttonWentDown = buttonWentDown || input->IsMouseButtonPressed(0, button);
    // On the frame of a press the delta is zero, so travel from before the press is not added to
    // the gesture and mPointerMoved reads false.
    mPointerViewDelta = buttonWentDown ? VectorF() : view - mPointerView;
    mPointerView = view;
    mPointerMoved = mPointerViewDelta.mX != 0.0f || mPointerViewDelta.mY != 0.0f;
}

// Uses the same flip and scale as UpdatePointer, so a rect of mouse pixels such as mDragRect lines
// up with mPointerView. In a window 100 high, rows 10 and 30 become 0.89 and 0.69, so the upper
// row gets the larger y.
RectF EditInputState::PixelRectToView(const RectI& rect) const
{
    const float w = float(std::max(mWindowSize.mX, 1));
    const float h = float(std::max(mWindowSize.mY, 1));
    return RectF(float(rect.mP1.mX) / w, float(mWindowSize.mY - rect.mP1.mY - 1) / h, float(rect.mP2.mX) / w,
                 float(mWindowSize.mY - rect.mP2.mY - 1) / h);
}

// Reads the keys for the current mode, editWhat, and returns the mode a number key asks for, or
// NoModeChange; the switch itself is left to the caller. mSubMode carries over between calls, so
// several cases depend on what the previous update left in it.
int32_t EditInputState::UpdateKeys(const GameInput* input, int32_t editWhat)
{
    const KeyPoll k{input};
    constexpr int Left = SDL_BUTTON_LEFT;
    constexpr int Middle = SDL_BUTTON_MIDDLE;

    mCtrl = k.Ctrl();
    mShift = k.Shift();
    mAlt = k.Alt();

    // This frame's gestures and requests start cleared; the script's create
    // request waits until the editor uses it.
    mClick = mAddMod = mRemoveMod = mAltMod = mGroupMod = mGroupAltMod = mRectDrag = false;
    mMoveDown = mMoveUp = mScaleDown = mScaleUp = mRotateDown = mRotateUp = false;
    mFramePick = mFrameDown = mFrameUp = mToggleToolBar = false;
    mReqInsert = mReqClone = mReqDelete = mReqFlipX = mReqFlipY = false;
    mReqNextTexture = mReqPrevTexture = mReqToFront = mReqToBack = false;
    mReqLayerFarther = mReqLayerCloser = mReqCollisionsOff = mReqCollisionsOn = false;
    mReqAlphaInvert = mReqResetDeform = mReqInsertMO = mReqInsertBlueprint = false;
    mReqActivityAdd = mReqActivityDelete = mReqLightAdd = mReqLightClone = mReqLightDelete = false;

    mLeftPressed = k.ButtonPressed(Left);
    // The press is included so that a button already up again by the time it is polled still
    // counts as down for one update.
    mLeftDown = k.Held(Left) || mLeftPressed;
    mLeftReleased = k.ButtonReleased(Left);
    mLeftClick = k.Clicked(Left);
    mLeftDragging = k.Held(Left) && k.Dragging(Left);
    mLeftDragStarted = k.DragStarted(Left);
    mLeftPressPos = input ? input->GetMousePressPosition(0, Left) : VectorI();
    mMiddlePressed = k.ButtonPressed(Middle);
    mMiddleDown = k.Held(Middle) || mMiddlePressed;
    mMiddleReleased = k.ButtonReleased(Middle);
    mKeyA = k.Down(SDLK_a);
    mKeyS = k.Down(SDLK_s);
    mKeyD = k.Down(SDLK_d);

    bool modeKeysBlocked = false;
    switch (editWhat)
    {
    case 0:  // SCENE
    {
        // Shift with Alt sets both mAddMod and mAltMod; the other combinations set one flag. Ctrl
        // with Alt but no Shift counts as plain Ctrl and removes.
        if (mShift)
        {
            if (mCtrl && mAlt)
                mGroupAltMod = true;
            else if (mCtrl)
                mGroupMod = true;
            else
            {
                mAddMod = true;
                mAltMod = mAlt;
            }
        }
        else if (mCtrl)
            mRemoveMod = true;
        else if (mAlt)
            mAltMod = true;
        mNoToolKey = !mKeyA && !mKeyS && !mKeyD;
        if (mSubMode == 0)
        {
            mClick = mLeftClick;
            mRectDrag = mLeftDragging;
            const VectorI a = mLeftPressPos;
            const VectorI b = input ? input->GetMouseDragPosition(0, Left) : VectorI();
            // Sorted so that mP1 is the top left corner whichever way the drag went: from (50, 80)
            // to (20, 100) gives (20, 80) to (50, 100).
            mDragRect = RectI(std::min(a.mX, b.mX), std::min(a.mY, b.mY), std::max(a.mX, b.mX), std::max(a.mY, b.mY));
        }
        // Comes after the click and drag rect are worked out, so in the update where R starts a
        // move those two still follow sub-mode 0.
        if (mSubMode == 0 || mSubMode == 1)
        {
            mMoveKey = k.Down(SDLK_r);
            if (mMoveKey)
                mSubMode = 1;
        }
        if (mSubMode == 1)
        {
            const bool insertDown = k.Down(SDLK_INSERT);
            mMoveDown = mLeftDown;
            mRotateKey = insertDown;
            mMoveDown2 = mLeftDown;
            // A move ends when the left button is released, when Insert is released, or when R is
            // released with the button up. Letting go of the button while Insert is held does not
            // end it; the release of Insert does.
            mMoveUp = (mLeftReleased && !insertDown) || k.Released(SDLK_INSERT) ||
                      (k.Released(SDLK_r) && !k.Held(Left) && !mLeftPressed);
        }
        if (mSubMode == 3)
        {
            mScaleDown = mLeftDown;
            mScaleUp = mLeftReleased;
            mScaleShift = mShift;
        }
        else if (mSubMode == 2)
        {
            mRotateDown = mLeftDown;
            mRotateUp = mLeftReleased;
        }
        if (mFrameEdit)
        {
            // False while the button stays held after the press, so a frame drag does not pick
            // something else midway.
            mFramePick = mLeftPressed || !k.Held(Left);
            mFrameDown = mLeftDown;
            mFrameUp = mLeftReleased;
        }
        if (mSubMode == 0)
        {
            // The frame flags above were set from the old value, so the toggle first affects them
            // in the next update.
            if (k.Chord(SDLK_RETURN) || k.Chord(SDLK_e))
                mFrameEdit = !mFrameEdit;
            if (k.Chord(SDLK_f))
                mToggleToolBar = true;
        }
        // At most one request a frame, the first that matches.
        if (k.Chord(SDLK_INSERT))
            mReqInsert = true;
        else if (k.CtrlChord(SDLK_INSERT) || k.Chord(SDLK_c))
            mReqClone = true;
        else if (k.Chord(SDLK_q))
            mReqFlipX = true;
        else if (k.Chord(SDLK_w))
            mReqFlipY = true;
        else if (k.Chord(SDLK_DELETE))
            mReqDelete = true;
        else if (k.Chord(SDLK_RCTRL, SDLK_RSHIFT, SDLK_PAGEUP) || k.Chord(SDLK_LCTRL, SDLK_LSHIFT, SDLK_PAGEUP))
            mReqNextTexture = true;
        else if (k.Chord(SDLK_LCTRL, SDLK_LSHIFT, SDLK_PAGEDOWN) || k.Chord(SDLK_RCTRL, SDLK_RSHIFT, SDLK_PAGEDOWN))
            mReqPrevTexture = true;
        else if (k.Chord(SDLK_PAGEUP))
            mReqLayerFarther = true;
        else if (k.Chord(SDLK_PAGEDOWN))
            mReqLayerCloser = true;
        else if (k.Chord(SDLK_HOME))
            mReqToBack = true;
        else if (k.Chord(SDLK_END))
            mReqToFront = true;
        else if (k.Chord(SDLK_LEFTBRACKET))
            mReqCollisionsOff = true;
        else if (k.Chord(SDLK_RIGHTBRACKET))
            mReqCollisionsOn = true;
        break;
    }
    case 3:  // MOVABLE OBJECT
        // Worked out afresh on each call, so the 5 that Delete sets below lasts for one update.
        mSubMode = mCtrl && !mShift ? 3 : 0;
        if (k.Chord(SDLK_INSERT))
            mReqInsertMO = true;
        if (k.Chord(SDLK_DELETE))
            mSubMode = 5;
        // A press is enough here, without waiting for a full click. In sub-mode 3 one press sets
        // both the down and the up flag, so the scale starts and ends in the same update.
        if (mSubMode == 0)
            mClick = mLeftPressed;
        else if (mSubMode == 3)
            mScaleDown = mScaleUp = mLeftPressed;
        break;
    case 4:  // JOINT
        mSubMode = 0;
        if (k.Chord(SDLK_DELETE))
            mSubMode = 5;
        if (mSubMode == 0)
            mClick = mLeftClick;
        break;
    case 5:  // PARTICLE SYSTEM
    {
        // Ctrl alone asks for 2, Shift alone for 3, neither for 0, and both together keep the
        // current sub-mode. Insert and then Delete override that choice.
        int32_t candidate = mCtrl && !mShift ? 2 : mShift && !mCtrl ? 3 : !mCtrl && !mShift ? 0 : mSubMode;
        if (k.Pressed(SDLK_INSERT))
            candidate = 4;
        if (k.Chord(SDLK_DELETE))
            candidate = 5;
        // A gesture in progress keeps its sub-mode, and the mode keys wait.
        const bool leftActive = k.Held(Left) || mLeftPressed || mLeftReleased;
        // During a drag in sub-mode 1 with no modifier held the candidate is 0, so the sub-mode is
        // kept. The release still counts as active, which lets mMoveUp be set before the next
        // update returns to 0.
        if (candidate != mSubMode && leftActive)
            modeKeysBlocked = true;
        else
            mSubMode = candidate;
        if (mSubMode == 0)
        {
            mClick = mLeftClick;
            if (mLeftDragStarted)
                mSubMode = 1;
        }
        // Called after the drag test, so a drag that starts now sets mMoveDown in the same update.
        SetMoveOrScaleFlags(*this);
        if (mSubMode == 2)
        {
            mRotateDown = mLeftDown;
            mRotateUp = mLeftReleased;
        }
        break;
    }
    case 1:  // BLUEPRINT
        mSubMode = 0;
        if (k.Chord(SDLK_INSERT))
            mReqInsertBlueprint = true;
        mClick = mLeftPressed;
        break;
    case 7:  // WATER
        mSubMode = 0;
        // Ctrl with Shift gives 4 only in the update of the left press and 1 otherwise; without
        // both keys the sub-mode is 0.
        if (mCtrl && mShift)
            mSubMode = mLeftPressed ? 4 : 1;
        break;
    case 6:  // LIGHT
        // Works on the sub-mode left by the previous update, before the changes below. That way
        // the release still sets mMoveUp or mScaleUp, although the sub-mode goes back to 0 a few
        // steps later.
        SetMoveOrScaleFlags(*this);
        if (mSubMode == 0)
        {
            if (mShift)
                mSubMode = 3;
            else if (!mCtrl && mLeftDragStarted)
                mSubMode = 1;
        }
        // Sub-mode 3, once entered with Shift, stays after Shift is let go and ends here with the
        // left button's release.
        if (mLeftReleased)
            mSubMode = 0;
        if (mSubMode == 0)
            mClick = mLeftClick;
        mReqLightAdd = k.Chord(SDLK_INSERT);
        mReqLightClone = k.Chord(SDLK_c);
        mReqLightDelete = k.Chord(SDLK_DELETE);
        break;
    case 8:  // ACTIVITY
        if (!mCtrl && !mShift && k.ChordDown(SDLK_r))
            mSubMode = 2;
        // In sub-mode 2 the rotation flag is set on each update, whether or not a mouse button is
        // down.
        if (mSubMode == 2)
            mRotateDown = true;
        else if (mSubMode == 0)
            mClick = mLeftClick;
        else
            SetMoveOrScaleFlags(*this);
        mReqActivityAdd = k.Chord(SDLK_INSERT);
        mReqActivityDelete = k.Chord(SDLK_DELETE);
        break;
    case 9:   // MATERIAL
    case 10:  // TESTS
        mSubMode = 0;
        mClick = mLeftPressed;
        break;
    default: break;
    }

    // The number keys choose the mode; WATER has none.
    int32_t requested = NoModeChange;
    if (!modeKeysBlocked)
    {
        static constexpr int32_t Keys[10] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5,
                                             SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_0};
        // Matches Keys by position: keys 1 to 7 give modes 0 to 6, key 8 jumps to mode 8, 9 gives
        // 9 and 0 gives 10. Both arrays must be changed together.
        static constexpr int32_t Modes[10] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
        for (int32_t i = 0; i < 10; ++i)
            if (k.Chord(Keys[i]))
            {
                requested = Modes[i];
                break;
            }
        // Asking for the mode already in use counts as no change.
        if (requested == editWhat)
            requested = NoModeChange;
    }
    // This mode has no case in the switch, so its sub-mode and click are set here. The test uses
    // the current mode, so it applies even when a number key has just asked for another one.
    if (editWhat == 2)  // ASSEMBLY
    {
        mSubMode = 0;
        mClick = mLeftPressed;
    }
    return requested;
}

}  // namespace SLV
