/*
 * Builds SDL cursors from the text art and decides once per frame whether the mouse cursor shows
 * and which one it is. UpdateCursor gathers a CursorFrame from the scene, the input and the clock,
 * lets StepCursorVisibility run the hide timer, then picks a cursor by the edit window under the
 * mouse or by the scene's editor cursor type. The steps share one CursorState, whose mCurrent and
 * mShown record the last choice, so a frame without a change makes no cursor call to SDL.
 * LoadCursors has to fill the set before a cursor is selected, because its slots start out null.
 */
#include "app/Cursors.h"

#include "app/CursorArt.h"
#include "app/InputMan.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <cstdlib>

namespace SLV {

namespace {

// The index is used unchecked, so callers must pass a slot of mCursors; -1 has to be filtered out
// before.
void SelectCursor(CursorState& state, int index)
{
    if (index == state.mCurrent)
        return;
    state.mCurrent = index;
    SDL_SetCursor(state.mCursors[index]);
}

}  // namespace

SDL_Cursor* CreateCursorFromArt(const char* const* rows, int hotX, int hotY)
{
    // One bit per pixel in each plane: 32 * 32 / 8 = 128 bytes.
    uint8_t data[CursorPlaneBytes];
    uint8_t mask[CursorPlaneBytes];
    PackCursorArt(rows, data, mask);
    return SDL_CreateCursor(data, mask, CursorArtSize, CursorArtSize, hotX, hotY);
}

void ReadCursorPlayers(Scene& scene, CursorFrame& frame)
{
    const Controller* mousePlayer = nullptr;
    const Controller* menuPlayer = nullptr;
    bool anyDevice = false;
    for (int32_t i = 0; i < scene.mRuntime->mControllers->Count(); ++i)
    {
        const Controller* c = scene.mRuntime->mControllers->At(i);
        // The first controller that fits is kept; later matches are passed over.
        if (!mousePlayer && c->mIsPlayer && c->mIsOnThisComputer && c->mHasKeyboardMouse)
            mousePlayer = c;
        if (!menuPlayer && c->mIsMenuController)
            menuPlayer = c;
        anyDevice |= c->HasGameControllerAttached();
    }
    frame.mMayHide = !mousePlayer && anyDevice;
    frame.mHideAtOnce = false;
    // In a menu steered without the mouse the cursor may hide even if a local mouse player exists,
    // so this overrides the rule above.
    if (scene.mStep->mIsMenuScene && menuPlayer && !menuPlayer->mUsingMouse)
    {
        frame.mMayHide = true;
        frame.mHideAtOnce = true;
    }
    frame.mPlacingConstruct = mousePlayer && mousePlayer->mPlacingConstruct;
}

bool StepCursorVisibility(CursorState& state, const CursorFrame& frame)
{
    bool mayHide = !frame.mEditMode && frame.mMayHide;
    // This comes before the mouse and key checks, so either of them can still refill the timer and
    // show the cursor.
    if (mayHide && frame.mHideAtOnce)
        state.mHideTimer = 0.0f;
    // The remembered point moves only when the limit is passed, so slow drift adds up: from x 100,
    // 110 is still rest and 111 counts as movement.
    if (std::abs(frame.mMouse.mX - state.mRememberedMouse.mX) > 10 ||
        std::abs(frame.mMouse.mY - state.mRememberedMouse.mY) > 10)
    {
        state.mRememberedMouse = frame.mMouse;
        mayHide = false;
    }
    if (frame.mInfoKeyPressed)
        state.mHideTimer = CursorShowSeconds;
    bool visible = true;
    if (mayHide)
    {
        // With 2 seconds left and frames of 0.5, the cursor shows at 1.5, 1.0 and 0.5 and hides on
        // the fourth frame, at 0.
        if (state.mHideTimer > 0.0f)
            state.mHideTimer -= frame.mFrameSeconds;
        visible = state.mHideTimer > 0.0f;
    }
    else
        state.mHideTimer = CursorShowSeconds;
    // Placing a construct hides the cursor without touching the timer.
    return visible && !frame.mPlacingConstruct;
}

// The first match wins, so a corner beats an edge, and the page's own cursor counts only when no
// part of the frame is hit.
int ChooseEditWindowCursor(const EditWindow& w)
{
    if (w.mCornerUnderMouse[EditWindow::TopLeft] || w.mCornerUnderMouse[EditWindow::BottomRight])
        return 5;
    if (w.mCornerUnderMouse[EditWindow::TopRight] || w.mCornerUnderMouse[EditWindow::BottomLeft])
        return 6;
    if (w.mEdgeUnderMouse[EditWindow::Left] || w.mEdgeUnderMouse[EditWindow::Right])
        return 8;
    if (w.mEdgeUnderMouse[EditWindow::Top] || w.mEdgeUnderMouse[EditWindow::Bottom])
        return 7;
    if (w.mCloseBoxUnderMouse)
        return 9;
    if (w.mTitleBarUnderMouse)
        return 0;
    if (w.mHandsMouseToScene)
        return -1;
    switch (w.mPageCursor)
    {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
    }
}

void Cursors::LoadCursors()
{
    SDL_Cursor* old[CursorCount];
    for (int i = 0; i < CursorCount; ++i)
    {
        old[i] = mState.mCursors[i];
        CursorArt art;
        // The result needs no check, as i stays within the table's 0..18.
        BuildCursorArt(i, art);
        mState.mCursors[i] = CreateCursorFromArt(art.rowPointers, art.hotX, art.hotY);
    }
    // The rebuilt set replaces the old one, which is freed once it is no longer shown.
    if (old[mState.mCurrent])
        SDL_SetCursor(mState.mCursors[mState.mCurrent]);
    for (SDL_Cursor* cursor : old)
        if (cursor)
            SDL_FreeCursor(cursor);
    if (!mState.mShown)
    {
        SDL_ShowCursor(SDL_ENABLE);
        mState.mShown = true;
    }
}

void Cursors::SetCursorType(int32_t type)
{
    int index = CursorForType(type);
    if (index >= 0)
        SelectCursor(mState, index);
}

void Cursors::UpdateCursor()
{
    Scene* scene = mGame.mCurrentScene;
    CursorFrame frame;
    frame.mEditMode = scene->mMode->mEditMode;
    ReadCursorPlayers(*scene, frame);
    frame.mMouse = gInputMan->GetMousePosition(0);
    frame.mInfoKeyPressed = gInputMan->IsKeyPressed(0, SDLK_i);
    frame.mFrameSeconds = mGame.mClock.mFrameTime;
    bool visible = StepCursorVisibility(mState, frame);
    if (visible != mState.mShown)
    {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        mState.mShown = visible;
    }

    EditWindow* window = mGame.mEditWindows.mWindowsHidden ? nullptr : mGame.mEditWindows.FindWindowAt(frame.mMouse, 15);
    // Without a window, edit mode yields -1 and so falls through to the editor cursor type, while
    // play uses cursor 1.
    int cursor = window ? ChooseEditWindowCursor(*window) : scene->mMode->mEditMode ? -1 : 1;
    if (cursor < 0)
        SetCursorType(scene->EditorState().mEditCursorType);
    else
        SelectCursor(mState, cursor);
}

}  // namespace SLV
