/*
 * Applies the editor's moves, scalings, turns, mirrorings and frame bends to the selected terrain
 * objects, particle systems, lights and activity entries, one kind after another, and makes new
 * terrain objects. The transforms read the mSelected flags straight from the scene's lists, and
 * those that treat the selection as one body carry the frame points in SelectionInfo along. A
 * frame bend begins with BeginFrameEdit, which stores the start state; MoveFramePoint then drags a
 * grip and ApplyFrameDeformation places the selection anew from that state. UpdateTransformHover
 * turns the pointer's place and the held keys into a tool code and a cursor, and ScaledRect takes
 * codes of the same set to work out a dragged rectangle.
 */
#include "editor/SceneTransforms.h"

#include <algorithm>
#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "foundation/Geometry.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "geometry/BezierCurve.h"
#include "particles/PS.h"
#include "render/TextureMan.h"
#include "world/Camera.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/ScreenButton.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

// The sense every turn of the editor takes.
VectorF TurnedClockwiseBy(const VectorF& v, float angle)
{
    // A positive angle, in radians, lowers the direction of the vector: (1, 0) turned by pi/2
    // becomes (0, -1). Code that changes a direction angle along with a vector has to subtract for
    // the same reason.
    const float s = std::sin(angle), c = std::cos(angle);
    return {v.mX * c + v.mY * s, v.mY * c - v.mX * s};
}

// The frame's control points are kept as world points, so every transform
// of the selection applies to them point by point.
template <typename F>
void ForFramePoints(SelectionInfo& selection, F&& f)
{
    for (VectorF& p : selection.mFrame.mPoints)
        p = f(p);
}

// Buttons in the order the hover tests them; a later hit replaces an earlier.
struct ToolHover
{
    // The name is the key the tool bar is asked by, so it must match the button's own name
    // exactly.
    const char* name;
    int32_t code;
};
// "move_g" and "move_n" share one code, so the hover comes out the same whichever of the two
// switch buttons is showing.
const ToolHover HoverOrder[] = {
    {"rotate", ToolRotate},         {"scale", ToolScale},           {"move", ToolMove},
    {"move_g", ToolMoveGravity},    {"move_n", ToolMoveGravity},    {"flip x", ToolFlipX},
    {"flip y", ToolFlipY},          {"bezier edit", ToolBezier},    {"clone", ToolClone},
    {"delete", ToolDelete},         {"reset deform", ToolResetDeform}, {"layer down", ToolLayerDown},
    {"layer up", ToolLayerUp},      {"bring to front", ToolBringToFront}, {"send to back", ToolSendToBack},
    {"alpha inv", ToolAlphaInv},
};

// Without a user configuration the answer is false, so moves then count as not turning by gravity.
bool RotatesByGravity()
{
    return gUserConfig && gUserConfig->mRotateContentWithGravityPoint;
}

}  // namespace

SceneTransforms::SceneTransforms(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, const Camera& editCamera,
                                 const EditInputState& input, SelectionInfo& selection, ScreenButtonList& toolBar,
                                 int32_t& cursorKind)
    : SceneParts(PartsOf(core)),
      mTerrain(terrain),
      mFields(fields),
      mEditCamera(editCamera),
      mInput(input),
      mSelection(selection),
      mToolBar(toolBar),
      mCursorKind(cursorKind)
{
}

// Hands over the scene's own parts by reference; cursor changes and selection changes are meant to
// land in the scene's editor state, not in a copy.
SceneTransforms SceneTransforms::Of(const EditedScene& scene)
{
    SceneEditorState& state = scene.editorState;
    return SceneTransforms(scene.core, scene.terrain, scene.fields, scene.cameras.mEditCamera, state.mEditInput,
                           state.mSelection, state.mToolBar, state.mEditCursorType);
}

// Each object is finished with AfterTOChange right after f has changed it, so callers must not
// call it again. f must not add to or remove from the list: the loop goes by index, and a removal
// would make it skip the next object.
template <typename F>
void SceneTransforms::ForSelectedTOs(F&& f)
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected)
        {
            f(*tos.data[i]);
            AfterTOChange(*tos.data[i]);
        }
}

// Goes by the object's state after the change. Must run after each change to an object's shape or
// place, or the heating field and the zones go on describing the old one.
void SceneTransforms::AfterTOChange(const TO& to)
{
    if (to.mHeating != 0.0f)
    {
        // In edit mode nothing is computed here: the timer is set back to zero and let run, so a
        // drag that reports many changes only keeps restarting it. Outside edit mode the field is
        // computed at once, for each changed object.
        if (mMode.mEditMode)
        {
            mFields.mHeatingTimer.mTime = 0.0f;
            mFields.mHeatingTimer.mPaused = false;
        }
        else
            mFields.ComputeHeatingField();
    }
    if (to.IsZone())
        mFields.OnZonesChanged();
}

// Gives a point as a fraction of the viewport, seen through layer 0; callers multiply by
// mViewportSize to get pixels.
VectorF SceneTransforms::MainView(const VectorF& world) const
{
    return mLists.mLayers.InvertLayerTransform(world, 0);
}

// The plain mean of the positions, each selected item counting once whatever its size: two objects
// centred at x = 0 and a light at x = 30 give x = 10. With nothing selected it returns a default
// vector instead of dividing by zero.
VectorF SceneTransforms::GetSelectionCentroid() const
{
    VectorF sum;
    int32_t count = 0;
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected)
        {
            sum += tos.data[i]->GetCenter();
            ++count;
        }
    const DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
        if (pss.data[i]->mSelected)
        {
            sum += pss.data[i]->mPosition;
            ++count;
        }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mSelected)
        {
            sum += mLists.mLights.GetAt(i)->mPosition;
            ++count;
        }
    if (mRuntime.mActivity)
    {
        const DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
            if (entries.data[i]->mSelected)
            {
                sum += entries.data[i]->GetCenter();
                ++count;
            }
    }
    return count > 0 ? sum * (1.0f / float(count)) : VectorF();
}

// With perLayer the offset is one in the view and is converted for each layer; without it the
// offset is a world offset and is added as it is. Lights, activity entries and the frame go by
// layer 0, and that offset is what the caller gets back.
VectorF SceneTransforms::MoveSelected(const VectorF& offset, bool perLayer, bool turnByGravity)
{
    const LayerList& layers = mLists.mLayers;
    const VectorF mainOffset = perLayer ? layers.ScaleRotateByLayer(offset, 0) : offset;
    DefaultMan<TO>& tos = mTerrain.mTOs;
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    // Layers of different parallax factors all take the main layer's offset.
    bool mixed = false;
    float factor = 0.0f;
    bool hasFactor = false;
    // Compares each factor with the one before it, which is enough to notice a difference anywhere
    // in the run. A layer that is not found counts as factor 1. Lights and entries are not noted,
    // since they take the main offset in any case.
    auto note = [&](int32_t layer) {
        const Layer* l = layers.GetLayer(layer);
        const float f = l ? l->mParallaxFactor : 1.0f;
        if (hasFactor && f != factor)
            mixed = true;
        factor = f;
        hasFactor = true;
    };
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected)
            note(tos.data[i]->mLayer);
    for (int32_t i = 0; i < pss.count; ++i)
        if (pss.data[i]->mSelected)
            note(pss.data[i]->mLayer);
    // With factors 1 and 0.5 both in the selection, everything takes the main offset, so the
    // objects keep their distances to one another. If all share the factor 0.5, each takes the
    // offset of its own layer and stays under the pointer.
    auto layerOffset = [&](int32_t layer) {
        if (!perLayer)
            return offset;
        return mixed ? mainOffset : layers.ScaleRotateByLayer(offset, layer);
    };

    ForSelectedTOs([&](TO& to) { to.Move(layerOffset(to.mLayer)); });
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mSelected)
            continue;
        const VectorF d = layerOffset(ps.mLayer);
        ps.mPosition += d;
        // The gravity point is a world point of its own, so it has to be moved too to keep its
        // place relative to the system.
        ps.mGravityToPointPoint += d;
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        if (!light.mSelected)
            continue;
        light.mPosition += mainOffset;
        light.mChanged = true;
        light.MarkChanged();
    }
    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (!entry.mSelected)
                continue;
            // The old place is kept because the turn needs the gravity angle at both ends of the
            // move: 0.2 before and 0.5 after changes the orientation by -0.3.
            const VectorF from = entry.mPosition;
            entry.mPosition += mainOffset;
            if (turnByGravity)
                entry.SetOrientation(entry.mOrientation + mFields.GetGravityAngleAtPoint(from) -
                                     mFields.GetGravityAngleAtPoint(entry.mPosition));
            entry.MarkChanged();
        }
    }
    ForFramePoints(mSelection, [&](const VectorF& p) { return p + mainOffset; });
    return mainOffset;
}

// Written as a negated test so that a NaN factor is turned away as well. aboutCentroid also moves
// the items apart or together; without it they change size where they are.
void SceneTransforms::ScaleSelected(const VectorF& scale, bool aboutCentroid)
{
    // A factor of 0 or less would fold the selection onto a point or inside out.
    if (!(scale.mX > 0.0f && scale.mY > 0.0f))
        return;
    // Taken before anything changes. Read later, it would be the centre of a half-scaled
    // selection, and the kinds handled last would scale about another point than the first.
    const VectorF centroid = GetSelectionCentroid();
    ForSelectedTOs([&](TO& to) {
        if (aboutCentroid)
            to.ScaleAbout(scale, centroid);
        else
            to.Scale(scale);
    });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mSelected)
            continue;
        ps.mLine = ps.mLine * scale;
        if (aboutCentroid)
        {
            ps.mPosition = centroid + (ps.mPosition - centroid) * scale;
            ps.mGravityToPointPoint = centroid + (ps.mGravityToPointPoint - centroid) * scale;
        }
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        if (!light.mSelected)
            continue;
        if (aboutCentroid)
            light.mPosition = centroid + (light.mPosition - centroid) * scale;
        // A radius is a single number, so it takes the mean of the two factors: a scale of (2, 1)
        // makes it 1.5 times as large.
        light.SetRadius(light.mRadius * (scale.mX + scale.mY) * 0.5f);
        light.MarkChanged();
    }
    // Only an entry's position takes part in scaling, so there is nothing to do for entries when
    // the items stay in place.
    if (mRuntime.mActivity && aboutCentroid)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
            if (entries.data[i]->mSelected)
            {
                entries.data[i]->mPosition = centroid + (entries.data[i]->mPosition - centroid) * scale;
                entries.data[i]->MarkChanged();
            }
    }
    ForFramePoints(mSelection, [&](const VectorF& p) { return centroid + (p - centroid) * scale; });
}

// Carries the selection from one rectangle to another, both read in axes turned by the camera's
// angle. from must have a width and a height, because the light radii divide by both.
void SceneTransforms::ScaleSelectedRect(const RectF& from, const RectF& to, const Angle& camera)
{
    const float angle = camera.GetAngleRadians();
    ForSelectedTOs([&](TO& object) { object.RemapRect(from, to, angle); });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
        if (pss.data[i]->mSelected)
            pss.data[i]->MapBetweenRects(from, to, camera);
    const VectorF fromSize = from.GetSize(), toSize = to.GetSize();
    // The mean of the two side ratios, as in ScaleSelected: going from 100 x 100 to 200 x 100
    // gives (2 + 1) / 2 = 1.5.
    const float radiusScale = (toSize.mX / fromSize.mX + toSize.mY / fromSize.mY) * 0.5f;
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        if (!light.mSelected)
            continue;
        MapPointBetweenRects(light.mPosition, from, to, camera);
        light.SetRadius(light.mRadius * radiusScale);
        light.MarkChanged();
    }
    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
            if (entries.data[i]->mSelected)
            {
                MapPointBetweenRects(entries.data[i]->mPosition, from, to, camera);
                entries.data[i]->MarkChanged();
            }
    }
    // The point comes in by value because MapPointBetweenRects changes its argument in place; the
    // changed copy is what goes back into the frame.
    ForFramePoints(mSelection, [&](VectorF p) {
        MapPointBetweenRects(p, from, to, camera);
        return p;
    });
    mSelection.mFrameStartRect = to;
}

// The angle is in radians, in the sense of TurnedClockwiseBy. The centroid is read once before the
// first turn, so every item goes round the same point.
void SceneTransforms::RotateSelected(float angle, bool aboutCentroid)
{
    const VectorF centroid = GetSelectionCentroid();
    ForSelectedTOs([&](TO& to) { to.RotateAround(aboutCentroid ? centroid : to.GetCenter(), angle); });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mSelected)
            continue;
        if (aboutCentroid)
            ps.RotateAround(centroid, angle);
        else
        {
            // The system stays where it is, and only what it points with turns. The direction runs
            // against the sense of the angle, hence the minus: a line along (1, 0) turned by pi/2
            // points to (0, -1), which is the direction -pi/2. The start vector is updated once
            // the new direction is in place.
            ps.mLine = TurnedClockwiseBy(ps.mLine, angle);
            ps.mStartDirection -= angle;
            ps.UpdateStartMoveVector();
        }
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        if (light.mSelected)
            light.RotateAround(aboutCentroid ? centroid : light.mPosition, angle);
    }
    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (entry.mSelected)
                entry.RotateAround(aboutCentroid ? centroid : entry.mPosition, angle);
        }
    }
    // When each item turns about its own centre there is no common pivot for the frame, so its
    // points are left alone.
    if (aboutCentroid)
        ForFramePoints(mSelection, [&](const VectorF& p) { return centroid + TurnedClockwiseBy(p - centroid, angle); });
    mSelection.mSelectionChanged = true;
}

// Unlike RotateSelected it takes the pivot from the caller, who may keep it fixed through a whole
// drag, and it treats the orientation of activity entries separately from their place.
void SceneTransforms::RotateSelectedAround(const VectorF& pivot, float angle, bool turnByGravity)
{
    ForSelectedTOs([&](TO& to) { to.RotateAround(pivot, angle); });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
        if (pss.data[i]->mSelected)
            pss.data[i]->RotateAround(pivot, angle);
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mSelected)
            mLists.mLights.GetAt(i)->RotateAround(pivot, angle);
    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (!entry.mSelected)
                continue;
            // Has to be read before RotateAround, which moves the entry away from it.
            const VectorF from = entry.mPosition;
            entry.RotateAround(pivot, angle);
            // The turn is given back: without the flag the entry keeps its
            // orientation, with it it follows the change of gravity.
            const float back = turnByGravity ? mFields.GetGravityAngleAtPoint(from) -
                                                   mFields.GetGravityAngleAtPoint(entry.mPosition)
                                             : angle;
            entry.SetOrientation(entry.mOrientation + back);
        }
    }
    ForFramePoints(mSelection, [&](const VectorF& p) { return pivot + TurnedClockwiseBy(p - pivot, angle); });
}

void SceneTransforms::FlipSelectedX(bool aboutCentroid, float cameraAngle)
{
    FlipSelected(false, aboutCentroid, cameraAngle);
}

void SceneTransforms::FlipSelectedY(bool aboutCentroid, float cameraAngle)
{
    FlipSelected(true, aboutCentroid, cameraAngle);
}

// With aboutCentroid the arrangement is mirrored as a whole, so items can change sides; without it
// each is mirrored on the spot. The camera angle sets the axes, so the flip follows the view and
// not the world. Angle and the plain radians carry the same value, for callees that take one or
// the other.
void SceneTransforms::FlipSelected(bool vertical, bool aboutCentroid, float cameraAngle)
{
    const VectorF centroid = GetSelectionCentroid();
    const Angle axis = Angle::FromRadians(cameraAngle);
    ForSelectedTOs([&](TO& to) {
        const VectorF pivot = aboutCentroid ? centroid : to.GetCenter();
        vertical ? to.FlipY(pivot, cameraAngle) : to.FlipX(pivot, cameraAngle);
    });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mSelected)
            continue;
        const VectorF pivot = aboutCentroid ? centroid : ps.mPosition;
        vertical ? ps.MirrorYAroundPoint(pivot, axis) : ps.MirrorXAroundPoint(pivot, axis);
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        if (!light.mSelected)
            continue;
        const VectorF pivot = aboutCentroid ? centroid : light.mPosition;
        vertical ? light.MirrorYAround(pivot, axis) : light.MirrorXAround(pivot, axis);
    }
    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (!entry.mSelected)
                continue;
            const VectorF pivot = aboutCentroid ? centroid : entry.mPosition;
            vertical ? entry.MirrorAcross(pivot, cameraAngle) : entry.MirrorAlong(pivot, cameraAngle);
        }
    }
    mSelection.mSelectionChanged = true;
}

// The frame keeps four world points for each edge, while a curve keeps its handles relative to
// their ends. Points at x = 0, 10, 20 and 30 become a start of 0, a start handle of 10, an end
// handle of 20 - 30 = -10 and an end of 30. Corner k is therefore point k * 4.
TOQuad SceneTransforms::FrameQuad(const BezierFrame& frame)
{
    TOQuad quad;
    for (int32_t k = 0; k < 4; ++k)
    {
        const VectorF* p = &frame.mPoints[k * 4];
        BezierCurve& e = quad.mEdges[k];
        e.mStart = p[0];
        e.mStartHandle = p[1] - p[0];
        e.mEndHandle = p[2] - p[3];
        e.mEnd = p[3];
    }
    // The edges were written directly, so the quad has to be told that anything it derived from
    // them is out of date.
    quad.mDirty = true;
    return quad;
}

// The inverse of FrameQuad: adding the ends back to the handles gives the same world points again,
// up to rounding.
void SceneTransforms::StoreFrame(BezierFrame& frame, const TOQuad& quad)
{
    for (int32_t k = 0; k < 4; ++k)
    {
        const BezierCurve& e = quad.mEdges[k];
        VectorF* p = &frame.mPoints[k * 4];
        p[0] = e.mStart;
        p[1] = e.mStart + e.mStartHandle;
        p[2] = e.mEnd + e.mEndHandle;
        p[3] = e.mEnd;
    }
}

// Starts a bend: the frame becomes the undeformed rectangle and each selected item stores where it
// stands. ApplyFrameDeformation works from this stored state, so repeated drags do not pile up on
// each other. An item selected after this call has no start state from it, so a changed selection
// needs a new call.
void SceneTransforms::BeginFrameEdit(SceneLists& lists, SceneRuntime& runtime, SceneTerrain& terrain,
                                     SelectionInfo& selection, const RectF& rect)
{
    selection.mFrameRect = rect;
    TOQuad quad;
    quad.SetRect(rect);
    StoreFrame(selection.mFrame, quad);
    // Until this is set PickFramePoint finds no grip.
    selection.mFrameValid = true;
    DefaultMan<TO>& tos = terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected)
            tos.data[i]->BackupQuad();
    DefaultMan<PS>& pss = lists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mSelected)
            continue;
        // Every value the bend may change is stored, the gravity point and the direction included,
        // because placing the system again starts from these and not from the current ones.
        ps.mDragAnchorPosition = ps.mPosition;
        ps.mDragAnchorGravityPoint = ps.mGravityToPointPoint;
        ps.mDragAnchorLine = ps.mLine;
        ps.mDragAnchorDirection = ps.mStartDirection;
    }
    for (int32_t i = 0; i < lists.mLights.GetCount(); ++i)
    {
        Light& light = *lists.mLights.GetAt(i);
        if (!light.mSelected)
            continue;
        light.mDeformStartPosition = light.mPosition;
        light.mDeformStartAngle = light.mSpotLightAngle;
    }
    if (runtime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = runtime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
            if (entries.data[i]->mSelected)
                entries.data[i]->mFrameStartPosition = entries.data[i]->mPosition;
    }
}

// Tests the terrain objects first and changes them only when each of them accepts the bent frame.
// If the third of three refuses, the first two have not been touched, and neither have systems,
// lights or entries. MoveFramePoint relies on this when it puts back only the frame points.
bool SceneTransforms::ApplyFrameDeformation()
{
    TOQuad quad = FrameQuad(mSelection.mFrame);
    const RectF& rect = mSelection.mFrameRect;
    DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSelected && !tos.data[i]->TestRemapFromBackup(quad, rect))
            return false;
    ForSelectedTOs([&](TO& to) { to.RemapFromBackup(quad, rect); });
    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
        if (pss.data[i]->mSelected)
            pss.data[i]->PlaceFromDragAnchor(quad, rect);
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mSelected)
            mLists.mLights.GetAt(i)->DeformByQuad(quad, rect);
    if (mRuntime.mActivity)
    {
        // Entries have no shape to bend: their start point follows the
        // frame's corners bilinearly.
        const VectorF c0 = quad.mEdges[0].mStart, c1 = quad.mEdges[1].mStart;
        const VectorF c2 = quad.mEdges[2].mStart, c3 = quad.mEdges[3].mStart;
        Activity& activity = *mRuntime.mActivity;
        for (int32_t i = 0; i < activity.mBlueprints.count; ++i)
        {
            ActivityBlueprint* entry = activity.mBlueprints.data[i];
            if (!entry->mSelected)
                continue;
            // The place in the start rectangle, as fractions, gives the weights of the corners:
            // (0.5, 0.5) takes a quarter of each, (1, 0) lands exactly on c1. The weights add up
            // to 1, so an unbent frame leaves the entry where it started. The handles of the edges
            // have no influence.
            const VectorF r = rect.GetRelativePositionOrZero(entry->mFrameStartPosition);
            entry->mPosition = c0 * ((1.0f - r.mX) * (1.0f - r.mY)) + c1 * (r.mX * (1.0f - r.mY)) +
                               c2 * (r.mX * r.mY) + c3 * ((1.0f - r.mX) * r.mY);
            entry->MarkChanged();
            // Comes after the new position is set, so that the activity sees the entry at its new
            // place.
            activity.OnBlueprintChanged(entry);
        }
    }
    return true;
}

// The radius is in world units. The result is a grip number as MoveFramePoint takes it, or -1 when
// no frame edit has begun.
int32_t SceneTransforms::PickFramePoint(const VectorF& world, float radius) const
{
    if (!mSelection.mFrameValid)
        return -1;
    return FrameQuad(mSelection.mFrame).HitTestGrip(world, radius);
}

bool SceneTransforms::MoveFramePoint(int32_t point, const VectorF& offset)
{
    // A copy of the points is enough to go back, since a refused deformation has changed nothing
    // else. A grip the quad will not drag ends the call before the frame is written.
    const BezierFrame before = mSelection.mFrame;
    TOQuad quad = FrameQuad(mSelection.mFrame);
    if (!quad.DragGrip(point, offset))
        return false;
    StoreFrame(mSelection.mFrame, quad);
    if (ApplyFrameDeformation())
        return true;
    mSelection.mFrame = before;
    return false;
}

int32_t SceneTransforms::PickSelectedTOFramePoint(const VectorF& pointerView)
{
    const LayerList& layers = mLists.mLayers;
    DefaultMan<TO>& tos = mTerrain.mTOs;
    int32_t result = -1;
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& to = *tos.data[i];
            if (to.mLayer != layer || !to.mSelected)
                continue;
            // Objects with mParalTex are tested in the coordinates of layer 0, whatever their own
            // layer. MoveSelectedTOFramePoint chooses the layer by the same rule; the two must
            // agree, or the grip would not follow the pointer.
            const int32_t own = to.mParalTex ? 0 : layer;
            const Layer* l = layers.GetLayer(own);
            if (!l)
                continue;
            const VectorF view = l->mViewRect.GetSize();
            // The reach is a share of what the layer shows, so it covers about the same distance
            // on the screen at any zoom: a view of 100 x 60 units gives 0.008 * 160 = 1.28 units.
            result = to.mQuad.HitTestGrip(layers.ApplyLayerTransform(pointerView, own), 0.008f * (view.mX + view.mY));
            // The flash restarts only when the grip changes; resetting it on each call would hold
            // it at its first frame while the pointer rests.
            if (result != to.mSelectedGrip)
            {
                to.mSelectedGrip = result;
                to.mFlashFrames = 0;
            }
        }
    return result;
}

// Works on the list's current object alone, not on the whole selection, and that index may be out
// of range when there is none. A zero offset stops before the drag, so heating and zones are not
// disturbed by a pointer that has not moved.
void SceneTransforms::MoveSelectedTOFramePoint(const VectorF& offsetView)
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    if (tos.selected < 0 || tos.selected >= tos.count)
        return;
    TO& to = *tos.data[tos.selected];
    const VectorF offset = mLists.mLayers.ScaleRotateByLayer(offsetView, to.mParalTex ? 0 : to.mLayer);
    if (offset != VectorF() && to.DragSelectedGrip(offset))
        AfterTOChange(to);
}

// Adds the object to the terrain list and the scene but not to a layer. The caller still has to
// set mLayer, pass it to the layers' AddTO and finish with AfterTOChange, as the three callers
// here do. Null when the terrain gives no object.
TO* SceneTransforms::NewTO()
{
    TO* to = mTerrain.AddTO();
    if (!to)
        return nullptr;
    PutInScene(*to, mNames);
    // The counter goes up with every object made here, so no two of them get the same number from
    // it.
    to->mSceneId = mMode.mNextEditId++;
    to->SetPhysicsMaterialName(to->mPhysicsMaterialName);
    return to;
}

namespace {

// The object becomes the only selected one and the list's current one.
void SelectOnly(DefaultMan<TO>& tos, const TO* only)
{
    // The object must be in the list already: otherwise everything is deselected and the current
    // index keeps its old value. The counts in SelectionInfo are not touched here.
    for (int32_t i = 0; i < tos.count; ++i)
    {
        tos.data[i]->mSelected = tos.data[i] == only;
        if (tos.data[i] == only)
        {
            tos.data[i]->mFlashFrames = 0;
            tos.selected = i;
        }
    }
}

}  // namespace

// The texture is chosen before the object is made, so a failure there leaves no blank object in
// the terrain list.
bool SceneTransforms::AddNewTOAtPointer(const VectorF& pointerWorld)
{
    if (!gTextureMan)
        return false;
    const std::u16string texture = gTextureMan->PickLibraryTexture();
    if (texture.empty())
        return false;
    TO* to = NewTO();
    if (!to)
        return false;
    LayerList& layers = mLists.mLayers;
    // The list's selection is a position; the object takes that layer's index.
    const int32_t selected = layers.mLayers.selected;
    to->mLayer = selected >= 0 && selected < layers.mLayers.count ? layers.mLayers.data[selected]->mIndex : 0;
    to->mName = WStringToString(texture);
    to->mTextureFileName = texture;
    to->SetTexture(to->ResolveTexturePath(), true);
    // The pointer is given in layer 0's world, so it goes back to the view and from there into the
    // layer of the object; otherwise the object would appear beside the pointer on layers with
    // another parallax.
    const VectorF at = layers.ApplyLayerTransform(layers.InvertLayerTransform(pointerWorld, 0), to->mLayer);
    to->Move(at - to->GetQuadBounds().GetCenter());
    const SLVConfig* options = gSLVOptions;
    const VectorF sizeMin = options ? options->mTOsPlacingSizeMin : VectorF(100, 100);
    const VectorF sizeMax = options ? options->mTOsPlacingSizeMax : VectorF(100, 100);
    // One random number serves both axes, so sizes lie on the line between the two bounds. The
    // bounds are percentages: from (50, 50) to (150, 100) with a blend of 0.5 gives (100, 75), a
    // scale of (1, 0.75). Scaling about the point the object was centred on keeps it there.
    const float blend = mStep.mRandom.GetRandom();
    to->ScaleAbout((sizeMin + (sizeMax - sizeMin) * blend) * 0.01f, at);
    const float turnMin = options ? options->mTOsPlacingOrientationMin : 0.0f;
    const float turnMax = options ? options->mTOsPlacingOrientationMax : 0.0f;
    const float degrees = turnMin + (turnMax - turnMin) * mStep.mRandom.GetRandom();
    // The settings are in degrees and the factor is pi / 180, so 90 becomes about 1.5708. The
    // camera's angle is subtracted, which makes the turn depend on how the view is turned.
    to->RotateAround(at, degrees * 0.017453292f - mEditCamera.mOrientationAngle.GetAngleRadians());
    SelectOnly(mTerrain.mTOs, to);
    layers.AddTO(to);
    AfterTOChange(*to);
    return true;
}

// Copies an object into this scene, possibly from another one with its own set of layers. Nothing
// is selected; the caller gets the copy, or null when there is no source or no object could be
// made.
TO* SceneTransforms::AddTOCopy(const TO* source, const std::string& name, const LayerList* sourceLayers)
{
    if (!source)
        return nullptr;
    TO* to = NewTO();
    if (!to)
        return nullptr;
    // CopyFrom takes over the source's values, so the new object's own number is set aside and put
    // back afterwards; the name too is set only after the copy.
    const int32_t id = to->mSceneId;
    to->CopyFrom(*source, VectorF());
    to->mName = name;
    to->mSceneId = id;
    const LayerList& layers = mLists.mLayers;
    // Without the source's layers only the index can be matched: layer 7 in a scene whose highest
    // is 3 becomes 3. With them the layer is looked up by parallax factor, and the clamped index
    // remains if that gives no existing layer.
    int32_t layer = std::clamp(source->mLayer, layers.mLowest, layers.mHighest);
    if (sourceLayers)
        if (const Layer* own = sourceLayers->GetLayer(source->mLayer))
        {
            const int32_t nearest = layers.FindLayerByParallax(layer, own->mParallaxFactor);
            if (layers.GetLayer(nearest))
                layer = nearest;
        }
    to->mLayer = layer;
    mLists.mLayers.AddTO(to);
    mTerrain.mTOOrderChanged = true;
    AfterTOChange(*to);
    return to;
}

// The point is taken as a world point of layer 0, where the object is put, so it needs no
// conversion between layers.
void SceneTransforms::CreateMetaMapTO(const std::u16string& texture, const VectorF& point)
{
    if (texture.empty())
        return;
    TO* to = NewTO();
    if (!to)
        return;
    to->mTextureFileName = texture;
    to->SetTexture(to->ResolveTexturePath(), true);
    to->Move(point - to->GetQuadBounds().GetCenter());
    to->mLayer = 0;
    to->mMetaMap = true;
    // The zone is named after the texture, cleaned and cut to at most 32 characters.
    to->mZoneName = MakeCleanName(WStringToString(texture)).substr(0, 32);
    SelectOnly(mTerrain.mTOs, to);
    mLists.mLayers.AddTO(to);
    mTerrain.mTOOrderChanged = true;
    AfterTOChange(*to);
}

// Searches from the end and stops at the first match, so one call removes at most one object.
void SceneTransforms::DeleteMetaMapTO(const std::u16string& texture)
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
        if (tos.data[i]->mTextureFileName == texture)
        {
            // Asked before the deletion, because the object cannot be read after it; for the same
            // reason it leaves its layer first. The zones are refreshed last, when the list no
            // longer holds it.
            const bool zone = tos.data[i]->IsZone();
            mLists.mLayers.RemoveTO(tos.data[i]);
            mTerrain.DeleteTO(i);
            if (zone)
                mFields.OnZonesChanged();
            return;
        }
}

// Puts the bar to the right of the selection, level with the middle of the edge between corners 1
// and 2. While the frame is edited, the corners can reach beyond that edge, so the rightmost of
// them counts too.
void SceneTransforms::PlaceTransformToolBar()
{
    const LayerList& layers = mLists.mLayers;
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    float x = 0.0f;
    bool hasFrame = false;
    if (mInput.mFrameEdit)
    {
        VectorF corners[4];
        // A single selected object is edited by its own quad, so its corners are used then;
        // otherwise those of the common frame, which are every fourth point.
        const TO* current = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
        if (mSelection.mTOCount == 1 && current)
            for (int32_t k = 0; k < 4; ++k)
                corners[k] = current->mQuad.GetCorner(k);
        else
            for (int32_t k = 0; k < 4; ++k)
                corners[k] = mSelection.mFrame.mPoints[k * 4];
        for (int32_t k = 0; k < 4; ++k)
        {
            const float cx = layers.InvertLayerTransform(corners[k], 0).mX;
            x = hasFrame ? std::max(x, cx) : cx;
            hasFrame = true;
        }
    }
    const VectorF edge = MainView((mSelection.mCorners[1] + mSelection.mCorners[2]) * 0.5f);
    x = hasFrame ? std::max(x, edge.mX) : edge.mX;
    const VectorF size = mEditCamera.mViewportSize;
    // From a fraction of the viewport to pixels, with a gap of 30: x = 0.5 in a viewport 800 wide
    // gives 430. Each button gets the same anchor below.
    mToolBar.mAnchor = VectorF(x * size.mX + 30.0f, edge.mY * size.mY);
    for (int32_t i = 0; i < mToolBar.count; ++i)
        mToolBar.data[i]->mOffset = mToolBar.mAnchor;
}

// The handle's reach is a square of 5 pixels to each side, measured on the screen so that it does
// not change with the zoom. In a viewport 1000 wide a difference of 0.004 is 4 pixels and still
// hits.
bool SceneTransforms::IsPointerAtHandle(const VectorF& world, const VectorF& pointerView) const
{
    const VectorF d = (MainView(world) - pointerView) * mEditCamera.mViewportSize;
    return std::fabs(d.mX) <= 5.0f && std::fabs(d.mY) <= 5.0f;
}

bool SceneTransforms::IsPointerNearEdge(const VectorF& a, const VectorF& b, const VectorF& pointerView) const
{
    const Layer* main = mLists.mLayers.GetLayer(0);
    // An edge without length has to go here, since its squared length is the divisor below.
    if (!main || a == b)
        return false;
    const VectorF pointer = mLists.mLayers.ApplyLayerTransform(pointerView, 0);
    const VectorF ab = b - a;
    // The pointer's foot on the line as a fraction from a to b. Beyond either end it is no hit,
    // which leaves the space past the corners to the corner handles.
    const float t = ((pointer - a).mX * ab.mX + (pointer - a).mY * ab.mY) / (ab.mX * ab.mX + ab.mY * ab.mY);
    if (!(t >= 0.0f && t <= 1.0f))
        return false;
    const VectorF nearest = a + ab * t;
    // 20 pixels converted into world units of layer 0: with 1000 pixels showing 500 units the
    // limit is 10. The squares are compared, which saves the root.
    const float limit = 20.0f / mEditCamera.mViewportSize.mX * main->mViewRect.GetSize().mX;
    return (pointer - nearest).GetLengthSquared() <= limit * limit;
}

// Later tests overwrite earlier ones, so the order is the priority: edges, then corners, then the
// body of the selection, then the tool bar. The tool and cursor are cleared first, so an early
// return leaves neither from the last call.
void SceneTransforms::UpdateTransformHover(const VectorF& pointerView)
{
    const EditInputState& in = mInput;
    SelectionInfo& s = mSelection;
    mCursorKind = 0;
    s.mHoverTool = ToolNone;
    if (in.mSubMode != 0)
        return;
    const bool anything = s.mTOCount + s.mLightCount + s.mPSCount + s.mActivityCount > 0;
    const bool selectionMods = in.mAddMod || in.mRemoveMod || in.mAltMod || in.mGroupMod || in.mGroupAltMod;
    int32_t hover = ToolNone;
    if (!in.mFrameEdit && !in.mAlt && anything && !s.mRectSelect && !in.mAddMod && !in.mRemoveMod)
    {
        const VectorF* c = s.mCorners;
        const struct
        {
            int32_t a, b, code;
        } edges[] = {{0, 1, ToolEdgeY1}, {1, 2, ToolEdgeX2}, {2, 3, ToolEdgeY2}, {3, 0, ToolEdgeX1}};
        for (const auto& e : edges)
            if (IsPointerNearEdge(c[e.a], c[e.b], pointerView))
                hover = e.code;
        const int32_t cornerCodes[4] = {ToolCornerX1Y1, ToolCornerX2Y1, ToolCornerX2Y2, ToolCornerX1Y2};
        for (int32_t k = 0; k < 4; ++k)
            if (IsPointerAtHandle(c[k], pointerView))
                hover = cornerCodes[k];
    }
    // A held key decides alone and the bar is not looked at. With several held, S comes before A
    // and A before D.
    if (anything && !selectionMods && !in.mAlt && (in.mKeyS || in.mKeyA || in.mKeyD))
        hover = in.mKeyS ? ToolScale : in.mKeyA ? ToolRotate : ToolMove;
    else if (!in.mShift && !in.mCtrl && !in.mAlt)
    {
        // The body of the selection wins over a handle's reach into it.
        if (s.mPointerOverSelection)
            hover = ToolOverSelection;
        if (s.mToolBarShown && s.mToolBarActive)
        {
            // One of the two switch buttons shows, the one of the current setting.
            const bool gravity = RotatesByGravity();
            // The visibility is set before the buttons are tested for the pointer, so that the
            // test meets the bar in its current state.
            if (ScreenButton* on = mToolBar.FindButton("move_g"))
                on->mVisible = gravity;
            if (ScreenButton* off = mToolBar.FindButton("move_n"))
                off->mVisible = !gravity;
            for (const ToolHover& h : HoverOrder)
                if (mToolBar.IsMouseOver(h.name))
                    hover = h.code;
        }
    }
    s.mHoverTool = hover;
    mCursorKind = CursorFor(hover, in.mShift, in.mCtrl, in.mAlt);
}

// The modifiers matter only over nothing or over the body of the selection; a tool keeps its own
// cursor. Opposite edges share one, and so do opposite corners. Over nothing, shift and ctrl
// together are tested before alt, so that the three-key case is not taken for shift with alt.
// Codes without a cursor of their own, such as the flips, give 0.
int32_t SceneTransforms::CursorFor(int32_t hover, bool shift, bool ctrl, bool alt)
{
    switch (hover)
    {
    case ToolNone:
        if (shift && ctrl)
            return alt ? 15 : 14;
        if (alt)
            return shift ? 11 : ctrl ? 12 : 13;
        return shift ? 1 : ctrl ? 2 : 0;
    case ToolOverSelection:
        return shift ? 1 : ctrl ? 2 : 3;
    case ToolMove:
    case ToolMoveGravity:
        return 3;
    case ToolScale:
        return 4;
    case ToolEdgeY2:
    case ToolEdgeY1:
        return 7;
    case ToolEdgeX1:
    case ToolEdgeX2:
        return 8;
    case ToolCornerX1Y2:
    case ToolCornerX2Y1:
        return 5;
    case ToolCornerX2Y2:
    case ToolCornerX1Y1:
        return 6;
    case ToolRotate:
        return 9;
    default:
        return 0;
    }
}

// Works from the rectangle at the start of the drag and the whole offset since then, so rounding
// does not add up. keep holds the proportions. The start needs a width and a height, as the
// factors divide by them. A tool that does not scale returns the rectangle unchanged.
RectF SceneTransforms::ScaledRect(const RectF& start, int32_t tool, const VectorF& d, bool keep)
{
    float x1 = start.mP1.mX, y1 = start.mP1.mY, x2 = start.mP2.mX, y2 = start.mP2.mY;
    const float w = x2 - x1, h = y2 - y1;
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    // Every side scaled by f about the point.
    auto about = [&](float fx, float fy, float px, float py) {
        x1 = px + (x1 - px) * fx;
        x2 = px + (x2 - px) * fx;
        y1 = py + (y1 - py) * fy;
        y2 = py + (y2 - py) * fy;
    };
    switch (tool)
    {
    case ToolScale:
        // Both sides move by the offset, hence the factor 2: a width of 100 with d.mX = 10 gives
        // 1.2, which moves each side out by 10 about the centre.
        about((w + 2.0f * d.mX) / w, (h + 2.0f * d.mY) / h, cx, cy);
        break;
    // The dragged side moves alone. With keep, the other axis grows by the same ratio about its
    // middle: a height of 50 dragged by 10 makes the width 1.2 times as large, half of it to each
    // side. The factor 1 leaves the side just moved as it is.
    case ToolEdgeY2:
        y2 += d.mY;
        if (keep)
            about((h + d.mY) / h, 1.0f, cx, cy);
        break;
    case ToolEdgeY1:
        y1 += d.mY;
        if (keep)
            about((h - d.mY) / h, 1.0f, cx, cy);
        break;
    case ToolEdgeX1:
        x1 += d.mX;
        if (keep)
            about(1.0f, (w - d.mX) / w, cx, cy);
        break;
    case ToolEdgeX2:
        x2 += d.mX;
        if (keep)
            about(1.0f, (w + d.mX) / w, cx, cy);
        break;
    // With keep, only the horizontal offset counts and sets both factors, while the opposite
    // corner stays fixed. On the x1 side a move to the left enlarges, hence the minus: a width of
    // 100 with d.mX = -20 gives 1.2. Without keep, the two sides meeting at the corner follow the
    // pointer separately.
    case ToolCornerX1Y2:
        if (keep)
            about((w - d.mX) / w, (w - d.mX) / w, x2, y1);
        else
            x1 += d.mX, y2 += d.mY;
        break;
    case ToolCornerX2Y2:
        if (keep)
            about((w + d.mX) / w, (w + d.mX) / w, x1, y1);
        else
            x2 += d.mX, y2 += d.mY;
        break;
    case ToolCornerX1Y1:
        if (keep)
            about((w - d.mX) / w, (w - d.mX) / w, x2, y2);
        else
            x1 += d.mX, y1 += d.mY;
        break;
    case ToolCornerX2Y1:
        if (keep)
            about((w + d.mX) / w, (w + d.mX) / w, x1, y2);
        else
            x2 += d.mX, y1 += d.mY;
        break;
    default:
        break;
    }
    return RectF(x1, y1, x2, y2);
}

}  // namespace SLV
