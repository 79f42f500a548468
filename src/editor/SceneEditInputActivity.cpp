// The edit input of the ACTIVITY mode: entries picked, moved and jumped to
// the pointer, targets dragged out of an entry's named slots, target vectors
// added, dragged and deleted, entries added from the blueprint library.
#include "editor/SceneEditInput.h"

#include <string>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/TargetRecords.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "world/EditInputState.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SelectionInfo.h"

namespace SLV {

namespace {

// The category passed along when an activity edit opens an undo step or series.
constexpr const char* ActivityCategory = "activity";

// The name of the entry's selected target slot; empty when none is selected.
std::string SelectedSlotName(const ActivityBlueprint& entry)
{
    // The selected index can be negative or lie past the end, and both ends are checked before the
    // cast, as -1 cast to size_t would become a huge index.
    const StringArray& names = entry.mTargetNames;
    return names.selected >= 0 && names.selected < names.count ? names.strings[size_t(names.selected)]
                                                               : std::string();
}

// Ends both kinds of target drag at once, the link pulled out of a slot and the moved target
// vector, with -1 for none. It can run twice for one release, from DragActivityTarget and again
// from HandleActivityMode, so it has to stay harmless when repeated. The sub-mode is left to the
// caller.
void ClearTargetDrag(Activity& activity)
{
    activity.mLinkDragging = false;
    activity.mDraggedTargetVector = -1;
    activity.SetLinkTarget(-1);
    activity.mLinkConnector.clear();
}

}  // namespace

// The sub-mode steers the gesture: 0 waits for a click or press, 1 moves the selected entry, 2
// puts it at the pointer once, 3 drags a target. ClickActivity may turn 0 into 1 or 3, and the
// chain after it then handles the new sub-mode within the same call.
void SceneEditInput::HandleActivityMode()
{
    EditInputState& in = mInput;
    Activity* activity = RuntimeOf(mScene.core).mActivity;
    if (!activity)
        return;
    VectorF point = in.mPointerWorld;
    if (in.mLeftDragStarted && in.mWindowSize.mX > 0 && in.mWindowSize.mY > 0)
    {
        // The drag acts where the button went down, not where it is noticed.
        const VectorF press(float(in.mLeftPressPos.mX) / float(in.mWindowSize.mX),
                            float(in.mLeftPressPos.mY) / float(in.mWindowSize.mY));
        // The press is scaled to a fraction of the window first: pixel (200, 150) in an 800 by 600
        // window gives (0.25, 0.25), which layer 0 turns into a world point. The size test above
        // keeps the division from meeting zero.
        point = ListsOf(mScene.core).mLayers.ApplyLayerTransform(press, 0);
    }
    // Ctrl wins over Shift, in the same order as in ClickActivity, where Ctrl deletes and Shift
    // adds. The gestures below may still replace this cursor.
    mScene.editorState.mEditCursorType = in.mCtrl ? 2 : in.mShift ? 1 : 0;

    if (in.mSubMode == 0)
        ClickActivity(point);
    if (in.mSubMode == 2)
    {
        mScene.undo.SceneUndoAutoSave("ACTIVITY - blueprint start position", ActivityCategory);
        activity->SetSelectedBlueprintPosition(point);
        in.mSubMode = 0;
    }
    else if (in.mSubMode == 1)
    {
        mScene.editorState.mEditCursorType = 3;
        ActivityBlueprint* entry = activity->GetSelected();
        if (entry && in.mLeftDown && in.mPointerMoved)
        {
            // Runs on each moving call of the drag; the series is closed when the button or the
            // move key goes up.
            mScene.undo.SceneUndoAutoSaveStartSerie("ACTIVITY - blueprint start position", ActivityCategory);
            // The pointer's step is added to the entry's position, so the entry keeps its distance
            // from the pointer instead of jumping onto it.
            activity->SetSelectedBlueprintPosition(
                entry->mPosition + ListsOf(mScene.core).mLayers.ScaleRotateByLayer(in.mPointerViewDelta, 0));
        }
        if (in.mMoveUp || !in.mLeftDown)
        {
            in.mSubMode = 0;
            mScene.undo.SceneUndoAutoSaveEndSerie();
        }
    }
    else if (in.mSubMode == 3)
        DragActivityTarget(point);

    if (in.mReqActivityAdd && gBlueprintLib && !gBlueprintLib->mSelectedName.empty())
    {
        mScene.undo.SceneUndoAutoSave("ACTIVITY - add blueprint", ActivityCategory);
        // Position is set only after a successful add; otherwise the entry that was selected
        // before would be moved to the pointer.
        if (activity->AddBlueprint(gBlueprintLib->GetSelectedName(), -1))
            activity->SetSelectedBlueprintPosition(point);
    }
    if (in.mReqActivityDelete)
    {
        mScene.undo.SceneUndoAutoSave("ACTIVITY - delete blueprint", ActivityCategory);
        activity->DeleteSelectedBlueprint();
    }
    // Has to stay behind the sub-mode chain: DragActivityTarget needs the link and vector fields
    // on the release itself, to complete the drop, and this clears them.
    if (in.mLeftReleased)
    {
        ClearTargetDrag(*activity);
        in.mSubMode = 0;
        mScene.undo.SceneUndoAutoSaveEndSerie();
    }
}

// Needs a live activity, which HandleActivityMode has checked before the call. Without Ctrl or
// Shift a starting drag picks what it holds in a fixed order: slot handle, target vector, then the
// entry under the pointer.
void SceneEditInput::ClickActivity(const VectorF& point)
{
    EditInputState& in = mInput;
    Activity& activity = *RuntimeOf(mScene.core).mActivity;
    ActivityBlueprint* selected = activity.GetSelected();
    if (!in.mCtrl && !in.mShift)
    {
        // Both stay -1 without a selected entry, so the branches below reach through the pointer
        // only when it is set.
        const int32_t handle = selected ? selected->TargetPointAt(point) : -1;
        const int32_t vector = selected ? selected->TargetVectorAt(point) : -1;
        if (handle >= 0 || vector >= 0)
            mScene.editorState.mEditCursorType = 4;
        if (in.mLeftDragStarted)
        {
            if (handle >= 0)
            {
                selected->mTargetNames.selected = handle;
                activity.mLinkDragging = true;
                // The link starts at the slot's own point; only its end follows the pointer
                // afterwards.
                activity.mLinkStart = selected->GetTargetPoint(handle);
                activity.mLinkEnd = point;
                in.mSubMode = 3;
            }
            else if (vector >= 0)
            {
                selected->mTargetVectors.selected = vector;
                activity.mDraggedTargetVector = vector;
                in.mSubMode = 3;
            }
            else if (activity.SelectBlueprintAt(point))
                in.mSubMode = 1;
            // A press that began a drag stops here, so it is not taken for a click as well.
            return;
        }
    }
    if (!in.mClick)
        return;
    if (in.mCtrl)
        activity.DeleteTargetAt(point);
    else if (in.mShift)
        activity.AddTargetAt(point);
    else
        activity.SelectBlueprintAt(point);
}

// Sub-mode 3 covers two drags, told apart by mLinkDragging. A link is only previewed until it ends
// and is then stored, while a target vector is changed as the pointer moves.
void SceneEditInput::DragActivityTarget(const VectorF& point)
{
    EditInputState& in = mInput;
    Activity& activity = *RuntimeOf(mScene.core).mActivity;
    mScene.editorState.mEditCursorType = 4;
    ActivityBlueprint* selected = activity.GetSelected();
    // A button found up counts as the end too, even if the release itself was not reported to this
    // call.
    const bool ending = in.mLeftReleased || !in.mLeftDown;
    if (activity.mLinkDragging)
    {
        std::string connector;
        const int32_t target = activity.FindTargetAt(point, &connector);
        activity.SetLinkTarget(target);
        activity.SetLinkConnector(connector);
        activity.mLinkEnd = point;
        if (!ending)
            return;
        if (selected)
        {
            const std::string slot = SelectedSlotName(*selected);
            // Dropped on another entry, the link becomes a target on that entry and its connector;
            // with no entry at the index, it becomes a free target vector at the point.
            if (const ActivityBlueprint* other = activity.GetAt(target))
            {
                mScene.undo.SceneUndoAutoSave("Activity - Target Blueprint", ActivityCategory);
                if (!slot.empty())
                    selected->AddTargetAssembly(slot, connector, other->GetName(), target);
            }
            else
            {
                mScene.undo.SceneUndoAutoSave("Activity - Add Target Vector", ActivityCategory);
                selected->AddTargetVector(slot, point);
            }
        }
        // Cleaned up here as well, because the drag can end without mLeftReleased, and then the
        // clean-up in HandleActivityMode does not run.
        ClearTargetDrag(activity);
        in.mSubMode = 0;
        return;
    }
    const int32_t vector = activity.mDraggedTargetVector;
    // The index dates from the press, and the selection or the list may have changed since, so it
    // is checked again before use.
    if (selected && vector >= 0 && vector < selected->mTargetVectors.count && in.mLeftDown && in.mPointerMoved)
    {
        mScene.undo.SceneUndoAutoSaveStartSerie("ACTIVITY - blueprint target vector change", ActivityCategory);
        const VectorF centre = selected->GetCenter();
        // Stored relative to the entry's centre with the local gravity turn taken out. With the
        // centre at (10, 5) and the pointer at (13, 5), the vector (3, 0) goes into the
        // un-rotation. The live pointer is used, as the point passed in may still be where the
        // button went down.
        selected->mTargetVectors.data[vector]->mOffset =
            mScene.fields.UnRotateVectorForGravity(in.mPointerWorld - centre, centre);
        selected->MarkChanged();
    }
    if (ending)
    {
        ClearTargetDrag(activity);
        in.mSubMode = 0;
        mScene.undo.SceneUndoAutoSaveEndSerie();
    }
}

}  // namespace SLV
