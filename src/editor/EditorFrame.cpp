/*
 * Ties the editor's parts to the game's frame. The constructor wires the long-lived parts to one
 * SLVGame; the frame methods then build short-lived helpers around the scene they are given, so a
 * helper's own members do not carry over to the next frame. Scene editing and the blueprint window
 * both go through a chain of conditions that decides which input may act, and the order of those
 * steps matters. Much of the rest hands a call on to the part that does the work.
 */
#include "editor/EditorFrame.h"
#include "editor/MemoryLog.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "editor/BlueprintEditor.h"
#include "editor/SceneDebugPanels.h"
#include "editor/SceneEditHUD.h"
#include "editor/SceneEditInput.h"
#include "editor/SceneOverlays.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "game/FrameClock.h"
#include "game/GameInput.h"
#include "game/GameKeys.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneStep.h"

namespace SLV {

// The game's update object and reload scheduler are dereferenced here, so both must exist before
// the editor is built. The clipboards and other parts receive mCurrentScene itself, and the
// clipboards keep it by reference, so they follow a change of scene.
EditorFrame::EditorFrame(SLVGame& game)
    : mGame(game), mLayout(game.mEditWindows, game.mWindow, game.mMachineKey), mDropCopy(game, mDrag),
      mDropOverlay(game, mDropCopy), mPoll(game), mControls(game),
      mPicker(game.mEditWindows, *game.mUpdate, game.mCurrentScene), mPanel(game), mMaterials(game, mPanel),
      mClipboards(game.mCurrentScene), mLibraries(game.mEditWindows, *game.mReloadScheduler, game.mCurrentScene)
{
    // The overlay needs the drop copy in its constructor, so the link back can only be set once
    // both exist.
    mDropCopy.mOverlay = &mDropOverlay;
    mLayout.mSetScreenSize = [&game](const VectorI& size) {
        // All three scenes get the size, not just the current one, so a switch between them finds
        // the viewport already right.
        for (Scene* scene : {&game.mGameScene, &game.mMenuScene, &game.mSceneForLoadingEngine})
            StepOf(EditedSceneOf(*scene).core).mViewport = size;
    };
}

void EditorFrame::DrawEditHUD(Scene& scene)
{
    SceneEditHUD hud(EditedSceneOf(scene), mGame.mEditWindows);
    hud.DrawEditHUD();
    hud.DrawEditMessages(mGame.mEditWindows.mWindowsHidden);
}

void EditorFrame::LoadWindowsLayout(int32_t index, bool keepMainWindow)
{
    mLayout.LoadWindowsLayout(index, keepMainWindow);
}

void EditorFrame::SaveWindowsLayout(int32_t index)
{
    mLayout.SaveWindowsLayout(index);
}

VectorI EditorFrame::GetMainWindowPosition()
{
    return mLayout.GetMainWindowPosition();
}

// F1: the help window closes when open, else it is asked for.
void EditorFrame::ShowHelpPage(const std::string& page)
{
    if (mPanel.GetHelpWindowIsOpen())
        mPanel.CloseHelpWindow();
    else
        mPanel.OpenHelpWindow(page);
}

void EditorFrame::OpenHelpPage(const std::string& page) { mPanel.OpenHelpPage(page); }

std::string EditorFrame::GetLastLibraryBlueprint()
{
    return gBlueprintLib ? gBlueprintLib->GetSelectedName() : std::string();
}

// Input is handled first, then the selection is cleaned, and only then are bounds and tool bar
// worked out, so they rest on this frame's selection. The cleaning and the tool bar update also
// run while an edit window has the keyboard.
void EditorFrame::UpdateSceneEditing(Scene& scene)
{
    mPanel.FollowEditMode();
    const EditedScene s = EditedSceneOf(scene);
    SceneTransforms transforms = SceneTransforms::Of(s);
    // Keys typed into an edit window are not edits of the world.
    if (!mGame.mEditWindows.GetInputWindow())
        SceneEditInput(s).HandleSceneEditInput();
    SceneSelection selection = SceneSelection::Of(s);
    selection.DropHiddenOrLockedSelection();
    const EditInputState& input = s.editorState.mEditInput;
    s.editorState.mToolBar.Update(mGame.mClock.mFrameTime,
                                  VectorF(float(input.mPointerPixels.mX), float(input.mPointerPixels.mY)));
    // SCENE mode with no gesture running.
    if (EditModeOf(s.core).mEditWhat == 0 && input.mSubMode == 0)
    {
        selection.UpdateSelectionBounds(input.mPointerView);
        transforms.PlaceTransformToolBar();
    }
}

void EditorFrame::RefreshEditedAssembly(Scene& scene)
{
    BlueprintEditor(EditedSceneOf(scene)).RefreshEditedAssembly(0, nullptr);
}

// Time keeping and the refresh of the edited assembly happen even with the window closed. After
// that each step needs more: a visible window, no pending load, no window drag for the mouse, and
// focus for the keys.
void EditorFrame::UpdateBlueprintEditor(Scene& scene, const VectorI& pointer, int32_t ms, float seconds)
{
    const EditedScene s = EditedSceneOf(scene);
    if (Assembly* edited = EditModeOf(s.core).mEditAssembly)
    {
        float& since = edited->mBlueprint.mSecondsSinceLastEdit;
        // Capped at 10 seconds: 9.9 plus 0.2 gives 10, and the value stays there until something
        // resets it.
        since = std::clamp(since + seconds, 0.0f, 10.0f);
    }
    // The view keys set it again while they pan.
    s.blueprintUndo.mBlueprintEdit.mPanning = false;
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* window = windows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    BlueprintEditor editor(s);
    editor.RefreshEditedAssembly(ms, window);
    if (!window || !window->mVisible || !gGameInput)
        return;
    const GameInput& input = *gGameInput;
    // A load that waits for the save question blocks the buttons, mouse and keys below. "dont
    // save" loads the waiting blueprint, "save" stores the edited one, and with any other answer
    // the dialog is simply updated again next frame while the load is pending.
    if (s.blueprintEditLoads.mPendingBlueprintLoad)
    {
        const std::string answer = editor.UpdateSaveDialog(*window, pointer, seconds, input);
        if (answer == "dont save")
            s.blueprintEditLoads.LoadBlueprintForEditing(s.blueprintEditLoads.mPendingBlueprintName);
        else if (answer == "save")
            s.blueprintFileIO.SaveEditedBlueprint();
        return;
    }
    editor.UpdateButtons(*window, pointer, seconds);
    // A window dragged or resized keeps the pointer to itself.
    if (!windows.IsDraggingOrResizing())
        editor.UpdateMouse(*window, pointer);
    // Keys need focus, while the buttons and mouse above work without it.
    if (windows.GetFocusedWindow() != window)
        return;
    GameKeys(mGame).HandleBlueprintEditorViewKeys();
    editor.Update(window, input);
}

void EditorFrame::BuildOverlayTexts(Scene& scene, float seconds)
{
    const EditedScene s = EditedSceneOf(scene);
    SceneServices& services = s.services;
    // This call advances the clock, so it must run once per frame; a second call would count the
    // same seconds twice.
    services.mRealTime += seconds;
    SceneMeasureLines& measure = s.measureLines;
    measure.BuildMeasureLineMesh();
    measure.BuildMeasureLineTexts(StepOf(s.core).mViewport.GetVectorF());
    SceneDebugPanels panels(s);
    panels.DrawPhysicsSettingsPanel();
    panels.DrawPhysicsDebugView(services.mPhysicsDebugView);
}

void EditorFrame::UpdateEditHighlights(Scene& scene, float seconds)
{
    SceneOverlays(EditedSceneOf(scene)).UpdateEditHighlights(seconds);
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument, and not the free function.
void EditorFrame::WriteMemoryLog() { SLV::WriteMemoryLog(mGame); }

}  // namespace SLV
