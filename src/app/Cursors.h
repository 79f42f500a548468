// Mouse cursors: building SDL cursors from the engine's art, and the per-frame
// rules that decide whether the cursor shows and which one. The game's
// operations (SLVGame::LoadCursors, SetCursorType, UpdateCursor) are defined
// in Cursors.cpp on top of the two rules below.
#pragma once

#include "foundation/Vector.h"

struct SDL_Cursor;

namespace SLV {

struct CursorState;
class EditWindow;
class Scene;

// Seconds the cursor stays after the last reason to show it.
constexpr float CursorShowSeconds = 2.0f;

SDL_Cursor* CreateCursorFromArt(const char* const* rows, int hotX, int hotY);

// What one frame tells the hide rule.
struct CursorFrame
{
    bool mEditMode = false;
    bool mMayHide = false;    // the players let the cursor hide
    bool mHideAtOnce = false;  // the menu is steered with a stick
    VectorI mMouse;
    bool mInfoKeyPressed = false;  // "i" on keyboard 0
    float mFrameSeconds = 0.0f;
    bool mPlacingConstruct = false;  // the mouse player places a construct
};

// Fills the players' part of a frame from the scene.
void ReadCursorPlayers(Scene& scene, CursorFrame& frame);

// Runs the hide rule for one frame; returns whether the cursor shows.
bool StepCursorVisibility(CursorState& state, const CursorFrame& frame);

// The cursor for the part of an edit window under the mouse; -1 when the
// window hands the mouse to the scene (the scene's edit cursor type applies).
int ChooseEditWindowCursor(const EditWindow& window);

}  // namespace SLV
