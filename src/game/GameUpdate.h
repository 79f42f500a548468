// The game and editor update of one frame, owned by the game. The frame
// driver runs it when at least one fixed step is due and no video plays. It
// takes the pending reset and debugger requests, turns the mouse into the
// scene's pointer, keeps the edit windows working, reads the keys, and runs
// the due fixed steps, each through StepSimulation, which ends with the
// scene's Lua per-step hooks. After the steps it moves the cameras and saves
// the window layout and the user configuration when they are due.
//
// The step loop stops early when a scene switch, a load, a video or a reset
// is requested, so that no step runs on a scene that is about to change.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class EditWindow;
class SLVGame;
class GameInput;
class Scene;
struct NavigationBarRequest;

class GameUpdate
{
public:
    explicit GameUpdate(SLVGame& game) : mGame(game) {}
    GameUpdate(const GameUpdate&) = delete;
    GameUpdate& operator=(const GameUpdate&) = delete;

    void Update();
    // One fixed step of the current scene; input: the first step of the frame with input.
    void StepSimulation(bool input);
    // The function update of the Lua table slv_update: once with -1, or with
    // the parts 0 to 17 in turn, each timed, when the single call is off.
    void RunUpdateHooks();

    float mWindowCheckMs = 0.0f;           // since the main window's position was compared
    float mUserConfigSaveCountdown = 0.0f;  // seconds
    int32_t mSpeedFactor = 1;               // steps per due step: 1, 2 or 10
    bool mSingleStepRequested = false;      // one step while paused
    int32_t mStepsRun = 0;                  // fixed steps run in this update
    // The error ring's change counter when the LUA ERRORS page was last
    // refreshed; -1 makes the next refresh send every row.
    int32_t mLuaErrorsRevisionSent = -1;
    // The help window: the page asked for ("none" for none) and the open delay (s).
    std::string mHelpPageRequest = "none";
    float mHelpOpenDelay = 0.0f;

private:
    void WriteSettingStatistics();
    void UpdatePointer(Scene& scene);
    // The scene editor's input record, and the edit mode its number keys ask for.
    void UpdateEditInput(Scene& scene);
    // While a mode page is open, the page of the current edit mode shows.
    void ShowModePageOfEditMode(Scene& scene);
    void HandleEscapeInEditMode(Scene& scene);
    void UpdateHelpWindow();
    void UpdateEditWindows(Scene& scene);
    // The close button of the focused window's title bar, by the window's kind.
    void CloseFocusedWindow(Scene& scene, EditWindow& window);
    // The frame's key and text events to the focused window's page.
    void SendKeysToFocusedWindow(const GameInput& input);
    void PumpSteam(Scene& scene);
    // The navigation bars of the shown windows, last window first (GameNavigationBars.cpp).
    void RunNavigationBars(const GameInput* input, float seconds);
    void CarryOut(EditWindow& window, const NavigationBarRequest& request);
    // Runs the due steps; the number of steps run.
    int32_t RunSteps(Scene& scene, int32_t steps);
    void UpdateWindowLayout();
    void UpdateUserConfigSave();

    SLVGame& mGame;
    VectorI mMouse;             // window pixels, y from the top
    VectorI mPreviousMouse;
    VectorI mWindowMouse;       // y from the bottom
    VectorI mPreviousWindowMouse;
    VectorI mGesturePointer;    // the pointer the window gestures last saw
    VectorI mSavedMainWindowPosition;
};

}  // namespace SLV
