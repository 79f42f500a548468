/*
 * Turns one frame of mouse and key state into selection changes and edits of terrain objects.
 * Control enters through HandleSceneEditInput, which picks a handler by edit mode. In scene mode
 * the order is hover, tool presses, selecting, then the running gesture and finally the one-shot
 * requests, so a button clicked this frame acts this frame. The shared state is mSubMode, which
 * keeps a gesture alive between frames (0 none, 1 move, 2 rotate, 3 scale), and the selection's
 * hover and grab fields. Gestures open an undo series while moving and close it on release.
 */
#include "editor/SceneEditInput.h"

#include <algorithm>
#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "editor/SceneLayersEdit.h"
#include "editor/SceneTOEdit.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "persistence/SceneUndo.h"
#include "world/EditInputState.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/ScreenButton.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr const char* Terrain = "terrain";

// Direction of a vector in radians, from -pi to pi, valid in all four quadrants and for a zero mX.
// Callers subtract two of these; across the seam, 3.1 minus -3.1 gives 6.2, which is the same turn
// as about -0.083.
float AngleOf(const VectorF& v)
{
    return std::atan2(v.mY, v.mX);
}

}  // namespace

// mInput and mSelection refer to state reached through the given scene, so flags cleared or raised
// here are seen by whoever reads that state later. That state must outlive this object.
SceneEditInput::SceneEditInput(const EditedScene& scene)
    : mScene(scene),
      mInput(scene.editorState.mEditInput),
      mSelection(scene.editorState.mSelection),
      mSelect(SceneSelection::Of(scene)),
      mTransforms(SceneTransforms::Of(scene))
{
}

VectorF SceneEditInput::PreviousPointerWorld() const
{
    // Steps back from the current position by this frame's movement, after converting the movement
    // from view to layer 0 units. With the pointer at (10, 5) and a converted movement of (2, 0)
    // the result is (8, 5).
    return mInput.mPointerWorld - ListsOf(mScene.core).mLayers.ScaleRotateByLayer(mInput.mPointerViewDelta, 0);
}

void SceneEditInput::HandleSceneEditInput()
{
    // While a widget holds the pointer no handler runs at all, so keyboard requests are not
    // carried out in that frame either.
    if (mInput.mWidgetHasPointer)
    {
        mScene.editorState.mEditCursorType = 4;
        return;
    }
    // The cursor is decided anew each frame. Later steps test it to see whether an earlier one has
    // already claimed the pointer, so it must be reset before any handler runs.
    mScene.editorState.mEditCursorType = 0;
    switch (EditModeOf(mScene.core).mEditWhat)
    {
    case EditWhatScene: HandleSceneMode(); break;
    case EditWhatBlueprint: HandleBlueprintMode(); break;
    case EditWhatAssembly: HandleAssemblyPress(); break;
    case EditWhatMO: HandleMOMode(); break;
    case EditWhatJoint: HandleJointMode(); break;
    case EditWhatPS: HandlePSMode(); break;
    case EditWhatLight: HandleLightMode(); break;
    case EditWhatWater: HandleWaterMode(); break;
    case EditWhatActivity: HandleActivityMode(); break;
    case EditWhatMaterial:
    case EditWhatTests:
        if (mInput.mLeftPressed)
            mSelect.SelectMOAtPoint(mInput.mPointerWorld);
        break;
    default:
        break;
    }
}

void SceneEditInput::UpdateToolBarAndHover(const VectorF& pointerView)
{
    const VectorF window(float(mInput.mWindowSize.mX), float(mInput.mWindowSize.mY));
    mScene.editorState.mToolBar.Update(0.0f, pointerView * window);
    // The flag is raised just for the hover test and then put back, because HandleSceneMode has
    // cleared it by now and sets it again later only if the tool bar should answer.
    const bool active = mSelection.mToolBarActive;
    mSelection.mToolBarActive = true;
    mTransforms.UpdateTransformHover(pointerView);
    mSelection.mToolBarActive = active;
}

void SceneEditInput::HandleSceneMode()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    if (in.mToggleToolBar)
        s.mToolBarShown = !s.mToolBarShown;
    // These display flags hold for one frame. Whatever still applies sets them again below;
    // otherwise a finished rectangle or frame would stay on screen.
    s.mRectSelect = false;
    s.mRectSelectPending = false;
    s.mToolBarActive = false;
    s.mFrameVisible = false;

    // Tools are hit where the button went down.
    VectorF pointer = in.mPointerView;
    // Converts window pixels to view units from 0 to 1: a press at x 400 in a window 800 wide
    // gives 0.5. The size tests prevent a division by zero, in which case the current pointer is
    // used.
    if ((in.mLeftPressed || in.mLeftDragStarted) && in.mWindowSize.mX > 0 && in.mWindowSize.mY > 0)
        pointer = VectorF(float(in.mLeftPressPos.mX) / float(in.mWindowSize.mX),
                          float(in.mLeftPressPos.mY) / float(in.mWindowSize.mY));
    UpdateToolBarAndHover(pointer);

    const bool selectionMods = in.mAddMod || in.mRemoveMod || in.mAltMod || in.mGroupMod || in.mGroupAltMod;
    if (!in.mPanning)
    {
        if (!in.mKeyD && (in.mLeftPressed || in.mLeftDragStarted))
        {
            // The first hover pass worked with the bounds of an earlier frame. They are refreshed
            // at the press position and the hover repeated, so that the tool grabbed below matches
            // the current selection.
            mSelect.UpdateSelectionBounds(pointer);
            UpdateToolBarAndHover(pointer);
        }
        const int32_t cursor = mScene.editorState.mEditCursorType;
        // A point being dragged stays held even where the pointer left it.
        const bool dragging = in.mLeftDown && !in.mLeftPressed && !in.mLeftDragStarted;
        if (in.mSubMode == 0 && in.mFrameEdit && cursor != 1 && cursor != 2 && !dragging)
            PickFramePoint(pointer, selectionMods);
        if (in.mMiddlePressed && RuntimeOf(mScene.core).mActivity)
        {
            // Walks the entries from last to first, so where bounds overlap the later entry wins.
            // A hit switches to activity mode and returns at once: the rest of the scene handling
            // must not run on a frame that has changed mode.
            DefaultMan<ActivityBlueprint>& entries = RuntimeOf(mScene.core).mActivity->mBlueprints;
            for (int32_t i = entries.count - 1; i >= 0; --i)
                if (entries.data[i]->GetBounds().Contains(in.mPointerWorld))
                {
                    mSelect.SelectOnlyActivityBlueprint(entries.data[i]);
                    for (int32_t k = 0; k < entries.count; ++k)
                        entries.data[k]->MarkChanged();
                    EditModeOf(mScene.core).mEditWhat = EditWhatActivity;
                    in.mSubMode = 0;
                    return;
                }
        }
        // Taken after the updates above, which use the press position on a press or drag start.
        // The drag test below can therefore tell what was pressed, even if the pointer has since
        // moved away.
        s.mPressOverSelection = s.mPointerOverSelection;
        HandleToolPress();
    }

    // A drag that starts on the selection, or with D, moves it.
    if (in.mLeftDragStarted && (s.mPressOverSelection || in.mKeyD) && !in.mKeyA && !in.mKeyS && in.mSubMode == 0 &&
        !in.mAddMod && !in.mRemoveMod && (in.mKeyD || s.mFramePoint < 0 || !in.mFrameEdit))
    {
        // The sub mode is set before the dispatch further down, so HandleMove already applies the
        // movement of this first drag frame. Outside the D key, a held frame point in frame
        // editing keeps the drag for itself.
        s.mGrabbedTool = ToolOverSelection;
        in.mSubMode = 1;
    }

    if (in.mSubMode == 0)
    {
        bool selecting = true;
        // Read again, since PickFramePoint and HandleToolPress have run since the last read and
        // the pick may have set the cursor to 10.
        const int32_t cursor = mScene.editorState.mEditCursorType;
        if (in.mFrameEdit && cursor != 1 && cursor != 2 && (cursor < 11 || cursor > 13))
        {
            // Points are looked up while the button is up or on the press frame. During the drag
            // the index found then is kept, so a fast pointer cannot lose its point or switch to a
            // neighbour.
            if (!in.mLeftDown || in.mLeftPressed)
                PickFramePoint(in.mPointerView, selectionMods);
            else if (s.mFramePoint >= 0 && !in.mPanning && in.mPointerMoved)
                DragFramePoint();
            if (mScene.editorState.mEditCursorType == 0 && s.mPointerOverSelection)
                mScene.editorState.mEditCursorType = 3;
            // The frame is hidden while a selection rectangle is dragged out, unless a frame point
            // is held.
            s.mFrameVisible = !(in.mRectDrag && in.mNoToolKey) || s.mFramePoint >= 0;
            // Cursor 10 means that a frame point is under the pointer or being dragged. The same
            // press must then not also change the selection.
            selecting = mScene.editorState.mEditCursorType != 10;
        }
        // mFrameChanged is set by DragFramePoint, so a plain click on a point neither reports a
        // terrain change nor closes an undo series that was never opened.
        if (in.mLeftReleased && in.mFrameChanged)
        {
            in.mFrameChanged = false;
            mScene.setUp.OnTerrainChanged();
            mScene.undo.SceneUndoAutoSaveEndSerie();
        }
        if (selecting && !in.mKeyA && !in.mKeyS && !in.mKeyD)
        {
            if (in.mLeftClick)
            {
                // Group modifiers are tested before the plain pick, so they win when held together
                // with the add or remove modifier.
                if (in.mGroupMod || in.mGroupAltMod)
                {
                    SceneLayersEdit groups(mScene);
                    if (mSelect.SelectGroupAtPointer(in.mPointerView, in.mGroupAltMod, groups))
                        s.mSelectionChanged = true;
                }
                else if (mSelect.PickAtPointer(in.mPointerView, in.mAddMod, in.mRemoveMod, in.mAltMod))
                    s.mSelectionChanged = true;
            }
            else if (in.mRectDrag && in.mNoToolKey)
                SelectByRectangle();
            else
            {
                // Reached when there is neither a click nor a rectangle drag. Frame editing rules
                // out a pending rectangle, and a held selection modifier keeps the tool bar
                // inactive so that the click goes to the objects.
                s.mRectSelectPending = !in.mFrameEdit;
                s.mToolBarActive = !selectionMods;
            }
        }
    }
    // The move key takes precedence over a scale or rotate sub mode. HandleRequests follows the
    // gesture, so flags raised by HandleToolPress are served in this same frame.
    if (in.mSubMode == 1 || in.mMoveKey)
        HandleMove();
    else if (in.mSubMode == 3)
        HandleScale();
    else if (in.mSubMode == 2)
        HandleRotate();
    HandleRequests();
}

// A press on a handle starts a gesture by storing its sub mode; a click on a button only raises a
// request flag for HandleRequests. Whatever a tool uses is cleared from the input, so that
// HandleSceneMode does not treat it as a selection too.
void SceneEditInput::HandleToolPress()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    const int32_t tool = s.mHoverTool;
    // Relies on the order of the tool enum: values from ToolFlipX upward are taken as buttons, and
    // the scale handles below must lie between ToolScale and ToolCornerX2Y1.
    const bool onButton = s.mToolBarShown && mScene.editorState.mToolBar.count > 0 && tool >= ToolFlipX;
    if (in.mLeftPressed)
    {
        int32_t subMode = 0;
        if (tool == ToolMove)
            subMode = 1;
        else if (tool == ToolRotate)
            subMode = 2;
        else if (tool >= ToolScale && tool <= ToolCornerX2Y1)
            subMode = 3;
        if (subMode != 0)
        {
            // The bounds at the press are kept as the reference of the gesture: HandleScale
            // derives its target rectangle from them and HandleRotate its pivot.
            s.mFrameStartRect = s.mBounds;
            s.mGrabbedTool = tool;
            in.mSubMode = subMode;
        }
        // Flips a user setting and starts no gesture. HandleMove reads it to decide whether moved
        // objects also turn with gravity.
        if (tool == ToolMoveGravity && gUserConfig)
            gUserConfig->mRotateContentWithGravityPoint = !gUserConfig->mRotateContentWithGravityPoint;
        if (subMode != 0 || tool == ToolMoveGravity || onButton)
        {
            // The press belongs to the tool: it neither selects nor drags out a rectangle.
            in.mLeftClick = in.mClick = false;
            in.mLeftDragStarted = in.mRectDrag = false;
        }
    }
    // Follows the held button instead of a click, so the request is raised again on each frame
    // until release.
    if (tool == ToolAlphaInv && in.mLeftDown)
        in.mReqAlphaInvert = true;
    if (!in.mLeftClick)
        return;
    switch (tool)
    {
    case ToolFlipX: in.mReqFlipX = true; break;
    case ToolFlipY: in.mReqFlipY = true; break;
    case ToolClone: in.mReqClone = true; break;
    case ToolDelete: in.mReqDelete = true; break;
    case ToolResetDeform: in.mReqResetDeform = true; break;
    case ToolLayerDown: in.mReqLayerFarther = true; break;
    case ToolLayerUp: in.mReqLayerCloser = true; break;
    case ToolSendToBack: in.mReqToBack = true; break;
    case ToolBringToFront: in.mReqToFront = true; break;
    case ToolBezier:
        in.mFrameEdit = !in.mFrameEdit;
        if (in.mFrameEdit)
        {
            s.mFrameStartRect = s.mBounds;
            s.mGrabbedTool = tool;
        }
        else
            s.mGrabbedTool = ToolNone;
        break;
    default:
        break;
    }
    // Takes the click away after a button has used it; otherwise the object behind the button
    // would be picked as well.
    if (tool >= ToolFlipX || tool == ToolMoveGravity)
        in.mLeftClick = in.mClick = false;
}

void SceneEditInput::PickFramePoint(const VectorF& pointerView, bool selectionMods)
{
    SelectionInfo& s = mSelection;
    if (s.mUseCommonFrame)
    {
        const Layer* main = ListsOf(mScene.core).mLayers.GetLayer(0);
        const VectorF view = main ? main->mViewRect.GetSize() : VectorF();
        // The pick radius grows with the visible area, so it stays about the same size on screen
        // at any zoom. A view of 20 by 10 units gives 0.008 * 30 = 0.24 units.
        s.mFramePoint = mTransforms.PickFramePoint(ListsOf(mScene.core).mLayers.ApplyLayerTransform(pointerView, 0),
                                                   0.008f * (view.mX + view.mY));
    }
    else
        s.mFramePoint = mTransforms.PickSelectedTOFramePoint(pointerView);
    if (s.mFramePoint >= 0)
        mScene.editorState.mEditCursorType = 10;
    if (!selectionMods)
        s.mToolBarActive = true;
}

// Moves the held point by this frame's pointer movement. The common frame takes it in layer 0
// units, while the single object's frame takes the view movement unconverted. The undo series
// opened here is closed by HandleSceneMode on release.
void SceneEditInput::DragFramePoint()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    if (s.mUseCommonFrame)
    {
        mScene.undo.SceneUndoAutoSaveStartSerie("TERRAIN - edit objects with beziers", Terrain);
        mTransforms.MoveFramePoint(s.mFramePoint,
                                   ListsOf(mScene.core).mLayers.ScaleRotateByLayer(in.mPointerViewDelta, 0));
    }
    else
    {
        mScene.undo.SceneUndoAutoSaveStartSerie("TERRAIN - edit object with beziers", Terrain);
        mTransforms.MoveSelectedTOFramePoint(in.mPointerViewDelta);
    }
    in.mFrameChanged = true;
    mScene.editorState.mEditCursorType = 10;
}

// Runs on each frame of the rectangle drag, so the selection follows the rectangle as it grows.
// The test is done in axes turned with the camera, where the rectangle on screen stays upright.
void SceneEditInput::SelectByRectangle()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    // A window size of zero counts as 1, which avoids a division by zero.
    const VectorF window(float(std::max(in.mWindowSize.mX, 1)), float(std::max(in.mWindowSize.mY, 1)));
    const VectorF a = VectorF(float(in.mDragRect.mP1.mX), float(in.mDragRect.mP1.mY)) / window;
    const VectorF b = VectorF(float(in.mDragRect.mP2.mX), float(in.mDragRect.mP2.mY)) / window;
    // Sorts the corners so that a drag in any direction works. From (0.75, 0.25) to (0.25, 1.0)
    // the first corner is (0.25, 0.25) and the third (0.75, 1.0).
    const VectorF view[4] = {{std::min(a.mX, b.mX), std::min(a.mY, b.mY)},
                             {std::max(a.mX, b.mX), std::min(a.mY, b.mY)},
                             {std::max(a.mX, b.mX), std::max(a.mY, b.mY)},
                             {std::min(a.mX, b.mX), std::max(a.mY, b.mY)}};
    const Angle camera = mScene.cameras.mEditCamera.mOrientationAngle;
    RectF rect;
    for (int32_t k = 0; k < 4; ++k)
    {
        const VectorF p = ListsOf(mScene.core).mLayers.ApplyLayerTransform(view[k], 0).GetRotatedRight(camera);
        // The first corner seeds the rectangle. Starting from an empty one could draw the origin
        // into the bounds.
        if (k == 0)
            rect = RectF(p, p);
        rect.mP1 = VectorF(std::min(rect.mP1.mX, p.mX), std::min(rect.mP1.mY, p.mY));
        rect.mP2 = VectorF(std::max(rect.mP2.mX, p.mX), std::max(rect.mP2.mY, p.mY));
    }
    if (mSelect.SelectInRect(rect, camera, in.mAddMod, in.mRemoveMod))
        s.mSelectionChanged = true;
    s.mRectSelectRect = rect;
    const VectorF corners[4] = {rect.mP1, rect.GetX2Y1(), rect.mP2, rect.GetX1Y2()};
    // The rectangle stays in camera-aligned axes, but its corners are turned back into world axes,
    // undoing the rotation made above.
    for (int32_t k = 0; k < 4; ++k)
        s.mRectSelectCorners[k] = corners[k].GetRotatedLeft(camera);
    s.mRectSelect = true;
}

// Common end of the move, scale and rotate gestures, called on release. Without the reset of
// mSubMode the next frame would go on with the gesture; without closing the series, later edits
// could join its undo point.
void SceneEditInput::EndGesture()
{
    mScene.setUp.OnTerrainChanged();
    mInput.mSubMode = 0;
    mScene.undo.SceneUndoAutoSaveEndSerie();
}

void SceneEditInput::HandleMove()
{
    EditInputState& in = mInput;
    mScene.editorState.mEditCursorType = 3;
    // The move key acts even when the pointer rests, because the selection may still have to jump
    // to it. A drag needs actual movement.
    if ((in.mLeftDown || in.mMoveKey || in.mRotateKey) && !in.mPanning && (in.mPointerMoved || in.mMoveKey))
    {
        DefaultMan<TO>& tos = mScene.terrain.mTOs;
        if (in.mRotateKey && in.mLeftDown)
        {
            // Right after adding: the selection turns about the new object.
            if (tos.selected >= 0 && tos.selected < tos.count)
            {
                // The pivot is the object marked as selected in the list, hence the range check
                // first. The angle passed is previous minus current: from 0.5 to 0.7 radians gives
                // -0.2.
                const VectorF pivot = tos.data[tos.selected]->GetCenter();
                mTransforms.RotateSelectedAround(
                    pivot, AngleOf(PreviousPointerWorld() - pivot) - AngleOf(in.mPointerWorld - pivot), false);
            }
        }
        else
        {
            mScene.undo.SceneUndoAutoSaveStartSerie("TERRAIN - move selected objects", Terrain);
            VectorF offset = in.mPointerViewDelta;
            VectorF pivot = PreviousPointerWorld();
            if (in.mMoveKey)
            {
                // The centroid jumps onto the pointer.
                mSelect.UpdateSelectionBounds(in.mPointerView);
                pivot = mTransforms.GetSelectionCentroid();
                // The offset is measured in view units, from the centroid to the pointer. With the
                // centroid at (0.2, 0.5) and the pointer at (0.6, 0.5) it is (0.4, 0).
                offset = in.mPointerView - ListsOf(mScene.core).mLayers.InvertLayerTransform(pivot, 0);
            }
            const bool byGravity = gUserConfig && gUserConfig->mRotateContentWithGravityPoint;
            if (byGravity)
            {
                const SceneFields& fields = mScene.fields;
                // Turns the selection by the difference in gravity direction between the old and
                // new place, so that it keeps its attitude to the ground, for example around a
                // round planet. This comes before the move because the pivot is the position
                // before moving.
                mTransforms.RotateSelectedAround(pivot,
                                                 fields.GetGravityAngleAtPoint(pivot) -
                                                     fields.GetGravityAngleAtPoint(in.mPointerWorld),
                                                 false);
            }
            mTransforms.MoveSelected(offset, true, !byGravity);
        }
    }
    // Stands outside the movement test, so a release without pointer movement still ends the
    // gesture.
    if (in.mMoveUp)
    {
        mScene.activityAssemblies.RespawnSelectedActivityBlueprints();
        EndGesture();
    }
}

void SceneEditInput::HandleScale()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    if (in.mLeftDown)
    {
        mScene.editorState.mEditCursorType = 4;
        if (!in.mPanning && in.mPointerMoved)
        {
            mScene.undo.SceneUndoAutoSaveStartSerie("TERRAIN - scale selected objects", Terrain);
            const Angle camera = mScene.cameras.mEditCamera.mOrientationAngle;
            // Brings the movement into camera-aligned axes, so that dragging a side handle changes
            // the width as seen on screen even when the camera is turned.
            const VectorF d =
                ListsOf(mScene.core).mLayers.ScaleRotateByLayer(in.mPointerViewDelta, 0).GetRotatedRight(camera);
            const RectF target = SceneTransforms::ScaledRect(s.mFrameStartRect, s.mGrabbedTool, d, in.mScaleShift);
            // A rectangle flattened to a line (or to rounding noise) would
            // divide the next frame's scale by zero or blow it up.
            constexpr float MinSize = 0.001f;
            const VectorF size = target.GetSize();
            // A step that would make either side 0.001 or less is dropped whole: a target of 2 by
            // 0.0005 leaves the objects as they were this frame.
            if (size.mX > MinSize && size.mY > MinSize)
                mTransforms.ScaleSelectedRect(s.mFrameStartRect, target, camera);
        }
    }
    if (in.mScaleUp)
        EndGesture();
}

void SceneEditInput::HandleRotate()
{
    EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    if (in.mLeftDown)
    {
        mScene.editorState.mEditCursorType = 9;
        if (!in.mPanning && in.mPointerMoved)
        {
            mScene.undo.SceneUndoAutoSaveStartSerie("TERRAIN - rotate selected objects", Terrain);
            const Angle camera = mScene.cameras.mEditCamera.mOrientationAngle;
            // The stored rectangle is in camera-aligned axes, so its centre is turned back to
            // world axes before it is compared with the pointer. Using the rectangle from the
            // press keeps the pivot from following the changing bounds.
            const VectorF centre = s.mFrameStartRect.GetCenter().GetRotatedLeft(camera);
            mTransforms.RotateSelectedAround(
                centre, AngleOf(PreviousPointerWorld() - centre) - AngleOf(in.mPointerWorld - centre), true);
        }
    }
    if (in.mRotateUp)
        EndGesture();
}

// Carries out the one-shot requests. The tests are independent, so several can run in one frame,
// in the order written. Undo points are saved before the edit, since they have to hold the state
// to return to.
void SceneEditInput::HandleRequests()
{
    EditInputState& in = mInput;
    const float camera = mScene.cameras.mEditCamera.mOrientationAngle.GetAngleRadians();
    if (in.mReqFlipX)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - X flip selected objects", Terrain);
        mTransforms.FlipSelectedX(true, camera);
        mScene.setUp.OnTerrainChanged();
    }
    if (in.mReqFlipY)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - Y flip selected objects", Terrain);
        mTransforms.FlipSelectedY(true, camera);
        mScene.setUp.OnTerrainChanged();
    }
    if (in.mReqClone)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - clone selected objects", Terrain);
        if (SceneTOEdit(mScene).CloneSelected())
        {
            mSelection.mSelectionChanged = true;
            mScene.setUp.OnTerrainChanged();
        }
    }
    if (in.mReqAlphaInvert)
        SceneTOEdit(mScene).ShowSelectedTOsAlphaInverted();
    if (in.mReqResetDeform)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - reset deformation on selected objects", Terrain);
        SceneTOEdit(mScene).ResetSelectedTOsDeformation();
        mSelection.mSelectionChanged = true;
        mScene.setUp.OnTerrainChanged();
    }
    // Both requests add an object at the pointer. The insert request leaves mSubMode at 1, so
    // HandleMove carries the object from the next frame on; the create request resets it to 0 and
    // the object stays where it was put.
    if (in.mReqInsert || in.mReqCreateTO)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - add new object", Terrain);
        if (mTransforms.AddNewTOAtPointer(in.mPointerWorld))
        {
            mSelection.mSelectionChanged = true;
            mScene.setUp.OnTerrainChanged();
            // A new object from the key follows the pointer from here.
            in.mSubMode = 1;
            in.mPointerViewDelta = VectorF();
        }
        if (in.mReqCreateTO)
        {
            in.mReqCreateTO = false;
            in.mSubMode = 0;
        }
    }
    if (in.mReqDelete)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - delete selected objects", Terrain);
        if (SceneTOEdit(mScene).DeleteSelected())
        {
            mSelection.mSelectionChanged = true;
            // Rebuilt once edit mode ends.
            mScene.setUp.MarkTerrainChanged();
        }
    }
    if (in.mReqNextTexture || in.mReqPrevTexture)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - change texture", Terrain);
        // The flag gives the direction, so next wins if both requests are set.
        SceneTOEdit(mScene).StepSelectedTOTexture(in.mReqNextTexture);
        mScene.setUp.OnTerrainChanged();
        mSelection.mSelectionChanged = true;
    }
    if (in.mReqToFront || in.mReqToBack)
    {
        SceneTOEdit edit(mScene);
        // Front wins if both requests are set, and just one undo point is saved.
        if (in.mReqToFront)
        {
            mScene.undo.SceneUndoAutoSave("TERRAIN - bring selected objects to front", Terrain);
            edit.BringSelectedToFront();
        }
        else
        {
            mScene.undo.SceneUndoAutoSave("TERRAIN - send selected objects to back", Terrain);
            edit.SendSelectedToBack();
        }
        mScene.setUp.OnTerrainChanged();
    }
    if (in.mReqLayerFarther)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - move selected objects one layer farther", Terrain);
        SceneTOEdit(mScene).MoveSelectedTOsLayerFarther();
    }
    if (in.mReqLayerCloser)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - move selected objects one layer closer", Terrain);
        SceneTOEdit(mScene).MoveSelectedTOsLayerCloser();
    }
    if (in.mReqCollisionsOff || in.mReqCollisionsOn)
    {
        mScene.undo.SceneUndoAutoSave("TERRAIN - set selected objects collisions on/off", Terrain);
        // One flag serves both requests: on passes true, off alone passes false, and on wins if
        // both are set.
        SelectedObjectEdit(mScene).STO_SetCollisions(in.mReqCollisionsOn);
    }
}

}  // namespace SLV
