/*
 * Checks how the mouse cursor is hidden, chosen and switched. The first tests call the free
 * functions on plain data: StepCursorVisibility carries one CursorState over a run of frames,
 * ReadCursorPlayers turns a scene's controllers into the flags of such a frame, and
 * ChooseEditWindowCursor maps the part of an edit window under the mouse to a cursor number. The
 * last test builds a GameShell with a main window on a display and follows mState.mCurrent and
 * SDL's own cursor through SetCursorType and UpdateCursor. There the cursors are loaded after the
 * main window exists, and the later checks build on the state the earlier ones left.
 */
#include "WindowFixtures.h"

#include "app/Cursors.h"
#include "app/GameShell.h"
#include "app/InputMan.h"
#include "app/MainWindow.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace SLV;

namespace {

// Stands for a construct being placed. No object lives at this address, so it may be compared with
// null but must not be dereferenced.
Construct* const SomeConstruct = reinterpret_cast<Construct*>(0x1000);

// One step of the frame sequence: the input of a frame and whether the cursor must be visible
// after it.
struct Frame
{
    const char* what;
    CursorFrame frame;
    bool visible;
};

// The default of half a second per frame lets four frames make up the two seconds after which the
// cursor hides in the table below.
CursorFrame MakeFrame(bool mayHide, VectorI mouse = {}, float seconds = 0.5f)
{
    CursorFrame f;
    f.mMayHide = mayHide;
    f.mMouse = mouse;
    f.mFrameSeconds = seconds;
    return f;
}

}  // namespace

// The rows share one state, so each result depends on the rows before it; inserting or moving a
// row shifts the countdown and the mouse position that later rows are measured against.
TEST(Cursors, HideRuleOverFrames)
{
    // Keeps the mouse at the place of the row before it, so edit mode alone, not a move, has to
    // bring the cursor back.
    CursorFrame edit = MakeFrame(true, {0, 11});
    edit.mEditMode = true;
    CursorFrame info = MakeFrame(true, {21, 0});
    info.mInfoKeyPressed = true;
    CursorFrame stick = MakeFrame(true, {21, 0});
    stick.mHideAtOnce = true;
    // Placing wins over the other rules: mMayHide is false here, which would otherwise show the
    // cursor, and the copy below adds edit mode, which also would.
    CursorFrame placing = MakeFrame(false, {21, 0});
    placing.mPlacingConstruct = true;
    CursorFrame placingInEdit = placing;
    placingInEdit.mEditMode = true;

    // The countdown runs in seconds, not frames. After the first row, 0.5 + 0.5 + 0.5 = 1.5 s
    // still shows the cursor and the fourth half second hides it at 2.0 s. After edit mode, 1.9 s
    // still shows it and 0.2 s more hides it. A move counts from 11 pixels on one axis: (10, -10)
    // does not stop the countdown, (0, 11) restarts it.
    const Frame frames[] = {
        {"no player lets it hide", MakeFrame(false), true},
        {"countdown 1", MakeFrame(true), true},
        {"countdown 2", MakeFrame(true), true},
        {"a move of 10 is not a move", MakeFrame(true, {10, -10}), true},
        {"countdown ends", MakeFrame(true, {10, -10}), false},
        {"stays hidden", MakeFrame(true), false},
        {"a move of 11 shows it", MakeFrame(true, {0, 11}), true},
        {"counting again", MakeFrame(true, {0, 11}, 1.0f), true},
        {"hidden again", MakeFrame(true, {0, 11}, 1.0f), false},
        {"edit mode shows it", edit, true},
        {"edit mode left", MakeFrame(true, {10, 11}, 1.9f), true},
        {"hidden", MakeFrame(true, {10, 11}, 0.2f), false},
        {"i shows it at once", info, true},
        {"a stick in the menu hides it at once", stick, false},
        {"placing a construct hides it", placing, false},
        {"even in edit mode", placingInEdit, false},
    };
    // Declared outside the loop because the countdown and last mouse position have to survive from
    // frame to frame.
    CursorState state;
    for (const Frame& f : frames)
        EXPECT_EQ(StepCursorVisibility(state, f.frame), f.visible) << f.what;
}

// A local human with keyboard and mouse keeps the cursor from hiding, even beside a pad player. A
// menu controller that is not using the mouse overrides this in the menu scene and hides the
// cursor at once.
TEST(Cursors, PlayersDecideWhetherTheCursorMayHide)
{
    struct Player
    {
        bool human, local, keyboardAndMouse;
        int32_t gamepad;
        bool menu, mousePointer, placing;
    };
    struct Case
    {
        const char* what;
        bool menuScene;
        std::vector<Player> players;
        bool mayHide, atOnce, placing;
    };
    // The fields are positional: human, local, keyboardAndMouse, gamepad, menu, mousePointer,
    // placing.
    const Player mousePlayer{true, true, true, 0, false, false, false};
    const Player padPlayer{true, true, false, 3, false, false, false};
    // Local and with a mouse, but not human; that one flag is what stops it from keeping the
    // cursor visible.
    const Player remoteMouse{false, true, true, 0, false, false, false};
    // With no players the cursor may not hide, so an empty scene keeps it on screen. The last row
    // shows that the menu flag counts only in the menu scene: outside it, the pad player lets the
    // cursor hide after the countdown but not at once.
    const Case cases[] = {
        {"no players", false, {}, false, false, false},
        {"a game controller only", false, {padPlayer}, true, false, false},
        {"a local mouse player", false, {padPlayer, mousePlayer}, false, false, false},
        {"a mouse player that is not human", false, {remoteMouse}, true, false, false},
        {"placing with the mouse", false, {{true, true, true, 0, false, false, true}}, false, false, true},
        {"menu steered by stick", true, {mousePlayer, {true, true, true, 0, true, false, false}}, true, true, false},
        {"menu steered by mouse", true, {{true, true, true, 0, true, true, false}}, false, false, false},
        {"menu flag outside the menu", false, {{true, true, false, 2, true, false, false}}, true, false, false},
    };
    for (const Case& c : cases)
    {
        // A new scene for each case, so controllers do not pile up from one case to the next.
        Scene scene;
        scene.mStep->mIsMenuScene = c.menuScene;
        for (const Player& p : c.players)
        {
            Controller* controller = scene.mRuntime->mControllers->AddController();
            controller->mIsPlayer = p.human;
            controller->mIsOnThisComputer = p.local;
            controller->mHasKeyboardMouse = p.keyboardAndMouse;
            controller->mGameControllerID = p.gamepad;
            controller->mIsMenuController = p.menu;
            controller->mUsingMouse = p.mousePointer;
            // Placing is told by the pointer being non-null.
            controller->mPlacingConstruct = p.placing ? SomeConstruct : nullptr;
        }
        CursorFrame frame;
        ReadCursorPlayers(scene, frame);
        EXPECT_EQ(frame.mMayHide, c.mayHide) << c.what;
        EXPECT_EQ(frame.mHideAtOnce, c.atOnce) << c.what;
        EXPECT_EQ(frame.mPlacingConstruct, c.placing) << c.what;
    }
}

// Opposite corners share a cursor, 5 for one diagonal and 6 for the other, and opposite edges
// share 8 or 7.
TEST(Cursors, EditWindowParts)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(EditWindow&);
        int cursor;
    };
    // A corner is tested before an edge, since the mouse can be over both. The result -1 means the
    // window makes no choice and leaves the cursor to the scene. Page cursors are renumbered, for
    // example 2 becomes 1 and 4 becomes 2, and the unlisted value 7 falls back to 0.
    const Case cases[] = {
        {"top left corner", [](EditWindow& w) { w.mCornerUnderMouse[EditWindow::TopLeft] = true; }, 5},
        {"bottom right corner", [](EditWindow& w) { w.mCornerUnderMouse[EditWindow::BottomRight] = true; }, 5},
        {"top right corner", [](EditWindow& w) { w.mCornerUnderMouse[EditWindow::TopRight] = true; }, 6},
        {"bottom left corner", [](EditWindow& w) { w.mCornerUnderMouse[EditWindow::BottomLeft] = true; }, 6},
        {"corner before edge",
         [](EditWindow& w) {
             w.mCornerUnderMouse[EditWindow::TopRight] = true;
             w.mEdgeUnderMouse[EditWindow::Top] = true;
         },
         6},
        {"left edge", [](EditWindow& w) { w.mEdgeUnderMouse[EditWindow::Left] = true; }, 8},
        {"right edge", [](EditWindow& w) { w.mEdgeUnderMouse[EditWindow::Right] = true; }, 8},
        {"top edge", [](EditWindow& w) { w.mEdgeUnderMouse[EditWindow::Top] = true; }, 7},
        {"bottom edge", [](EditWindow& w) { w.mEdgeUnderMouse[EditWindow::Bottom] = true; }, 7},
        {"close box", [](EditWindow& w) { w.mCloseBoxUnderMouse = true; }, 9},
        {"title bar", [](EditWindow& w) { w.mTitleBarUnderMouse = true; }, 0},
        {"mouse handed to the scene", [](EditWindow& w) { w.mHandsMouseToScene = true; }, -1},
        {"page crosshair", [](EditWindow& w) { w.mPageCursor = 2; }, 1},
        {"page hand", [](EditWindow& w) { w.mPageCursor = 3; }, 3},
        {"page text", [](EditWindow& w) { w.mPageCursor = 4; }, 2},
        {"page other", [](EditWindow& w) { w.mPageCursor = 7; }, 0},
    };
    for (const Case& c : cases)
    {
        EditWindow window;
        c.set(window);
        EXPECT_EQ(ChooseEditWindowCursor(window), c.cursor) << c.what;
    }
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share one suite name.
class CursorsOnDisplay : public test::AppObjectsTest
{
};

TEST_F(CursorsOnDisplay, BuiltAndSwitched)
{
    // The block below ends the lifetimes of the shell, the game and the input before SDL_Quit
    // runs.
    InitSDL();
    {
        InputMan input;
        input.AddKeyboard();
        input.AddMouse();
        SLVGame game;
        GameShell shell(game);
        Cursors& cursors = shell.mCursors;
        shell.mMainWindow.CreateMainWindow("Solvane cursor test", "", "");
        cursors.LoadCursors();
        for (SDL_Cursor* cursor : cursors.mState.mCursors)
            EXPECT_NE(cursor, nullptr);
        EXPECT_TRUE(cursors.mState.mShown);

        // Types handed to SetCursorType are stored 9 places further on: type 1 selects slot 10,
        // and the scene's edit type 9 further down selects slot 18.
        cursors.SetCursorType(1);
        EXPECT_EQ(cursors.mState.mCurrent, 10);
        EXPECT_EQ(SDL_GetCursor(), cursors.mState.mCursors[10]);
        // Types out of range leave the selection as it was instead of falling back to a default.
        for (int bad : {16, -1, 1000})
        {
            cursors.SetCursorType(bad);
            EXPECT_EQ(cursors.mState.mCurrent, 10) << bad;
        }
        // Rebuilt after a resize, the cursor in use stays selected.
        cursors.LoadCursors();
        EXPECT_EQ(SDL_GetCursor(), cursors.mState.mCursors[10]);

        // Per frame: the scene's edit cursor in edit mode, the crosshair in play,
        // and the frame part of an edit window under the mouse.
        game.mCurrentScene->mMode->mEditMode = true;
        game.mCurrentScene->EditorState().mEditCursorType = 9;
        cursors.UpdateCursor();
        EXPECT_EQ(cursors.mState.mCurrent, 18);
        game.mCurrentScene->mMode->mEditMode = false;
        cursors.UpdateCursor();
        EXPECT_EQ(cursors.mState.mCurrent, 1);
        EXPECT_EQ(SDL_GetCursor(), cursors.mState.mCursors[1]);

        EditWindow* window = game.mEditWindows.AddWindow(VectorF(200, 150), VectorF(100, 100), true, true, 0, "w",
                                                         "", "", false);
        ASSERT_TRUE(window);
        window->mVisible = true;
        window->mCloseBoxUnderMouse = true;
        // The point lies outside the window proper and counts as over it only through the resize
        // margin, which the last check takes away.
        input.SetMousePosition(0, 90, 90);  // inside the margin of a resizable window
        cursors.UpdateCursor();
        EXPECT_EQ(cursors.mState.mCurrent, 1) << "the windows are put away";
        // A nonzero value keeps edit windows out of the cursor choice, even when one is marked
        // visible. With 0, the close box flag set above gives cursor 9.
        game.mEditWindows.mWindowsHidden = 0;
        cursors.UpdateCursor();
        EXPECT_EQ(cursors.mState.mCurrent, 9);
        window->mResizable = false;
        cursors.UpdateCursor();
        EXPECT_EQ(cursors.mState.mCurrent, 1) << "no margin around a fixed window";
    }
    SDL_Quit();
}
