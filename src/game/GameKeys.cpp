/*
 * Turns the polled keys, mouse buttons and wheel into changes of the current scene, its cameras,
 * the editor windows and the settings. Most handlers first check for a current scene, a shown help
 * or agreement window, the developer keys and the window that has the input, and return before
 * touching anything if a check fails. Some keys act at once, while others only raise a request,
 * such as mResetRequested or mSingleStepRequested, for the update to pick up. HandleFunctionKeys
 * has to run before HandleGameKeys in a frame, because the latter switches the developer keys on
 * at the first F2.
 */
#include "game/GameKeys.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "assembly/Assembly.h"
#include "assembly/SceneAssemblyMoves.h"
#include "foundation/Strings.h"
#include "foundation/VectorStream.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/GameSceneFiles.h"
#include "game/GameUpdate.h"
#include "game/KeyPoll.h"
#include "game/LibraryPageCalls.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/WindowState.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "render/Renderer.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Values of mEditWhat that the handlers compare with or set. HandleStepKeys tests further modes by
// their plain numbers.
constexpr int32_t ModeScene = 0;
constexpr int32_t ModeBlueprint = 1;
constexpr int32_t ModeLight = 6;
constexpr int32_t ModeActivity = 8;

// Both counts are used as a modulus, so the view runs from 0 to 9 and the decimals from 0 to 6
// before starting again at 0.
constexpr int32_t PhysicsDebugViews = 10;
constexpr int32_t PhysicsDebugDecimals = 7;
// A larger zoom value shows more of the world: the minus keys multiply it and the plus keys shrink
// it. The scene's edit camera and the blueprint window have separate ranges.
constexpr float EditZoomMin = 0.15f;
constexpr float EditZoomMax = 100.0f;
constexpr float BlueprintZoomMin = 0.03f;
constexpr float BlueprintZoomMax = 1.0f;
// Used for the edit camera's reset key and for the game camera while editing.
constexpr float DefaultZoom = 1.28f;

// gGameInput is null while no input manager lives, so code that dereferences it directly, as the
// mouse panning does, tests it first.
KeyPoll Keys() { return KeyPoll{gGameInput}; }

// A chord of Ctrl, Shift and a key, with any side of either modifier.
bool AnyCtrlShiftChordDown(const KeyPoll& k, int32_t key)
{
    // ChordDown is given one particular key for each modifier, so the four pairings of left and
    // right are tried in turn.
    for (int32_t ctrl : {SDLK_LCTRL, SDLK_RCTRL})
        for (int32_t shift : {SDLK_LSHIFT, SDLK_RSHIFT})
            if (k.ChordDown(ctrl, shift, key))
                return true;
    return false;
}

// The eight directions of the arrow and keypad keys, as multiples of a step.
VectorF ArrowDirection(const KeyPoll& k)
{
    // Opposite keys cancel out, and an arrow held together with its keypad twin counts once. The
    // result is not normalised: Left with Up gives (-1, 1), which is about 1.41 steps long. Up is
    // positive y here, unlike in window pixels.
    VectorF d;
    if (k.Down(SDLK_LEFT) || k.Down(SDLK_KP_4))
        d.mX -= 1.0f;
    if (k.Down(SDLK_RIGHT) || k.Down(SDLK_KP_6))
        d.mX += 1.0f;
    if (k.Down(SDLK_UP) || k.Down(SDLK_KP_8))
        d.mY += 1.0f;
    if (k.Down(SDLK_DOWN) || k.Down(SDLK_KP_2))
        d.mY -= 1.0f;
    // The keypad's corners arrive as End, Page Down, Home and Page Up.
    if (k.Down(SDLK_END))
        d += VectorF(-1.0f, -1.0f);
    if (k.Down(SDLK_PAGEDOWN))
        d += VectorF(1.0f, -1.0f);
    if (k.Down(SDLK_HOME))
        d += VectorF(-1.0f, 1.0f);
    if (k.Down(SDLK_PAGEUP))
        d += VectorF(1.0f, 1.0f);
    return d;
}

// The mouse's movement in pixels (y down) as a pan of the view turned by a.
VectorF PanByMouse(const VectorF& delta, float scale, float a)
{
    // The view moves against the mouse so that the scene follows the pointer. With a = 0 and scale
    // 1, a movement of (10, 0) gives (-10, 0), and one of (0, 10), which is downwards on the
    // screen, gives (0, 10), which is upwards in the world.
    const float u = -delta.mX * scale;
    const float v = -delta.mY * scale;
    return VectorF(u * std::cos(a) + v * std::sin(a), u * std::sin(a) - v * std::cos(a));
}

}  // namespace

// Handlers that ask this do nothing while the help or the agreement is up. HandleFunctionKeys does
// not ask, so its keys still work then.
bool GameKeys::Blocked() const
{
    const EditWindowMan& windows = mGame.mEditWindows;
    return windows.mHelpShown || windows.mAgreementShown;
}

// False without user settings. HandleGameKeys sets the flag at the first F2, and nothing in these
// handlers clears it.
bool GameKeys::EditorKeys() const { return gUserConfig && gUserConfig->mDebugKeysEnabled; }

// All three conditions must hold. HandleFunctionKeys uses this to decide between opening an editor
// window and showing the agreement.
bool GameKeys::EditorAllowed() const { return gUserConfig && gUserConfig->mEulaAccepted && gUserConfig->mForeignTitle; }

// True while one of the editor windows has the input, so that typing there does not also drive the
// scene.
bool GameKeys::WindowFocused() const
{
    return mGame.mEditWindows.GetInputWindow() != nullptr;
}

// Sets the flag and nothing else, so calling it while already editing changes nothing. Callers
// show the windows and pick the page themselves; leaving goes through LeaveEditMode of the scene's
// draw lists instead.
void GameKeys::EnterEditMode(Scene& scene)
{
    scene.mMode->mEditMode = true;
}

// The focus flag is handed on to the window table. The Lua console and the blueprint editor are
// toggled with it, the libraries and the error list without.
void GameKeys::ToggleWindowKind(int32_t kind, bool focus)
{
    EditWindowMan& windows = mGame.mEditWindows;
    // A window the table does not hold yet toggles nothing.
    if (windows.GetWindowOfKind(kind))
        windows.ToggleWindowsOfKind(kind, focus);
}

// Does not ask for EditorKeys, because F2 must work before the developer keys are on. The chords
// are tested one after another without else, so several can act in one call.
void GameKeys::HandleFunctionKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current)
        return;
    Scene& scene = *current;
    const KeyPoll k = Keys();
    EditWindowMan& windows = mGame.mEditWindows;
    const VectorI screen = mGame.mWindow.mWindowSize;
    // The two flags differ: allowed also needs mForeignTitle, while accepted looks at the
    // agreement alone. Shift+F2 enters edit mode by the second one.
    const bool allowed = EditorAllowed();
    const bool accepted = gUserConfig && gUserConfig->mEulaAccepted;
    // The keys that open the editor show the agreement instead while it is not accepted.
    auto editorKey = [&](bool chord) {
        // Tests mAgreementShown first, so that another press while the agreement is up does not
        // toggle it away.
        if (chord && !allowed && !windows.mAgreementShown)
            windows.ToggleAgreementWindow(screen);
        return chord && allowed;
    };
    // Brings up the page of the scene's current edit mode. While the windows are put away it
    // leaves the page alone.
    auto showModePage = [&] {
        if (!windows.mWindowsHidden)
            windows.SelectEditPage(scene.mMode->mEditWhat);
    };

    if (editorKey(k.Chord(SDLK_F2)))
    {
        if (!scene.mMode->mEditMode)
        {
            EnterEditMode(scene);
            // The first F2 switches the developer keys on only after this, so
            // it enters with the windows put away.
            if (EditorKeys())
                windows.ShowWindows();
            else
                windows.mWindowsHidden = 1;
            // Reads mWindowsHidden as the branch above has just left it, so no page is selected
            // when the windows were put away.
            showModePage();
        }
        else
        {
            // Leaving has to end the mode and hide the windows together, otherwise the editor's
            // windows would stay over the running game.
            scene.DrawLists().LeaveEditMode();
            windows.HideWindows();
        }
    }
    if (k.CtrlChord(SDLK_F2) && scene.mMode->mEditMode)
        scene.Services().mPlayWhileEditing = !scene.Services().mPlayWhileEditing;
    if (k.ShiftChord(SDLK_F2))
    {
        // While editing, Shift+F2 only shows or hides the windows and the mode stays. Outside, it
        // brings up the windows in either case but enters edit mode only once the agreement is
        // accepted.
        if (scene.mMode->mEditMode)
        {
            if (windows.mWindowsHidden)
                windows.ShowWindows();
            else
                windows.HideWindows();
        }
        else
        {
            if (accepted)
                EnterEditMode(scene);
            windows.ShowWindows();
        }
        showModePage();
    }
    // This key and the other library keys below enter edit mode even when the press puts the
    // window away, and they leave the mode on afterwards.
    if (editorKey(k.CtrlChord(SDLK_F4)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindAudioLibrary, false);
    }
    if (editorKey(k.Chord(SDLK_F3)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindTextureLibrary, false);
    }
    if (editorKey(k.Chord(SDLK_F5)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindSceneLibrary, false);
    }
    if (editorKey(k.Chord(SDLK_F8)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindLuaConsole, true);
    }
    // The error list is the one window here that opens without entering edit mode, so it can be
    // read during play.
    if (editorKey(k.CtrlChord(SDLK_F8)))
    {
        ToggleWindowKind(EditWindow::KindLuaErrors, false);
        // Copying the change mark into the seen mark counts the errors collected so far as read.
        // This happens when the list is closed as well as when it is opened.
        if (scene.mRuntime->mLuaMan)
            scene.mRuntime->mLuaMan->mErrorsSeen = scene.mRuntime->mLuaMan->mErrorsChanged;
    }
    if (editorKey(k.Chord(SDLK_F7)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindPSLibrary, false);
    }
    if (editorKey(k.Chord(SDLK_F4)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindBlueprintEditor, true);
    }
    if (editorKey(k.Chord(SDLK_F6)))
    {
        EnterEditMode(scene);
        ToggleWindowKind(EditWindow::KindBlueprintLibrary, false);
    }
    // B and Ctrl+B do not go through editorKey; SelectedSceneAssembly does their checking and
    // returns null when they must do nothing. Ctrl+B acts on release and with the left Ctrl.
    if (k.Chord(SDLK_b))
        ShowSelectedBlueprintInLibrary(scene);
    if (k.ChordReleased(SDLK_LCTRL, SDLK_b))
        EditSelectedBlueprint(scene);
    // These two only raise a request on the scene; no map is written or read during the call.
    if (k.CtrlChord(SDLK_F10))
        scene.Requests().mSaveDiscoveryMapRequest = true;
    if (k.ShiftChord(SDLK_F10))
        scene.Requests().mLoadDiscoveryMapRequest = true;
    if (k.Chord(SDLK_F10) && gUserConfig)
        gUserConfig->mShowFPS = !gUserConfig->mShowFPS;
    // F11 brings up the agreement while the editor is not allowed and does nothing afterwards.
    if (k.Chord(SDLK_F11) && !allowed && !windows.mAgreementShown)
        windows.ToggleAgreementWindow(screen);
    if (k.Chord(SDLK_F12))
        mGame.mCleanPictureTime = 1.0f;
}

// Returns null outside edit mode, while a window has the input, while the agreement still has to
// be accepted, and when nothing suitable is selected. Both callers treat null as nothing to do.
Assembly* GameKeys::SelectedSceneAssembly(Scene& scene) const
{
    if (!scene.mMode->mEditMode || WindowFocused())
        return nullptr;
    if (gUserConfig && !gUserConfig->mEulaAccepted && gUserConfig->mForeignTitle)
        return nullptr;
    // Only an object of the scene's own list, not one of the blueprint editor's.
    std::unique_ptr<SceneTOEditing> editing = GetSceneEditorHooks().TOEditing(scene);
    MO* mo = editing && !scene.mMode->mBlueprintEditMOsOn ? editing->GetSelectedMO() : nullptr;
    Assembly* assembly = mo ? mo->mAssemblyLinked : nullptr;
    // Callers build a file name from the assembly's name, so one without a name is refused here;
    // it would otherwise give just ".png".
    return assembly && !assembly->GetName().empty() ? assembly : nullptr;
}

void GameKeys::ShowSelectedBlueprintInLibrary(Scene& scene)
{
    // Both are needed before anything changes: the assembly for the file name and the page calls
    // for moving the library window to it.
    Assembly* assembly = SelectedSceneAssembly(scene);
    LibraryPageCalls* pages = mGame.EditorFrame().LibraryCalls();
    if (!assembly || !pages)
        return;
    const std::string file = assembly->GetName() + ".png";
    // The downloaded copy first, then the workshop's, then the player's own;
    // each library's tab in the blueprint library window.
    const struct
    {
        FileLibrary* library;
        ReloadLibrary page;
        int32_t tab;
    } places[] = {{gDownloadedBPLib, LibDownloadedBPs, 2}, {gWorkshopBPLib, LibWorkshopBPs, 1},
                  {gBlueprintLib, LibBlueprints, 0}};
    // The order of the table is the order of preference, and the first library that holds the file
    // ends the search. If none does, the window is not opened at all.
    for (const auto& place : places)
    {
        // SelectByName both looks the file up and selects it in the library; its result decides
        // whether this library's tab is shown. A library that does not exist is skipped.
        if (!place.library || !place.library->SelectByName(file))
            continue;
        // The window comes first, then the tab, then the entry, since the selection is made in the
        // page of the tab just shown.
        mGame.mEditWindows.ShowBlueprintLibrary();
        pages->ShowBlueprintLibraryTab(place.tab);
        pages->SelectInLibrary(place.page, PercentEncode(file));
        return;
    }
}

void GameKeys::EditSelectedBlueprint(Scene& scene)
{
    Assembly* assembly = SelectedSceneAssembly(scene);
    if (!assembly)
        return;
    // The path is built from the name alone: an assembly named Tower is loaded from
    // Blueprints\Tower.png, whichever library it came from.
    scene.BlueprintEditLoads().LoadBlueprintForEditing("Blueprints\\" + assembly->GetName() + ".png");
    // The sub-mode is set back to 0 only on a real change of mode, so someone already in the
    // blueprint mode keeps the sub-mode they were using.
    if (scene.mMode->mEditWhat != ModeBlueprint)
    {
        scene.DrawLists().SetEditWhat(ModeBlueprint);
        scene.EditorState().mEditInput.mSubMode = 0;
    }
    if (!mGame.mEditWindows.mWindowsHidden)
        mGame.mEditWindows.SelectEditPage(ModeBlueprint);
    mGame.mScriptEditing->StartExternalEditor(&scene);
}

void GameKeys::HandleLayoutKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !EditorKeys())
        return;
    const bool accepted = gUserConfig && gUserConfig->mEulaAccepted;
    // With mForeignTitle unset the layout keys go on without an accepted agreement, but then edit
    // mode is not entered further down.
    if (!accepted && gUserConfig && gUserConfig->mForeignTitle)
        return;
    const KeyPoll k = Keys();
    int32_t layout = 0;
    // Counts down from 5 and stops at the first match, so the highest digit wins if two are held.
    // The digit key codes follow each other, so SDLK_0 + 3 is SDLK_3.
    for (int32_t n = 5; n >= 1 && layout == 0; --n)
        if (k.Chord(SDLK_BACKQUOTE, SDLK_0 + n))
            layout = n;
    if (layout == 0)
        return;
    Scene& scene = *current;
    EditWindowMan& windows = mGame.mEditWindows;
    // The layout is applied first; the mode, the page and the library windows below then build on
    // the state it leaves.
    mGame.EditorFrame().LoadWindowsLayout(layout, false);
    if (!scene.mMode->mEditMode)
    {
        if (accepted)
            EnterEditMode(scene);
        windows.ShowWindows();
        if (!windows.mWindowsHidden)
            windows.SelectEditPage(scene.mMode->mEditWhat);
    }
    // Makes sure both libraries are visible after the layout, even if it left them hidden. A kind
    // without a window is passed over.
    for (int32_t kind : {EditWindow::KindTextureLibrary, EditWindow::KindBlueprintLibrary})
        if (EditWindow* w = windows.GetWindowOfKind(kind); w && !w->mVisible)
            w->Show();
}

void GameKeys::HandleMeasureLineKeys()
{
    Scene* current = mGame.mCurrentScene;
    // The scene's measure lines take the input by reference, so gGameInput has to be tested here.
    if (current && gGameInput && !Blocked() && EditorKeys())
        current->MeasureLines().UpdateMeasureLineInput(*gGameInput);
}

void GameKeys::HandleEditorViewKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !EditorKeys())
        return;
    Scene& scene = *current;
    const KeyPoll k = Keys();
    EditWindowMan& windows = mGame.mEditWindows;
    if (!windows.mWindowsHidden)
    {
        // Ctrl+F3 reloads the page of every window in the table, hidden ones included, and shows
        // again those marked mRestoreOnShow. It works only while the windows are not put away.
        if (k.Pressed(SDLK_F3) && k.Ctrl())
        {
            for (int32_t i = 0; i < windows.mWindows.count; ++i)
            {
                EditWindow* w = windows.mWindows.data[i];
                w->ReloadPage();
                if (w->mRestoreOnShow && !w->mVisible)
                    w->Show();
            }
        }
        // With the windows up, the draw option keys are held back while one of them has the input.
        // With the windows put away there is no such test.
        if (!windows.GetInputWindow())
            HandleDrawOptionKeys();
    }
    else
        HandleDrawOptionKeys();

    if (k.ButtonPressed(SDL_BUTTON_MIDDLE))
    {
        // From the scene mode the middle button goes to the activity, and from any other mode back
        // to the scene: mode 6 becomes 0, and the next press makes it 8. The sub-mode is reset
        // because it belonged to the mode being left.
        scene.DrawLists().SetEditWhat(scene.mMode->mEditWhat == ModeScene ? ModeActivity : ModeScene);
        scene.EditorState().mEditInput.mSubMode = 0;
    }
    if (k.Chord(SDLK_LCTRL, SDLK_LSHIFT, SDLK_k))
        scene.mRuntime->mDrawOptions.mDebugSwitchK = !scene.mRuntime->mDrawOptions.mDebugSwitchK;
}

void GameKeys::HandleDrawOptionKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !EditorKeys())
        return;
    Scene& scene = *current;
    DrawOptions& o = scene.mRuntime->mDrawOptions;
    // In play these keys work only after mDebugKeysInPlay has been switched on, which
    // HandleDeveloperKeys does with Ctrl+Shift+8.
    if (!scene.mMode->mEditMode && !o.mDebugKeysInPlay)
        return;
    const KeyPoll k = Keys();
    // Pairs each key with a pointer to a member of DrawOptions, so a new switch needs one more row
    // and no code of its own.
    const struct
    {
        int32_t key;
        bool DrawOptions::*option;
    } toggles[] = {
        {SDLK_r, &DrawOptions::mDebugSwitchR},     {SDLK_t, &DrawOptions::mTerrain},
        {SDLK_y, &DrawOptions::mGrid},             {SDLK_u, &DrawOptions::mWorldGrid},
        {SDLK_x, &DrawOptions::mMOSprings},        {SDLK_c, &DrawOptions::mMOContacts},
        {SDLK_v, &DrawOptions::mMOPoints},         {SDLK_b, &DrawOptions::mMODiagonals},
        {SDLK_n, &DrawOptions::mMOImpulses},       {SDLK_m, &DrawOptions::mMOMoveVectors},
        {SDLK_COMMA, &DrawOptions::mDebugSwitchComma}, {SDLK_PERIOD, &DrawOptions::mDebugSwitchPeriod},
        {SDLK_j, &DrawOptions::mJoints},           {SDLK_h, &DrawOptions::mMOPiles},
    };
    // Here both modifiers must come from the same side of the keyboard; a left Ctrl with a right
    // Shift flips nothing.
    for (const auto& t : toggles)
    {
        if (k.Chord(SDLK_LCTRL, SDLK_LSHIFT, t.key))
            o.*t.option = !(o.*t.option);
        if (k.Chord(SDLK_RCTRL, SDLK_RSHIFT, t.key))
            o.*t.option = !(o.*t.option);
    }
    if (k.Chord(SDLK_g))
        o.mDebugSwitchG = !o.mDebugSwitchG;
    SceneServices& services = scene.Services();
    if (k.CtrlShiftChord(SDLK_g))
    {
        // Steps through the views and goes from 9 back to 0. The three draw options are
        // overwritten each time, so views 3, 4 and 5 switch on one each and every other view
        // switches off all three, including any set by hand with N, X or J.
        services.mPhysicsDebugView = (services.mPhysicsDebugView + 1) % PhysicsDebugViews;
        o.mMOImpulses = services.mPhysicsDebugView == 3;
        o.mMOSprings = services.mPhysicsDebugView == 4;
        o.mJoints = services.mPhysicsDebugView == 5;
    }
    if (k.CtrlShiftChord(SDLK_h))
        services.mPhysicsDebugDecimals = (services.mPhysicsDebugDecimals + 1) % PhysicsDebugDecimals;
}

void GameKeys::HandleEditSaveUndoKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !current->mMode->mEditMode || WindowFocused())
        return;
    Scene& scene = *current;
    const KeyPoll k = Keys();
    // Saving comes before the test of the mode, so it works in every edit mode, whereas undo and
    // redo are limited to the three modes below.
    if (k.ChordReleased(SDLK_LCTRL, SDLK_s) || k.ChordReleased(SDLK_RCTRL, SDLK_s))
        mGame.mSceneFiles->SaveSceneFromKeys();
    if (scene.mMode->mEditWhat != ModeScene && scene.mMode->mEditWhat != ModeLight &&
        scene.mMode->mEditWhat != ModeActivity)
        return;
    // Holding the chord lets Z repeat: one step each time.
    if (!k.Repeated(SDLK_z))
        return;
    // The else makes one press or repeat of Z do a single undo or a single redo, not both.
    if (k.ChordDown(SDLK_LCTRL, SDLK_z) || k.ChordDown(SDLK_RCTRL, SDLK_z))
        scene.Undo().SceneUndoNow();
    else if (AnyCtrlShiftChordDown(k, SDLK_z))
        scene.Undo().SceneRedoNow();
}

// Acts on the blueprint editor window's own camera and leaves the scene's cameras alone. Neither
// edit mode nor the input window is tested here.
void GameKeys::HandleBlueprintEditorViewKeys()
{
    if (Blocked())
        return;
    EditWindow* window = mGame.mEditWindows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    Scene* scene = mGame.mCurrentScene;
    if (!window || !scene)
        return;
    Camera& view = window->mCamera;
    const KeyPoll k = Keys();
    auto keep = [](float zoom) { return std::clamp(zoom, BlueprintZoomMin, BlueprintZoomMax); };
    // Applies one factor for each notch and counts towards zero from either side. Two notches of
    // -1 zoom out by 1.15 * 1.15 = 1.3225; the factor for the other direction is 1 / 1.15, so
    // opposite notches cancel out within the limits.
    for (int32_t notch = k.Wheel(); notch != 0; notch += notch < 0 ? 1 : -1)
        view.mZoom = keep(view.mZoom * (notch < 0 ? 1.15f : 0.86956525f));
    if (k.Pressed(SDLK_z) || k.Pressed(SDLK_KP_MULTIPLY))
    {
        // Centres the view on the edited assembly, or on the origin if there is none.
        view.mZoom = 0.15f;
        view.mPosition = scene->mMode->mEditAssembly ? scene->mMode->mEditAssembly->GetApproxPos() : VectorF();
    }
    if (k.Down(SDLK_MINUS) || k.Down(SDLK_KP_MINUS))
        view.mZoom = keep(view.mZoom * 1.1f);
    if (k.Down(SDLK_EQUALS) || k.Down(SDLK_KP_PLUS))
        view.mZoom = keep(view.mZoom * 0.9090909f);
    // Taken after the zoom keys, so the panning below matches the view as it now is. At a zoom of
    // 0.15 an arrow moves it by 4 * 0.15 = 0.6 and a mouse pixel by 0.15 * 0.15 = 0.0225.
    const float unit = view.mZoom;
    if (k.Held(SDL_BUTTON_RIGHT) || k.ButtonPressed(SDL_BUTTON_RIGHT) || k.Down(SDLK_SPACE))
    {
        scene->BlueprintUndo().mBlueprintEdit.mPanning = true;
        if (k.Moved() && gGameInput)
            view.mPosition += PanByMouse(gGameInput->GetMouseDelta(0), unit * 0.15f, view.mOrientation);
    }
    // Held modifiers keep the arrows from moving the view. The direction is turned with the view,
    // so Left stays left on the screen.
    if (!k.Ctrl() && !k.Shift())
        view.mPosition += (ArrowDirection(k) * (4.0f * unit)).GetRotatedLeft(view.mOrientation);
}

void GameKeys::HandlePauseStepKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !EditorKeys() || WindowFocused())
        return;
    Scene& scene = *current;
    const KeyPoll k = Keys();
    GameUpdate& update = *mGame.mUpdate;
    // The first press of O pauses, and further presses or repeats each ask for one step. The menu
    // scene is not paused this way.
    if (k.Repeated(SDLK_o))
    {
        if (scene.mStep->mPaused)
            update.mSingleStepRequested = true;
        else if (!scene.mStep->mIsMenuScene)
            scene.mStep->mPaused = true;
    }
    // In a paused game the play keys ask for a step too, so the game advances while they are held.
    // The request is a flag, so several keys in one call still ask for one step.
    if (scene.mStep->mPaused && !scene.mMode->mEditMode)
        for (int32_t key : {SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_x, SDLK_f, SDLK_SPACE, SDLK_KP_ENTER})
            if (k.Repeated(key))
                update.mSingleStepRequested = true;
}

void GameKeys::HandleGameSpeedKeys()
{
    if (Blocked() || !EditorKeys())
        return;
    const KeyPoll k = Keys();
    // Both chords return to 1 from any other speed before they can raise it again: at 10, Ctrl+F
    // gives 1 and not 2. Escape resets it as well.
    int32_t& factor = mGame.mUpdate->mSpeedFactor;
    if (k.CtrlChord(SDLK_f))
        factor = factor == 1 ? 2 : 1;
    if (k.CtrlShiftChord(SDLK_f))
        factor = factor == 1 ? 10 : 1;
    if (k.Pressed(SDLK_ESCAPE))
        factor = 1;
}

// Runs for each step of the update; firstStep marks the first one in the frame, for actions that
// must not repeat when several steps run.
void GameKeys::HandleStepKeys(bool firstStep)
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || !EditorKeys())
        return;
    Scene& scene = *current;
    const KeyPoll k = Keys();
    if (scene.mMode->mEditMode)
    {
        // In the object modes the steps drag the selected MO, and nothing else.
        const int32_t m = scene.mMode->mEditWhat;
        const bool objectMode = m == 2 || m == 3 || m == 4 || m == 9 || m == 10;
        if (!WindowFocused() && objectMode)
            scene.Grouping().DragSelectedMOStep(firstStep);
        // In edit mode the keys below are reached only in the other modes and with no window
        // taking the input. In play they are not held back by a focused window.
        if (WindowFocused() || objectMode)
            return;
    }
    // A press lasts for the whole frame, so without firstStep the move would be repeated in each
    // of its steps.
    if (firstStep && k.Chord(SDLK_i))
    {
        Controller* player = scene.Players().GetFirstLocalHumanController();
        if (Assembly* body = player ? player->mAssemblyLinked : nullptr)
        {
            scene.AssemblyMoves().MoveAssemblyToPosition(body, scene.EditorState().mMouseWorldPoint, true);
            // Clears the velocity after the move, so that the body does not carry its old speed on
            // from the new place.
            scene.AssemblyMoves().SetAssemblyVelocity(body, VectorF());
        }
    }
    const bool forward = k.ChordDown(SDLK_u);
    const bool back = k.ChordDown(SDLK_LSHIFT, SDLK_u) || k.ChordDown(SDLK_RSHIFT, SDLK_u);
    if (forward || back)
    {
        DayLightAnim& day = scene.DayLight().mDayLight;
        // The change is added on each step while U is held: a frame time of 0.02 shifts the day by
        // 0.006 per step.
        const float change = 0.3f * mGame.mClock.mFrameTime;
        float time = day.mDayTimer.mTime + (forward ? change : -change);
        // Going back past the start continues from the end of the day: with a limit of 1, a time
        // of -0.01 becomes 0.99.
        if (time < 0.0f)
            time += day.mDayTimer.mTimeLimit;
        day.SetTime(time);
    }
}

void GameKeys::CheckZoomOutToMenu()
{
    Scene* current = mGame.mCurrentScene;
    // Only the game scene can fade to the menu; the menu scene itself and any other scene are left
    // alone.
    if (!current || Blocked() || current != &mGame.mGameScene)
        return;
    Scene& scene = *current;
    SceneCameras& cameras = scene.Cameras();
    if (scene.mMode->mEditMode)
    {
        // Editing starts the game camera afresh, far from the menu's zoom.
        scene.mStep->mTransitionIn = scene.mStep->mTransitionOut = false;
        Camera& game = cameras.mGameCamera;
        game.mZoom = game.mZoomTarget = game.mZoomStart = DefaultZoom;
        // Pulls a player's camera that is zoomed out to 50 or more back to 49, setting value and
        // target together so that it does not glide back out.
        if (Controller* player = scene.Players().GetFirstLocalHumanController())
            if (player->mCamera.mZoom >= 50.0f)
                player->mCamera.mZoom = player->mCamera.mZoomTarget = 49.0f;
        return;
    }
    // A transition that is already running must not be started a second time.
    if (scene.mStep->mTransitionIn || scene.mStep->mTransitionOut)
        return;
    // Both are needed: the camera's target at the far end, 99 or more, and a player who is still
    // zooming out. Reaching the far end alone does not leave the game.
    if (cameras.GetFinalCamera().mZoomTarget < 99.0f || !scene.Players().IsAnyPlayerZoomingOut(gGameInput))
        return;
    scene.Update().BeginTransitionOut(&mGame.mMenuScene);
    if (scene.mRuntime->mLuaMan && scene.mRuntime->mLuaMan->IsOpen())
    {
        LuaMan& lua = *scene.mRuntime->mLuaMan;
        // The script function is optional, so the Lua code tests the table and the function before
        // the call. Errors are then collected under the function's name with the current frame.
        lua.RunString("if slv_update and slv_update.on_start_fading_to_menu then slv_update.on_start_fading_to_menu() "
                      "end",
                      false);
        lua.CollectErrors("slv_update.on_start_fading_to_menu", scene.mStep->mFrame, false);
    }
}

void GameKeys::HandleEditCameraKeys()
{
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked() || WindowFocused() || !current->mMode->mEditMode)
        return;
    Scene& scene = *current;
    Camera& camera = scene.Cameras().mEditCamera;
    const KeyPoll k = Keys();

    const bool panning = k.Held(SDL_BUTTON_RIGHT) || k.ButtonPressed(SDL_BUTTON_RIGHT) || k.Down(SDLK_SPACE);
    scene.EditorState().mEditInput.mPanning = panning;
    if (panning && k.Moved() && gGameInput)
    {
        // The scale follows the zoom: at the default 1.28 one pixel moves the view by 1.28 / 32 =
        // 0.04.
        camera.mPositionTarget +=
            PanByMouse(gGameInput->GetMouseDelta(0), camera.mZoom / 32.0f, camera.mOrientation);
        // Setting the position and its start to the target makes the view stick to the mouse
        // instead of gliding after it.
        camera.mPosition = camera.mPositionStart = camera.mPositionTarget;
    }
    // Ctrl is left to the chords. With Shift the arrows turn the view by 0.2 radians a press, and
    // Up or Down sets it upright; without it they move only the target, by a distance that grows
    // with the zoom.
    if (!k.Ctrl())
    {
        if (k.Shift())
        {
            if (k.Pressed(SDLK_LEFT))
                camera.SetOrientationTarget(camera.mOrientationTarget + 0.2f);
            if (k.Pressed(SDLK_RIGHT))
                camera.SetOrientationTarget(camera.mOrientationTarget - 0.2f);
            if (k.Pressed(SDLK_UP) || k.Pressed(SDLK_DOWN))
                camera.SetOrientationTarget(0.0f);
        }
        else
            camera.mPositionTarget += (ArrowDirection(k) * camera.mZoom).GetRotatedLeft(camera.mOrientation);
    }

    // The zoom keys once for every step run, the reset and the wheel once.
    const int32_t calls = std::max(1, mGame.mUpdate->mStepsRun);
    // At least one pass is made, so the zoom keys also work in a frame without a step, as when the
    // scene is paused.
    for (int32_t i = 0; i < calls; ++i)
    {
        float& zoom = camera.mZoomTarget;
        if (i == 0)
        {
            if (k.Chord(SDLK_z) || k.Chord(SDLK_KP_MULTIPLY))
                zoom = DefaultZoom;
            // Only the direction of the wheel counts here, not the number of notches; 1.25 and 0.8
            // undo each other.
            if (const int32_t wheel = k.Wheel())
                zoom *= wheel < 0 ? 1.25f : 0.8f;
        }
        // The two factors are inverses as well, 1 / 0.98 being 1.0204082. Three steps with minus
        // held multiply the zoom by about 1.0625.
        if (k.Down(SDLK_MINUS) || k.Down(SDLK_KP_MINUS))
            zoom *= 1.0204082f;
        if (k.Down(SDLK_EQUALS) || k.Down(SDLK_KP_PLUS))
            zoom *= 0.98f;
        zoom = std::clamp(zoom, EditZoomMin, EditZoomMax);
    }
}

void GameKeys::HandleGameKeys()
{
    // The F2 test stands before the checks for a scene and for shown windows, so the developer
    // keys are switched on even when the rest is skipped.
    const KeyPoll k = Keys();
    // The first F2 opens the developer keys for the rest of the run.
    if (k.Pressed(SDLK_F2) && gUserConfig)
        gUserConfig->mDebugKeysEnabled = true;
    Scene* current = mGame.mCurrentScene;
    if (!current || Blocked())
        return;
    Scene& scene = *current;
    // The test pull's teleport key works in edit mode only: in play the step
    // keys' own I moves the player to the pointer.
    scene.Grouping().UpdateTestPull(scene.mMode->mEditMode);
    HandleDeveloperKeys(scene);
}

// The keys up to the early return test what they need one by one; all those after it need the
// developer keys.
void GameKeys::HandleDeveloperKeys(Scene& scene)
{
    const KeyPoll k = Keys();
    const bool keys = EditorKeys();
    const bool focused = WindowFocused();
    EditWindowMan& windows = mGame.mEditWindows;
    const bool noFocus = !windows.GetInputWindow();
    DrawOptions& o = scene.mRuntime->mDrawOptions;
    SceneServices& services = scene.Services();
    SLVConfig* settings = gSLVOptions;

    if (k.Chord(SDLK_LALT, SDLK_F4) || k.Chord(SDLK_RALT, SDLK_F4))
        mGame.mQuit = true;
    if (keys && k.Chord(SDLK_LCTRL, SDLK_9))
        mGame.mLuaDebugRequests.RequestConnect();
    // The light keys are plain letters, so while editing they are held back when a window takes
    // the input. In play they work regardless.
    const bool lightKeys = keys && !(scene.mMode->mEditMode && focused);
    // L and K pressed together flip both options; the combined test in each condition still flips
    // an option only once.
    const bool both = k.Chord(SDLK_l, SDLK_k);
    if (lightKeys && (k.Chord(SDLK_l) || both))
        o.mLightingEnabled = !o.mLightingEnabled;
    if (lightKeys && (k.Chord(SDLK_k) || both))
        o.mDiscoveryEnabled = !o.mDiscoveryEnabled;
    if (lightKeys && k.Chord(SDLK_j))
        o.mShowLightMap = !o.mShowLightMap;
    if (keys && (k.Chord(SDLK_LCTRL, SDLK_LSHIFT, SDLK_8) || k.Chord(SDLK_RCTRL, SDLK_RSHIFT, SDLK_8)))
        o.mDebugKeysInPlay = !o.mDebugKeysInPlay;
    if (k.Pressed(SDLK_p) && noFocus)
    {
        // Presses in the short resume phase after a pause are not taken.
        if (scene.mStep->mResumeFrames == 0)
            scene.SetUp().PausePlaySwitch();
    }
    // In the activity's editing these keys preview the activity instead of a plain reset.
    const bool activity = scene.mMode->mEditMode && scene.mMode->mEditWhat == ModeActivity;
    // A plain X resets only in edit mode, so that in play the letter stays free for the game.
    if (scene.mMode->mEditMode && noFocus && k.ChordReleased(SDLK_x))
    {
        if (activity)
            mGame.mSceneSwitcher->ActivityPreview();
        else
            mGame.mResetRequested = true;
    }
    // Ctrl+X also works in play and removes the scene's saved data before asking for the reset, so
    // that the scene does not start from it again. The menu scene's data is kept unless it is
    // being edited.
    const bool ctrlX = k.ChordReleased(SDLK_LCTRL, SDLK_x) || k.ChordReleased(SDLK_RCTRL, SDLK_x);
    if (ctrlX && (!scene.mMode->mEditMode || noFocus))
    {
        if (scene.mMode->mEditMode || &scene != &mGame.mMenuScene)
            mGame.mSceneSwitcher->DeleteSceneSaveData(scene);
        if (activity)
            mGame.mSceneSwitcher->ActivityPreview();
        else
            mGame.mResetRequested = true;
    }
    if (!keys)
        return;
    // Unlike the two resets above, this one calls DoSceneReset directly instead of leaving a
    // request.
    if (k.ChordReleased(SDLK_LCTRL, SDLK_LSHIFT, SDLK_F9) || k.ChordReleased(SDLK_RCTRL, SDLK_LSHIFT, SDLK_F9))
    {
        if (activity)
            mGame.mSceneSwitcher->ActivityPreview();
        else
            mGame.DoSceneReset(true);
    }
    if (k.Chord(SDLK_LCTRL, SDLK_0))
        mGame.EditorFrame().WriteMemoryLog();
    if (k.Chord(SDLK_LCTRL, SDLK_l) || k.Chord(SDLK_RCTRL, SDLK_l))
        mGame.mShowLogo = !mGame.mShowLogo;
    if (k.CtrlShiftChord(SDLK_l))
        mGame.mHideOverlays = !mGame.mHideOverlays;
    if (!scene.mMode->mEditMode && k.CtrlShiftChord(SDLK_b))
    {
        ScenePlayers& players = scene.Players();
        players.mCheatAllBlueprints = !players.mCheatAllBlueprints;
        // The blueprints are loaded when the cheat is switched on; switching it off only clears
        // the flag.
        if (players.mCheatAllBlueprints)
            players.LoadAllBlueprintsToAllControllers();
    }
    if (!scene.mMode->mEditMode && k.CtrlShiftChord(SDLK_r))
        scene.Players().mCheatFullResources = !scene.Players().mCheatFullResources;
    if (k.CtrlShiftChord(SDLK_d))
    {
        // The same chord connects or disconnects the debugger, depending on the scene's Lua state.
        // A scene without one asks to connect.
        if (scene.mRuntime->mLuaMan && scene.mRuntime->mLuaMan->mDebuggerConnected)
            mGame.mLuaDebugRequests.RequestDisconnect();
        else
            mGame.mLuaDebugRequests.RequestConnect();
    }
    if (k.CtrlChord(SDLK_F1) || k.Chord(SDLK_RCTRL, SDLK_RSHIFT, SDLK_F1))
        services.mShowLogPanel = !services.mShowLogPanel;
    if (settings)
    {
        // Pairs keys with members of the settings, like the table in HandleDrawOptionKeys, but
        // takes the left Ctrl and Shift only.
        const struct
        {
            int32_t key;
            bool SLVConfig::*option;
        } switches[] = {
            {SDLK_F1, &SLVConfig::mParallelismEnabled},
            {SDLK_F2, &SLVConfig::mTOQuadTreeEnabled},
            {SDLK_F3, &SLVConfig::mPSQuadTreeEnabled},
            {SDLK_F4, &SLVConfig::mLightsQuadTreeEnabled},
            {SDLK_F5, &SLVConfig::mSingleUpdateCall},
        };
        for (const auto& s : switches)
            if (k.Chord(SDLK_LCTRL, SDLK_LSHIFT, s.key))
                settings->*s.option = !(settings->*s.option);
    }
    // The point-array kernels; a processor without the kind keeps its own.
    if (k.Chord(SDLK_LALT, SDLK_1))
        SetActiveVectorStream(VectorStreamKind::Plain);
    if (k.Chord(SDLK_LALT, SDLK_2))
        SetActiveVectorStream(VectorStreamKind::SSE2);
    if (k.Chord(SDLK_LALT, SDLK_3))
        SetActiveVectorStream(VectorStreamKind::AVX);
    if (gRenderer)
    {
        // Wishes only: the frame's end switches the mode.
        GLFrames& frames = gRenderer->Frames();
        for (int32_t n = 1; n <= 3; ++n)
            if (k.Chord(SDLK_LCTRL, SDLK_0 + n))
            {
                // Ctrl+1 asks for the instant mode and Ctrl+3 for the threaded one. Ctrl+2 clears
                // both wishes, which leaves the mode that is neither.
                frames.mPreferredInstant = n == 1;
                frames.mPreferredThreaded = n == 3;
            }
    }
    if (k.Chord(SDLK_LCTRL, SDLK_y))
        o.mSceneEditShowTOTree = !o.mSceneEditShowTOTree;
    if (k.Chord(SDLK_LCTRL, SDLK_u))
        o.mSceneEditShowPSTree = !o.mSceneEditShowPSTree;
    if (k.Chord(SDLK_LCTRL, SDLK_i))
        o.mSceneEditShowLightsTree = !o.mSceneEditShowLightsTree;
}

}  // namespace SLV
