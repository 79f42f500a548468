/*
 * Drives the editing of a blueprint: pointer, keys and buttons become changes to the Blueprint,
 * with undo saves, and the assembly built from it serves as the preview. The tools work from the
 * pointer and its movement as UpdateMouse last stored them in mState, so it belongs before Update
 * in a frame. Update lets the button bar act first and then hands over to the handler of the
 * current sub-mode. The handlers change blueprint entries rather than the built objects and raise
 * mRebuildRequested, which RefreshEditedAssembly consumes when it rebuilds and draws the marks.
 * Entries and built objects are tied by runtime ids, so a lookup between them can come back empty.
 */
#include "editor/BlueprintEditor.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/Pi.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneDrawLists.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "ui/EditWindow.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

constexpr int32_t LeftButton = SDL_BUTTON_LEFT;
// These values are stored in gSLVOptions->mBPJointTool through a uint8_t, so they must fit in one
// byte.
constexpr int32_t ToolSelect = 0;
constexpr int32_t ToolAdd = 1;
constexpr int32_t RotateTool = 4;
constexpr int32_t ToolRotateView = 5;

// Into [-pi, pi).
float WrapSignedAngle(float a)
{
    // fmod keeps the sign of its first argument, hence the correction below. For a = -4 the
    // remainder is about -0.86, a full turn makes it 5.42, and taking pi off gives 2.28, the same
    // direction.
    a = std::fmod(a + Pi, 2.0f * Pi);
    if (a < 0.0f)
        a += 2.0f * Pi;
    return a - Pi;
}

// The vector in a frame turned by angle.
VectorF TurnPointBy(const VectorF& v, float angle)
{
    // A positive angle turns from the x axis towards the y axis: (1, 0) by a quarter turn gives
    // (0, 1). Callers pass minus an object's orientation to bring a world movement into that
    // object's own frame.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return VectorF(c * v.mX - s * v.mY, s * v.mX + c * v.mY);
}

// Matches by id, not by place in the array, whose slots may be null. A negative id finds nothing,
// so an entry with no built object can be passed as it is.
MO* FindEditedMO(const Assembly& assembly, int32_t id)
{
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < assembly.mMOs.count; ++i)
        if (assembly.mMOs.data[i] && assembly.mMOs.data[i]->mID == id)
            return assembly.mMOs.data[i];
    return nullptr;
}

// The joint counterpart of FindEditedMO, with the same rules for negative ids and empty slots.
Joint* FindJoint(const Assembly& assembly, int32_t id)
{
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < assembly.mJoints.count; ++i)
        if (assembly.mJoints.data[i] && assembly.mJoints.data[i]->mID == id)
            return assembly.mJoints.data[i];
    return nullptr;
}

// The selected index is checked against the list, so no selection or an outdated one gives null
// instead of a read outside the array.
BlueprintMO* SelectedMOEntry(const Blueprint& blueprint)
{
    const int32_t i = blueprint.GetSelectedMOIndex();
    return i >= 0 && i < blueprint.mMOs.count ? blueprint.mMOs.data[i] : nullptr;
}

// Callers test the result for null before they use it.
BlueprintJoint* SelectedJointEntry(const Blueprint& blueprint)
{
    return blueprint.GetJointEntry(blueprint.GetJointSelectedIndex());
}

// The way back from a built object to its blueprint entry, matched through the runtime id. Null is
// accepted so that the result of a GetMOAt that hit nothing can be passed straight in; it gives
// -1, as does an object without an entry.
int32_t MOEntryIndexOf(const Blueprint& blueprint, const MO* mo)
{
    if (!mo)
        return -1;
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        if (blueprint.mMOs.data[i]->mMOIndex == mo->mID)
            return i;
    return -1;
}

// The edit-what modes the sub-modes select into.
constexpr int32_t SubModeEditWhat[4] = {EditWhatMO, EditWhatJoint, EditWhatPS, EditWhatLight};

}  // namespace

// The frame's modifier keys and mouse button edges.
struct BlueprintEditor::Keys
{
    explicit Keys(const PlayerInput& in) : input(in)
    {
        // Left and right modifier keys count the same.
        shift = in.IsKeyDown(0, SDLK_LSHIFT) || in.IsKeyDown(0, SDLK_RSHIFT);
        ctrl = in.IsKeyDown(0, SDLK_LCTRL) || in.IsKeyDown(0, SDLK_RCTRL);
        // The handlers test click before down, so in most tools the frame of the press selects and
        // the frames after it drag.
        click = in.IsMouseButtonPressed(0, LeftButton);
        down = in.IsMouseButtonDown(0, LeftButton);
        released = in.IsMouseButtonReleased(0, LeftButton);
    }
    bool Pressed(int32_t key) const { return input.IsKeyPressed(0, key); }

    // A reference, so a Keys must not outlive the input it was made from; Update keeps it on the
    // stack for one call.
    const PlayerInput& input;
    bool shift = false;
    bool ctrl = false;
    bool click = false;
    bool down = false;
    bool released = false;
};

BlueprintEditor::BlueprintEditor(const EditedScene& scene) : mScene(scene), mState(scene.blueprintUndo.mBlueprintEdit)
{
}

int32_t BlueprintEditor::GetTimelinePose(float x, float width, int32_t poseCount)
{
    if (poseCount <= 0 || width <= 60.0f || x < 30.0f || x > width - 30.0f)
        return -1;
    const float at = float(poseCount - 1) * (x - 30.0f) / (width - 60.0f);
    return std::clamp(int32_t(std::lround(at)), 0, poseCount - 1);
}

// Advances the animation, then rebuilds, then draws the marks, so the marks show the objects as
// they now are. With ms at 0 the animation stands still, and without a window the marks get a
// fixed size; UpdateJoints uses both to force a rebuild in the middle of a frame.
void BlueprintEditor::RefreshEditedAssembly(int32_t ms, EditWindow* window)
{
    Assembly* assembly = EditModeOf(mScene.core).mEditAssembly;
    if (!assembly)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    if (ms > 0)
        blueprint.AdvanceAnimation(ms);
    if (mState.mRebuildRequested)
    {
        // Cleared before the build, so a request raised during it would be kept for the next
        // refresh.
        mState.mRebuildRequested = false;
        // Asks for a move-only build unless NeedsRebuildFromBlueprint reports that the assembly no
        // longer fits the blueprint.
        const bool moveOnly = !assembly->NeedsRebuildFromBlueprint(blueprint);
        mScene.blueprintFileIO.BuildAssemblyFromBlueprint(assembly, {.mIntoBlueprintEditor = true},
                                                      {.mRefresh = true, .mMoveOnly = moveOnly});
    }

    const int32_t mode = mState.mEditWhat;
    // Looked up after the rebuild, so the id compared below belongs to the objects now in the
    // assembly.
    const BlueprintMO* selectedMO = SelectedMOEntry(blueprint);
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
    {
        MO* mo = assembly->mMOs.data[i];
        if (!mo)
            continue;
        mo->UpdateDrawMesh();
        // The poses sub-mode is included because a click there selects an object as well.
        const bool highlighted = selectedMO && selectedMO->mMOIndex == mo->mID &&
                                 (mode == BlueprintEditState::Objects || mode == BlueprintEditState::Poses);
        mo->DrawCollisionDebug(highlighted);
    }
    // The size follows the camera zoom: a zoom of 2 gives 12.
    const float size = window ? window->mCamera.mZoom * 6.0f : 1.0f;
    const int32_t selectedJoint = blueprint.GetSelectedJointRuntimeIndex();
    for (int32_t i = 0; i < assembly->mJoints.count; ++i)
    {
        Joint* joint = assembly->mJoints.data[i];
        if (!joint)
            continue;
        const bool highlighted = joint->mID == selectedJoint && mode == BlueprintEditState::Joints;
        joint->DrawIcon(1.0f);
        joint->DrawIconAlt(1.0f);
        joint->DrawEditorShape(highlighted, size, ColorRGBA(255, 255, 225, 255));
        joint->DrawBlueprintEditorShape(highlighted, size);
        joint->DrawLines(highlighted);
    }
    const PS* const selectedPS = mScene.copies.GetSelectedPS();
    for (int32_t i = 0; i < assembly->mPSs.count; ++i)
        if (PS* ps = assembly->mPSs.data[i])
            ps->DrawEditorMarks(ps == selectedPS);
    // The blueprint's light while one is edited; it may be gone since.
    Light* edited = nullptr;
    if (mState.mEditLight)
    {
        const int32_t index = blueprint.GetSelectedLightIndex();
        // Goes from the selected entry to its runtime id, then searches the built lights for it;
        // -1 stands for no valid selection.
        const int32_t id = index >= 0 && index < blueprint.mLights.count ? blueprint.mLights.data[index]->mLightId : -1;
        for (int32_t i = 0; i < assembly->mLights.count; ++i)
            if (assembly->mLights.data[i] && assembly->mLights.data[i]->mID == id)
                edited = assembly->mLights.data[i];
        // If the light is gone the flag drops, nothing is highlighted in this refresh, and later
        // ones fall back to the light that blueprintUndo has selected.
        mState.mEditLight = edited != nullptr;
    }
    else
        edited = mScene.blueprintUndo.GetSelectedLight();
    for (int32_t i = 0; i < assembly->mLights.count; ++i)
        if (Light* light = assembly->mLights.data[i])
            light->BuildEditorMarks(light == edited);
}

void BlueprintEditor::UpdateButtons(EditWindow& window, const VectorI& pointer, float seconds)
{
    ScreenButtonList& buttons = window.mButtons;
    // Window coordinates here grow upwards from the bottom edge, so this is 65 pixels below the
    // top. It is set on each call, so the bar follows a resized window.
    const VectorF at(4.0f, float(window.mHeight - 65));
    buttons.mAnchor = at;
    for (int32_t i = 0; i < buttons.count; ++i)
        buttons.data[i]->mOffset = at;
    const VectorF relative(float(pointer.mX - window.mLeft), float(pointer.mY - window.mTop));
    // mTop is the upper edge, so the height is added to count from the bottom: with mTop 700 and a
    // height of 600, a pointer at 150 becomes -550 and then 50.
    buttons.Update(seconds, VectorF(relative.mX, float(window.mHeight) + relative.mY));

    // Active buttons show their first picture; the rest stay lit.
    auto show = [&buttons](const char* name, bool active) { buttons.SetButtonState(name, active, !active, true); };
    if (const Assembly* assembly = EditModeOf(mScene.core).mEditAssembly)
    {
        show("save blueprint", assembly->mBlueprintChanged || assembly->mScriptObject.mScriptFileChanged);
        const UndoHistory& history = assembly->mUndoHistory;
        const int32_t current = history.GetCurrentIndex();
        // Needs an entry at the current index, so -1 or an index past the end turns the button
        // off.
        show("undo", current >= 0 && current < history.GetCount());
        // Needs two more entries after the current one: with 5 entries, index 2 allows redo and
        // index 3 does not.
        show("redo", current < history.GetCount() - 2);
    }
    // The order must follow the numbers of the sub-modes, since the index is compared with
    // mEditWhat. Update has the same list and uses the index as the mode to choose.
    const char* const modes[5] = {"edit objects", "edit joints", "edit particles", "edit lights", "edit poses"};
    for (int32_t i = 0; i < 5; ++i)
    {
        const bool on = mState.mEditWhat == i;
        buttons.SetButtonState(modes[i], on, on, true);
    }
    const DrawOptions& o = RuntimeOf(mScene.core).mDrawOptions;
    // The names must be the same as in Update, which finds the clicked switch by name.
    const std::pair<const char*, bool> switches[5] = {{"x mo borders", o.mBlueprintBuilderObjects},
                                                      {"x mo triangles", o.mBlueprintBuilderTriangles},
                                                      {"x joints", o.mBlueprintBuilderJoints},
                                                      {"x particles", o.mBlueprintBuilderParticles},
                                                      {"x grid", o.mBlueprintBuilderGrid}};
    for (const auto& [name, on] : switches)
        buttons.SetButtonState(name, on, on, true);
    // Without options the select tool counts as active, the same fallback that UpdateJoints uses.
    const int32_t tool = gSLVOptions ? gSLVOptions->mBPJointTool : ToolSelect;
    const std::pair<const char*, int32_t> tools[4] = {
        {"j_select", ToolSelect}, {"j_add", ToolAdd}, {"j_rotate", RotateTool}, {"rotate_view", ToolRotateView}};
    // The last argument ties these four buttons to the joints sub-mode, whose handler is the one
    // that reads the tool.
    for (const auto& [name, value] : tools)
        buttons.SetButtonState(name, tool == value, tool == value, mState.mEditWhat == BlueprintEditState::Joints);
}

// Returns the name of the clicked answer for the caller to act on. Cancel is dealt with here and
// returns the same empty string as no click at all, so a caller cannot tell the two apart by the
// result.
std::string BlueprintEditor::UpdateSaveDialog(EditWindow& window, const VectorI& pointer, float seconds,
                                              const PlayerInput& input)
{
    ScreenButtonList& buttons = window.mSaveButtons;
    const VectorF relative(float(pointer.mX - window.mLeft), float(pointer.mY - window.mTop));
    buttons.Update(seconds, VectorF(relative.mX, relative.mY + float(window.mHeight)));
    if (!input.IsMouseButtonPressed(0, LeftButton))
        return std::string();
    if (buttons.IsMouseOver("save"))
        return "save";
    if (buttons.IsMouseOver("dont save"))
        return "dont save";
    if (buttons.IsMouseOver("cancel"))
    {
        // Flag and name go together, so no blueprint is left waiting to be loaded after a cancel.
        mScene.blueprintEditLoads.mPendingBlueprintLoad = false;
        mScene.blueprintEditLoads.mPendingBlueprintName.clear();
    }
    return std::string();
}

// Turns the pointer from screen pixels into the camera's world coordinates. The three values it
// leaves in mState are what the sub-mode handlers work from: the world position, its change since
// the last call, and the pixels within the window, which the timeline uses.
void BlueprintEditor::UpdateMouse(EditWindow& window, const VectorI& pointer)
{
    const VectorF pixels(float(pointer.mX - window.mLeft), float(pointer.mY - window.mTop + window.mHeight));
    const float width = float(window.mWidth);
    const float height = float(window.mHeight);
    // A collapsed window would divide by zero below; pointer and movement then keep their last
    // values.
    if (width <= 0.0f || height <= 0.0f)
        return;
    Camera& camera = window.mCamera;
    camera.SetViewportSize(VectorF(width, height));
    const RectF view = camera.GetEditorViewRect();
    // The minimum and the absolute size make the result independent of which corner the camera
    // gives first.
    const float left = std::min(view.mP1.mX, view.mP2.mX);
    const float bottom = std::min(view.mP1.mY, view.mP2.mY);
    const VectorF size(std::fabs(view.mP2.mX - view.mP1.mX), std::fabs(view.mP2.mY - view.mP1.mY));
    // In a window 800 pixels wide that shows x from -10 to 10, pixel 600 becomes 600 / 800 * 20 -
    // 10 = 5.
    const VectorF point(pixels.mX / width * size.mX + left, pixels.mY / height * size.mY + bottom);
    // Must come before the pointer is overwritten. Being in world units, it is also non-zero when
    // the camera moves under a still pointer.
    mState.mPointerDelta = point - mState.mPointer;
    mState.mPointer = point;
    mState.mPointerPixels = pixels;
}

// Runs one frame of editing in a fixed order: button bar, Tab, shortcuts, then the handler of the
// sub-mode. Without an edited assembly or a window it does nothing.
void BlueprintEditor::Update(EditWindow* window, const PlayerInput& input)
{
    Assembly* assembly = EditModeOf(mScene.core).mEditAssembly;
    if (!assembly || !window)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    const Keys keys(input);
    // Dragging handlers set the cursor kind again while they move something, so the release is
    // where it goes back.
    if (keys.released)
        mState.mCursorKind = 0;

    // The button bar decides first.
    int32_t chosen = -1;
    // A click on any of these buttons ends the update early, so it does not also select or drag
    // what lies behind the bar.
    if (keys.click)
    {
        ScreenButtonList& buttons = window->mButtons;
        if (buttons.IsMouseOver("save blueprint"))
            return Save(*assembly);
        if (buttons.IsMouseOver("undo"))
            return mScene.blueprintUndo.BlueprintUndoNow();
        if (buttons.IsMouseOver("redo"))
            return mScene.blueprintUndo.BlueprintRedoNow();
        if (buttons.IsMouseOver("bg color"))
        {
            if (gUserConfig)
            {
                const int32_t grey = gUserConfig->GetInt("BP Edit Window BG");
                // Steps through 0, 20, 50, 127 and 255 and back to 0; a configured value outside
                // this list also goes to 0.
                const int32_t next = grey == 0 ? 20 : grey == 20 ? 50 : grey == 50 ? 127 : grey == 127 ? 255 : 0;
                gUserConfig->SetInt("BP Edit Window BG", next);
            }
            return;
        }
        const std::pair<const char*, int32_t> tools[4] = {
            {"j_select", ToolSelect}, {"j_add", ToolAdd}, {"j_rotate", RotateTool}, {"rotate_view", ToolRotateView}};
        for (const auto& [name, value] : tools)
            if (buttons.IsMouseOver(name))
            {
                // Without options the click is still used up, it just changes nothing.
                if (gSLVOptions)
                    gSLVOptions->mBPJointTool = uint8_t(value);
                return;
            }
        DrawOptions& o = RuntimeOf(mScene.core).mDrawOptions;
        // Pointers to the options themselves, so the loop flips the same flags that UpdateButtons
        // shows.
        const std::pair<const char*, bool*> switches[5] = {{"x mo borders", &o.mBlueprintBuilderObjects},
                                                           {"x mo triangles", &o.mBlueprintBuilderTriangles},
                                                           {"x joints", &o.mBlueprintBuilderJoints},
                                                           {"x particles", &o.mBlueprintBuilderParticles},
                                                           {"x grid", &o.mBlueprintBuilderGrid}};
        for (const auto& [name, flag] : switches)
            if (buttons.IsMouseOver(name))
            {
                *flag = !*flag;
                return;
            }
        const char* const modes[5] = {"edit objects", "edit joints", "edit particles", "edit lights", "edit poses"};
        for (int32_t i = 0; i < 5; ++i)
            if (buttons.IsMouseOver(modes[i]))
                chosen = i;
    }
    // Overrides a mode button clicked in the same frame. The remainder wraps from the last
    // sub-mode to the first: 4 + 1 gives 0.
    if (keys.Pressed(SDLK_TAB))
        chosen = (mState.mEditWhat + 1) % 5;
    // Returning here means that the handler of the new sub-mode first runs in a later update, not
    // with the click that chose it.
    if (chosen >= 0)
        return ChooseSubMode(chosen);

    // Notes whether the press began inside the object that was selected before it. This must run
    // ahead of the handlers, which may change the selection on the same click. As a result,
    // pressing on an unselected object away from the selected one just selects it, and dragging
    // needs another press.
    if (keys.click)
    {
        const BlueprintMO* entry = SelectedMOEntry(blueprint);
        const MO* mo = entry ? FindEditedMO(*assembly, entry->mMOIndex) : nullptr;
        mState.mPressOnObject = mo && mo->IsPointInside(mState.mPointer);
    }
    if (keys.ctrl && keys.Pressed(SDLK_z))
    {
        if (keys.shift)
            mScene.blueprintUndo.BlueprintRedoNow();
        else
            mScene.blueprintUndo.BlueprintUndoNow();
    }
    // Shift is excluded here, while for Z above it turns undo into redo.
    if (keys.ctrl && !keys.shift && keys.Pressed(SDLK_s))
        Save(*assembly);

    switch (mState.mEditWhat)
    {
    case BlueprintEditState::Joints:
        UpdateJoints(*window, *assembly, keys);
        break;
    case BlueprintEditState::Objects:
        UpdateObjects(*assembly, keys);
        break;
    case BlueprintEditState::Poses:
        UpdatePoses(*window, *assembly, keys);
        break;
    // Particles and lights are left, and both have nothing but selection by click.
    default:
        UpdateEntrySelection(*assembly, keys);
        break;
    }
}

void BlueprintEditor::Save(Assembly& assembly)
{
    // The hint appears when the save failed and the name is empty; a failure with a name set shows
    // no text from here.
    if (!mScene.blueprintFileIO.SaveEditedBlueprint() && assembly.mBlueprint.mName.empty())
        assembly.SetInfoText("Input blueprint name!");
}

// Switches the sub-mode, brings the scene's edit mode in line with it and restarts the preview. An
// edited assembly must exist, which Update checks before it calls. A mode out of range falls back
// to objects.
void BlueprintEditor::ChooseSubMode(int32_t mode)
{
    Assembly* assembly = EditModeOf(mScene.core).mEditAssembly;
    Blueprint& blueprint = assembly->mBlueprint;
    mState.mEditWhat = mode >= 0 && mode <= BlueprintEditState::Poses ? mode : BlueprintEditState::Objects;
    bool selected = false;
    switch (mState.mEditWhat)
    {
    case BlueprintEditState::Objects:
        mScene.blueprintUndo.SelectEditBlueprintMO();
        selected = SelectedMOEntry(blueprint) != nullptr;
        break;
    case BlueprintEditState::Joints:
        mScene.blueprintUndo.SelectEditBlueprintJoint();
        selected = SelectedJointEntry(blueprint) != nullptr;
        break;
    case BlueprintEditState::Particles:
        mScene.blueprintUndo.SelectEditBlueprintPS();
        selected = blueprint.GetSelectedPSIndex() >= 0 && blueprint.GetSelectedPSIndex() < blueprint.GetPSsCount();
        break;
    case BlueprintEditState::Lights:
        selected =
            blueprint.GetSelectedLightIndex() >= 0 && blueprint.GetSelectedLightIndex() < blueprint.GetLightsCount();
        // Raised only with a valid selection, since RefreshEditedAssembly searches for that light
        // while the flag is set.
        mState.mEditLight = selected;
        break;
    default:
        break;
    }
    // With nothing selected, or in the poses sub-mode, the scene goes back to editing the
    // blueprint as a whole.
    int32_t editWhat = EditWhatBlueprint;
    // Poses must be kept out, as SubModeEditWhat has four entries and none for it.
    if (selected && mState.mEditWhat != BlueprintEditState::Poses)
    {
        const int32_t target = SubModeEditWhat[mState.mEditWhat];
        // The scene's mode is kept if it is the blueprint or already the target. Otherwise it
        // follows: a scene that was editing a joint goes over to the MO when objects are chosen
        // and one is selected.
        editWhat = EditModeOf(mScene.core).mEditWhat == EditWhatBlueprint || EditModeOf(mScene.core).mEditWhat == target
                       ? EditModeOf(mScene.core).mEditWhat
                       : target;
    }
    if (editWhat != EditModeOf(mScene.core).mEditWhat)
    {
        mScene.drawLists.SetEditWhat(editWhat);
        mScene.drawLists.mEditWhatState = 0;
    }
    // The preview restarts at the selected pose.
    blueprint.mTransitionActive = false;
    blueprint.mAnimTime = 0.0f;
    mState.mRebuildRequested = true;
    // Joints without poses get -1, so the selected index does not point into an empty list.
    for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
        blueprint.mJoints.data[i]->mPoses.mSelected = blueprint.mJoints.data[i]->mPoses.GetCount() > 0 ? 0 : -1;
}

// Applies a world offset to the selected object in one of two ways. A master, or an object that no
// joint uses, has its own position changed. For the others the offset goes into the anchor points
// of the joints that name it. With nothing selected it does nothing.
void BlueprintEditor::MoveSelectedMO(Assembly& assembly, const VectorF& offset, bool oneStep)
{
    Blueprint& blueprint = assembly.mBlueprint;
    BlueprintMO* entry = SelectedMOEntry(blueprint);
    if (!entry)
        return;
    if (entry->mMaster || !blueprint.IsMOUsedByJoint(blueprint.GetSelectedMOIndex()))
    {
        assembly.UndoAutoSaveStartSerie("object position", "bp2");
        entry->mPosition += offset;
        // A key press is a whole undo step by itself. A drag leaves the series open across frames,
        // and UpdateObjects ends it when the button is released.
        if (oneStep)
            assembly.EndUndoSerie();
    }
    else
    {
        const MO* mo = FindEditedMO(assembly, entry->mMOIndex);
        // Anchors are kept in the object's own frame, so the offset is turned back by its
        // orientation: for an object turned a quarter turn, (1, 0) becomes (0, -1). The built
        // object is preferred, as the pose may have turned it away from the entry's orientation.
        const VectorF local = TurnPointBy(offset, -(mo ? mo->mOrientation : entry->mOrientation));
        for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
        {
            BlueprintJoint& joint = *blueprint.mJoints.data[i];
            const bool onA = joint.mObjAName == entry->mName;
            const bool onB = joint.mObjBName == entry->mName;
            if (!onA && !onB)
                continue;
            // The undo save comes before the anchors change, so that it holds the old ones.
            assembly.SetChangedAndUndoAutoSave("blueprint: object positon", "bp2");
            if (onA)
                joint.mObjAPos += local;
            if (onB)
                joint.mObjBPos += local;
        }
    }
    blueprint.MarkChanged();
    mState.mRebuildRequested = true;
}

// Shift with the arrows nudges, a plain click selects, a plain drag moves, and Ctrl with a drag
// turns. The modifiers keep these apart, so one gesture does not set off two of them.
void BlueprintEditor::UpdateObjects(Assembly& assembly, const Keys& keys)
{
    Blueprint& blueprint = assembly.mBlueprint;
    const VectorF delta = mState.mPointerDelta;
    const bool moved = delta.mX != 0.0f || delta.mY != 0.0f;
    if (keys.released)
        assembly.EndUndoSerie();
    // Each arrow press is one unit, or 0.01 with Ctrl. Arrows pressed in the same frame add up,
    // and opposite ones cancel, which the test below turns into no move and no undo step.
    if (keys.shift)
    {
        VectorF offset;
        if (keys.Pressed(SDLK_UP))
            offset += VectorF(0.0f, 1.0f);
        if (keys.Pressed(SDLK_DOWN))
            offset += VectorF(0.0f, -1.0f);
        if (keys.Pressed(SDLK_LEFT))
            offset += VectorF(-1.0f, 0.0f);
        if (keys.Pressed(SDLK_RIGHT))
            offset += VectorF(1.0f, 0.0f);
        if (keys.ctrl)
            offset = offset * 0.01f;
        if (offset.mX != 0.0f || offset.mY != 0.0f)
            MoveSelectedMO(assembly, offset, true);
    }
    else if (!keys.ctrl)
    {
        if (keys.click)
        {
            const BlueprintMO* entry = SelectedMOEntry(blueprint);
            const MO* current = entry ? FindEditedMO(assembly, entry->mMOIndex) : nullptr;
            // GetMOAt takes a place in the assembly's mMOs, which is numbered apart from the
            // blueprint's own list, so the selected object has to be searched for; -1 means there
            // is none.
            int32_t start = -1;
            for (int32_t i = 0; current && i < assembly.mMOs.count; ++i)
                if (assembly.mMOs.data[i] == current)
                    start = i;
            const int32_t index = MOEntryIndexOf(blueprint, assembly.GetMOAt(mState.mPointer, start));
            // A click that hits nothing keeps the selection.
            if (index >= 0)
            {
                blueprint.SelectMO(index);
                mScene.blueprintUndo.SelectEditBlueprintMO();
            }
        }
        else if (keys.down && mState.mPressOnObject && moved)
        {
            mState.mCursorKind = 3;
            // False keeps the undo series open, so the whole drag up to the release belongs to one
            // series.
            MoveSelectedMO(assembly, delta, false);
        }
    }
    if (keys.Pressed(SDLK_INSERT))
    {
        // The series encloses copy and paste, so the clone is one undo step. The paste is left out
        // when the copy fails.
        assembly.UndoAutoSaveStartSerie("clone MO", "bp2");
        if (mScene.blueprintUndo.CopyEditBlueprintMO())
            mScene.blueprintUndo.PasteEditBlueprintMO(VectorF(1.0f, 0.0f));
        assembly.EndUndoSerie();
        mState.mRebuildRequested = true;
    }
    if (keys.Pressed(SDLK_DELETE))
    {
        // Saved before the deletion, while the object is still in the blueprint.
        assembly.SetChangedAndUndoAutoSave("Delete MO", "bp2");
        blueprint.DeleteSelectedMO();
        mState.mRebuildRequested = true;
    }
    if (keys.ctrl && !keys.shift && keys.down && moved && blueprint.MOCanChangePosAndOrientation())
    {
        assembly.UndoAutoSaveStartSerie("rotate object", "bp2");
        // Dragging up or left turns one way, down or right the other, at 0.02 radians per world
        // unit: a movement of (-1, 2) adds 0.06. The press need not be on the object.
        blueprint.MOSetOrientation(WrapAngle(blueprint.MOGetOrientation() + (delta.mY - delta.mX) * 0.02f));
        mState.mRebuildRequested = true;
    }
}

void BlueprintEditor::UpdateJoints(EditWindow& window, Assembly& assembly, const Keys& keys)
{
    Blueprint& blueprint = assembly.mBlueprint;
    const VectorF delta = mState.mPointerDelta;
    const bool moved = delta.mX != 0.0f || delta.mY != 0.0f;
    // Leaves out the frame of the press, whose movement took place before the button went down.
    const bool dragging = keys.down && !keys.click && moved;
    const int32_t tool = gSLVOptions ? gSLVOptions->mBPJointTool : ToolSelect;
    if (keys.released)
        assembly.EndUndoSerie();

    if (tool == ToolRotateView)
    {
        if (keys.down && moved)
        {
            // Changes the view of this window and not the blueprint, so it needs neither an undo
            // save nor a rebuild.
            window.mTiltAngles[0] -= delta.mX / 2.0f;
            window.mTiltAngles[1] += delta.mY / 2.0f;
        }
    }
    else if (tool == ToolSelect && !(keys.shift && keys.ctrl))
    {
        if (keys.click)
        {
            const BlueprintJoint* entry = SelectedJointEntry(blueprint);
            // As with objects, GetJointAt takes a place in the assembly's array and not the
            // blueprint's index; the hit is led back to its entry through the runtime id.
            int32_t start = -1;
            for (int32_t i = 0; entry && i < assembly.mJoints.count; ++i)
                if (assembly.mJoints.data[i] && assembly.mJoints.data[i]->mID == entry->mJointIndex)
                    start = i;
            const int32_t at = assembly.GetJointAt(mState.mPointer, start);
            if (at >= 0 && at < assembly.mJoints.count && assembly.mJoints.data[at])
            {
                const int32_t index = blueprint.FindJointIndexByRuntimeIndex(assembly.mJoints.data[at]->mID);
                if (index >= 0)
                    blueprint.SelectJoint(index);
            }
            mState.mRebuildRequested = true;
            mScene.blueprintUndo.SelectEditBlueprintJoint();
        }
        else if (dragging)
        {
            BlueprintJoint* entry = SelectedJointEntry(blueprint);
            const Joint* joint = entry ? FindJoint(assembly, entry->mJointIndex) : nullptr;
            if (entry && joint)
            {
                // Each anchor is kept in the frame of its own object, so the same world movement
                // is turned back by a different angle for A and for B. A side without an object
                // counts as unturned.
                const float angleA = joint->mMOA ? joint->mMOA->mOrientation : 0.0f;
                const float angleB = joint->mMOB ? joint->mMOB->mOrientation : 0.0f;
                // A plain drag shifts both anchors by the same world movement, which moves the
                // joint point on both objects. Shift changes the anchor on A alone, and Ctrl the
                // one on B.
                if (!keys.shift && !keys.ctrl)
                {
                    mState.mCursorKind = 3;
                    assembly.UndoAutoSaveStartSerie("joint position", "bp3");
                    assembly.SetChangedAndUndoAutoSave("blueprint: joint positon", "bp3");
                    entry->mObjAPos += TurnPointBy(delta, -angleA);
                    assembly.SetChangedAndUndoAutoSave("blueprint: joint positon", "bp3");
                    entry->mObjBPos += TurnPointBy(delta, -angleB);
                }
                else if (keys.shift)
                {
                    assembly.UndoAutoSaveStartSerie("joint object A position", "bp3");
                    entry->mObjAPos += TurnPointBy(delta, -angleA);
                }
                else
                {
                    assembly.UndoAutoSaveStartSerie("joint object B position", "bp3");
                    // Subtracted, unlike the others: while the joint point stays where it is on A,
                    // a smaller anchor on B puts B itself further along the drag.
                    entry->mObjBPos -= TurnPointBy(delta, -angleB);
                }
                blueprint.MarkChanged();
                mState.mRebuildRequested = true;
            }
        }
    }
    // Reached by the rotate tool or by Shift and Ctrl with the select tool. The factor is 0.5
    // radians per world unit, so a movement of (0, 0.2) adds 0.1 to the angle of the selected
    // pose.
    if ((tool == RotateTool || (tool == ToolSelect && keys.shift && keys.ctrl)) && dragging)
    {
        assembly.UndoAutoSaveStartSerie("blueprint: joint angle", "bp3");
        blueprint.SetSelectedPoseAngle(WrapAngle(blueprint.GetSelectedPoseAngle() + (delta.mY - delta.mX) * 0.5f));
        mState.mRebuildRequested = true;
    }
    if (tool == ToolAdd && keys.click)
    {
        // Every pair of the named MOs under the pointer, topmost first.
        BasicArray<MO*> under;
        // Walks the array from its end, so the highest index comes first. Three objects under the
        // pointer make three pairs and thus three joints.
        for (int32_t i = assembly.mMOs.count - 1; i >= 0; --i)
            if (assembly.mMOs.data[i] && assembly.IsPointInMO(mState.mPointer, i))
                under.Add(assembly.mMOs.data[i]);
        bool added = false;
        for (int32_t i = 0; i < under.count; ++i)
            for (int32_t j = i + 1; j < under.count; ++j)
            {
                const MO& a = *under.data[i];
                const MO& b = *under.data[j];
                // Joint entries refer to their objects by name, so an object without one cannot be
                // joined.
                if (a.mName.empty() || b.mName.empty())
                    continue;
                // Started under one name for all the pairs; the series ends when the button is
                // released.
                assembly.UndoAutoSaveStartSerie("connect objects with joint(s)", "bp3");
                blueprint.AddJoint();
                // The new joint is reached through the selection, so this relies on AddJoint
                // leaving it selected.
                BlueprintJoint* entry = SelectedJointEntry(blueprint);
                if (!entry)
                    continue;
                entry->mObjAName = a.mName;
                entry->mObjBName = b.mName;
                // Both anchors come from the same world point, so the joint holds the objects
                // where they are now instead of pulling them together.
                entry->mObjAPos = a.GetLocalPointFromWorldPoint(mState.mPointer);
                entry->mObjBPos = b.GetLocalPointFromWorldPoint(mState.mPointer);
                // B's angle relative to A, brought back into one turn: with A at 3.0 and B at -3.0
                // the difference of -6.0 becomes about 0.28.
                const float angle = WrapSignedAngle(WrapSignedAngle(b.mOrientation) - WrapSignedAngle(a.mOrientation));
                entry->mAngle = angle;
                // The first pose gets the same angle, so showing it does not turn the objects away
                // from how they were joined.
                if (entry->mPoses.GetCount() > 0)
                    entry->mPoses.mList.data[0]->mAngle = angle;
                added = true;
            }
        if (added)
        {
            blueprint.MarkChanged();
            mState.mRebuildRequested = true;
            // Builds at once, without waiting for the next refresh, so the new joint exists in the
            // assembly before the edit selection is told to take it up.
            RefreshEditedAssembly(0, nullptr);
            mScene.blueprintUndo.SelectEditBlueprintJoint();
        }
    }
    if (keys.Pressed(SDLK_DELETE))
    {
        assembly.SetChangedAndUndoAutoSave("Delete joint", "bp3");
        blueprint.DeleteSelectedJoint();
        mState.mRebuildRequested = true;
    }
}

// Does two jobs in a frame: posing objects by turning their joints, and choosing poses on the
// timeline along the bottom of the window.
void BlueprintEditor::UpdatePoses(EditWindow& window, Assembly& assembly, const Keys& keys)
{
    Blueprint& blueprint = assembly.mBlueprint;
    // Pose keys are ignored during a transition. Page Up and Page Down are read as held, so
    // keeping one down goes on to another pose after each transition ends.
    if (!blueprint.mTransitionActive)
    {
        if (keys.input.IsKeyDown(0, SDLK_PAGEUP))
            blueprint.TransitionToPrevPose();
        if (keys.input.IsKeyDown(0, SDLK_PAGEDOWN))
            blueprint.TransitionToNextPose();
        if (keys.Pressed(SDLK_SPACE))
            blueprint.SetPlayingAnim(!blueprint.GetPlayingAnim());
    }
    if (keys.released)
        assembly.EndUndoSerie();
    const VectorF delta = mState.mPointerDelta;
    const bool moved = delta.mX != 0.0f || delta.mY != 0.0f;
    if (!keys.shift && !keys.ctrl)
    {
        if (keys.click)
        {
            const int32_t index = MOEntryIndexOf(blueprint, assembly.GetMOAt(mState.mPointer, -1));
            if (index >= 0)
            {
                blueprint.SelectMO(index);
                // Looks for the joint that carries the object's name, since posing an object means
                // turning that joint. Object and joint are therefore selected together.
                const int32_t joint = blueprint.FindJointIndexByName(blueprint.mMOs.data[index]->mName);
                if (joint >= 0)
                    blueprint.SelectJoint(joint);
                mScene.blueprintUndo.SelectEditBlueprintJoint();
            }
        }
        else if (keys.down && mState.mPressOnObject && moved)
        {
            const BlueprintMO* entry = SelectedMOEntry(blueprint);
            const int32_t jointIndex = entry ? blueprint.FindJointIndexByName(entry->mName) : -1;
            // A master, or an object that no joint uses, has no joint to turn, so dragging it does
            // nothing here.
            if (entry && !entry->mMaster && blueprint.IsMOUsedByJoint(blueprint.GetSelectedMOIndex()) &&
                jointIndex >= 0)
            {
                mState.mCursorKind = 3;
                blueprint.SelectJoint(jointIndex);
                mScene.blueprintUndo.SelectEditBlueprintJoint();
                const BlueprintJoint* jointEntry = SelectedJointEntry(blueprint);
                const Joint* joint = jointEntry ? FindJoint(assembly, jointEntry->mJointIndex) : nullptr;
                const MO* mo = FindEditedMO(assembly, entry->mMOIndex);
                if (joint)
                {
                    // The angle the pointer swept around the joint since the last frame.
                    const VectorF centre = joint->GetWorldPositionA();
                    // UpdateMouse has already moved the pointer on, so the earlier position is
                    // recovered from the movement.
                    const VectorF before = mState.mPointer - delta - centre;
                    const VectorF now = mState.mPointer - centre;
                    // The wrap hides the jump of atan2 at half a turn: going from 3.1 to -3.1 is a
                    // difference of -6.2, which becomes a sweep of about 0.08.
                    float swept = WrapSignedAngle(std::atan2(now.mY, now.mX) - std::atan2(before.mY, before.mX));
                    if (mo && joint->mMOB == mo && joint->mMOA != mo)
                        swept = -swept;
                    assembly.UndoAutoSaveStartSerie("blueprint: joint angle", "bp3");
                    blueprint.SetSelectedPoseAngle(WrapAngle(blueprint.GetSelectedPoseAngle() + swept));
                    mState.mRebuildRequested = true;
                }
            }
        }
    }

    const int32_t poses = blueprint.GetPosesCount();
    const VectorF pixels = mState.mPointerPixels;
    // The timeline is the strip from 40 to 90 pixels above the bottom edge. Modifier keys make no
    // difference to it.
    if (poses <= 0 || pixels.mY < 40.0f || pixels.mY > 90.0f)
        return;
    const int32_t index = GetTimelinePose(pixels.mX, float(window.mWidth), poses);
    if (index < 0)
        return;
    if (keys.click)
    {
        // Must come before SelectPose, as it takes the pose selected until now as the start of the
        // animation and the clicked one as its end.
        blueprint.SetAnimPoses(blueprint.GetSelectedPoseIndex(), index);
        blueprint.SelectPose(index);
        mState.mPoseDragStart = index;
    }
    else if (keys.down && mState.mPoseDragStart >= 0 && mState.mPoseDragStart < poses &&
             index != mState.mPoseDragStart)
    {
        blueprint.SetAnimFromPose(blueprint.GetPoseName(mState.mPoseDragStart));
        blueprint.SetAnimToPose(blueprint.GetPoseName(index));
    }
}

// Handles a plain click in the two sub-modes without a handler of their own; with Shift or Ctrl
// held it does nothing.
void BlueprintEditor::UpdateEntrySelection(Assembly& assembly, const Keys& keys)
{
    if (keys.shift || keys.ctrl || !keys.click)
        return;
    Blueprint& blueprint = assembly.mBlueprint;
    if (mState.mEditWhat == BlueprintEditState::Particles)
    {
        const int32_t selected = blueprint.GetSelectedPSIndex();
        const int32_t at = assembly.GetPSAt(mState.mPointer, selected);
        if (at >= 0 && at < assembly.mPSs.count && assembly.mPSs.data[at])
        {
            // Particle systems are matched to their entries by name, while lights below go by id.
            const int32_t index = blueprint.FindPSIndexByName(assembly.mPSs.data[at]->mName);
            if (index >= 0)
                blueprint.SelectPS(index);
        }
        // Called after a miss too, so the edit selection takes up whatever entry is still
        // selected.
        mScene.blueprintUndo.SelectEditBlueprintPS();
        return;
    }
    // Lights: the nearest built light within half a unit.
    int32_t best = -1;
    // Squared, which saves a square root: 0.25 is half a unit times itself.
    float bestDistance = 0.25f;
    for (int32_t i = 0; i < assembly.mLights.count; ++i)
    {
        const Light* light = assembly.mLights.data[i];
        if (!light)
            continue;
        const VectorF d = light->mPosition - mState.mPointer;
        const float distance = d.mX * d.mX + d.mY * d.mY;
        // Exactly half a unit still counts, and of two lights equally near the later one wins.
        if (distance <= bestDistance)
        {
            bestDistance = distance;
            best = blueprint.GetLightIndexByID(light->mID);
        }
    }
    // A negative index, from no light in reach or one without an entry, leaves the selection
    // alone.
    if (best >= 0)
    {
        blueprint.SelectLight(best);
        // From here RefreshEditedAssembly marks the light of the selected entry, until that light
        // is no longer found.
        mState.mEditLight = true;
    }
}

}  // namespace SLV
