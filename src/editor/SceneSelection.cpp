/*
 * Decides which scene objects the editor has selected and sums that selection up for drawing and
 * transforms. A selection lives in marks on the objects and, for the lists, in one selected index;
 * some methods set only one of the two. Clicks go through PickAtPointer, which offers them to
 * activity entries, particle systems and lights before PickTOs, while other methods mark by
 * rectangle, group, texture or density. Changes to terrain objects raise mSelectionChanged. The
 * next UpdateSelectionBounds recounts the marks, rebuilds the bounds and, if that flag is up,
 * starts a new common frame.
 */
#include "editor/SceneSelection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "editor/DropFiles.h"
#include "editor/SceneTransforms.h"
#include "foundation/Drives.h"
#include "foundation/FolderPaths.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLayersEditing.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Grows a rectangle that is only valid once `has` is set.
void Extend(RectF& rect, bool& has, const RectF& add)
{
    // The first rectangle is copied, not merged, so whatever a fresh rect holds never gets into
    // the result.
    if (!has)
    {
        rect = add;
        has = true;
        return;
    }
    // Takes mP1 as the low corner and mP2 as the high one. (0,0)-(2,2) extended by (1,-1)-(3,1)
    // gives (0,-1)-(3,2).
    rect.mP1 = VectorF(std::min(rect.mP1.mX, add.mP1.mX), std::min(rect.mP1.mY, add.mP1.mY));
    rect.mP2 = VectorF(std::max(rect.mP2.mX, add.mP2.mX), std::max(rect.mP2.mY, add.mP2.mY));
}

void ExtendPoint(RectF& rect, bool& has, const VectorF& p)
{
    Extend(rect, has, RectF(p, p));
}

// The list's selected index, kept -1 for none.
template <typename List>
void Deselect(List& list)
{
    list.selected = -1;
}

}  // namespace

SceneSelection::SceneSelection(SceneCore& core, SceneTerrain& terrain, const Camera& editCamera,
                               const EditInputState& input, SelectionInfo& selection)
    : mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mLists(ListsOf(core)),
      mEditLists(BlueprintEditListsOf(core)),
      mTerrain(terrain),
      mEditCamera(editCamera),
      mInput(input),
      mSelection(selection)
{
}

// Shorthand that picks the needed parts out of an EditedScene; the camera is the edit camera,
// whose angle later defines the selection frame.
SceneSelection SceneSelection::Of(const EditedScene& scene)
{
    return SceneSelection(scene.core, scene.terrain, scene.cameras.mEditCamera, scene.editorState.mEditInput,
                          scene.editorState.mSelection);
}

// Searches from the end, so of several overlapping objects the one latest in the list wins.
// Returns -1 when the point hits none.
int32_t SceneSelection::GetMOIndexAtPoint(const VectorF& point) const
{
    for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
        if (mLists.mMOs.data[i]->IsPointInside(point))
            return i;
    return -1;
}

// A miss leaves the earlier selection alone. A hit also switches mBlueprintEditMOsOn off, since
// the index now refers to the scene's list and not to the blueprint editor's.
bool SceneSelection::SelectMOAtPoint(const VectorF& point)
{
    const int32_t index = GetMOIndexAtPoint(point);
    if (index < 0)
        return false;
    mLists.mMOs.selected = index;
    mMode.mBlueprintEditMOsOn = false;
    return true;
}

bool SceneSelection::SelectMO(MO* mo)
{
    // The scene's list is searched before the blueprint editor's, and the flag paired with each
    // list records where the object was found. A null mo fails the loop condition at once, so
    // nothing changes and false is returned.
    for (auto [list, blueprint] : {std::pair{&mLists.mMOs, false}, std::pair{&mEditLists.mBlueprintEditMOs, true}})
        for (int32_t i = 0; mo && i < list->count; ++i)
            if (list->data[i] == mo)
            {
                list->selected = i;
                mMode.mBlueprintEditMOsOn = blueprint;
                return true;
            }
    return false;
}

bool SceneSelection::SelectJoint(Joint* joint)
{
    if (!joint)
        return false;
    // The joint itself tells which list it belongs to, so only that list is searched. If it is not
    // found there, neither the index nor the mode flag changes.
    const bool blueprint = joint->mInBlueprintEditorList;
    JointList& list = blueprint ? mEditLists.mBlueprintEditJoints : mLists.mJoints;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == joint)
        {
            list.selected = i;
            mMode.mBlueprintEditJointsOn = blueprint;
            return true;
        }
    return false;
}

namespace {

// Writes the names as the text of a script array, in list order. A name that is empty after
// cleaning still gets an item, so that position i in the array stays index i in the list.
template <typename List>
std::string NamesInArray(const List& list)
{
    std::string out = "[";
    for (int32_t i = 0; i < list.count; ++i)
    {
        const std::string name = MakeCleanName(list.data[i]->mName);
        AppendJsArrayItem(out, name.empty() ? "(no name)" : name);
    }
    CloseJsArray(out);
    return out;
}

}  // namespace

std::string SceneSelection::GetAllMOsInArray() const
{
    return NamesInArray(mLists.mMOs);
}
std::string SceneSelection::GetAllJointsInArray() const
{
    return NamesInArray(mLists.mJoints);
}
std::string SceneSelection::GetAllPSsInArray() const
{
    return NamesInArray(mLists.mPSs.mPSs);
}

int32_t SceneSelection::GetNearestJointIndex(const VectorF& point) const
{
    int32_t best = -1;
    // Distances are squared, so 100 means a reach of 10 units. A joint at exactly 10 units still
    // counts: best < 0 lets the first one through without the strict comparison against bestSq.
    float bestSq = 100.0f;
    for (int32_t i = mLists.mJoints.count - 1; i >= 0; --i)
    {
        const float d = mLists.mJoints.data[i]->GetWorldPositionA().GetLengthSquaredTo(point);
        // From the end: an earlier joint wins only when strictly nearer.
        if (d <= 100.0f && (best < 0 || d < bestSq))
        {
            best = i;
            bestSq = d;
        }
    }
    return best;
}

// Returns the index, not a bool, so a miss is -1 and index 0 is a hit. A miss keeps the earlier
// selection.
int32_t SceneSelection::SelectJointAtPoint(const VectorF& point)
{
    const int32_t index = GetNearestJointIndex(point);
    if (index >= 0)
    {
        mLists.mJoints.selected = index;
        mMode.mBlueprintEditJointsOn = false;
    }
    return index;
}

int32_t SceneSelection::GetNearestPSIndex(const VectorF& point) const
{
    int32_t best = -1;
    float bestSq = 100.0f;
    const DefaultMan<PS>& list = mLists.mPSs.mPSs;
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        PS& ps = *list.data[i];
        const VectorF p = ps.GetPositionValue();
        // A system can be caught at its position, at the end of its line or at the end of its
        // start-move vector; the nearest of the three counts. With position (0,0), line (30,0) and
        // the pointer at (28,0) the squares are 784 and 4, so the line's end brings it within
        // reach.
        const float d = std::min({p.GetLengthSquaredTo(point), (p + ps.GetLine()).GetLengthSquaredTo(point),
                                  (p + ps.GetStartMoveVector()).GetLengthSquaredTo(point)});
        if (d < bestSq)
        {
            best = i;
            bestSq = d;
        }
    }
    return best;
}

// Sets the list's index only; the system's mSelected mark is left as it was. SetPSSelected is the
// method that sets the mark.
bool SceneSelection::SelectPSAtPoint(const VectorF& point)
{
    const int32_t index = GetNearestPSIndex(point);
    if (index < 0)
        return false;
    mLists.mPSs.mPSs.selected = index;
    mMode.mBlueprintEditPSsOn = false;
    return true;
}

// Searches the scene's list only and, unlike SelectPSAtPoint, does not touch mBlueprintEditPSsOn.
bool SceneSelection::SelectPS(PS* ps)
{
    DefaultMan<PS>& list = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == ps)
        {
            list.selected = i;
            return true;
        }
    return false;
}

bool SceneSelection::SetPSSelected(PS* ps, bool exclusive)
{
    if (!ps)
        return false;
    // Without exclusive only the mark is set and the list's index stays where it was. With it, the
    // clearing has to come first, because DeselectAllPSs resets both the marks and the index that
    // SelectPS then sets.
    if (exclusive)
    {
        DeselectAllPSs();
        SelectPS(ps);
    }
    ps->mSelected = true;
    return true;
}

void SceneSelection::DeselectAllPSs()
{
    DefaultMan<PS>& list = mLists.mPSs.mPSs;
    for (int32_t i = 0; i < list.count; ++i)
        list.data[i]->mSelected = false;
    Deselect(list);
}

// Goes through SetSelected instead of writing the mark, and calls it only for entries that are
// selected now. A scene without an activity has nothing to clear.
void SceneSelection::DeselectAllActivityBlueprints()
{
    if (!mRuntime.mActivity)
        return;
    DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
    for (int32_t i = 0; i < entries.count; ++i)
        if (entries.data[i]->mSelected)
            entries.data[i]->SetSelected(false);
}

// A null entry returns before anything is cleared, so the current selection survives. Otherwise
// the four kinds are cleared first and the entry is marked last, as the clearing would take its
// mark away too.
void SceneSelection::SelectOnlyActivityBlueprint(ActivityBlueprint* entry)
{
    if (!entry)
        return;
    DeselectAllTOs();
    DeselectAllActivityBlueprints();
    DeselectAllPSs();
    DeselectAllLights();
    entry->SetSelected(true);
}

// Marks or unmarks one object; an index out of range is ignored. The list's own selected index is
// not set here, so callers that want the object to be the current one set it themselves.
void SceneSelection::SelectTO(int32_t index, bool selected)
{
    if (index < 0 || index >= mTerrain.mTOs.count)
        return;
    TO& to = *mTerrain.mTOs.data[index];
    // The flash restarts only when the object goes from unselected to selected; selecting it again
    // leaves a running flash alone.
    if (selected && !to.mSelected)
        to.mFlashFrames = 0;
    to.mSelected = selected;
    mSelection.mSelectionChanged = true;
}

// Raises mSelectionChanged even when nothing was selected, so the next UpdateSelectionBounds takes
// the common frame afresh.
void SceneSelection::DeselectAllTOs()
{
    for (int32_t i = 0; i < mTerrain.mTOs.count; ++i)
        mTerrain.mTOs.data[i]->mSelected = false;
    mTerrain.mTOs.selected = -1;
    mSelection.mSelectionChanged = true;
}

void SceneSelection::DeselectAllLights()
{
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        mLists.mLights.GetAt(i)->mSelected = false;
    Deselect(mLists.mLights.mLights);
}

// Undoes the layer's transform to reach view coordinates and then applies the main layer's. The
// result is the main-layer point that shows at the same place in the view, which lets objects of
// different layers share one bounding box.
VectorF SceneSelection::ToMainLayer(const VectorF& point, int32_t layer) const
{
    return mLists.mLayers.ApplyLayerTransform(mLists.mLayers.InvertLayerTransform(point, layer), 0);
}

// Rebuilds the selection summary from the marks alone, so counts from an earlier call never add
// up. pointerView is in view coordinates. Two boxes grow side by side: bounds in the camera's
// frame for the outline, and own in the objects' own coordinates for the common frame.
void SceneSelection::UpdateSelectionBounds(const VectorF& pointerView)
{
    SelectionInfo& s = mSelection;
    s.mPointerOverSelection = false;
    s.mTOCount = s.mLightCount = s.mPSCount = s.mActivityCount = 0;
    s.mHiddenSelected = false;
    s.mCameraAngle = mEditCamera.mOrientationAngle;
    const Angle angle = s.mCameraAngle;
    // With an unturned camera (sine 0, cosine 1) the turning is skipped, and the objects' plain
    // bounds can be used directly.
    const bool rotated = angle.mSinAngle != 0.0f || angle.mCosAngle != 1.0f;
    // The frame of the camera: world points turned right by its angle.
    auto frame = [&](const VectorF& p) { return rotated ? p.GetRotatedRight(angle) : p; };
    auto frameRect = [&](const RectF& r) {
        RectF out;
        bool has = false;
        // All four corners are needed, because after a turn any of them can become the extreme
        // one. A square of side 2 turned by 45 degrees needs a box about 2.83 wide.
        for (const VectorF& c : {r.mP1, r.GetX2Y1(), r.mP2, r.GetX1Y2()})
            ExtendPoint(out, has, frame(c));
        return out;
    };
    const LayerList& layers = mLists.mLayers;
    const VectorF pointerMain = layers.ApplyLayerTransform(pointerView, 0);

    RectF bounds;
    bool has = false;
    RectF own;  // the objects' own bounds, for the common frame
    bool hasOwn = false;

    // Terrain objects, layer by layer from the lowest, each layer's from the last.
    DefaultMan<TO>& tos = mTerrain.mTOs;
    // The first selected object met in the walk below, which replaces the list's index if the
    // current object is no longer selected.
    int32_t firstMet = -1;
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
    {
        // Objects whose layer does not exist are neither counted nor measured.
        if (!layers.GetLayer(layer))
            continue;
        const VectorF pointerInLayer = layers.ApplyLayerTransform(pointerView, layer);
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& to = *tos.data[i];
            if (to.mLayer != layer || !to.mSelected)
                continue;
            // Layers are walked upwards, so the first object counted gives the lowest layer and
            // the last one the highest. Objects in layers -1 and 2 give mFirstLayer -1 and
            // mLastLayer 2.
            if (s.mTOCount++ == 0)
                s.mFirstLayer = layer;
            s.mLastLayer = layer;
            if (firstMet < 0)
                firstMet = i;
            s.mHiddenSelected |= to.mOutsideGrid;
            // A parallax-textured object is drawn as if in the main layer.
            auto carry = [&](const VectorF& p) { return to.mParalTex ? p : ToMainLayer(p, layer); };
            // Under a turned camera the outline's own points give a tighter box than the turned
            // corners of its bounds would. Unturned, or for an outline without points, the four
            // corners of mOutlineBounds serve.
            if (rotated && to.mOutline.mPoints.count > 0)
                for (int32_t k = 0; k < to.mOutline.mPoints.count; ++k)
                    ExtendPoint(bounds, has, frame(carry(to.mOutline.mPoints.data[k])));
            else
            {
                const RectF& b = to.mOutlineBounds;
                for (const VectorF& c : {b.mP1, b.GetX2Y1(), b.mP2, b.GetX1Y2()})
                    ExtendPoint(bounds, has, frame(carry(c)));
            }
            Extend(own, hasOwn, to.mOutlineBounds);
            // One hit is enough, so the outline test is skipped from then on.
            if (!s.mPointerOverSelection)
                s.mPointerOverSelection = to.IsPointInside(to.mParalTex ? pointerMain : pointerInLayer);
        }
    }
    // Keeps the list's index on a selected object. An index that is still selected stays; one that
    // lost its mark moves to firstMet; one out of range moves to the first selected object in list
    // order. With 1 and 5 selected in one layer, a deselected 3 gives 5, while -1 gives 1.
    if (s.mTOCount == 0)
        tos.selected = -1;
    else if (tos.selected >= 0 && tos.selected < tos.count && !tos.data[tos.selected]->mSelected)
        tos.selected = firstMet;
    else if (tos.selected < 0 || tos.selected >= tos.count)
        for (int32_t i = 0; i < tos.count; ++i)
            if (tos.data[i]->mSelected && layers.GetLayer(tos.data[i]->mLayer))
            {
                tos.selected = i;
                break;
            }

    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        Light& light = *mLists.mLights.GetAt(i);
        // A light left out of the scene keeps its mark but counts for neither the summary nor the
        // bounds.
        if (!light.mIncludeInScene || !light.mSelected)
            continue;
        ++s.mLightCount;
        // The light works out its turned box itself; own takes the unturned one in either case.
        const RectF lit = light.ComputeBounds();
        Extend(bounds, has, rotated ? light.GetRotatedBounds(angle) : lit);
        Extend(own, hasOwn, lit);
        s.mPointerOverSelection |= light.IsPointLit(pointerMain);
    }

    DefaultMan<PS>& pss = mLists.mPSs.mPSs;
    // The systems' rotated bounds turn left; the camera frame turns right.
    const Angle back(-angle.mSinAngle, angle.mCosAngle);
    for (int32_t i = 0; i < pss.count; ++i)
    {
        PS& ps = *pss.data[i];
        if (!ps.mIncludeInScene || !ps.mSelected)
            continue;
        ++s.mPSCount;
        const RectF drawn = ps.GetEditorBounds();
        Extend(bounds, has, rotated ? ps.GetEditorBoundsRotated(back) : drawn);
        Extend(own, hasOwn, drawn);
        // The pointer is carried into the system's layer and has to lie within 1 unit of its
        // position on both axes, a square of side 2. PickAtPointer and SelectGroupAtPointer use
        // the same square.
        const VectorF d = layers.ApplyLayerTransform(pointerView, ps.mLayer) - ps.GetPositionValue();
        s.mPointerOverSelection |= std::fabs(d.mX) <= 1.0f && std::fabs(d.mY) <= 1.0f;
    }

    if (mRuntime.mActivity)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            if (!entry.mSelected)
                continue;
            ++s.mActivityCount;
            const RectF placed = entry.GetBounds();
            if (!rotated)
                Extend(bounds, has, placed);
            else if (!(placed == RectF()))
                Extend(bounds, has, frameRect(placed));
            Extend(own, hasOwn, placed);
            s.mPointerOverSelection |= placed.Contains(pointerMain);
        }
    }

    // The box gets 0.2 on every side, so 1 to 3 becomes 0.8 to 3.2, and its corners are turned
    // left again into world space, in order around the box. With nothing selected, mBounds and
    // mCorners keep their earlier values, so read them together with the counts.
    if (has)
    {
        const VectorF margin(0.2f, 0.2f);
        s.mBounds = RectF(bounds.mP1 - margin, bounds.mP2 + margin);
        const RectF& b = s.mBounds;
        const VectorF corners[4] = {b.mP1, b.GetX2Y1(), b.mP2, b.GetX1Y2()};
        for (int k = 0; k < 4; ++k)
            s.mCorners[k] = rotated ? corners[k].GetRotatedLeft(angle) : corners[k];
    }
    // A lone terrain object does not use the common frame, but a single light, particle system or
    // activity entry does.
    s.mUseCommonFrame =
        mInput.mFrameEdit && (s.mTOCount > 1 || s.mLightCount > 0 || s.mPSCount > 0 || s.mActivityCount > 0);
    // The frame is started once per change and not on every call, which would throw away a frame
    // being edited. It comes after the counts and the list's index are settled, as the whole
    // summary is passed on. The margin of 0.01 keeps the frame from having no width or height.
    if (s.mSelectionChanged)
    {
        if (hasOwn)
        {
            const VectorF margin(0.01f, 0.01f);
            SceneTransforms::BeginFrameEdit(mLists, mRuntime, mTerrain, s, RectF(own.mP1 - margin, own.mP2 + margin));
        }
        s.mSelectionChanged = false;
    }
}

// Clears the marks of lights, particle systems and activity entries whose kind is locked or not
// shown. Terrain objects are not touched, since their locking and showing go by layer.
void SceneSelection::DropHiddenOrLockedSelection()
{
    const DrawOptions& options = mRuntime.mDrawOptions;
    if (options.mSceneEditLockLights || !options.mSceneEditShowLights)
        for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
            mLists.mLights.GetAt(i)->mSelected = false;
    if (options.mSceneEditLockPSs || !options.mSceneEditShowPSs)
    {
        DefaultMan<PS>& pss = mLists.mPSs.mPSs;
        for (int32_t i = 0; i < pss.count; ++i)
            pss.data[i]->mSelected = false;
    }
    if (options.mSceneEditLockBPs || !options.mSceneEditShowBPs)
        DeselectAllActivityBlueprints();
}

}  // namespace SLV

namespace SLV {

namespace {

// One kind of the pick (activity entries, PSs, lights): the walk from the
// first selected object backwards around the list. Returns 1 when the kind
// took the click, 0 when the next kind is tried.
template <typename Selected, typename Under, typename Mark>
bool PickKind(int32_t count, Selected selected, Under under, Mark mark, bool add, bool remove, bool& changed)
{
    if (count <= 0)
        return false;
    // With nothing selected the walk starts at index 0, and its second step goes to the last
    // object.
    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i)
        if (selected(i))
        {
            start = i;
            break;
        }
    int32_t found = -1;
    for (int32_t step = 0; step < count; ++step)
    {
        // Adding count keeps the left side of % from going negative. With 5 objects and start 1
        // the order is 1, 0, 4, 3, 2.
        const int32_t i = (start - step + count) % count;
        const bool isUnder = under(i);
        const bool isSelected = selected(i);
        if (add || remove)
        {
            // An add looks for an unselected object under the pointer and a remove for a selected
            // one. The first match is changed and ends the pick, so one click changes one object.
            if (isUnder && isSelected == remove)
            {
                mark(i, add);
                changed = true;
                return true;
            }
            continue;
        }
        // Repeated plain clicks step through overlapping objects. With 0, 1 and 2 all under the
        // pointer and 2 selected, step 0 unmarks 2 and step 1 marks 1; the next click starts at 1
        // and marks 0, the one after that marks 2.
        if (found < 0 && isUnder && !isSelected)
        {
            mark(i, true);
            found = i;
            changed = true;
        }
        else if (isSelected && (found >= 0 || isUnder))
        {
            mark(i, false);
            changed = true;
        }
    }
    if (add || remove)
        return false;
    if (found >= 0)
        return true;
    // Nothing new was found here, so this kind gives up its remaining marks and lets the next kind
    // try the click. changed tells the caller about the dropped marks, as the return value does
    // not.
    for (int32_t i = 0; i < count; ++i)
        if (selected(i))
        {
            mark(i, false);
            changed = true;
        }
    return false;
}

}  // namespace

// alt reaches into locked layers but not into hidden ones. A layer number without a layer takes no
// picks.
bool SceneSelection::LayerTakesPicks(int32_t layer, bool alt) const
{
    const Layer* l = mLists.mLayers.GetLayer(layer);
    return l && l->mVisible && (!l->mLocked || alt);
}

// Parallax-textured objects are tested in the main layer, the same rule UpdateSelectionBounds
// follows. Layer visibility and locks are not looked at; callers ask LayerTakesPicks for that.
bool SceneSelection::IsTOUnder(const TO& to, const VectorF& pointerView) const
{
    return to.IsPointInside(mLists.mLayers.ApplyLayerTransform(pointerView, to.mParalTex ? 0 : to.mLayer));
}

// Offers the click to one kind after another and stops at the first that takes it. Kinds that are
// hidden or locked are passed over and keep their marks, unless a plain click is taken by another
// kind.
bool SceneSelection::PickAtPointer(const VectorF& pointerView, bool add, bool remove, bool alt)
{
    const DrawOptions& options = mRuntime.mDrawOptions;
    const VectorF pointerMain = mLists.mLayers.ApplyLayerTransform(pointerView, 0);
    bool changed = false;
    enum Kind { Entries, Systems, Lights };
    // Clears the kinds other than the one that took a plain click. PickKind has already dealt with
    // the marks of the kept kind.
    auto deselectOthers = [&](Kind keep) {
        DeselectAllTOs();
        mTerrain.mTOs.selected = -1;
        if (keep != Entries)
            DeselectAllActivityBlueprints();
        if (keep != Systems)
            DeselectAllPSs();
        if (keep != Lights)
            DeselectAllLights();
    };

    if (mRuntime.mActivity && options.mSceneEditShowBPs && !options.mSceneEditLockBPs)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        if (PickKind(
                entries.count, [&](int32_t i) { return entries.data[i]->mSelected; },
                [&](int32_t i) { return entries.data[i]->GetBounds().Contains(pointerMain); },
                [&](int32_t i, bool on) { entries.data[i]->SetSelected(on); }, add, remove, changed))
        {
            // Adding or removing leaves the other kinds selected, so a selection can mix kinds.
            if (!add && !remove)
                deselectOthers(Entries);
            return true;
        }
    }
    if (options.mSceneEditShowPSs && !options.mSceneEditLockPSs)
    {
        DefaultMan<PS>& pss = mLists.mPSs.mPSs;
        if (PickKind(
                pss.count, [&](int32_t i) { return pss.data[i]->mIncludeInScene && pss.data[i]->mSelected; },
                [&](int32_t i) {
                    PS& ps = *pss.data[i];
                    if (!ps.mIncludeInScene)
                        return false;
                    const VectorF d =
                        mLists.mLayers.ApplyLayerTransform(pointerView, ps.mLayer) - ps.GetPositionValue();
                    return std::fabs(d.mX) <= 1.0f && std::fabs(d.mY) <= 1.0f;
                },
                [&](int32_t i, bool on) { pss.data[i]->mSelected = on; }, add, remove, changed))
        {
            if (!add && !remove)
                deselectOthers(Systems);
            return true;
        }
    }
    if (options.mSceneEditShowLights && !options.mSceneEditLockLights)
    {
        LightList& lights = mLists.mLights;
        if (PickKind(
                lights.GetCount(),
                [&](int32_t i) { return lights.GetAt(i)->mIncludeInScene && lights.GetAt(i)->mSelected; },
                [&](int32_t i) { return lights.GetAt(i)->mIncludeInScene && lights.GetAt(i)->IsPointLit(pointerMain); },
                [&](int32_t i, bool on) { lights.GetAt(i)->mSelected = on; }, add, remove, changed))
        {
            if (!add && !remove)
                deselectOthers(Lights);
            return true;
        }
    }
    // PickTOs stands on the left so that it runs even when changed is already true. changed then
    // still reports marks that the earlier kinds dropped.
    return PickTOs(pointerView, add, remove, alt) || changed;
}

// Tries the objects under the pointer, kind by kind, until one belongs to a group that can be
// selected. An object without a group does not stop the search; whatever lies after it gets its
// turn.
bool SceneSelection::SelectGroupAtPointer(const VectorF& pointerView, bool alt, SceneLayersEditing& groups)
{
    const DrawOptions& options = mRuntime.mDrawOptions;
    const VectorF pointerMain = mLists.mLayers.ApplyLayerTransform(pointerView, 0);
    // alt does two jobs: it adds the group to the selection and skips groups that are already
    // fully selected. Further alt clicks on the same spot can so reach another group of the same
    // object.
    auto trySelect = [&](int32_t editId) {
        const int32_t group = editId >= 0 ? groups.FindGroupOfObject(editId, alt) : -1;
        return group >= 0 && groups.GroupsSelect(group, alt);
    };
    if (mRuntime.mActivity && options.mSceneEditShowBPs && !options.mSceneEditLockBPs)
    {
        const DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = entries.count - 1; i >= 0; --i)
            if (entries.data[i]->GetBounds().Contains(pointerMain) && trySelect(entries.data[i]->mSceneID))
                return true;
    }
    if (options.mSceneEditShowPSs && !options.mSceneEditLockPSs)
    {
        const DefaultMan<PS>& pss = mLists.mPSs.mPSs;
        for (int32_t i = pss.count - 1; i >= 0; --i)
        {
            const PS& ps = *pss.data[i];
            if (!ps.mIncludeInScene)
                continue;
            const VectorF d = mLists.mLayers.ApplyLayerTransform(pointerView, ps.mLayer) - ps.GetPositionValue();
            if (std::fabs(d.mX) <= 1.0f && std::fabs(d.mY) <= 1.0f && trySelect(ps.mSceneID))
                return true;
        }
    }
    if (options.mSceneEditShowLights && !options.mSceneEditLockLights)
    {
        const LightList& lights = mLists.mLights;
        for (int32_t i = lights.GetCount() - 1; i >= 0; --i)
        {
            const Light& light = *lights.GetAt(i);
            if (light.mIncludeInScene && light.IsPointLit(pointerMain) && trySelect(light.mSceneID))
                return true;
        }
    }
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    const LayerList& layers = mLists.mLayers;
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
    {
        // Passes false and not alt, because alt means adding here; locked layers are left out in
        // either case.
        if (!LayerTakesPicks(layer, false))
            continue;
        for (int32_t i = tos.count - 1; i >= 0; --i)
            if (tos.data[i]->mLayer == layer && IsTOUnder(*tos.data[i], pointerView) && trySelect(tos.data[i]->mSceneId))
                return true;
    }
    return false;
}

bool SceneSelection::PickTOs(const VectorF& pointerView, bool add, bool remove, bool alt)
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    const LayerList& layers = mLists.mLayers;
    // The TOs in drawing order: layers from the lowest, each from its first TO.
    BasicArray<int32_t> order;
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
        if (layers.GetLayer(layer))
            for (int32_t i = 0; i < tos.count; ++i)
                if (tos.data[i]->mLayer == layer)
                    order.Add(i);
    if (order.count == 0)
        return false;

    int32_t noted = -1;  // position in order of the first selected TO under the pointer
    int32_t selectedCount = 0;
    int32_t onlySelected = -1;
    int32_t deselected = 0;
    // Gathers what the click starts from: how many are selected and which selected object lies
    // under the pointer. A plain click also drops the marks on the way, so this has to read them
    // before the picking below.
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
        for (int32_t k = order.count - 1; k >= 0; --k)
        {
            TO& to = *tos.data[order.data[k]];
            if (to.mLayer != layer || !to.mSelected)
                continue;
            ++selectedCount;
            onlySelected = order.data[k];
            if (noted < 0 && IsTOUnder(to, pointerView))
                noted = k;
            if (!add && !remove)
            {
                to.mSelected = false;
                ++deselected;
            }
        }
    // The return value counts dropped marks only from two upwards, while mSelectionChanged is
    // raised for a single one as well.
    bool changed = deselected >= 2;
    if (deselected > 0)
        mSelection.mSelectionChanged = true;

    if (add || remove)
    {
        // Goes from the last drawn object to the first and changes one object at most. Removing
        // works in any layer, while adding needs a layer that takes picks.
        for (int32_t k = order.count - 1; k >= 0; --k)
        {
            const int32_t index = order.data[k];
            TO& to = *tos.data[index];
            if (!IsTOUnder(to, pointerView))
                continue;
            if (remove && to.mSelected)
            {
                SelectTO(index, false);
                return true;
            }
            if (add && !to.mSelected && LayerTakesPicks(to.mLayer, alt))
            {
                SelectTO(index, true);
                tos.selected = index;
                return true;
            }
        }
        return changed;
    }

    // The search steps backwards from start. With 4 objects and none selected, start is 0 and the
    // order is 3, 2, 1, 0. If the only selected object is under the pointer at position 2, the
    // order is 1, 0, 3 and position 2 is left out, so the click moves on to another object.
    const int32_t start = selectedCount < 2 ? (noted >= 0 ? noted : 0) : order.count - 1;
    // The start is tried last, unless it is the one selected TO the click
    // leaves: else a TO alone under the pointer could never be picked.
    const int32_t steps = selectedCount < 2 && noted >= 0 ? order.count - 1 : order.count;
    for (int32_t step = 1; step <= steps; ++step)
    {
        const int32_t k = (start - step + order.count) % order.count;
        const int32_t index = order.data[k];
        TO& to = *tos.data[index];
        if (!LayerTakesPicks(to.mLayer, alt) || !IsTOUnder(to, pointerView))
            continue;
        SelectTO(index, true);
        tos.selected = index;
        return !(selectedCount == 1 && onlySelected == index);
    }
    return changed;
}

// Works in the camera's frame: rect is given in it, and the objects are turned right by
// cameraAngle before comparing. Terrain objects and lights must lie inside completely, while
// particle systems and activity entries need only their position inside.
bool SceneSelection::SelectInRect(const RectF& rect, const Angle& cameraAngle, bool add, bool remove)
{
    const LayerList& layers = mLists.mLayers;
    const DrawOptions& options = mRuntime.mDrawOptions;
    auto toFrame = [&](const VectorF& p) { return p.GetRotatedRight(cameraAngle); };
    auto inside = [](const RectF& outer, const RectF& inner) {
        return inner.mP1.mX >= outer.mP1.mX && inner.mP1.mY >= outer.mP1.mY && inner.mP2.mX <= outer.mP2.mX &&
               inner.mP2.mY <= outer.mP2.mY;
    };
    bool changed = false;
    // Notes a change only when a mark really flips, so dragging over the same objects again
    // reports false.
    auto set = [&](bool& mark, bool on) {
        changed |= mark != on;
        mark = on;
    };

    DefaultMan<TO>& tos = mTerrain.mTOs;
    const VectorF corners[4] = {rect.mP1, rect.GetX2Y1(), rect.mP2, rect.GetX1Y2()};
    for (int32_t layer = layers.mLowest; layer <= layers.mHighest; ++layer)
    {
        const Layer* l = layers.GetLayer(layer);
        if (!l)
            continue;
        RectF layerRect;
        bool has = false;
        // Carries the rectangle into each layer: from the camera's frame to the world, through the
        // main layer's inverse to the view, then into the layer and back to the camera's frame.
        // The objects can then be tested with their own coordinates.
        for (const VectorF& c : corners)
        {
            const VectorF world = c.GetRotatedLeft(cameraAngle);
            ExtendPoint(layerRect, has, toFrame(layers.ApplyLayerTransform(layers.InvertLayerTransform(world, 0), layer)));
        }
        const bool usable = l->mVisible && !l->mLocked;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            TO& to = *tos.data[i];
            if (to.mLayer != layer)
                continue;
            // An outline without points leaves hasBounds false, so such an object counts as
            // outside.
            RectF bounds;
            bool hasBounds = false;
            for (int32_t k = 0; k < to.mOutline.mPoints.count; ++k)
                ExtendPoint(bounds, hasBounds, toFrame(to.mOutline.mPoints.data[k]));
            const bool in = hasBounds && inside(layerRect, bounds);
            const bool was = to.mSelected;
            // Inside the rectangle, a plain drag selects objects in usable layers and unmarks
            // those in hidden or locked ones, removing unmarks, and adding marks only in usable
            // layers. Outside it, only a plain drag unmarks. If add and remove are both set, add
            // wins.
            if (in && !add)
                set(to.mSelected, !remove && usable);
            else if (in && add && usable)
                set(to.mSelected, true);
            else if (!in && !add && !remove)
                set(to.mSelected, false);
            if (to.mSelected && !was)
                to.mFlashFrames = 0;
        }
    }

    // Gives add the same precedence for the other kinds as the terrain objects have above.
    const bool onlyRemove = remove && !add;
    if (options.mSceneEditShowLights && !options.mSceneEditLockLights)
        for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        {
            Light& light = *mLists.mLights.GetAt(i);
            if (!light.mIncludeInScene)
                continue;
            if (inside(rect, light.GetRotatedBounds(cameraAngle)))
                set(light.mSelected, !onlyRemove);
            else if (!add && !remove)
                set(light.mSelected, false);
        }
    if (options.mSceneEditShowPSs && !options.mSceneEditLockPSs)
    {
        DefaultMan<PS>& pss = mLists.mPSs.mPSs;
        for (int32_t i = 0; i < pss.count; ++i)
        {
            PS& ps = *pss.data[i];
            if (rect.Contains(toFrame(ps.GetPositionValue())))
                set(ps.mSelected, !onlyRemove);
            else if (!add && !remove)
                set(ps.mSelected, false);
        }
    }
    if (mRuntime.mActivity && options.mSceneEditShowBPs && !options.mSceneEditLockBPs)
    {
        DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
        for (int32_t i = 0; i < entries.count; ++i)
        {
            ActivityBlueprint& entry = *entries.data[i];
            // The new state is worked out first, so SetSelected and the activity's notice run only
            // for entries that really flip.
            bool on = entry.mSelected;
            if (rect.Contains(toFrame(entry.GetPosition())))
                on = !onlyRemove;
            else if (!add && !remove)
                on = false;
            if (on != entry.mSelected)
            {
                entry.SetSelected(on);
                mRuntime.mActivity->OnBlueprintChanged(&entry);
                changed = true;
            }
        }
    }
    // The marks were written directly and not through SelectTO, so the flag has to be raised here
    // for the common frame to follow.
    if (changed)
        mSelection.mSelectionChanged = true;
    return changed;
}

void SceneSelection::DeselectAll()
{
    DeselectAllTOs();
    mTerrain.mTOs.selected = -1;
    DeselectAllActivityBlueprints();
    DeselectAllPSs();
    DeselectAllLights();
}

void SceneSelection::SelectTOsByTexture(const std::u16string& path)
{
    // Clears all kinds first, which also sets the list's index to -1; the first match can then
    // become the current object. The comparison is exact, so path must have the form that
    // ResolveTexturePath returns.
    DeselectAll();
    DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->ResolveTexturePath() == path)
        {
            SelectTO(i, true);
            if (tos.selected < 0)
                tos.selected = i;
        }
}

std::u16string SceneSelection::DroppedTextureName(const std::u16string& droppedPath)
{
    // C-style path calls end at the first NUL, so a path holding one could name a different file
    // than the full string does.
    if (droppedPath.find(u'\0') != std::u16string::npos)
        return std::u16string();
    std::string root = win::NativePath(ResolvePath(u"DATA:Textures"));
    char resolvedRoot[PATH_MAX];
    // realpath needs the folder to exist and resolves its links; on failure there is no root to
    // compare with, and the empty name tells the caller to do nothing.
    if (!realpath(root.c_str(), resolvedRoot))
        return std::u16string();
    root = resolvedRoot;
    // An empty result means there is no name to return. Otherwise the root and its slash are cut
    // off: with root /d/Textures, 11 characters long, /d/Textures/a/b.png loses 12 and leaves
    // a/b.png. A root that already ends in a slash needs no extra 1.
    const std::string file = ResolveInsideFolder(root, win::NativePath(droppedPath));
    if (file.empty())
        return std::u16string();
    // The name as the terrain objects store it: relative to the folder.
    return win::EnginePath(file.substr(root.size() + (root.back() == '/' ? 0 : 1)));
}

// Uses the first dropped file only. Without a usable name the selection stays, but a name that no
// object uses still clears it.
void SceneSelection::SelectTOsByDroppedTexture()
{
    if (!gDropFiles || gDropFiles->mFiles.count == 0)
        return;
    const std::u16string name = DroppedTextureName(gDropFiles->mFiles.data[0]->mFullPath);
    if (!name.empty())
        SelectTOsByTexture(name);
}

// Selects the objects outside the range between lower and upper, the limits themselves included. A
// limit of 0 is switched off, so 0 and 0 just clears the selection.
void SceneSelection::SelectTOsByPPM(float lower, float upper)
{
    DeselectAll();
    DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& to = *tos.data[i];
        float density = to.GetTexelDensity();
        const Layer* layer = mLists.mLayers.GetLayer(to.mLayer);
        // Compares the density as seen on screen. With lower 50, a density of 30 is selected at
        // factor 1, but at factor 0.5 it counts as 60 and is not.
        if (layer && layer->mParallaxFactor > 0.0f)
            density /= layer->mParallaxFactor;
        // Written as a negation so that a NaN density is skipped along with zero and negative
        // ones.
        if (!(density > 0.0f))
            continue;
        if ((lower != 0.0f && density <= lower) || (upper != 0.0f && density >= upper))
        {
            SelectTO(i, true);
            if (tos.selected < 0)
                tos.selected = i;
        }
    }
}

}  // namespace SLV
