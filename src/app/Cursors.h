// Mouse cursors: building SDL cursors from the engine's art, and the per-frame
// rules that decide whether the cursor shows and which one. Cursors holds the
// set and runs the rules once per frame, called by the game through its
// cursor hook.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "game/GameHooks.h"

struct SDL_Cursor;

namespace SLV {

class EditWindow;
class Scene;
class SLVGame;

// Seconds the cursor stays after the last reason to show it.
constexpr float CursorShowSeconds = 2.0f;

SDL_Cursor* CreateCursorFromArt(const char* const* rows, int hotX, int hotY);

struct CursorState
{
    SDL_Cursor* mCursors[19] = {};
    int32_t mCurrent = 0;
    bool mShown = false;
    float mHideTimer = 0.0f;   // seconds
    VectorI mRememberedMouse;  // where the hide rule last saw the mouse
};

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

class Cursors : public CursorHooks
{
public:
    explicit Cursors(SLVGame& game) : mGame(game) {}
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // Builds the set anew; the cursor shown stays the same type.
    void LoadCursors();
    // Selects the cursor of an editor cursor type 0..15; other types change nothing.
    void SetCursorType(int32_t type);
    void UpdateCursor() override;

    CursorState mState;

private:
    SLVGame& mGame;
};

}  // namespace SLV
