/*
 * Turns the scene's current selection state into the meshes drawn over the editor: outlines, a
 * line to the pointer, tool-bar buttons, text lines and the common frame. BuildSelectionOverlay
 * reads the counts, bounds and corners in SelectionInfo, so SceneSelection::UpdateSelectionBounds
 * has to have filled them first. Its text comes from GetSelectionSummaryText, which writes one
 * newline-ended line per kind of selected object. UpdateEditHighlights stands apart and runs down
 * the flash timers of the movable objects.
 */
#include "editor/SceneOverlays.h"

#include <cmath>

#include "editor/SceneTransforms.h"
#include "foundation/Strings.h"
#include "gameplay/SceneServices.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/LayerList.h"
#include "world/SceneCameras.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneTerrain.h"
#include "world/ScreenButton.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Drops the fractions towards zero, so -8.7 becomes -8; the overlay texts start at whole
// coordinates this way.
VectorF Truncated(const VectorF& v)
{
    return VectorF(std::trunc(v.mX), std::trunc(v.mY));
}

std::string Counted(int32_t count, const char* one, const char* many)
{
    return IntToString(count) + (count == 1 ? one : many);
}

// Adds a closed outline as four separate lines, eight points with one colour each. The & 3 wraps
// the last edge back to the start: k = 3 joins corner 3 to corner 0. The corners must be given in
// order around the shape.
void AddEdges(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, const VectorF* corners,
              const ColorRGBA& color)
{
    for (int32_t k = 0; k < 4; ++k)
    {
        points.Add(corners[k]);
        points.Add(corners[(k + 1) & 3]);
        colors.Add(color);
        colors.Add(color);
    }
}

void CountDown(MOList& list, float dt)
{
    // The last step may end below zero, as 0.01 - 0.016 does; the > 0 test then leaves the timer
    // alone.
    for (int32_t i = 0; i < list.count; ++i)
        if (MO* mo = list.data[i]; mo && mo->mOutlineFlashTime > 0.0f)
            mo->mOutlineFlashTime -= dt;
}

}  // namespace

void SceneOverlays::BuildSelectionOverlay()
{
    const EditedScene& scene = mScene;
    const SelectionInfo& s = scene.editorState.mSelection;
    SceneServices& services = scene.services;

    BasicArray<VectorF> points(256);
    BasicArray<ColorRGBA> colors(256);
    if (s.mRectSelect)
        AddEdges(points, colors, s.mRectSelectCorners, ColorRGBA(255, 255, 0, 155));
    if (s.mRectSelectPending)
        AddEdges(points, colors, s.mCorners, ColorRGBA(255, 255, 255, 155));
    if (scene.editorState.mEditInput.mSubMode == 2)
    {
        // mBounds lies in the camera's turned frame, so its centre is turned left to get back to
        // world space, where the pointer already is.
        points.Add(s.mBounds.GetCenter().GetRotatedLeft(scene.cameras.mEditCamera.mOrientation));
        points.Add(scene.editorState.mEditInput.mPointerWorld);
        colors.Add(ColorRGBA(0, 0, 0, 0));
        colors.Add(OpaqueWhite);
    }
    services.HUDMesh(SceneServices::SelectionLineSlot).SetVertices(points, colors, PrimitiveLines);

    SceneTransforms::Of(scene).PlaceTransformToolBar();
    for (int32_t i = 0; i < scene.editorState.mToolBar.count; ++i)
        if (ScreenButton* button = scene.editorState.mToolBar.data[i])
            button->BuildMeshes();

    const VectorF anchor = scene.editorState.mToolBar.mAnchor;
    Mesh& text = services.HUDMesh(SceneServices::SelectionTextSlot);
    VectorF pen = Truncated(anchor + VectorF(-8.0f, -90.0f));
    text.SetOutlinedText(std::string(), pen, OpaqueWhite, OpaqueBlack);
    const std::string lines = GetSelectionSummaryText();
    size_t start = 0;
    while (start < lines.size())
    {
        // Each summary line ends with a newline, so find always succeeds. Without one, end would
        // be npos and start would wrap to 0, repeating the text for ever.
        const size_t end = lines.find('\n', start);
        VectorF at = pen;
        text.AddOutlinedText(lines.substr(start, end - start), at, 8.0f, OpaqueWhite, OpaqueBlack);
        pen.mY -= 12.0f;
        start = end + 1;
    }

    services.HUDMesh(SceneServices::ToolBarHintSlot)
        .SetOutlinedText("(F)", Truncated(anchor + VectorF(-8.0f, 0.0f)), OpaqueWhite, OpaqueBlack);
    const TOQuad frame = SceneTransforms::FrameQuad(s.mFrame);
    services.HUDMesh(SceneServices::CommonFrameSlot)
        .SetSelectionFrame(frame.mEdges, s.mFramePoint, OpaqueWhite, OpaqueWhite, OpaqueYellow);
}

std::string SceneOverlays::GetSelectionSummaryText() const
{
    const SelectionInfo& s = mScene.editorState.mSelection;
    std::string text;
    if (s.mTOCount > 0)
    {
        text += Counted(s.mTOCount, " TERRAIN OBJECT", " TERRAIN OBJECTS");
        text += s.mFirstLayer == s.mLastLayer
                    ? " in layer " + IntToString(s.mFirstLayer)
                    : " in layers " + IntToString(s.mFirstLayer) + " to " + IntToString(s.mLastLayer);
        const DefaultMan<TO>& tos = mScene.terrain.mTOs;
        // A density is shown for a single object only, and the list index is checked since -1
        // means none. A density of 50 in a layer with factor 0.5 is shown as 100.
        if (s.mTOCount == 1 && tos.selected >= 0 && tos.selected < tos.count && tos.data[tos.selected])
        {
            TO& to = *tos.data[tos.selected];
            float p = to.GetTexelDensity();
            // Pixels per unit as seen on screen: a far layer shows its texture smaller.
            const Layer* layer = ListsOf(mScene.core).mLayers.GetLayer(to.mLayer);
            if (layer && layer->mParallaxFactor > 0.0f)
                p /= layer->mParallaxFactor;
            if (p != 0.0f)
                text += "    TO PPM: " + FloatToString(p, 2);
        }
        text += '\n';
    }
    if (s.mLightCount > 0)
        text += Counted(s.mLightCount, " LIGHT", " LIGHTS") + '\n';
    if (s.mPSCount > 0)
        text += Counted(s.mPSCount, " PARTICLE SYSTEM", " PARTICLE SYSTEMS") + '\n';
    if (s.mActivityCount > 0)
        text += Counted(s.mActivityCount, " BLUEPRINT", " BLUEPRINTS") + '\n';
    return text;
}

void SceneOverlays::UpdateEditHighlights(float dt)
{
    CountDown(ListsOf(mScene.core).mMOs, dt);
    CountDown(BlueprintEditListsOf(mScene.core).mBlueprintEditMOs, dt);
}

}  // namespace SLV
