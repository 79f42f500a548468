// The SCENE edit input frame by frame on the shared scene: gestures, their
// undo points, the handles and the tool bar, and the transforms behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image_write.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/SharedOwners.h"
#include "editor/SceneEditInput.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

#include "editor/EditInputFixture.h"
#include "gameplay/SceneContent.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditorState.h"

namespace SLV {
namespace {

using edittest::Append;
using edittest::Near;

// Adds nothing to the fixture; deriving from it gives these cases a suite name of their own.
class SceneEditInputTest : public edittest::EditInputFixture
{
};

TEST_F(SceneEditInputTest, ADragOnTheSelectionMovesItUnderOneUndoPointUnlessPanning)
{
    // The same drag runs twice: first it must move the selection, then, with panning on, it must
    // leave the objects and the history alone.
    for (const bool panning : {false, true})
    {
        SCOPED_TRACE(panning);
        TO* a = AddRock(VectorF(0, 0), true);
        TO* b = AddRock(VectorF(10, 0), true);
        Light* light = AddLight(VectorF(-10, 10), 3.0f, true);
        // Undo replaces the terrain objects, so the rocks are found again by index afterwards.
        // They are the last two, so the first of them is at count - 2.
        const int32_t first = mScene->terrain.mTOs.count - 2;
        // A frame without a press brings the selection summary up to date, so the press that
        // follows is judged against the rocks just added.
        Hover(VectorF(0, 0));
        const int32_t before = Snapshots();
        const int32_t terrainEdits = mUser->mTerrainEditCount;
        mScene->editorState.mEditInput.mPanning = panning;
        // Five drag frames add up to (5, 2) and must still leave a single snapshot. The fixture
        // carries the panning flag from frame to frame, so it has to be cleared by hand
        // afterwards.
        Drag(VectorF(0, 0), {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}});
        mScene->editorState.mEditInput.mPanning = false;

        const VectorF moved = panning ? VectorF() : VectorF(5, 2);
        EXPECT_TRUE(Near(a->GetCenter(), moved));
        EXPECT_TRUE(Near(b->GetCenter(), VectorF(10, 0) + moved));
        EXPECT_TRUE(Near(light->mPosition, VectorF(-10, 10) + moved));
        EXPECT_EQ(mScene->editorState.mEditInput.mSubMode, 0);
        EXPECT_FALSE(mScene->undo.mUndoSeriesOpen);
        EXPECT_EQ(Snapshots() - before, panning ? 0 : 1);
        if (panning)
            continue;
        EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - move selected objects");
        EXPECT_EQ(mUser->mTerrainEditCount - terrainEdits, 1);

        // Undo reads the scene back: the objects are new ones in the same places.
        mScene->undo.SceneUndoNow();
        DefaultMan<TO>& tos = mScene->terrain.mTOs;
        // From here on a, b and light must not be used, because the undo has put other objects in
        // their place.
        ASSERT_EQ(tos.count, mTOsBefore + 2);
        EXPECT_TRUE(Near(tos.data[first]->GetCenter(), VectorF(0, 0)));
        EXPECT_TRUE(Near(tos.data[first + 1]->GetCenter(), VectorF(10, 0)));
        EXPECT_TRUE(Near(ListsOf(mScene->core).mLights.GetAt(ListsOf(mScene->core).mLights.GetCount() - 1)->mPosition,
                         VectorF(-10, 10)));
        // Rebuilding the fixture takes the first pass's objects out of the scene and empties the
        // history. Otherwise they would lie under the pointer in the panning pass and share its
        // selection.
        TearDown();
        SetUp();
    }
}

TEST_F(SceneEditInputTest, HoldingRKeepsTheCentroidOnThePointer)
{
    AddRock(VectorF(0, 0), true);
    AddRock(VectorF(6, 2), true);
    AddLight(VectorF(-3, 4), 2.0f, true);
    Hover(VectorF(20, 20));
    EditInputState& in = mScene->editorState.mEditInput;
    in.mMoveKey = true;
    // The move mode is set directly, with no mouse press, since this movement runs for as long as
    // the key is held.
    in.mSubMode = 1;
    for (const VectorF& p : {VectorF(20, 20), VectorF(22, 18), VectorF(-7, 3)})
    {
        in.mPointerView = View(p);
        // This delta is 1 world unit in x and matches none of the steps; from (22, 18) to (-7, 3),
        // for example, is (-29, -15). The centroid can therefore reach each point only by
        // following the pointer's position, not by adding up deltas.
        in.mPointerViewDelta = VectorF(0.01f, 0.0f);
        in.mPointerMoved = true;
        Frame();
        EXPECT_TRUE(Near(SceneTransforms::Of(*mScene).GetSelectionCentroid(), p, 2e-3f)) << p.mX;
    }
    in.mMoveKey = false;
    // Letting the key go is what ends the gesture: the mode returns to 0 and the undo label is
    // that of an ordinary move.
    in.mMoveUp = true;
    Frame();
    EXPECT_EQ(in.mSubMode, 0);
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - move selected objects");
}

// The Part's table for a start rectangle (0, 0)-(10, 4) and a movement (1, 2).
TEST_F(SceneEditInputTest, EachHandleScalesTheSidesOfTheTable)
{
    struct Case
    {
        // Each row gives the rectangle expected without and with Shift, its lower corner first.
        // The function under test is static and takes all its input as arguments, so no scene
        // objects are needed.
        int32_t tool;
        RectF plain;
        RectF shifted;
    };
    // With these numbers sx is 1.2 and sy is 2, so the sides move out about the centre (5, 2) to x
    // -1 and 11 and y -2 and 6.
    const float sx = 12.0f / 10.0f;  // (w + 2 dx) / w
    const float sy = 8.0f / 4.0f;    // (h + 2 dy) / h
    // Shift carries the dragged side's ratio over to the other axis. The upper edge takes the
    // height from 4 to 6, a ratio of 1.5, so x widens about 5 to -2.5 and 12.5. At a corner the
    // width alone sets the ratio and the opposite corner stays: X1Y2 goes from 10 to 9 wide, 0.9,
    // so the height becomes 3.6 above (10, 0).
    const Case cases[] = {
        {ToolScale, {5 - 5 * sx, 2 - 2 * sy, 5 + 5 * sx, 2 + 2 * sy}, {5 - 5 * sx, 2 - 2 * sy, 5 + 5 * sx, 2 + 2 * sy}},
        {ToolEdgeY2, {0, 0, 10, 6}, {5 - 5 * 1.5f, 0, 5 + 5 * 1.5f, 6}},
        {ToolEdgeY1, {0, 2, 10, 4}, {5 - 5 * 0.5f, 2, 5 + 5 * 0.5f, 4}},
        {ToolEdgeX1, {1, 0, 10, 4}, {1, 2 - 2 * 0.9f, 10, 2 + 2 * 0.9f}},
        {ToolEdgeX2, {0, 0, 11, 4}, {0, 2 - 2 * 1.1f, 11, 2 + 2 * 1.1f}},
        {ToolCornerX1Y2, {1, 0, 10, 6}, {10 - 10 * 0.9f, 0, 10, 4 * 0.9f}},
        {ToolCornerX2Y2, {0, 0, 11, 6}, {0, 0, 11, 4 * 1.1f}},
        {ToolCornerX1Y1, {1, 2, 10, 4}, {10 - 10 * 0.9f, 4 - 4 * 0.9f, 10, 4}},
        {ToolCornerX2Y1, {0, 2, 11, 4}, {0, 4 - 4 * 1.1f, 11, 4}},
    };
    const RectF start(0, 0, 10, 4);
    for (const Case& c : cases)
        for (const bool shift : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " shift " << shift);
            const RectF r = SceneTransforms::ScaledRect(start, c.tool, VectorF(1, 2), shift);
            const RectF& want = shift ? c.shifted : c.plain;
            EXPECT_TRUE(Near(r.mP1, want.mP1) && Near(r.mP2, want.mP2))
                << r.mP1.mX << "," << r.mP1.mY << " " << r.mP2.mX << "," << r.mP2.mY;
        }
}

TEST_F(SceneEditInputTest, AScaleToZeroWidthIsRefusedAndLeavesNoNaN)
{
    Light* light = AddLight(VectorF(0, 0), 2.0f, true);
    AddRock(VectorF(4, 0), true);
    Hover(VectorF(30, 30));
    // Copied by value, because later frames rewrite the selection while the case still measures
    // against the first bounds.
    const RectF bounds = mScene->editorState.mSelection.mBounds;
    const float width = bounds.GetSize().mX;
    // Grab the right edge with S and pull it onto the left one, then beyond.
    EditInputState& in = mScene->editorState.mEditInput;
    in.mKeyS = true;
    const VectorF edge(bounds.mP2.mX, bounds.GetCenter().mY);
    in.mPointerView = View(edge);
    in.mLeftPressPos = Pixels(edge);
    in.mLeftPressed = in.mLeftDown = true;
    Frame();
    // A press with S held starts the scale gesture, which is mode 3; the rest of the case depends
    // on it.
    ASSERT_EQ(in.mSubMode, 3);
    // The tool is then set by hand to the right edge, so a pull in x changes the width and the
    // left edge stays where it is.
    mScene->editorState.mSelection.mGrabbedTool = ToolEdgeX2;
    in.mKeyS = false;
    const VectorF before = light->mPosition;
    // The first pull would make the width exactly 0 and is dropped whole. Then -1 and +3 apply to
    // the untouched width, so the end is width + 2; had the first one counted, it would be 2.
    for (const float dx : {-width, -1.0f, 3.0f})
    {
        in.mLeftDown = true;
        in.mPointerViewDelta = VectorF(dx * 0.01f, 0.0f);
        in.mPointerMoved = true;
        Frame();
        EXPECT_TRUE(std::isfinite(light->mPosition.mX) && std::isfinite(light->mRadius));
        const RectF& start = mScene->editorState.mSelection.mFrameStartRect;
        // Later frames scale from this rectangle, so a width of 0 stored here would be a divisor
        // in the next factor.
        EXPECT_GT(start.GetSize().mX, 0.0f);
    }
    // The flattening frame was skipped; the two pulls after it count.
    EXPECT_NEAR(mScene->editorState.mSelection.mFrameStartRect.GetSize().mX, width + 2.0f, 1e-3f);
    // Shows that the later pulls did reach the light, so the finite values above are not just
    // those of an object nothing touched.
    EXPECT_NE(light->mPosition, before);
    in.mScaleUp = true;
    Frame();
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - scale selected objects");
    EXPECT_FALSE(mScene->undo.mUndoSeriesOpen);
}

TEST_F(SceneEditInputTest, ARotateGestureTurnsAboutTheFrameCentre)
{
    TO* rock = AddRock(VectorF(4, 0), true);
    AddLight(VectorF(-4, 0), 1.0f, true);
    Hover(VectorF(30, 30));
    const VectorF centre = mScene->editorState.mSelection.mBounds.GetCenter();
    const int32_t before = Snapshots();
    EditInputState& in = mScene->editorState.mEditInput;
    // A held during the press makes it a rotation. The fixture keeps held keys between frames, so
    // it stays on for the whole drag and is released by hand.
    in.mKeyA = true;
    // A quarter turn counter-clockwise of the pointer about the centre, in steps.
    std::vector<VectorF> path;
    // Six steps of 15 degrees on a circle of radius 10. The press is at angle 0 and the last point
    // at 90, so the steps together must give one quarter turn.
    for (int k = 1; k <= 6; ++k)
    {
        const float t = float(k) / 6.0f * std::numbers::pi_v<float> / 2.0f;
        path.push_back(centre + VectorF(std::cos(t), std::sin(t)) * 10.0f);
    }
    Drag(centre + VectorF(10, 0), path);
    in.mKeyA = false;
    // A quarter turn counter-clockwise about the centre: d goes to (-d.y, d.x).
    const VectorF d = VectorF(4, 0) - centre;
    // The tolerance is wider than elsewhere because the turn is the sum of six smaller ones.
    EXPECT_TRUE(Near(rock->GetCenter() - centre, VectorF(-d.mY, d.mX), 2e-2f));
    // Six turning frames still make one undo point.
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - rotate selected objects");
}

TEST_F(SceneEditInputTest, HandlesAndButtonsUnderThePointer)
{
    AddRock(VectorF(0, 0), true);
    Hover(VectorF(30, 30));
    const SelectionInfo& s = mScene->editorState.mSelection;
    // A pointer into the live summary. By the cases below, the corners run counter-clockwise from
    // the lower left: X1Y1, X2Y1, X2Y2, X1Y2.
    const VectorF* c = s.mCorners;
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    // 1 world unit is 10 pixels here: corners answer within 5, edges within 20.
    struct Case
    {
        VectorF world;
        int32_t hover;
    };
    const VectorF bottom = (c[0] + c[1]) * 0.5f, right = (c[1] + c[2]) * 0.5f;
    // Offsets are in world units. (0.4, 0.4) is 4 pixels along each axis and still a corner,
    // though 5.7 pixels away in a straight line; (0.6, 0.6) no longer is. For the right edge, 1.9
    // units or 19 pixels answer and 2.1 units or 21 pixels do not.
    const Case cases[] = {
        {c[0] + VectorF(0.4f, 0.4f), ToolCornerX1Y1},  // also within both edges' reach
        {c[2] + VectorF(-0.4f, 0.4f), ToolCornerX2Y2},
        {c[1] + VectorF(0.4f, -0.4f), ToolCornerX2Y1},
        {c[3] + VectorF(-0.4f, -0.4f), ToolCornerX1Y2},
        {c[0] + VectorF(0.6f, 0.6f), ToolEdgeX1},      // both edges: the later test wins
        {bottom + VectorF(0, -0.5f), ToolEdgeY1},
        {right + VectorF(1.9f, 0), ToolEdgeX2},
        {right + VectorF(2.1f, 0), ToolNone},
        {(c[2] + c[3]) * 0.5f, ToolEdgeY2},
        {(c[3] + c[0]) * 0.5f, ToolEdgeX1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.hover);
        transforms.UpdateTransformHover(View(k.world));
        EXPECT_EQ(s.mHoverTool, k.hover);
    }

    // The tool bar answers only while it is active this frame.
    mScene->editorState.mSelection.mToolBarShown = true;
    const ScreenButton* flip = mScene->editorState.mToolBar.FindButton("flip y");
    ASSERT_NE(flip, nullptr);
    // Position plus offset is the button's place in window pixels. The bar's Update takes it as it
    // is, while the hover test wants a view fraction, hence the factor 0.001 for a window of 1000
    // pixels.
    const VectorF at = flip->mPosition + flip->mOffset;
    mScene->editorState.mToolBar.Update(0.0f, at);
    const VectorF view = at * 0.001f;
    // The same point is tested twice with only this flag changed, so the different answers can
    // come from nothing else.
    mScene->editorState.mSelection.mToolBarActive = false;
    transforms.UpdateTransformHover(view);
    EXPECT_EQ(s.mHoverTool, ToolNone);
    mScene->editorState.mSelection.mToolBarActive = true;
    transforms.UpdateTransformHover(view);
    EXPECT_EQ(s.mHoverTool, ToolFlipY);
    // Over a button the cursor type is 0, not one that belongs to a handle.
    EXPECT_EQ(mScene->editorState.mEditCursorType, 0);
}

TEST_F(SceneEditInputTest, PressingAToolBarButtonNeitherSelectsNorDeselects)
{
    TO* selected = AddRock(VectorF(0, 0), true);
    Hover(VectorF(0, 0));
    mScene->editorState.mSelection.mToolBarShown = true;
    // The second still frame runs with the bar marked as shown, so the button's place read below
    // is that of a visible bar.
    Hover(VectorF(0, 0));
    const ScreenButton* bezier = mScene->editorState.mToolBar.FindButton("bezier edit");
    ASSERT_NE(bezier, nullptr);
    // Pixels become a view fraction and then a world point: pixel 600 is 0.6, which is 60 - 50 =
    // 10.
    const VectorF at = (bezier->mPosition + bezier->mOffset) * 0.001f * 100.0f - VectorF(50, 50);
    // A second rock right under the button.
    TO* under = AddRock(at, false);
    Click(at);
    // Frame editing was off and the fixture keeps this flag between frames, so true proves that
    // the click reached the button. The rock underneath would show a click that also went through
    // to the scene.
    EXPECT_TRUE(mScene->editorState.mEditInput.mFrameEdit) << "the button was pressed";
    EXPECT_TRUE(selected->mSelected);
    EXPECT_FALSE(under->mSelected);
}

TEST_F(SceneEditInputTest, WithOneObjectInFrameEditingTheToolBarClearsItsOwnQuad)
{
    TO* rock = AddRock(VectorF(0, 0), true);
    Hover(VectorF(30, 30));
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    transforms.PlaceTransformToolBar();
    const float plain = mScene->editorState.mToolBar.mAnchor.mX;
    // The quad (not rebuilt) reaches 3 units right of the selection rectangle.
    rock->mQuad.Translate(VectorF(3.2f, 0));
    mScene->editorState.mEditInput.mFrameEdit = true;
    // Called directly instead of through a frame, so the selection rectangle is not recomputed
    // from the shifted quad.
    transforms.PlaceTransformToolBar();
    EXPECT_NEAR(mScene->editorState.mToolBar.mAnchor.mX, plain + 30.0f, 0.5f);
    // The "scale" button has no shift of its own, so its offset shows that the buttons were moved
    // along with the anchor.
    EXPECT_EQ(mScene->editorState.mToolBar.FindButton("scale")->mOffset, mScene->editorState.mToolBar.mAnchor);
}

TEST_F(SceneEditInputTest, DraggingTheCommonFrameDeformsEveryObjectOrNone)
{
    TO* a = AddRock(VectorF(0, 0), true);
    TO* b = AddRock(VectorF(6, 0), true);
    Light* light = AddLight(VectorF(3, 2), 0.5f, true);
    mScene->editorState.mEditInput.mFrameEdit = true;
    // Marks the selection as new, so the next frame lays one common frame around all three
    // objects; the ASSERT below depends on it.
    mScene->editorState.mSelection.mSelectionChanged = true;
    Hover(VectorF(30, 30));
    ASSERT_TRUE(mScene->editorState.mSelection.mUseCommonFrame);
    // The upper right corner, copied because the drag changes the frame it is read from.
    const VectorF corner = mScene->editorState.mSelection.mFrameRect.mP2;
    const VectorF aBefore = a->GetCenter(), bBefore = b->GetCenter(), lightBefore = light->mPosition;
    const int32_t before = Snapshots();

    Drag(corner, {corner + VectorF(1, 1), corner + VectorF(2, 2), corner + VectorF(3, 3)});
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - edit objects with beziers");
    EXPECT_FALSE(mScene->undo.mUndoSeriesOpen);
    EXPECT_FALSE(mScene->editorState.mEditInput.mFrameChanged);
    EXPECT_GT(b->GetCenter().mX, bBefore.mX + 0.5f);
    EXPECT_GT(light->mPosition.mY, lightBefore.mY);
    // The pull weakens with distance from the dragged corner, so b, which is nearer, must move
    // farther than a. Squared distances order the same way as plain ones.
    EXPECT_LT(a->GetCenter().GetLengthSquaredTo(aBefore), b->GetCenter().GetLengthSquaredTo(bBefore));

    // Pulled through to the far side the frame folds the objects inside out:
    // refused for all of them, and the frame stays.
    const VectorF aNow = a->GetCenter(), bNow = b->GetCenter(), lightNow = light->mPosition;
    // A copy, so that the sixteen points can be compared after the refused drag.
    const BezierFrame frameNow = mScene->editorState.mSelection.mFrame;
    const VectorF moved = corner + VectorF(3, 3);
    // The corner now sits at (3, 3) from its first place, so the press has to start there to grab
    // it. Going back 20 units takes it past the left side of a frame that spans two rocks 6 apart.
    Drag(moved, {moved + VectorF(-20, -20)});
    // Compared exactly, without a tolerance: a refused step must leave the old values themselves,
    // not values moved and then moved back.
    EXPECT_EQ(a->GetCenter(), aNow);
    EXPECT_EQ(b->GetCenter(), bNow);
    EXPECT_EQ(light->mPosition, lightNow);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(mScene->editorState.mSelection.mFrame.mPoints[k], frameNow.mPoints[k]) << k;
}

TEST_F(SceneEditInputTest, FlipRequestsRecordTheirLabelsAndMirrorAboutTheCentroid)
{
    TO* left = AddRock(VectorF(-4, 1), true);
    Light* light = AddLight(VectorF(4, 1), 1.0f, true);
    Hover(VectorF(30, 30));
    struct Case
    {
        bool y;
        const char* label;
        VectorF rock;
    };
    // The centroid is (0, 1). The X flip sends the rock from (-4, 1) to (4, 1) and the light the
    // other way. Both lie at the centroid's height, so the Y flip that follows leaves both centres
    // where they are.
    const Case cases[] = {{false, "TERRAIN - X flip selected objects", {4, 1}},
                          {true, "TERRAIN - Y flip selected objects", {4, 1}}};
    for (const Case& c : cases)
    {
        const int32_t before = Snapshots();
        (c.y ? mScene->editorState.mEditInput.mReqFlipY : mScene->editorState.mEditInput.mReqFlipX) = true;
        // The fixture clears the one-frame flags after each frame, so a request counts once and
        // the next case starts without it.
        Frame();
        EXPECT_EQ(Snapshots() - before, 1);
        EXPECT_EQ(mScene->undo.mUndoLabel, c.label);
        EXPECT_TRUE(Near(left->GetCenter(), c.rock)) << left->GetCenter().mX;
    }
    EXPECT_TRUE(Near(light->mPosition, VectorF(-4, 1)));
}

// The key and tool-bar requests on the selection: one undo point each, with
// its label, and the operation done on the selection.
TEST_F(SceneEditInputTest, SelectionRequestsRecordTheirLabelsAndAct)
{
    AddRock(VectorF(-4, 1), true);
    Hover(VectorF(30, 30));
    struct Case
    {
        // A pointer to a member lets each row name the flag it sets, so one loop body serves all
        // the requests.
        bool EditInputState::*request;
        const char* label;
        int32_t tosAdded;
    };
    // The rows run in order on the same scene, each on the selection the one before it left. Only
    // the clone may change the number of objects.
    const Case cases[] = {
        {&EditInputState::mReqClone, "TERRAIN - clone selected objects", 1},
        {&EditInputState::mReqToFront, "TERRAIN - bring selected objects to front", 0},
        {&EditInputState::mReqToBack, "TERRAIN - send selected objects to back", 0},
        {&EditInputState::mReqLayerFarther, "TERRAIN - move selected objects one layer farther", 0},
        {&EditInputState::mReqLayerCloser, "TERRAIN - move selected objects one layer closer", 0},
        {&EditInputState::mReqCollisionsOff, "TERRAIN - set selected objects collisions on/off", 0},
    };
    for (const Case& c : cases)
    {
        const int32_t snapshots = Snapshots();
        const int32_t tos = mScene->terrain.mTOs.count;
        mScene->editorState.mEditInput.*c.request = true;
        Frame();
        EXPECT_EQ(Snapshots() - snapshots, 1) << c.label;
        EXPECT_EQ(mScene->undo.mUndoLabel, c.label);
        EXPECT_EQ(mScene->terrain.mTOs.count - tos, c.tosAdded) << c.label;
    }
    int32_t selected = 0;
    for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
        selected += mScene->terrain.mTOs.data[i]->mSelected ? 1 : 0;
    // The clone changed what is selected, so the selection is counted instead of assumed. With
    // none selected, the delete check below would pass without deleting anything.
    ASSERT_GT(selected, 0);
    const int32_t tos = mScene->terrain.mTOs.count;
    mScene->editorState.mEditInput.mReqDelete = true;
    Frame();
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - delete selected objects");
    EXPECT_EQ(mScene->terrain.mTOs.count, tos - selected);
    // Alpha inversion is shown, not an edit: no undo point.
    const int32_t snapshots = Snapshots();
    mScene->editorState.mEditInput.mReqAlphaInvert = true;
    Frame();
    EXPECT_EQ(Snapshots(), snapshots);
}

// The library holds a 2 x 2 rock and a 4 x 2 slab (90 x 90 and 180 x 90 pixels).
TEST_F(SceneEditInputTest, TextureRequestsStepTheFirstSelectedObjectAndResetDeformations)
{
    std::vector<uint8_t> pixels(180 * 90 * 4, 255);
    std::string png;
    stbi_write_png_to_func(Append, &png, 180, 90, 4, pixels.data(), 0);
    // The temporary stream closes at the end of this statement, so the picture is completely on
    // disk before any object loads it.
    std::ofstream(mNative + "/slab.png", std::ios::binary) << png;
    const std::u16string rock = win::Utf8ToUtf16(mFolder + "\\rock.png");
    const std::u16string slab = win::Utf8ToUtf16(mFolder + "\\slab.png");
    // The list belongs to this case's own texture manager, so it can be replaced without touching
    // the shared scene.
    WStringArray& library = mTextures->mTextureList.files;
    library.Clear();
    library.Add(rock);
    library.Add(slab);

    TO* first = AddRock(VectorF(-6, 0), true);
    TO* met = AddRock(VectorF(6, 0), true);
    Hover(VectorF(30, 30));
    // Layers from the lowest, each from its last object: only that one steps.
    struct Case
    {
        bool EditInputState::*request;
        const std::u16string* texture;
    };
    // With rock at 0 and slab at 1 the steps go 0 to 1, 1 back to 0, then 0 back to 1. The object
    // ends as a slab, which the size check after the loop relies on.
    const Case cases[] = {
        {&EditInputState::mReqNextTexture, &slab},
        {&EditInputState::mReqNextTexture, &rock},  // wraps to the first
        {&EditInputState::mReqPrevTexture, &slab},  // and back to the last
    };
    for (const Case& c : cases)
    {
        const int32_t snapshots = Snapshots();
        mScene->editorState.mEditInput.*c.request = true;
        Frame();
        EXPECT_EQ(Snapshots() - snapshots, 1);
        EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - change texture");
        EXPECT_EQ(met->mTextureFileName, *c.texture);
        // The other selected rock keeps its picture each time: a request steps one object, not the
        // whole selection.
        EXPECT_EQ(first->mTextureFileName, rock);
        // A slab is twice as wide as a rock, so the quad is resized on each change and must keep
        // its centre.
        EXPECT_TRUE(Near(met->GetCenter(), VectorF(6, 0)));
    }
    EXPECT_TRUE(Near(met->GetQuadBounds().GetSize(), VectorF(4, 2)));

    // Not in the library: nothing changes.
    library.Clear();
    library.Add(slab);
    // With both deselected the new rock is the only one the requests can reach, and met stays
    // behind as the unselected object for the last check.
    first->mSelected = false;
    met->mSelected = false;
    TO* stranger = AddRock(VectorF(0, 10), true);
    mScene->editorState.mEditInput.mReqNextTexture = true;
    Frame();
    EXPECT_EQ(stranger->mTextureFileName, rock);

    // A deformed object returns to its texture's size where its centre is.
    stranger->ScaleAbout(VectorF(3, 0.5f), stranger->GetCenter());
    stranger->RotateAround(stranger->GetCenter(), 0.7f);
    const VectorF centre = stranger->GetCenter();
    const int32_t snapshots = Snapshots();
    mScene->editorState.mEditInput.mReqResetDeform = true;
    Frame();
    EXPECT_EQ(Snapshots() - snapshots, 1);
    EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - reset deformation on selected objects");
    EXPECT_TRUE(Near(stranger->GetCenter(), centre));
    EXPECT_TRUE(Near(stranger->GetQuadBounds().GetSize(), VectorF(2, 2)));
    EXPECT_TRUE(Near(met->GetQuadBounds().GetSize(), VectorF(4, 2))) << "unselected: kept";
    library.Clear();
}

// The library's selected texture reaches every selected object; without a
// selection in the library nothing changes.
TEST_F(SceneEditInputTest, LibrarySettersAndFragmentCounts)
{
    SelectedObjectEdit edit(*mScene);
    TO* picked = AddRock(VectorF(-4, 0), true);
    TO* other = AddRock(VectorF(4, 0), false);
    const std::u16string rock = picked->mTextureFileName;
    // With no texture picked in the library both setters must do nothing, not write an empty name.
    mTextures->mSelectedTexture.clear();
    edit.STO_SetTextureFromLib();
    edit.STO_SetParalTexFnFromLib();
    EXPECT_EQ(picked->mTextureFileName, rock);
    EXPECT_TRUE(picked->mParalTexFileName.empty());

    // No picture of this name is written to the folder, so the names are set without needing the
    // file to exist.
    const std::u16string elsewhere = win::Utf8ToUtf16(mFolder + "\\other.png");
    mTextures->mSelectedTexture = elsewhere;
    edit.STO_SetTextureFromLib();
    edit.STO_SetParalTexFnFromLib();
    EXPECT_EQ(picked->mTextureFileName, elsewhere);
    EXPECT_EQ(picked->mParalTexFileName, mFolder + "\\other.png");
    EXPECT_EQ(other->mTextureFileName, rock);
    EXPECT_TRUE(other->mParalTexFileName.empty());

    // The rock's picture is loaded again before the fragment checks, since the object was last
    // given a name that has no file.
    picked->mTextureFileName = rock;
    ASSERT_TRUE(picked->SetTexture(picked->ResolveTexturePath(), true));
    struct Case
    {
        int32_t x, y;
        VectorI grid;
    };
    // Counts below 1 are refused.
    const Case cases[] = {{3, 2, VectorI(3, 2)}, {0, 4, VectorI(3, 2)}, {2, -1, VectorI(3, 2)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        edit.STO_SetFragments(c.x, c.y);
        EXPECT_EQ(picked->mGridSize, c.grid);
    }
    edit.STO_SetDefaultFragments();
    EXPECT_EQ(picked->mGridSize, picked->ComputeGridSize());
}

TEST_F(SceneEditInputTest, ScriptTransformsOfTheSelection)
{
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    TO* rock = AddRock(VectorF(4, 2), true);
    Light* light = AddLight(VectorF(-4, -2), 4.0f, true);
    light->mSpotLightAngle = 1.0f;
    // The two positions are opposite, so the centroid is the origin and the results below can be
    // worked out directly from the coordinates.
    EXPECT_TRUE(Near(transforms.GetSelectionCentroid(), VectorF(0, 0)));

    // A factor of 1 must change nothing, neither the places nor the radius.
    transforms.ScaleSelected(VectorF(1, 1), true);
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(4, 2)));
    EXPECT_FLOAT_EQ(light->mRadius, 4.0f);
    transforms.ScaleSelected(VectorF(0.5f, 0.5f), true);
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(2, 1)));
    EXPECT_TRUE(Near(light->mPosition, VectorF(-2, -1)));
    EXPECT_FLOAT_EQ(light->mRadius, 2.0f);
    // The squared radius is stored beside the radius and has to follow it: half of 4 is 2, and its
    // square is 4.
    EXPECT_FLOAT_EQ(light->mRadiusSq, 4.0f);

    // A quarter turn: (x, y) about the centroid goes to (y, -x).
    transforms.RotateSelected(std::numbers::pi_v<float> / 2.0f, true);
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(1, -2)));
    EXPECT_TRUE(Near(light->mPosition, VectorF(-1, 2)));
    // A positive angle turns clockwise, so the rock goes from (2, 1) to (1, -2) and the same
    // amount is taken from the light's angle.
    EXPECT_NEAR(light->mSpotLightAngle, 1.0f - std::numbers::pi_v<float> / 2.0f, 1e-5f);

    // Around a pivot without gravity: entries move and keep their orientation.
    ActivityBlueprint* entry = AddEntry(VectorF(0, 6), true);
    entry->mOrientation = 0.5f;
    // A half turn about the origin negates both coordinates: the entry goes from (0, 6) to (0, -6)
    // and the rock from (1, -2) to (-1, 2).
    transforms.RotateSelectedAround(VectorF(0, 0), std::numbers::pi_v<float>, false);
    EXPECT_TRUE(Near(entry->mPosition, VectorF(0, -6)));
    EXPECT_NEAR(entry->mOrientation, 0.5f, 1e-5f);
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(-1, 2)));

    // An empty selection's centroid is the origin and nothing moves.
    for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
        mScene->terrain.mTOs.data[i]->mSelected = false;
    light->mSelected = entry->mSelected = false;
    EXPECT_EQ(transforms.GetSelectionCentroid(), VectorF());
    const VectorF at = rock->GetCenter();
    transforms.MoveSelected(VectorF(3, 3), false, false);
    transforms.ScaleSelected(VectorF(2, 2), true);
    EXPECT_TRUE(Near(rock->GetCenter(), at));
}

TEST_F(SceneEditInputTest, ANewObjectTakesThePlacingSizeAndAngleLessTheCamera)
{
    const float degree = std::numbers::pi_v<float> / 180.0f;
    // Equal ends leave the size and angle ranges a single value each, so the result can be checked
    // against fixed numbers.
    mOptions->mTOsPlacingSizeMin = mOptions->mTOsPlacingSizeMax = VectorF(150, 150);
    mOptions->mTOsPlacingOrientationMin = mOptions->mTOsPlacingOrientationMax = 30.0f;
    mScene->cameras.mEditCamera.mOrientationAngle = Angle::FromRadians(10.0f * degree);
    ListsOf(mScene->core).mLayers.SelectLayer(0);
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    DefaultMan<TO>& tos = mScene->terrain.mTOs;

    mTextures->mSelectedTexture.clear();
    // Without a picked texture the call reports false and adds no object.
    EXPECT_FALSE(transforms.AddNewTOAtPointer(VectorF(5, 5)));
    EXPECT_EQ(tos.count, mTOsBefore);

    // A rock as loaded, neither scaled nor turned. Its edge from corner 0 to corner 1 is the
    // length and direction the new object is measured against.
    TO* reference = AddRock(VectorF(-20, 0), true);
    const VectorF along = reference->mQuad.GetCorner(1) - reference->mQuad.GetCorner(0);
    mTextures->mSelectedTexture = win::Utf8ToUtf16(mFolder + "\\rock.png");
    ASSERT_TRUE(transforms.AddNewTOAtPointer(VectorF(5, 5)));
    TO* added = tos.data[tos.count - 1];
    const VectorF edge = added->mQuad.GetCorner(1) - added->mQuad.GetCorner(0);
    EXPECT_TRUE(Near(added->GetCenter(), VectorF(5, 5)));
    // The placing size is a percentage: 150 makes the edge 1.5 times the reference's.
    EXPECT_NEAR(std::sqrt(edge.GetLengthSquared()), 1.5f * std::sqrt(along.GetLengthSquared()), 1e-3f);
    // Turned by 30 - 10 degrees in the editor's sense (clockwise).
    EXPECT_NEAR(std::atan2(along.mY, along.mX) - std::atan2(edge.mY, edge.mX), 20.0f * degree, 1e-4f);
    EXPECT_TRUE(added->mSelected);
    // Placing an object makes it the only selected one, so the reference loses its selection.
    EXPECT_FALSE(reference->mSelected);
    EXPECT_EQ(tos.selected, tos.count - 1);

    // From the key the object then follows the pointer; from a script it stays.
    struct Case
    {
        bool script;
        int32_t subMode;
    };
    // Both requests add one object under one undo point. They differ in the mode left behind: the
    // key starts a move, mode 1, while the script's request leaves mode 0.
    for (const Case c : {Case{false, 1}, Case{true, 0}})
    {
        SCOPED_TRACE(c.script);
        const int32_t count = tos.count;
        const int32_t before = Snapshots();
        (c.script ? mScene->editorState.mEditInput.mReqCreateTO : mScene->editorState.mEditInput.mReqInsert) = true;
        Frame();
        EXPECT_EQ(tos.count, count + 1);
        EXPECT_EQ(Snapshots() - before, 1);
        EXPECT_EQ(mScene->undo.mUndoLabel, "TERRAIN - add new object");
        EXPECT_EQ(mScene->editorState.mEditInput.mSubMode, c.subMode);
        EXPECT_FALSE(mScene->editorState.mEditInput.mReqCreateTO);
        // The fixture keeps the mode between frames, so it is ended by hand; the second row would
        // otherwise start inside the first one's move.
        mScene->editorState.mEditInput.mSubMode = 0;
    }
}

TEST_F(SceneEditInputTest, MetaMapObjectsGoLastFirst)
{
    SceneTransforms transforms = SceneTransforms::Of(*mScene);
    DefaultMan<TO>& tos = mScene->terrain.mTOs;
    const std::u16string name = win::Utf8ToUtf16(mFolder + "\\rock.png");
    // An empty picture name adds nothing, as the unchanged count shows.
    transforms.CreateMetaMapTO(u"", VectorF());
    EXPECT_EQ(tos.count, mTOsBefore);
    transforms.CreateMetaMapTO(name, VectorF(-5, 0));
    transforms.CreateMetaMapTO(name, VectorF(5, 0));
    ASSERT_EQ(tos.count, mTOsBefore + 2);
    EXPECT_TRUE(tos.data[tos.count - 1]->mMetaMap);
    EXPECT_FALSE(tos.data[tos.count - 1]->mZoneName.empty());
    EXPECT_LE(tos.data[tos.count - 1]->mZoneName.size(), 32u);
    EXPECT_FALSE(tos.data[tos.count - 2]->mSelected) << "the newest is the only selected one";
    // Both objects carry this name and only one goes, the later one at (5, 0), so the last object
    // left is the one at (-5, 0).
    transforms.DeleteMetaMapTO(name);
    ASSERT_EQ(tos.count, mTOsBefore + 1);
    EXPECT_TRUE(Near(tos.data[tos.count - 1]->GetCenter(), VectorF(-5, 0)));
    // A name that no object carries deletes nothing.
    transforms.DeleteMetaMapTO(u"no such picture");
    EXPECT_EQ(tos.count, mTOsBefore + 1);
}

TEST_F(SceneEditInputTest, BlueprintEditorObjectsAreSelectedInTheirOwnLists)
{
    const EditedScene& scene = *mScene;
    SceneSelection selection = SceneSelection::Of(scene);
    // Without an edited blueprint nothing is found and nothing changes.
    Assembly* edited = EditModeOf(scene.core).mEditAssembly;
    EditModeOf(scene.core).mEditAssembly = nullptr;
    // The switches are set to true and the selected indices to -1, so that the refused calls below
    // would show if they changed either.
    EditModeOf(scene.core).mBlueprintEditMOsOn = EditModeOf(scene.core).mBlueprintEditJointsOn =
        EditModeOf(scene.core).mBlueprintEditPSsOn = true;
    BlueprintEditListsOf(scene.core).mBlueprintEditMOs.selected =
        BlueprintEditListsOf(scene.core).mBlueprintEditJoints.selected = -1;
    EXPECT_FALSE(scene.blueprintUndo.SelectEditBlueprintMO());
    EXPECT_FALSE(scene.blueprintUndo.SelectEditBlueprintJoint());
    EXPECT_FALSE(scene.blueprintUndo.SelectEditBlueprintPS());
    EXPECT_TRUE(EditModeOf(scene.core).mBlueprintEditMOsOn && EditModeOf(scene.core).mBlueprintEditJointsOn &&
                EditModeOf(scene.core).mBlueprintEditPSsOn);
    EXPECT_EQ(BlueprintEditListsOf(scene.core).mBlueprintEditMOs.selected, -1);
    // The scene is shared by all cases, so its edited blueprint is put back as soon as these
    // checks are done.
    EditModeOf(scene.core).mEditAssembly = edited;

    // A joint of the blueprint editor switches joint editing to the blueprint,
    // one of the scene switches it back.
    Joint* twin = BlueprintEditListsOf(scene.core).mBlueprintEditJoints.Add();
    Joint* world = ListsOf(scene.core).mJoints.Add();
    ASSERT_TRUE(twin && world);
    // Set by hand, as this flag tells a joint of the blueprint editor from one of the scene.
    twin->mInBlueprintEditorList = true;
    EXPECT_TRUE(selection.SelectJoint(twin));
    EXPECT_TRUE(EditModeOf(scene.core).mBlueprintEditJointsOn);
    EXPECT_EQ(BlueprintEditListsOf(scene.core).mBlueprintEditJoints.selected,
              BlueprintEditListsOf(scene.core).mBlueprintEditJoints.count - 1);
    EXPECT_TRUE(selection.SelectJoint(world));
    EXPECT_FALSE(EditModeOf(scene.core).mBlueprintEditJointsOn);
    EXPECT_FALSE(selection.SelectJoint(nullptr));
    // The fixture's TearDown does not remove joints, so both are taken out of their lists here.
    // Each was added last and is deleted by the last index.
    BlueprintEditListsOf(scene.core)
        .mBlueprintEditJoints.Delete(BlueprintEditListsOf(scene.core).mBlueprintEditJoints.count - 1);
    ListsOf(scene.core).mJoints.Delete(ListsOf(scene.core).mJoints.count - 1);

    MO* mo = scene.content.AddMO(false);
    ASSERT_NE(mo, nullptr);
    // Turned on first, so that selecting an object of the scene visibly turns it off.
    EditModeOf(scene.core).mBlueprintEditMOsOn = true;
    EXPECT_TRUE(selection.SelectMO(mo));
    EXPECT_EQ(ListsOf(scene.core).mMOs.data[ListsOf(scene.core).mMOs.selected], mo);
    EXPECT_FALSE(EditModeOf(scene.core).mBlueprintEditMOsOn);
    EXPECT_FALSE(selection.SelectMO(nullptr));
    // Physics objects are not covered by the fixture's TearDown either.
    scene.content.DeleteMO(mo);
}

// Objects from other people's files: an outline of two points on a layer
// that does not exist, a system in no layer, an entry with no rectangle.
TEST_F(SceneEditInputTest, BrokenObjectsAreSkippedWithoutNaN)
{
    const EditedScene& scene = *mScene;
    TO* broken = scene.terrain.AddTO();
    // The object gets no texture and is not entered in any layer; the selection and the transforms
    // meet it only through the terrain's own list.
    broken->mLayer = 99;
    broken->mOutline.mPoints.Add(VectorF(0, 0));
    broken->mOutline.mPoints.Add(VectorF(1, 1));
    broken->mSelected = true;
    PS* loose = ListsOf(scene.core).mPSs.AddPS();
    loose->mLayer = 42;
    loose->mIncludeInScene = true;
    loose->mSelected = true;
    ActivityBlueprint* empty = AddEntry(VectorF(1, 1), true);
    // A sound object in the same selection. Shared values such as the centroid reach it as well,
    // so a NaN made by one of the others would show here.
    TO* rock = AddRock(VectorF(3, 3), true);

    SceneSelection selection = SceneSelection::Of(scene);
    SceneTransforms transforms = SceneTransforms::Of(scene);
    selection.UpdateSelectionBounds(View(VectorF(3, 3)));
    // The steps run one after another on the same objects, so a value spoiled early is carried
    // along to the check at the end.
    selection.PickAtPointer(View(VectorF(0.5f, 0.5f)), true, false, false);
    transforms.MoveSelected(VectorF(0.01f, 0.01f), true, true);
    transforms.ScaleSelected(VectorF(2, 2), true);
    transforms.RotateSelected(1.0f, true);
    transforms.FlipSelectedX(true, 0.3f);
    transforms.ScaleSelectedRect(RectF(0, 0, 4, 4), RectF(0, 0, 8, 2), Angle());
    // Lays the frame over the objects first, since the deformation after it works on a frame that
    // is already set up.
    SceneTransforms::BeginFrameEdit(ListsOf(scene.core), RuntimeOf(scene.core), scene.terrain,
                                    scene.editorState.mSelection, RectF(-5, -5, 5, 5));
    transforms.ApplyFrameDeformation();
    for (const VectorF& p : {rock->GetCenter(), loose->mPosition, empty->mPosition, broken->mOutline.mPoints.data[0]})
        EXPECT_TRUE(std::isfinite(p.mX) && std::isfinite(p.mY));
    // TearDown does not remove particle systems, so the one added last is deleted here.
    ListsOf(scene.core).mPSs.DeletePS(ListsOf(scene.core).mPSs.mPSs.count - 1);
}

}  // namespace
}  // namespace SLV
