// The blueprint editor's keys, buttons and mouse on a small edited blueprint
// (a master "Body" at the origin and a "Wheel" two units right), driven by
// a scripted input and the editor window's own button bar.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <set>

#include "assembly/Blueprint.h"
#include "editor/BlueprintEditor.h"
#include "game/EditedScene.h"
#include "gameplay/PlayerInput.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "ui/EditWindow.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV::test {
namespace {

// Keys held and pressed this frame, and the left button's edges.
class ScriptedInput : public PlayerInput
{
public:
    // Replaces the whole input state, so nothing carries over from the frame before.
    // Frame({SDLK_LCTRL}, {SDLK_s}) leaves both keys held but just S pressed, and a click also
    // counts as the button being down.
    void Frame(std::set<int32_t> held, std::set<int32_t> pressed = {}, bool click = false, bool down = false,
               bool release = false)
    {
        mHeld = std::move(held);
        mPressed = std::move(pressed);
        // Runs after both sets are stored, because the parameters have been moved from by then.
        mHeld.insert(mPressed.begin(), mPressed.end());
        mClick = click;
        mDown = down || click;
        mRelease = release;
    }

    bool IsKeyDown(int, int32_t key) const override { return mHeld.count(key) > 0; }
    bool IsKeyPressed(int, int32_t key) const override { return mPressed.count(key) > 0; }
    bool IsKeyReleased(int, int32_t) const override { return false; }
    // Unlike the mouse button below, a key counts as held in the very frame it is pressed.
    bool IsKeyHeld(int, int32_t key) const override { return mHeld.count(key) > 0; }
    bool IsChordPressed(int, int32_t, int32_t, int32_t) const override { return false; }
    bool IsChordDown(int, int32_t, int32_t, int32_t) const override { return false; }
    bool IsAnyKeyEvent() const override { return !mPressed.empty(); }
    bool IsAnyGameKeyDown() const override { return false; }
    bool IsMouseButtonDown(int, int button) const override { return button == SDL_BUTTON_LEFT && mDown; }
    bool IsMouseButtonPressed(int, int button) const override { return button == SDL_BUTTON_LEFT && mClick; }
    bool IsMouseButtonReleased(int, int button) const override { return button == SDL_BUTTON_LEFT && mRelease; }
    // The frame of the click is left out: click gives pressed and down, and a following frame with
    // down alone gives held. A test drags by sending one click frame and then down frames.
    bool IsMouseButtonHeld(int, int button) const override { return button == SDL_BUTTON_LEFT && mDown && !mClick; }
    bool IsMouseButtonClicked(int, int) const override { return false; }
    int32_t GetMouseWheel(int) const override { return 0; }
    bool IsMouseMoved(int) const override { return false; }
    int GetPadCount() const override { return 0; }
    int32_t GetPadId(int) const override { return 0; }
    bool IsSteamPad(int32_t) const override { return false; }
    int32_t GetControllerType(int32_t) const override { return 0; }
    int GetRemovedPadCount() const override { return 0; }
    int32_t GetRemovedPadId(int) const override { return 0; }
    void ClearRemovedPads() override {}
    bool IsJoyButtonDown(int32_t, int) const override { return false; }
    bool IsJoyButtonPressed(int32_t, int) const override { return false; }
    bool IsJoyButtonReleased(int32_t, int) const override { return false; }
    bool IsJoyButtonHeld(int32_t, int) const override { return false; }
    bool IsJoystickActive(int32_t) const override { return false; }
    const VectorF* GetLeftStick(int32_t) const override { return nullptr; }
    const VectorF* GetRightStick(int32_t) const override { return nullptr; }
    bool IsJoyDirectionPressed(int32_t, JoyDirection) const override { return false; }
    bool IsJoyDirectionHeld(int32_t, JoyDirection) const override { return false; }
    bool IsJoyDirectionReleased(int32_t, JoyDirection) const override { return false; }
    bool IsJoyHatPressed(int32_t, JoyHatDirection) const override { return false; }
    bool IsJoyHatHeld(int32_t, JoyHatDirection) const override { return false; }
    bool IsJoyHatReleased(int32_t, JoyHatDirection) const override { return false; }

private:
    std::set<int32_t> mHeld;
    std::set<int32_t> mPressed;
    bool mClick = false;
    bool mDown = false;
    bool mRelease = false;
};

class BlueprintEditorTest : public UndoFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines after it reach into mCore.
        UndoFixture::SetUp();
        EditModeOf(mCore)->mEditMode = true;
        EditModeOf(mCore)->mEditWhat = EditWhatBlueprint;
        // 400 x 400 with its bottom-left corner at (100, 50) of the game window.
        ASSERT_TRUE(mWindow.Init(VectorF(400, 400), VectorF(100, 450), true, true, EditWindow::KindBlueprintEditor,
                                 "BLUEPRINT EDITOR (F4)", false));
    }

    // Hands out the live state, so tests set modes and pointers by writing through the reference.
    BlueprintEditState& State() const { return Own<BlueprintUndo>().mBlueprintEdit; }
    // The index is not checked. In the fixture's blueprint 0 is the master "Body" and 1 the
    // "Wheel"; objects added by a test follow.
    BlueprintMO& Entry(int32_t index) const { return *Edited().mBlueprint.mMOs.data[index]; }
    int32_t Snapshots() const { return Edited().mUndoHistory.GetCount(); }
    // One editor frame: the buttons take the pointer, then the keys and mouse.
    void Frame(std::set<int32_t> held, std::set<int32_t> pressed = {}, bool click = false, bool down = false,
               bool release = false, VectorI pointer = VectorI(300, 250))
    {
        mInput.Frame(std::move(held), std::move(pressed), click, down, release);
        // The editor is built anew for each frame, so whatever must last from press to drag to
        // release has to live outside it, in the edit state or the edited assembly.
        BlueprintEditor editor(EditedSceneOf(*mScene));
        // The default pointer (300, 250) is the middle of the window, 200 pixels in from its
        // corner at (100, 50). Tests that click a button pass Over() instead.
        editor.UpdateButtons(mWindow, pointer, 0.016f);
        editor.Update(&mWindow, mInput);
        editor.RefreshEditedAssembly(0, &mWindow);
    }
    // The middle of a button of the bar in game-window pixels.
    VectorI Over(const char* name) const
    {
        const ScreenButton* button = mWindow.mButtons.FindButton(name);
        // Button positions count from the bar's corner, which lies at (4, 335) in the window. A
        // button at (0, 0) of size 20 x 20 has its middle at (14, 345), which the next line shifts
        // to (114, 395) in the game window.
        const VectorF at = VectorF(4.0f, 400.0f - 65.0f) + button->mPosition + button->mSize * 0.5f;
        return VectorI(100 + int32_t(at.mX), 50 + int32_t(at.mY));
    }

    EditWindow mWindow;
    ScriptedInput mInput;
};

TEST_F(BlueprintEditorTest, TabWalksTheSubModesAndWrapsFromPosesToObjects)
{
    const int32_t after[5] = {1, 2, 3, 4, 0};
    for (int32_t mode = 0; mode < 5; ++mode)
    {
        // Each mode is set directly, so one wrong step does not spoil the cases after it.
        State().mEditWhat = mode;
        Frame({}, {SDLK_TAB});
        EXPECT_EQ(State().mEditWhat, after[mode]) << "from " << mode;
    }
}

TEST_F(BlueprintEditorTest, CtrlZUndoesAndCtrlShiftZRedoesOnly)
{
    // Makes one recorded move, from x = 0 to x = 1, for the undo to take back.
    Frame({SDLK_LSHIFT}, {SDLK_RIGHT});
    ASSERT_EQ(Entry(0).mPosition, VectorF(1.0f, 0.0f));

    // Undo is tried with the right Ctrl key and redo with the left one, so both sides of the
    // keyboard are covered.
    Frame({SDLK_RCTRL}, {SDLK_z});
    EXPECT_EQ(Entry(0).mPosition, VectorF(0.0f, 0.0f)) << "undone";
    Frame({SDLK_LCTRL, SDLK_LSHIFT}, {SDLK_z});
    EXPECT_EQ(Entry(0).mPosition, VectorF(1.0f, 0.0f)) << "redone, not undone again";
    // The redo is used up by now. If the chord fell through to plain Ctrl+Z, the object would jump
    // back to x = 0.
    Frame({SDLK_LCTRL, SDLK_LSHIFT}, {SDLK_z});
    EXPECT_EQ(Entry(0).mPosition, VectorF(1.0f, 0.0f)) << "Shift held never undoes";
}

TEST_F(BlueprintEditorTest, ShiftArrowsMoveTheSelectedObjectOneStepPerPress)
{
    const int32_t before = Snapshots();
    Frame({SDLK_LSHIFT}, {SDLK_UP});
    Frame({SDLK_LSHIFT}, {SDLK_LEFT});
    Frame({SDLK_LSHIFT, SDLK_LCTRL}, {SDLK_RIGHT});
    // Up gives (0, 1) and Left gives (-1, 1). With Ctrl held as well the step right is 0.01
    // instead of 1, which ends at x = -0.99.
    EXPECT_NEAR(Entry(0).mPosition.mX, -0.99f, 1e-6f);
    EXPECT_NEAR(Entry(0).mPosition.mY, 1.0f, 1e-6f);
    EXPECT_EQ(Snapshots(), before + 3) << "one undo point per press";
    // A series left open would let the next edit join this one instead of getting its own undo
    // point.
    EXPECT_FALSE(Edited().mUndoSerieOpen);
}

TEST_F(BlueprintEditorTest, BackgroundButtonWalksTheGreys)
{
    mUser->SetInt("BP Edit Window BG", 0);
    // The stored value is not reset between clicks, so each round starts from the grey the last
    // one left: 0, 20, 50, 127, 255 and back to 0.
    for (int32_t grey : {20, 50, 127, 255, 0})
    {
        Frame({}, {}, true, false, false, Over("bg color"));
        EXPECT_EQ(mUser->GetInt("BP Edit Window BG"), grey);
    }
    // 33 is none of the steps, which tests the fallback.
    mUser->SetInt("BP Edit Window BG", 33);
    Frame({}, {}, true, false, false, Over("bg color"));
    EXPECT_EQ(mUser->GetInt("BP Edit Window BG"), 0) << "any other grey goes back to black";
}

TEST_F(BlueprintEditorTest, TheButtonsFollowTheModesAndTools)
{
    State().mEditWhat = BlueprintEditState::Objects;
    Frame({}, {}, true, false, false, Over("edit joints"));
    EXPECT_EQ(State().mEditWhat, BlueprintEditState::Joints);
    // A frame without input lets the bar take up the new sub-mode before its visibility is read.
    Frame({});
    const ScreenButton* add = mWindow.mButtons.FindButton("j_add");
    ASSERT_TRUE(add->mVisible) << "the joint tools show in the joints sub-mode";
    Frame({}, {}, true, false, false, Over("j_add"));
    EXPECT_EQ(gSLVOptions->mBPJointTool, 1);
    Frame({}, {}, true, false, false, Over("x grid"));
    EXPECT_FALSE(RuntimeOf(mCore)->mDrawOptions.mBlueprintBuilderGrid);
    Frame({}, {}, true, false, false, Over("edit objects"));
    // Again one plain frame, so that the bar reflects the objects sub-mode.
    Frame({});
    EXPECT_FALSE(mWindow.mButtons.FindButton("j_add")->mVisible);
}

TEST_F(BlueprintEditorTest, TheAddToolJoinsEveryPairUnderThePointer)
{
    Blueprint& blueprint = Edited().mBlueprint;
    State().mEditWhat = BlueprintEditState::Joints;
    gSLVOptions->mBPJointTool = 1;
    // Moves the wheel far from the pointer, so that just "Body" and the new "Lid" lie under it:
    // two objects, one pair, one joint.
    Entry(1).mPosition = VectorF(50.0f, 0.0f);
    AddMO(blueprint, "Lid", "box.png", VectorF(0.0f, 0.0f));
    // The blueprint was edited behind the editor's back, so the assembly has to be built again
    // before the click can meet the new object.
    RebuildEdited();
    State().mPointer = VectorF(0.01f, 0.01f);
    Frame({}, {}, true);
    EXPECT_EQ(blueprint.mJoints.count, 1);

    // Deleting index 0 shifts the rest down, so the loop ends when the list is empty. The second
    // click then starts from no joints.
    while (blueprint.mJoints.count > 0)
        blueprint.mJoints.Delete(0);
    AddMO(blueprint, "Cap", "box.png", VectorF(0.0f, 0.0f));
    RebuildEdited();
    Frame({}, {}, true);
    // Three objects now share the spot, which makes 3 * 2 / 2 = 3 pairs.
    ASSERT_EQ(blueprint.mJoints.count, 3);
    EXPECT_EQ(Edited().mUndoLabel, "connect objects with joint(s)");
    // This is the assembly's own joint list. The test does not call RebuildEdited after the click,
    // so the frame itself must have built the joints.
    EXPECT_EQ(Edited().mJoints.count, 3) << "built at once";
}

TEST_F(BlueprintEditorTest, ADragRecordsOneSeriesUnderItsLabel)
{
    State().mEditWhat = BlueprintEditState::Objects;
    State().mPointer = VectorF(0.01f, 0.01f);
    // No pointer movement during the press, so the object is still at x = 0 when the drag begins.
    State().mPointerDelta = VectorF();
    Frame({}, {}, true);
    ASSERT_TRUE(State().mPressOnObject);
    // Counted after the press, so that just the drag's own undo points show up in the difference.
    const int32_t before = Snapshots();
    for (int32_t i = 0; i < 3; ++i)
    {
        // Three frames of 0.5 add up to the x = 1.5 expected below, while the undo history grows
        // by one entry, not three.
        State().mPointerDelta = VectorF(0.5f, 0.0f);
        Frame({}, {}, false, true);
    }
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(Edited().mUndoLabel, "object position");
    EXPECT_EQ(State().mCursorKind, 3);
    EXPECT_NEAR(Entry(0).mPosition.mX, 1.5f, 1e-6f);
    // With no movement left, the release frame does nothing but end the drag.
    State().mPointerDelta = VectorF();
    // Letting go of the button must close the series and set the cursor kind back from 3 to 0.
    Frame({}, {}, false, false, true);
    EXPECT_FALSE(Edited().mUndoSerieOpen);
    EXPECT_EQ(State().mCursorKind, 0);
}

TEST_F(BlueprintEditorTest, SavingWithoutANameAsksForOne)
{
    // The fixture's blueprint is emptied of its name first, so that Ctrl+S ends in the question
    // instead of a save.
    Edited().mBlueprint.mName.clear();
    Frame({SDLK_LCTRL}, {SDLK_s});
    EXPECT_EQ(Edited().GetInfoText(), "Input blueprint name!");
}

TEST_F(BlueprintEditorTest, NothingHappensWithoutAWindowOrAnEditedAssembly)
{
    Blueprint& blueprint = Edited().mBlueprint;
    // Scripts the input directly, since the fixture's Frame always passes a window. With one, this
    // chord would move object 0 to x = 1.
    mInput.Frame({SDLK_LSHIFT}, {SDLK_RIGHT});
    BlueprintEditor(EditedSceneOf(*mScene)).Update(nullptr, mInput);
    EXPECT_EQ(blueprint.mMOs.data[0]->mPosition, VectorF(0.0f, 0.0f));

    // Kept aside and put back before the test ends, so that the fixture finds its assembly again.
    // The blueprint reference was taken earlier and does not depend on this pointer.
    Assembly* edited = EditModeOf(mCore)->mEditAssembly;
    EditModeOf(mCore)->mEditAssembly = nullptr;
    BlueprintEditor editor(EditedSceneOf(*mScene));
    // The input still holds Shift and Right, so a missing check would show as a moved object.
    editor.Update(&mWindow, mInput);
    editor.RefreshEditedAssembly(16, &mWindow);
    editor.UpdateButtons(mWindow, VectorI(0, 0), 0.016f);
    EditModeOf(mCore)->mEditAssembly = edited;
    EXPECT_EQ(blueprint.mMOs.data[0]->mPosition, VectorF(0.0f, 0.0f));
}

TEST_F(BlueprintEditorTest, ThePoseTimelineSelectsOnlyUnderThePointer)
{
    Blueprint& blueprint = Edited().mBlueprint;
    AddJoint(blueprint, "Wheel", "Body", "Wheel");
    blueprint.mJoints.selected = 0;
    // The idle pose and the two added below make the three poses, held by the joint, that the
    // strip needs.
    blueprint.mJoints.data[0]->mPoses.EnsureIdlePose();
    blueprint.AddPose();
    blueprint.AddPose();
    ASSERT_EQ(blueprint.GetPosesCount(), 3);
    // Starting from the middle pose makes a jump to either end visible.
    blueprint.SelectPose(1);
    State().mEditWhat = BlueprintEditState::Poses;
    // Far from both objects, so the clicks concern the strip alone.
    State().mPointer = VectorF(40.0f, 40.0f);

    // One pixel left of the strip, which begins at 30; the selection must stay at 1. With three
    // poses the marks lie at 30, 200 and 370.
    State().mPointerPixels = VectorF(29.0f, 60.0f);
    Frame({}, {}, true);
    EXPECT_EQ(blueprint.GetSelectedPoseIndex(), 1) << "left of the strip";
    State().mPointerPixels = VectorF(370.0f, 60.0f);
    Frame({}, {}, true);
    EXPECT_EQ(blueprint.GetSelectedPoseIndex(), 2) << "its right end is the last pose";
    State().mPointerPixels = VectorF(30.0f, 60.0f);
    Frame({}, {}, true);
    EXPECT_EQ(blueprint.GetSelectedPoseIndex(), 0) << "its left end is the first";
}

TEST(BlueprintEditorTimeline, PointerMapsToTheNearestPose)
{
    struct Case
    {
        float x;
        int32_t pose;
    };
    // 400 pixels wide: the strip runs from 30 to 370, 5 poses 85 pixels apart.
    const Case cases[] = {{29.0f, -1}, {30.0f, 0}, {72.0f, 0}, {72.5f, 1}, {200.0f, 2}, {370.0f, 4}, {371.0f, -1}};
    // The switch between poses 0 and 1 lies halfway, at 30 + 42.5 = 72.5: 72 still gives pose 0
    // and 72.5 already pose 1. Both ends of the strip belong to it, and one pixel beyond either
    // gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(BlueprintEditor::GetTimelinePose(c.x, 400.0f, 5), c.pose) << c.x;
    // The pointer is well inside the strip here, so the -1 comes from the pose count alone.
    EXPECT_EQ(BlueprintEditor::GetTimelinePose(200.0f, 400.0f, 0), -1) << "no poses";
}

}  // namespace
}  // namespace SLV::test
