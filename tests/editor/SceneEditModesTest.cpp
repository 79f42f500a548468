// The edit input of the modes other than SCENE, frame by frame on the shared
// scene: lights, activity entries and their targets, group picks, the
// single-object modes and water; each gesture checked through its undo point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "editor/EditInputFixture.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneTypes.h"
#include "world/Water.h"
#include "world/SceneEditorState.h"
#include "world/SceneTerrain.h"

namespace SLV {
namespace {

using edittest::Near;

// The size test has to come first: size() is unsigned, so with a tail longer than the text the
// subtraction would wrap to a huge position and compare would throw. With "move" against "scale
// radius" the && stops at 4 >= 12 and the result is false.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Fixture for cases that add objects to the scene's own lists. SetUp notes how long those lists
// are and TearDown trims them back from the end, so a case may append objects freely but must not
// remove or reorder what was there before it.
class SceneEditModesTest : public edittest::EditInputFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so the counts below are taken after its own set-up is done.
        EditInputFixture::SetUp();
        const EditedScene& scene = *mScene;
        mMOsBefore = ListsOf(scene.core).mMOs.count;
        mJointsBefore = ListsOf(scene.core).mJoints.count;
        mPSsBefore = ListsOf(scene.core).mPSs.mPSs.count;
        mWatersBefore = scene.terrain.mWaters.count;
        // The group picks walk the scene's groups in order, so a group left over here could be
        // found before those a case adds.
        scene.terrain.mGroups.DeleteAll();
        scene.terrain.mGroups.selected = -1;
        // Earlier cases leave redo snapshots that a new point would drop.
        scene.undo.mUndo.Empty();
        // With no light and no activity entry selected, a later check on the selection proves that
        // the gesture under test made it.
        ListsOf(scene.core).mLights.mLights.selected = -1;
        RuntimeOf(scene.core).mActivity->mBlueprints.selected = -1;
    }
    // Trims from the tail, which leaves the indices of the older objects alone. The counts are
    // read again on each pass because one deletion can take more than one object: an MO goes
    // together with its linked particle systems and lights.
    void TearDown() override
    {
        const EditedScene& scene = *mScene;
        SceneContent& content = scene.content;
        while (ListsOf(scene.core).mPSs.mPSs.count > mPSsBefore)
            content.DeletePS(ListsOf(scene.core).mPSs.mPSs.data[ListsOf(scene.core).mPSs.mPSs.count - 1]);
        // Joints go before the MOs, so no joint added by the case is left when the MO loop runs.
        while (ListsOf(scene.core).mJoints.count > mJointsBefore)
            content.DeleteJoint(ListsOf(scene.core).mJoints.data[ListsOf(scene.core).mJoints.count - 1]);
        while (ListsOf(scene.core).mMOs.count > mMOsBefore)
            content.DeleteMO(ListsOf(scene.core).mMOs.data[ListsOf(scene.core).mMOs.count - 1]);
        DefaultMan<Water>& waters = scene.terrain.mWaters;
        while (waters.count > mWatersBefore)
            waters.Delete(waters.count - 1);
        scene.terrain.mGroups.DeleteAll();
        // The cases leave the editor in their own mode, so it is put back to SCENE before the base
        // cleans up.
        EditModeOf(scene.core).mEditWhat = EditWhatScene;
        EditInputFixture::TearDown();
    }

    // A press at a world point, one frame per path point with the sub-mode
    // the key handler gives the drag, and the release.
    void ModeDrag(const VectorF& from, const std::vector<VectorF>& path, int32_t subMode)
    {
        // The points are absolute world positions, not offsets: a path of {11, 10}, {12, 11} from
        // (10, 10) moves by (1, 0) and then by (1, 1). The press gets a frame of its own with no
        // movement, so the code can pick what lies under the pointer before the drag begins.
        EditInputState& in = mScene->editorState.mEditInput;
        in.mPointerView = View(from);
        in.mLeftPressPos = Pixels(from);
        in.mLeftPressed = in.mLeftDown = true;
        Frame();
        VectorF last = from;
        for (size_t k = 0; k < path.size(); ++k)
        {
            in.mLeftDown = in.mLeftDragging = true;
            // The start flag is up for the first path point and down for the others, which is what
            // lets a whole drag share one undo point.
            in.mLeftDragStarted = k == 0;
            // A negative sub-mode leaves the field alone, for modes that choose the drag
            // themselves from what was pressed. It is set on the first path frame and not
            // repeated, so the code under test has to keep it through the rest of the drag.
            if (k == 0 && subMode >= 0)
                in.mSubMode = subMode;
            in.mPointerView = View(path[k]);
            // The movement is the difference of two view positions, so it is in view units like
            // the pointer itself, not in world units.
            in.mPointerViewDelta = View(path[k]) - View(last);
            in.mPointerMoved = true;
            Frame();
            last = path[k];
        }
        in.mLeftDown = false;
        in.mLeftReleased = true;
        // The release flags follow the sub-mode still in force at the end: 1 ends a move, 3 ends a
        // scale. Any other value raises neither flag.
        in.mMoveUp = in.mSubMode == 1;
        in.mScaleUp = in.mSubMode == 3;
        // The release happens at the last path point, or at the start point when the path is
        // empty, so it adds no movement of its own.
        in.mPointerView = View(last);
        Frame();
    }
    // A left click with the modifiers held for both frames.
    void ModeClick(const VectorF& world, bool ctrl = false, bool shift = false)
    {
        // A click takes two frames, the press and then the release together with the click flags.
        // Code that acts on the press and code that acts on the finished click both get their
        // turn.
        EditInputState& in = mScene->editorState.mEditInput;
        in.mPointerView = View(world);
        in.mLeftPressPos = Pixels(world);
        in.mLeftPressed = in.mLeftDown = true;
        in.mCtrl = ctrl;
        in.mShift = shift;
        Frame();
        in.mLeftReleased = in.mLeftClick = in.mClick = true;
        // The modifiers are set again here so that the click frame sees them whatever the first
        // frame did to the input.
        in.mCtrl = ctrl;
        in.mShift = shift;
        Frame();
        // Shift must not leak into the caller's next gesture, where a plain click would otherwise
        // add a target.
        in.mShift = false;
    }
    // One frame at a world point with a request or sub-mode set by the caller.
    void Request(const VectorF& world, bool EditInputState::*flag)
    {
        // The pointer to member lets one helper raise any of the bool request flags. The pointer
        // position matters because an add or clone request places its object there.
        mScene->editorState.mEditInput.mPointerView = View(world);
        mScene->editorState.mEditInput.*flag = true;
        Frame();
    }

    // Gives the entry a known 2 by 2 box to hit, without depending on a picture. Around (20, 0) it
    // reaches from (19, -1) to (21, 1), so a press at (20.5, 0) is on it.
    ActivityBlueprint* AddBoxEntry(const VectorF& centre)
    {
        ActivityBlueprint* entry = AddEntry(centre, false);
        entry->mBounds = RectF(centre - VectorF(1, 1), centre + VectorF(1, 1));
        // The corners run round the rectangle, not row by row: for a centre of (0, 0) they are
        // (-1, -1), (1, -1), (1, 1), (-1, 1). The order has to match the corner indices of the
        // entry.
        const VectorF corners[4] = {entry->mBounds.mP1, entry->mBounds.GetX2Y1(), entry->mBounds.mP2,
                                    entry->mBounds.GetX1Y2()};
        for (int32_t k = 0; k < 4; ++k)
            entry->mCorners[k] = corners[k];
        // Taking the id and advancing the counter in one step keeps the ids of entries made here
        // distinct.
        entry->mSceneID = EditModeOf(mScene->core).mNextEditId++;
        return entry;
    }
    // Compares addresses, not contents, and gives -1 for an entry that is not in the list. Cases
    // keep the index because they look an entry up again after an undo instead of using the old
    // pointer.
    int32_t IndexOf(const ActivityBlueprint* entry) const
    {
        const DefaultMan<ActivityBlueprint>& entries = RuntimeOf(mScene->core).mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
            if (entries.data[i] == entry)
                return i;
        return -1;
    }
    // The result can be null, so the cases assert on it before reading the entry.
    ActivityBlueprint* EntryAt(int32_t index) const { return RuntimeOf(mScene->core).mActivity->GetAt(index); }

    // List lengths at SetUp, the marks down to which TearDown deletes and against which the cases
    // count.
    int32_t mMOsBefore = 0;
    int32_t mJointsBefore = 0;
    int32_t mPSsBefore = 0;
    int32_t mWatersBefore = 0;
};

TEST_F(SceneEditModesTest, ALightIsPickedMovedAndScaledUnderOneSeriesEach)
{
    EditModeOf(mScene->core).mEditWhat = EditWhatLight;
    Light* light = AddLight(VectorF(10, 10), 3.0f, false);
    light->mSceneID = EditModeOf(mScene->core).mNextEditId++;
    const int32_t index = ListsOf(mScene->core).mLights.GetCount() - 1;
    // Half a unit off the centre of a light of radius 3, so the pick has to work by area and not
    // by the exact position.
    ModeClick(VectorF(10.5f, 10));
    ASSERT_EQ(ListsOf(mScene->core).mLights.mLights.selected, index);

    // A drag that starts off the light moves nothing, though it is selected.
    int32_t before = Snapshots();
    // The start point is 20 units away on each axis, far outside the radius, while the sub-mode
    // still asks for a move. What was pressed must decide, not the selection alone.
    ModeDrag(VectorF(30, 30), {{31, 30}, {32, 31}}, 1);
    EXPECT_TRUE(Near(light->mPosition, VectorF(10, 10)));
    EXPECT_EQ(Snapshots(), before);

    // Panning holds the light and opens nothing.
    mScene->editorState.mEditInput.mPanning = true;
    ModeDrag(VectorF(10, 10), {{12, 10}, {14, 11}}, 1);
    mScene->editorState.mEditInput.mPanning = false;
    EXPECT_TRUE(Near(light->mPosition, VectorF(10, 10)));
    EXPECT_EQ(Snapshots(), before);

    // The steps add up to (4, 2), which takes the light from (10, 10) to (14, 12). Three frames of
    // movement must leave one snapshot, and the release must close the series, or the next gesture
    // would join this one.
    ModeDrag(VectorF(10, 10), {{11, 10}, {12, 11}, {14, 12}}, 1);
    EXPECT_TRUE(Near(light->mPosition, VectorF(14, 12)));
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_TRUE(EndsWith(mScene->undo.mUndoLabel, "LIGHT - move light position")) << mScene->undo.mUndoLabel;
    EXPECT_FALSE(mScene->undo.mUndoSeriesOpen);
    EXPECT_EQ(mScene->editorState.mEditInput.mSubMode, 0);

    // The radius follows the pointer's movement, both axes summed.
    before = Snapshots();
    // Two steps of (1, 0) add 1 each, so the radius goes from 3 to 5.
    ModeDrag(VectorF(14, 12), {{15, 12}, {16, 12}}, 3);
    EXPECT_NEAR(light->mRadius, 5.0f, 1e-3f);
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_TRUE(EndsWith(mScene->undo.mUndoLabel, "LIGHT - scale light radius"));

    // The points come off in reverse: the first undo takes back the radius and keeps the move, the
    // second takes back the move. The light is fetched by index each time, since the old pointer
    // need not survive an undo.
    mScene->undo.SceneUndoNow();
    const Light* back = ListsOf(mScene->core).mLights.GetAt(index);
    EXPECT_TRUE(Near(back->mPosition, VectorF(14, 12)));
    EXPECT_NEAR(back->mRadius, 3.0f, 1e-3f);
    mScene->undo.SceneUndoNow();
    EXPECT_TRUE(Near(ListsOf(mScene->core).mLights.GetAt(index)->mPosition, VectorF(10, 10)));
}

TEST_F(SceneEditModesTest, LightRequestsAddCloneAndDeleteWithTheirLabels)
{
    EditModeOf(mScene->core).mEditWhat = EditWhatLight;
    const int32_t count = ListsOf(mScene->core).mLights.GetCount();
    // Nothing selected: the undo point is still taken, nothing changes.
    const int32_t first = Snapshots();
    Request(VectorF(0, 0), &EditInputState::mReqLightClone);
    Request(VectorF(0, 0), &EditInputState::mReqLightDelete);
    EXPECT_EQ(ListsOf(mScene->core).mLights.GetCount(), count);
    EXPECT_EQ(Snapshots() - first, 2);

    // One row per request: the flag to raise, the exact undo label, and the change in the number
    // of lights.
    struct Case
    {
        bool EditInputState::*flag;
        const char* label;
        int32_t change;
    };
    // The order matters, because each request works on what the one before left selected: clone
    // needs the added light, and delete needs a selection too. Together they change the count by
    // +1, +1 and -1.
    const Case cases[] = {
        {&EditInputState::mReqLightAdd, "LIGHT - add light", 1},
        {&EditInputState::mReqLightClone, "LIGHT - clone light", 1},
        {&EditInputState::mReqLightDelete, "LIGHT - delete light", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const int32_t lights = ListsOf(mScene->core).mLights.GetCount();
        const int32_t before = Snapshots();
        Request(VectorF(-5, 7), c.flag);
        EXPECT_EQ(ListsOf(mScene->core).mLights.GetCount() - lights, c.change);
        EXPECT_EQ(Snapshots() - before, 1);
        EXPECT_EQ(mScene->undo.mUndoLabel, c.label);
        if (c.change > 0)
        {
            EXPECT_TRUE(
                Near(ListsOf(mScene->core).mLights.GetAt(ListsOf(mScene->core).mLights.mLights.selected)->mPosition,
                     VectorF(-5, 7)));
        }
    }
    // Undoing the delete brings the count from +1 back to +2, then the clone and the add go, down
    // to the starting count. The two points taken with nothing selected lie deeper in the stack
    // and are not reached.
    mScene->undo.SceneUndoNow();
    EXPECT_EQ(ListsOf(mScene->core).mLights.GetCount(), count + 2);
    mScene->undo.SceneUndoNow();
    mScene->undo.SceneUndoNow();
    EXPECT_EQ(ListsOf(mScene->core).mLights.GetCount(), count);
}

TEST_F(SceneEditModesTest, AnActivityEntryIsDraggedOrJumpsToThePointer)
{
    EditModeOf(mScene->core).mEditWhat = EditWhatActivity;
    ActivityBlueprint* entry = AddBoxEntry(VectorF(0, 0));
    const int32_t index = IndexOf(entry);
    const int32_t before = Snapshots();
    const int32_t edits = mUser->mActivityEditCount;

    // The drag that starts on the entry selects and moves it.
    ModeDrag(VectorF(0.5f, 0), {{1.5f, 0}, {2.5f, 1}, {3.5f, 2}}, -1);
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->mBlueprints.selected, index);
    EXPECT_TRUE(Near(entry->mPosition, VectorF(3, 2)));
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "ACTIVITY - blueprint start position");
    EXPECT_EQ(mUser->mActivityEditCount - edits, 1);
    EXPECT_EQ(mScene->editorState.mEditInput.mSubMode, 0);

    // R held: one point per frame, straight onto the pointer.
    EditInputState& in = mScene->editorState.mEditInput;
    // Here the entry's position lands on the pointer itself, with no grab distance kept. The code
    // sets the sub-mode back to 0 within the frame, so it has to be asked for again each time and
    // each frame takes its own undo point: 1 from the drag and 2 from here make 3.
    for (const VectorF& p : {VectorF(-7, 4), VectorF(-8, 5)})
    {
        in.mPointerView = View(p);
        in.mSubMode = 2;
        Frame();
        EXPECT_TRUE(Near(entry->mPosition, p));
        EXPECT_EQ(in.mSubMode, 0);
    }
    EXPECT_EQ(Snapshots() - before, 3);

    // Three undos go back through (-7, 4) and (3, 2) to the start at (0, 0).
    mScene->undo.SceneUndoNow();
    mScene->undo.SceneUndoNow();
    mScene->undo.SceneUndoNow();
    ASSERT_NE(EntryAt(index), nullptr);
    EXPECT_TRUE(Near(EntryAt(index)->mPosition, VectorF(0, 0)));
}

TEST_F(SceneEditModesTest, ActivityTargetsAreAddedDraggedAndDeleted)
{
    EditModeOf(mScene->core).mEditWhat = EditWhatActivity;
    // This name differs from the slot's "door" below, so finding "door" on a dragged target proves
    // that it came from the slot.
    RuntimeOf(mScene->core).mActivity->mNewTargetName = "goal";
    ActivityBlueprint* source = AddBoxEntry(VectorF(0, 0));
    ActivityBlueprint* other = AddBoxEntry(VectorF(20, 0));
    const int32_t sourceIndex = IndexOf(source);
    const int32_t otherIndex = IndexOf(other);
    // The slot whose handle is dragged further down through GetTargetPoint(0).
    source->mTargetNames.Add("door");
    // The target gestures work on the selected entry, so the source has to be picked before any of
    // them.
    ModeClick(VectorF(0, 0));
    ASSERT_EQ(RuntimeOf(mScene->core).mActivity->GetSelected(), source);

    // Shift: a click on nothing adds a vector there, on an entry a link to it.
    ModeClick(VectorF(-10, 5), false, true);
    ASSERT_EQ(source->mTargetVectors.count, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "Activity - add target vector");
    // TargetVectorAt gives the index of the vector that ends at the point, so 0 means the new
    // vector ends where the click was.
    EXPECT_EQ(source->TargetVectorAt(VectorF(-10, 5)), 0);
    ModeClick(VectorF(20, 0), false, true);
    ASSERT_EQ(source->mTargetAssemblies.count, 1);
    EXPECT_EQ(source->mTargetAssemblies.data[0]->mTargetIndex, otherIndex);

    // Dragging the vector's end: one series.
    int32_t before = Snapshots();
    // The drag starts at the vector's end, off both boxes, so it can move neither entry.
    ModeDrag(VectorF(-10, 5), {{-9, 5}, {-8, 6}}, -1);
    EXPECT_EQ(source->TargetVectorAt(VectorF(-8, 6)), 0);
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "ACTIVITY - blueprint target vector change");
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->mDraggedTargetVector, -1);

    // A new target dragged out of the slot: onto nothing a vector of the
    // slot's name, onto the other entry a link of that name; no drag is left.
    const VectorF handle = source->GetTargetPoint(0);
    // (5, -12) lies outside both boxes and so makes a vector. The next drag ends at (20.5, 0),
    // inside the other entry's box from 19 to 21, and makes a link.
    ModeDrag(handle, {handle + VectorF(3, 0), VectorF(5, -12)}, -1);
    ASSERT_EQ(source->mTargetVectors.count, 2);
    EXPECT_EQ(source->mTargetVectors.data[1]->mName, "door");
    EXPECT_EQ(mScene->undo.mUndoLabel, "Activity - Add Target Vector");
    EXPECT_FALSE(RuntimeOf(mScene->core).mActivity->mLinkDragging);
    ModeDrag(handle, {handle + VectorF(3, 0), VectorF(20.5f, 0)}, -1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "Activity - Target Blueprint");
    ASSERT_EQ(source->mTargetAssemblies.count, 2);
    EXPECT_EQ(source->mTargetAssemblies.data[1]->mName, "door");
    EXPECT_EQ(source->mTargetAssemblies.data[1]->mTargetIndex, otherIndex);

    // Ctrl deletes what lies under the pointer: the vector, then the link.
    ModeClick(VectorF(-8, 6), true);
    EXPECT_EQ(source->mTargetVectors.count, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "Activity - delete target vector");
    // Two links lead to this entry, and one click takes one of them.
    ModeClick(VectorF(20, 0), true);
    EXPECT_EQ(source->mTargetAssemblies.count, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "Activity - delete target assembly");

    // Each delete took its own point, so two undos bring back both the link and the vector.
    mScene->undo.SceneUndoNow();
    mScene->undo.SceneUndoNow();
    ASSERT_NE(EntryAt(sourceIndex), nullptr);
    EXPECT_EQ(EntryAt(sourceIndex)->mTargetVectors.count, 2);
    EXPECT_EQ(EntryAt(sourceIndex)->mTargetAssemblies.count, 2);
}

TEST_F(SceneEditModesTest, ActivityEntriesAreDeletedAndBrokenEntriesSkipped)
{
    EditModeOf(mScene->core).mEditWhat = EditWhatActivity;
    // Counted before the entry is added, so this is also the new entry's index when it is selected
    // further down.
    const int32_t count = RuntimeOf(mScene->core).mActivity->GetCount();
    // An entry from someone else's file: no picture, so a zero rectangle.
    ActivityBlueprint* flat = AddEntry(VectorF(3, 3), false);
    // A rectangle of no size cannot be hit, even by a click exactly on the entry's position.
    // Neither the click nor the drag below may select or move it.
    flat->mBounds = RectF();
    RuntimeOf(mScene->core).mActivity->mBlueprints.selected = -1;
    ModeClick(VectorF(3, 3));
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->GetSelected(), nullptr);
    ModeDrag(VectorF(3, 3), {{4, 3}, {5, 3}}, -1);
    EXPECT_TRUE(Near(flat->mPosition, VectorF(3, 3)));

    // Delete takes its undo point even with nothing selected.
    int32_t before = Snapshots();
    Request(VectorF(0, 0), &EditInputState::mReqActivityDelete);
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->GetCount(), count + 1);

    // Selected through the list, since the pointer cannot reach this entry.
    RuntimeOf(mScene->core).mActivity->SelectBlueprint(count);
    before = Snapshots();
    Request(VectorF(0, 0), &EditInputState::mReqActivityDelete);
    EXPECT_EQ(mScene->undo.mUndoLabel, "ACTIVITY - delete blueprint");
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->GetCount(), count);
    mScene->undo.SceneUndoNow();
    EXPECT_EQ(RuntimeOf(mScene->core).mActivity->GetCount(), count + 1);
}

TEST_F(SceneEditModesTest, TheFrameCarriesSelectedEntriesBilinearly)
{
    TO* rock = AddRock(VectorF(0, 0), true);
    ActivityBlueprint* entry = AddBoxEntry(VectorF(0.5f, 0.5f));
    // The frame takes entries by this flag, not by the list's single selected index.
    entry->mSelected = true;
    Hover(VectorF(30, 30));
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    const RectF frame(-1, -1, 1, 1);
    // The edit has to begin before a point is moved: it takes the frame from which the positions
    // inside are worked out.
    SceneTransforms::BeginFrameEdit(ListsOf(mScene->core), RuntimeOf(mScene->core), mScene->terrain,
                                    mScene->editorState.mSelection, frame);
    // Corner 2 (x2, y2) moves by (2, 2): (0.5, 0.5) sits at 3/4 of both axes.
    ASSERT_TRUE(transforms.MoveFramePoint(10, VectorF(2, 2)));
    // From -1 to 1, the entry at 0.5 has a share of 1.5 / 2 = 0.75 on each axis. It follows the
    // corner by 0.75 * 0.75 = 0.5625 of its movement, so by 1.125, and ends at (1.625, 1.625).
    EXPECT_TRUE(Near(entry->mPosition, VectorF(0.5f + 2 * 0.75f * 0.75f, 0.5f + 2 * 0.75f * 0.75f)));
    EXPECT_FALSE(Near(rock->GetCenter(), VectorF(0, 0)));
}

TEST_F(SceneEditModesTest, ShiftCtrlClickSelectsTheGroupsOfTheObjectInTurn)
{
    TO* a = AddRock(VectorF(0, 0), false);
    TO* b = AddRock(VectorF(10, 0), false);
    TO* c = AddRock(VectorF(20, 0), false);
    // Groups hold ids and not pointers, so each rock needs a distinct id before it can be a
    // member.
    for (TO* to : {a, b, c})
        to->mSceneId = EditModeOf(mScene->core).mNextEditId++;
    // Group 0 holds a and b, group 1 a and c.
    for (const std::vector<TO*>& members : {std::vector<TO*>{a, b}, std::vector<TO*>{a, c}})
    {
        SceneGroup* group = mScene->terrain.mGroups.AddNew();
        for (TO* to : members)
            group->mTOs.Add(to->mSceneId);
    }
    EditInputState& in = mScene->editorState.mEditInput;
    // Raises one of the two modifiers and lowers the other, so a click never carries both and
    // nothing stays up from the click before.
    auto groupClick = [&](const VectorF& at, bool alt) {
        in.mPointerView = View(at);
        in.mLeftClick = in.mClick = true;
        in.mGroupMod = !alt;
        in.mGroupAltMod = alt;
        Frame();
    };
    // The rock a is in both groups, and the first one in the list wins, so c stays unselected.
    groupClick(VectorF(0, 0), false);
    EXPECT_TRUE(a->mSelected && b->mSelected);
    EXPECT_FALSE(c->mSelected);
    // With Alt the wholly selected group is passed over and the next one added.
    groupClick(VectorF(0, 0), true);
    EXPECT_TRUE(a->mSelected && b->mSelected && c->mSelected);
    // A plain group click selects the first group again, alone.
    groupClick(VectorF(0, 0), false);
    EXPECT_FALSE(c->mSelected);
    // An object in no group, or nothing under the pointer, changes nothing.
    groupClick(VectorF(30, 30), false);
    EXPECT_TRUE(a->mSelected && b->mSelected);
    // A terrain object and a particle system of layers that do not exist are
    // passed over.
    TO* lost = AddRock(VectorF(40, 40), false);
    lost->mSceneId = EditModeOf(mScene->core).mNextEditId++;
    // No such layer exists, so a lookup by this index without a range check would run past the
    // layers.
    lost->mLayer = 99;
    // The rock gets a group of its own, since without one it would stay unselected even if the
    // click found it.
    mScene->terrain.mGroups.AddNew()->mTOs.Add(lost->mSceneId);
    groupClick(VectorF(40, 40), false);
    EXPECT_FALSE(lost->mSelected);
    PS* stray = ListsOf(mScene->core).mPSs.AddPS();
    stray->mIncludeInScene = true;
    stray->mLayer = 99;
    // Placed exactly on rock a, so the click has to pass over the system and still reach the rock
    // and its group.
    stray->mPosition = VectorF(0, 0);
    groupClick(VectorF(0, 0), false);
    EXPECT_TRUE(a->mSelected && b->mSelected);
}

TEST_F(SceneEditModesTest, SingleObjectModesDeleteCopyAndFill)
{
    const EditedScene& scene = *mScene;
    SceneContent& content = scene.content;
    // The sub-mode numbers mean different things in different modes: 1 moves a light but previews
    // water, and 4 copies a particle system but adds a body of water. The mode therefore has to be
    // set before the sub-mode is used.
    EditInputState& in = scene.editorState.mEditInput;

    // JOINT: the selected joint goes.
    EditModeOf(scene.core).mEditWhat = EditWhatJoint;
    ListsOf(scene.core).mJoints.Add();
    ListsOf(scene.core).mJoints.selected = ListsOf(scene.core).mJoints.count - 1;
    EditModeOf(scene.core).mBlueprintEditJointsOn = false;
    in.mSubMode = 5;
    Frame();
    EXPECT_EQ(ListsOf(scene.core).mJoints.count, mJointsBefore);
    EXPECT_EQ(in.mSubMode, 0);

    // MOVABLE OBJECT: the selected MO goes with its PS and its light.
    EditModeOf(scene.core).mEditWhat = EditWhatMO;
    MO* mo = content.AddMO(false);
    ASSERT_NE(mo, nullptr);
    PS* linked = ListsOf(scene.core).mPSs.AddPS();
    // The link is recorded on both sides, as for the light below, so that deleting the MO finds
    // what belongs to it.
    linked->mMOLinked = mo;
    mo->mLinkedPSs.Add(linked);
    // Counted before the linked light is added, so equality after the delete means the light went
    // along.
    const int32_t lights = ListsOf(scene.core).mLights.GetCount();
    Light* light = content.AddLight(VectorF(0, 0), 2.0f);
    ASSERT_NE(light, nullptr);
    light->mLinkedMO = mo;
    mo->mLinkedLights.Add(light);
    ListsOf(scene.core).mMOs.selected = ListsOf(scene.core).mMOs.count - 1;
    EditModeOf(scene.core).mBlueprintEditMOsOn = false;
    in.mSubMode = 5;
    Frame();
    EXPECT_EQ(ListsOf(scene.core).mMOs.count, mMOsBefore);
    EXPECT_EQ(ListsOf(scene.core).mPSs.mPSs.count, mPSsBefore);
    EXPECT_EQ(ListsOf(scene.core).mLights.GetCount(), lights);
    // With none selected the gesture only ends.
    in.mSubMode = 5;
    Frame();
    EXPECT_EQ(in.mSubMode, 0);

    // PARTICLE SYSTEM: a copy at the pointer becomes the edited one; delete takes it.
    EditModeOf(scene.core).mEditWhat = EditWhatPS;
    PS* source = ListsOf(scene.core).mPSs.AddPS();
    source->mIncludeInScene = true;
    source->mPosition = VectorF(1, 1);
    ListsOf(scene.core).mPSs.mPSs.selected = ListsOf(scene.core).mPSs.mPSs.count - 1;
    EditModeOf(scene.core).mEditedPS = nullptr;
    in.mPointerView = View(VectorF(-12, 6));
    in.mSubMode = 4;
    Frame();
    // The source and its copy make two more than at the start.
    ASSERT_EQ(ListsOf(scene.core).mPSs.mPSs.count, mPSsBefore + 2);
    // The selection has to have moved to the copy, since the delete that follows takes the
    // selected system and leaves the source.
    PS* copy = ListsOf(scene.core).mPSs.mPSs.data[ListsOf(scene.core).mPSs.mPSs.selected];
    EXPECT_NE(copy, source);
    EXPECT_TRUE(Near(copy->mPosition, VectorF(-12, 6)));
    EXPECT_EQ(in.mSubMode, 0);
    in.mSubMode = 5;
    Frame();
    EXPECT_EQ(ListsOf(scene.core).mPSs.mPSs.count, mPSsBefore + 1);

    // WATER: Ctrl+Shift previews without adding; the press adds one body.
    EditModeOf(scene.core).mEditWhat = EditWhatWater;
    in.mPointerView = View(VectorF(3, 3));
    in.mSubMode = 1;
    Frame();
    EXPECT_EQ(scene.terrain.mWaters.count, mWatersBefore);
    in.mSubMode = 4;
    Frame();
    EXPECT_EQ(scene.terrain.mWaters.count, mWatersBefore + 1);
    EXPECT_EQ(in.mSubMode, 0);
}

TEST_F(SceneEditModesTest, TheLibraryPictureAndTheEditedBlueprintArePlacedAtThePointer)
{
    const EditedScene& scene = *mScene;
    EditInputState& in = scene.editorState.mEditInput;
    const std::string rock = mFolder + "\\rock.png";

    // MOVABLE OBJECT: nothing without a picture chosen, else an MO at the pointer.
    EditModeOf(scene.core).mEditWhat = EditWhatMO;
    // An empty path stands for no picture chosen, so the first request must add nothing.
    mTextures->mSelectedTexture.clear();
    Request(VectorF(8, -4), &EditInputState::mReqInsertMO);
    EXPECT_EQ(ListsOf(scene.core).mMOs.count, mMOsBefore);
    mTextures->mSelectedTexture = win::Utf8ToUtf16(rock);
    Request(VectorF(8, -4), &EditInputState::mReqInsertMO);
    ASSERT_EQ(ListsOf(scene.core).mMOs.count, mMOsBefore + 1);
    MO* mo = ListsOf(scene.core).mMOs.data[ListsOf(scene.core).mMOs.count - 1];
    EXPECT_TRUE(Near(mo->mPosition, VectorF(8, -4), 0.05f));
    // The press picks it; Ctrl with the press dents it, which an MO without
    // a material takes without harm.
    in.mPointerView = View(VectorF(8, -4));
    in.mLeftPressed = in.mLeftDown = in.mClick = true;
    Frame();
    EXPECT_EQ(ListsOf(scene.core).mMOs.selected, ListsOf(scene.core).mMOs.count - 1);
    // The pointer has not moved, so this press hits the MO just picked.
    in.mLeftPressed = in.mLeftDown = in.mCtrl = true;
    Frame();
    EXPECT_EQ(ListsOf(scene.core).mMOs.count, mMOsBefore + 1);

    // BLUEPRINT: a world copy of the edited blueprint, built at the pointer;
    // a press on an MO then switches to MOVABLE OBJECT.
    EditModeOf(scene.core).mEditWhat = EditWhatBlueprint;
    scene.blueprintEditLoads.ClearBlueprintForEditing();
    Blueprint& blueprint = EditModeOf(scene.core).mEditAssembly->mBlueprint;
    blueprint.mName = "Crate";
    // One master body with a picture is enough here, and with a single MO the position of the copy
    // can be checked on that MO alone.
    BlueprintMO& body = *blueprint.mMOs.AddNew();
    body.mName = "Body";
    body.mTextureFile = rock;
    body.mMaster = true;
    // The edited assembly is built from the blueprint before the insert request asks for a copy of
    // it in the world.
    ASSERT_TRUE(scene.blueprintFileIO.BuildAssemblyFromBlueprint(EditModeOf(scene.core).mEditAssembly,
                                                                 {.mIntoBlueprintEditor = true}, {.mRefresh = true}));
    const int32_t assemblies = ListsOf(scene.core).mAssemblies.count;
    Request(VectorF(-20, 10), &EditInputState::mReqInsertBlueprint);
    ASSERT_EQ(ListsOf(scene.core).mAssemblies.count, assemblies + 1);
    Assembly* placed = ListsOf(scene.core).mAssemblies.data[ListsOf(scene.core).mAssemblies.count - 1];
    ASSERT_EQ(placed->mMOs.count, 1);
    EXPECT_TRUE(Near(placed->mMOs.data[0]->mPosition, VectorF(-20, 10), 0.05f));
    in.mPointerView = View(VectorF(-20, 10));
    in.mLeftPressed = in.mLeftDown = true;
    Frame();
    // The press changes the mode and selects in the same frame, so the MO picked must be the one
    // belonging to the placed copy.
    EXPECT_EQ(EditModeOf(scene.core).mEditWhat, EditWhatMO);
    EXPECT_EQ(ListsOf(scene.core).mMOs.data[ListsOf(scene.core).mMOs.selected], placed->mMOs.data[0]);

    // TearDown does not trim assemblies, so the case removes its copy itself and also clears the
    // edited blueprint and the chosen picture.
    scene.content.DeleteAssembly(placed);
    scene.blueprintEditLoads.ClearBlueprintForEditing();
    mTextures->mSelectedTexture.clear();
}

TEST_F(SceneEditModesTest, AParticleSystemIsMovedAndItsEmitLineDraggedUnderOneSeriesEach)
{
    const EditedScene& scene = *mScene;
    EditModeOf(scene.core).mEditWhat = EditWhatPS;
    PS* ps = ListsOf(scene.core).mPSs.AddPS();
    ps->mIncludeInScene = true;
    ps->mLayer = 0;
    ps->mPosition = VectorF(0, 0);
    ps->mLine = VectorF(2, 0);
    // Putting the system into a layer is part of the set-up, since the mLayer field alone does not
    // enter it in the layer's list.
    ASSERT_TRUE(ListsOf(scene.core).mLayers.AddPS(ps));
    const int32_t index = ListsOf(scene.core).mPSs.mPSs.count - 1;
    ListsOf(scene.core).mPSs.mPSs.selected = index;
    EditModeOf(scene.core).mEditedPS = nullptr;
    EditModeOf(scene.core).mBlueprintEditPSsOn = false;

    int32_t before = Snapshots();
    ModeDrag(VectorF(0, 0), {{1, 0}, {2, 1}, {3, 2}}, 1);
    EXPECT_TRUE(Near(ps->mPosition, VectorF(3, 2)));
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(scene.undo.mUndoLabel, "SCENE - move selected PS");
    EXPECT_FALSE(scene.undo.mUndoSeriesOpen);

    before = Snapshots();
    // The line follows the pointer's movement and not its position: the steps add up to (2, 1),
    // which turns (2, 0) into (4, 1). Measured from the system at (3, 2), the end point (7, 1)
    // would have given (4, -1).
    ModeDrag(VectorF(5, 0), {{6, 0}, {7, 1}}, 3);
    EXPECT_TRUE(Near(ps->mLine, VectorF(4, 1)));
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(scene.undo.mUndoLabel, "SCENE - PS - emit line");

    // A system the scene file does not hold moves without an undo point.
    ps->mIncludeInScene = false;
    before = Snapshots();
    ModeDrag(VectorF(3, 2), {{4, 2}}, 1);
    EXPECT_TRUE(Near(ps->mPosition, VectorF(4, 2)));
    EXPECT_EQ(Snapshots(), before);
    // Set back before the undo, so the system is again one that the scene file holds.
    ps->mIncludeInScene = true;

    // This returns to the point taken before the line drag, so the line is (2, 0) again. The
    // position is (3, 2) and not (4, 2), because the move without an undo point came after that
    // snapshot and is lost with it.
    scene.undo.SceneUndoNow();
    ASSERT_GT(ListsOf(scene.core).mPSs.mPSs.count, index);
    EXPECT_TRUE(Near(ListsOf(scene.core).mPSs.mPSs.data[index]->mLine, VectorF(2, 0)));
    EXPECT_TRUE(Near(ListsOf(scene.core).mPSs.mPSs.data[index]->mPosition, VectorF(3, 2)));
    scene.undo.SceneUndoNow();
    EXPECT_TRUE(Near(ListsOf(scene.core).mPSs.mPSs.data[index]->mPosition, VectorF(0, 0)));
}

}  // namespace
}  // namespace SLV
