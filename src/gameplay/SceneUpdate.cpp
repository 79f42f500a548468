/*
 * Runs one simulation step of a scene and holds the helpers around it: active sets, fades, zoom,
 * scene transitions, light indexing and the order of MOs in their list. Update drives the step in
 * a fixed order: active points and sets first, then input, timers, constructs and tools, then
 * physics, assembly steps, particle movement and removal of what was marked. Most helpers talk
 * through the shared scene lists and flags instead of return values, so a flag set late in one
 * step, such as mMiniMapChanged, is read early in the next. The transition methods set the state
 * that PassesTransitionGate tests before a step may run.
 */
#include "gameplay/SceneUpdate.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneHolograms.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneTools.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/MOWrap.h"
#include "script/PSWrap.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Kept squared so that IsPointActive can compare squared distances without a square root.
constexpr float ActiveRangeSq = 900.0f;  // 30 units around an active point
// EndTransition writes the same value as a literal for the game camera, so a change here needs the
// same change there.
constexpr float PlayZoom = 1.28f;

// These are the conditions under which CollectActivePoints takes a controller's assembly as a
// source of active points. RecomputeActiveSets uses this test to keep such an assembly active
// without measuring a distance.
bool IsDrivenAssembly(const Assembly* assembly)
{
    Controller* c = assembly->mController;
    return c && (c->mIsPlayer || c->GetRemoteController()) && c->mAssemblyLinked && !c->mAssemblyLinked->mDead &&
           !c->mAssemblyLinked->mBeingConstructed;
}

// Changes the flag and the active list together. The early return on an unchanged flag keeps a PS
// from being added to the active list a second time, so other code should not flip mActive without
// also updating the list.
void SetPSActive(PSList& list, PS* ps, bool active)
{
    if (!ps || ps->mActive == active)
        return;
    ps->mActive = active;
    if (active)
        list.mActivePSs.Add(ps);
    else
        list.RemoveFromActive(ps);
}

// Climbs to the topmost parent, because RecomputeActiveSets looks for the linked assembly on the
// root of a PS tree. ps must not be null; a PS without a parent is its own root.
PS* RootOf(PS* ps)
{
    while (ps->mParentPS)
        ps = ps->mParentPS;
    return ps;
}

}  // namespace

SceneUpdate::SceneUpdate(SceneCore& core, const SceneUpdatePeers& peers, const SceneUpdateHooks& hooks)
    : SceneParts(PartsOf(core)),
      mPeers(peers),
      mHooks(hooks)
{
}

// Decides whether the step may run during a transition. Worlds that BeginTransitionOut or
// BeginTransitionIn found to be mappable are judged by camera zoom, the others by the progress of
// the transition timer.
bool SceneUpdate::PassesTransitionGate() const
{
    if (!mStep.mTransitionIn && !mStep.mTransitionOut)
        return true;
    if (mStep.mFrame == 0)
        return true;  // the first step of a scene always runs
    // A mappable world keeps running through the whole transition in; on the way out it stops once
    // the transition camera's zoom is above 20.
    if (mMappableWorld)
        return !(mStep.mTransitionOut && mPeers.cameras.mTransitionCamera.mZoom > 20.0f);
    const Timer& t = mPeers.cameras.mTransitionCamera.mTransitionTimer;
    // Progress from 0 to 1. The test for a limit of zero or less also keeps the division from
    // running with a zero divisor.
    const float p = t.mTimeLimit <= 0.0f ? 0.0f : (t.mTime >= t.mTimeLimit ? 1.0f : t.mTime / t.mTimeLimit);
    const float a = mStep.mTransitionOut ? 1.0f - p : p;
    // The step runs while a is above 0.6, which is the first part of a transition out and the last
    // part of a transition in. With a limit of 1 and a time of 0.7, going in gives a = 0.7 and
    // runs; going out gives a = 0.3 and holds the step.
    return a >= 0.6f && (a - 0.6f) * 2.5f > 0.0f;
}

// Returns false when the transition gate holds the step back; deferred script work has been done
// even then, but the frame counter and the time have not moved. Later stages rely on earlier ones:
// lists of the previous step are cleared before new contacts arise, and active sets are settled
// before anything walks an active list.
bool SceneUpdate::Update(PlayerInput* input, bool allowControllerZoom)
{
    // What scripts asked for that closes their state (a clean-up) happens
    // here, between their runs.
    if (mRuntime.mLuaMan)
        mRuntime.mLuaMan->RunDeferred();
    // The transition gate.
    if (!PassesTransitionGate())
        return false;
    // Wires of the previous step go.
    mPeers.drawing.mDebugWireMesh.ResetLines();
    // The statistics start again every 1,000 steps.
    if (mStep.mFrame % 1000 == 0)
        ResetStatistics();
    // Terrain and the single step.
    if (mStep.mPaused)
    {
        mPeers.setUp.RebuildTerrainIfDue(false);
        if (mStep.mIsMenuScene)
            mPeers.setUp.Resume();
    }
    else
    {
        if (mStep.mStepOnce)
            mStep.mResumeFrames = 3;
        // A single step passes false whatever the auto-pause setting says. mStepOnce is read here
        // and cleared on the next line, so the two cannot be swapped.
        mPeers.setUp.RebuildTerrainIfDue(!mStep.mStepOnce && mPeers.setUp.mAutoPauseSimWhenTerrainComputeLags);
        mStep.mStepOnce = false;
    }
    // Terrain lines of single objects changed since the last step.
    mPeers.terrain.UpdateChangedTOLines();
    // Labels, timers, zones and the active sets.
    mUILabels.DeleteAll();
    mPeers.htmlElements.ClearScreenTexts();
    mPeers.timers.UpdateTimers();
    // Has to come before UpdateZoneFades, which walks the zones and their TO indices.
    if (mPeers.fields.mZoneListDirty)
        mPeers.fields.RebuildZoneList();
    UpdateZoneFades();
    CollectActivePoints();
    UpdateActiveSets();
    // Sound delays.
    mPeers.sounds.UpdateDelays(mStep.mDt);
    // The players' input, the step counter and the field timers.
    UpdateControllersInput();
    // Counted up here, so code above still sees the old number and code below the new one. In the
    // first step the gate and the statistics test see 0, while UpdateAssemblyTimers sees 1.
    ++mStep.mFrame;
    mStep.mTime += mStep.mDt;
    mRuntime.mDrawOptions.mLastUpdatedFrame = mStep.mFrame;
    mPeers.fields.UpdateFieldTimers();
    // Contacts and collisions of the previous step are forgotten.
    mLists.mMOs.ResetContactLists();
    mLists.mPSs.ClearCollidedLists();
    // Day light and the cameras.
    mPeers.dayLight.mDayLight.Update(mStep.mDt);
    mPeers.cameras.mCamera.Update(mStep.mDt, 0.05f, 0, nullptr);
    mPeers.cameras.mGameCamera.Update(mStep.mDt, 0.05f, 0, nullptr);
    // The players, then the tools they drive.
    mPeers.holograms.UpdateHolograms();
    UpdateAssemblyTimers();
    mPeers.constructs.UpdateConstructs();
    mPeers.constructs.UpdateConstructRecreation();
    mPeers.tools.UpdateAtomizers();
    mPeers.tools.UpdateAssemblers();
    mPeers.physics.UpdateBreakingMOs();
    mPeers.physics.UpdateBreakingJoints();
    mPeers.physics.DestroyWornMOs();
    PreStep();
    // Particle systems emit; those marked for deletion go.
    mLists.mPSs.UpdateAll(true, true);
    // Done between the two particle passes, so a PS marked during emission is gone before the
    // physics step and before the pass that moves the systems.
    DeleteMarkedPSs();
    // The physics step.
    mPeers.physics.StepPhysics(mPeers.materialEffects.StepHooks());
    // Radars and the players' focus points.
    mPeers.services.UpdateRadars();
    mPeers.players.UpdateControllerFocusPoints();
    // Active assemblies enter the world grid.
    for (int32_t i = 0; i < mLists.mAssemblies.mActiveList.count; ++i)
        mLists.mWorldGrid.AddAssembly(mLists.mAssemblies.mActiveList.data[i]);
    // Assembly steps.
    mHooks.runAssemblySteps(mHooks.context);
    // Assembly groups and their fly-outs.
    mPeers.grouping.BuildAssemblyGroups();
    // Reads the groups just built. RecomputeActiveSets may have built groups earlier in this step,
    // but breaking, physics and the assembly steps have run since then.
    for (int32_t g = 0; g < mPeers.grouping.mVoluntaryGroupCount; ++g)
        mPeers.grouping.SetVoluntaryGroupFlyOut(g);
    // Fly-out links.
    mLists.mAssemblies.UpdateFlyOutLinks();
    // Particle systems move.
    mLists.mPSs.UpdateAll(true, false);
    // Destroyed assemblies, broken lights and the full-screen fade.
    DestroyMarkedAssemblies();
    // Follows the removal of the marked assemblies, at the end of the step, when physics and the
    // assembly steps are done with their lists.
    mPeers.content.DeleteBrokenLights();
    UpdateFullScreenFade();
    // The players' zoom.
    if (input && !mMode.mEditMode && !mStep.mTransitionIn && !mStep.mTransitionOut)
        UpdateControllerZoom(*input, allowControllerZoom);
    // The mini map and the sound listener.
    UpdateMiniMap();
    mPeers.services.UpdateSoundListener();
    // Object counts for the statistics; the log panel shows them.
    if ((mCollectStatistics || mPeers.services.mShowLogPanel) && gSLVLogger)
    {
        // Pairs a logger slot with the count shown in it. The counts are taken after the removals
        // above, so they describe what is left at the end of the step.
        const std::pair<int, int32_t> counts[] = {
            {141, mLists.mMOs.count},         {148, mLists.mJoints.count},           {150, mLists.mPSs.mPSs.count},
            {159, mLists.mAssemblies.count},  {161, mRuntime.mControllers->Count()}, {162, mPeers.terrain.mTOs.count},
            {163, mLists.mLights.GetCount()}, {152, PSWrap::GetLiveCount()},         {153, MOWrap::GetLiveCount()}};
        for (const auto& [slot, value] : counts)
            gSLVLogger->items[slot].Int() = value;
    }
    return true;
}

// Reads keys and wheel once into keys, then gives each camera a copy extended with the buttons of
// one pad. The options passed along tell the camera which device the input stands for and whether
// zooming is allowed.
void SceneUpdate::UpdateControllerZoom(const PlayerInput& input, bool allowZoom)
{
    // SDL key codes: z, keypad multiply, minus, keypad minus, equals, keypad plus.
    constexpr int32_t KeyZ = 122, KeyPadMultiply = 0x40000055, KeyMinus = 45, KeyPadMinus = 0x40000056, KeyEquals = 61,
                      KeyPadPlus = 0x40000057;
    CameraZoomInput keys;
    keys.mResetPressed = input.IsChordPressed(0, KeyZ, 0, 0) || input.IsChordPressed(0, KeyPadMultiply, 0, 0);
    keys.mWheel = input.GetMouseWheel(0);
    keys.mZoomOutHeld = input.IsKeyDown(0, KeyMinus) || input.IsKeyDown(0, KeyPadMinus);
    keys.mZoomInHeld = input.IsKeyDown(0, KeyEquals) || input.IsKeyDown(0, KeyPadPlus);
    // Works on a copy, so the buttons of one pad do not leak into the input of the next. An id of
    // 0 or less counts as no pad and leaves both pad flags false.
    auto withPad = [&input, &keys](int32_t id) {
        CameraZoomInput z = keys;
        z.mPadZoomIn = id > 0 && input.IsJoyButtonDown(id, 22);
        z.mPadZoomOut = id > 0 && input.IsJoyButtonDown(id, 23);
        return z;
    };
    ControllerList& list = *mRuntime.mControllers;
    if (mStep.mIsMenuScene)
    {
        // In a menu scene a menu controller's camera takes the keys and mouse in one call and then
        // each connected pad in a call of its own, so any device can zoom it.
        for (int32_t i = 0; i < list.Count(); ++i)
        {
            Controller* c = list.At(i);
            if (!c->mIsMenuController)
                continue;
            c->mCamera.UpdateControllerZoom(keys, {.mKeysAndMouse = true, .mAllowZoom = allowZoom, .mMenuScene = true});
            for (int p = 0; p < input.GetPadCount(); ++p)
            {
                const int32_t id = input.GetPadId(p);
                c->mCamera.UpdateControllerZoom(withPad(id),
                                                {.mDeviceId = id, .mAllowZoom = allowZoom, .mMenuScene = true});
            }
        }
        return;
    }
    // With more than one living human player, the input of all controllers goes to the one game
    // camera; otherwise a controller zooms its own camera.
    const bool shared = mPeers.players.GetAliveHumanControllersCount() > 1;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller* c = list.At(i);
        const BlueprintMenu& menu = c->mBlueprintMenu;
        // While placing with the mouse, the wheel turns the hologram.
        const bool allow = allowZoom && !menu.mOpen && !menu.IsAnimating() &&
                           !(c->mPlacingConstruct && c->mHasKeyboardMouse);
        Camera& camera = shared ? mPeers.cameras.mGameCamera : c->mCamera;
        camera.UpdateControllerZoom(
            withPad(c->mGameControllerID),
            {.mKeysAndMouse = c->mHasKeyboardMouse, .mDeviceId = c->mGameControllerID, .mAllowZoom = allow});
    }
}

// Walks down from the end, so an entry taken out of the list does not make the walk skip the one
// after it.
void SceneUpdate::DeleteMarkedPSs()
{
    PSList& list = mLists.mPSs;
    for (int32_t i = list.mPSs.count - 1; i >= 0; --i)
        if (list.mPSs.data[i]->mDeleteNow)
            mPeers.content.DeletePS(list.mPSs.data[i]);
}

// Sets alpha targets from whether a player stands in the TO's named zone, then moves alpha towards
// the target. A target stays as it was when neither condition holds, so a TO that has just the
// fade-out flag does not come back by itself when the player leaves.
void SceneUpdate::UpdateZoneFades()
{
    const DefaultMan<TO>& tos = mPeers.terrain.mTOs;
    for (int32_t z = 0; z < mPeers.fields.mZones.mZones.count; ++z)
    {
        const Zone& zone = *mPeers.fields.mZones.mZones.data[z];
        for (int32_t k = 0; k < zone.mTOIndices.count; ++k)
        {
            const int32_t index = zone.mTOIndices.data[k];
            // The indices were stored when the zone list was built, so one that no longer fits the
            // TO array is skipped.
            if (index < 0 || index >= tos.count)
                continue;
            TO& to = *tos.data[index];
            if (to.mZoneName.empty() || (!to.mFadeOutWhenPlayerInZone && !to.mFadeInWhenPlayerNotInZone))
                continue;
            const bool playerIn = mPeers.players.IsPlayerInsideZone(to.mZoneName);
            if (to.mFadeOutWhenPlayerInZone && to.mAlpha != 0.0f && playerIn)
                to.mAlphaTarget = 0.0f;
            if (to.mFadeInWhenPlayerNotInZone && to.mAlpha != 1.0f && !playerIn)
                to.mAlphaTarget = 1.0f;
            // Alpha moves by 2 per second, so a full fade takes half a second. With a step time of
            // 0.02 the change is 0.04, or 25 steps from 0 to 1; fmin and fmax stop it exactly on
            // the target.
            const float step = 2.0f * mStep.mDt;
            if (to.mAlpha < to.mAlphaTarget)
                to.mAlpha = std::fmin(to.mAlpha + step, to.mAlphaTarget);
            else if (to.mAlpha > to.mAlphaTarget)
                to.mAlpha = std::fmax(to.mAlpha - step, to.mAlphaTarget);
        }
    }
}

// Gathers the places around which the world is kept active, from the living, finished assemblies
// of players and remote controllers. The old fragments are copied first, because UpdateActiveSets
// compares them with the new ones to see whether anything changed.
void SceneUpdate::CollectActivePoints()
{
    mLists.mActiveFragmentsPrevious.SetSize(0, mLists.mActiveFragmentsPrevious.capacity);
    for (int32_t i = 0; i < mLists.mActiveFragments.count; ++i)
        mLists.mActiveFragmentsPrevious.Add(mLists.mActiveFragments.data[i]);
    mLists.mActiveFragments.SetSize(0, mLists.mActiveFragments.capacity);
    mLists.mActiveFragmentPoints.SetSize(0, mLists.mActiveFragmentPoints.capacity);
    mLists.mActivePoints.SetSize(0, mLists.mActivePoints.capacity);
    for (int32_t i = mRuntime.mControllers->Count() - 1; i >= 0; --i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        Assembly* a = c->mAssemblyLinked;
        if (a && (c->mIsPlayer || c->GetRemoteController()) && !a->mDead && !a->mBeingConstructed)
            AddActivePoint(a->GetApproxPos());
    }
    // The camera stands in when no assembly gave a point, so something around the view stays
    // active. In edit mode it is added even if there are players.
    if ((mLists.mActiveFragments.count == 0 && mLists.mActivePoints.count == 0) || mMode.mEditMode)
        AddActivePoint(mPeers.cameras.GetFinalCamera().mPosition);
}

// Files the point in exactly one list. Inside at least one active zone, the zone TOs define what
// is active and the point goes to mActiveFragmentPoints; outside, it goes to mActivePoints and
// acts through its distance in IsPointActive. The Contains test keeps mActiveFragments free of
// duplicates, which the comparison in UpdateActiveSets depends on.
void SceneUpdate::AddActivePoint(const VectorF& point)
{
    bool found = false;
    mPeers.fields.ForEachZoneTOAt(point, [this, &found](TO* to) {
        if (!to->mActiveZone)
            return;
        found = true;
        if (!mLists.mActiveFragments.Contains(to))
            mLists.mActiveFragments.Add(to);
    });
    (found ? mLists.mActiveFragmentPoints : mLists.mActivePoints).Add(point);
}

// True within 30 units of a loose active point or inside an active fragment. The limit itself is
// outside: an offset of (18, 24) gives 324 + 576 = 900 and fails, while (20, 20) gives 800 and
// passes.
bool SceneUpdate::IsPointActive(const VectorF& point) const
{
    for (int32_t i = 0; i < mLists.mActivePoints.count; ++i)
    {
        const VectorF d = point - mLists.mActivePoints.data[i];
        if (d.mX * d.mX + d.mY * d.mY < ActiveRangeSq)
            return true;
    }
    return mLists.mActiveFragments.count > 0 && mPeers.services.IsPointInActiveFragment(point);
}

// Activates everything in menu scenes or when mAllActive is set, and otherwise recomputes the sets
// unless nothing that decides them has changed. Needs the lists that CollectActivePoints filled in
// the same step.
void SceneUpdate::UpdateActiveSets()
{
    if (mStep.mIsMenuScene || mAllActive)
    {
        mLists.mAssemblies.ActivateAll();
        mLists.mMOs.ActivateAll();
        mLists.mJoints.ActivateAll();
        mLists.mPSs.ActivateAll();
        // Forces a full recompute on the first step after mAllActive is switched off; without it,
        // unchanged fragments could let the early return below leave everything active.
        if (!mStep.mIsMenuScene)
            mActiveSetsReset = true;
        return;
    }
    if (!mActiveSetsReset)
    {
        // UpdateMiniMap raised this when the map's opacity left or reached zero. The recompute
        // cannot be skipped then, because the mini map's PSs are switched by that opacity.
        if (mPeers.drawing.mMiniMapChanged)
            mPeers.drawing.mMiniMapChanged = false;
        else if (mLists.mActivePoints.count == 0 &&
                 mLists.mActiveFragments.count == mLists.mActiveFragmentsPrevious.count)
        {
            // Equal counts, no duplicates and every current fragment found among the previous ones
            // mean that the two sets are the same. This shortcut is closed as soon as a loose
            // active point exists, since such a point can move from step to step.
            bool same = true;
            for (int32_t i = 0; i < mLists.mActiveFragments.count && same; ++i)
                same = mLists.mActiveFragmentsPrevious.Contains(mLists.mActiveFragments.data[i]);
            if (same)
                return;
        }
    }
    mActiveSetsReset = false;
    RecomputeActiveSets();
}

// Rebuilds the active lists in dependent stages: assemblies by their own state, then MOs and PSs
// by position, either of which can wake its assembly, then loose joints, and finally everything
// tied to an active assembly. The order matters, because the later stages read the mActive flags
// the earlier ones set.
void SceneUpdate::RecomputeActiveSets()
{
    // Assemblies.
    for (int32_t i = mLists.mAssemblies.count - 1; i >= 0; --i)
    {
        Assembly* a = mLists.mAssemblies.data[i];
        if (IsAssemblyEmptyOfMatter(*a) && a != mPeers.editorState.mSaveBPAssembly)
            a->mToDestroy = true;
        // An assembly marked for destruction is kept active on purpose: DestroyMarkedAssemblies
        // walks just the active list and would not find it otherwise. Whether the rest are near an
        // active point is settled through their MOs and PSs below.
        const bool active = a->mToDestroy || a->mAlwaysActive || a->mMOs.count == 0 ||
                            IsDrivenAssembly(a) || a->mStayActive > 0.0f;
        SetAssemblyListActive(mLists.mAssemblies, a, active);
    }
    // MOs outside active assemblies.
    for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = mLists.mMOs.data[i];
        Assembly* a = mo->mAssemblyLinked;
        if (a && a->mActive)
            continue;
        // One MO in range is enough to wake its whole assembly. From then on the test above skips
        // the assembly's remaining MOs.
        if (IsPointActive(mo->mPosition))
        {
            mLists.mMOs.SetActive(mo, true);
            if (a && !a->mActive)
                SetAssemblyListActive(mLists.mAssemblies, a, true);
        }
        else
            mLists.mMOs.SetActive(mo, false);
    }
    // PSs.
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
    {
        PS* ps = mLists.mPSs.mPSs.data[i];
        if (ps->mMiniMapPS)
        {
            SetPSActive(mLists.mPSs, ps, mPeers.drawing.mMiniMapOpacity > 0.0f);
            continue;
        }
        // Child PSs are judged by the assembly of their root, but by their own position.
        Assembly* a = RootOf(ps)->mAssemblyLinked;
        if (a && a->mActive)
            continue;
        if (IsPointActive(ps->mPosition))
        {
            SetPSActive(mLists.mPSs, ps, true);
            if (a && !a->mActive)
                SetAssemblyListActive(mLists.mAssemblies, a, true);
        }
        else
            SetPSActive(mLists.mPSs, ps, false);
    }
    // Joints without an assembly or without their MOs stay listed; the
    // others follow their assembly below.
    for (int32_t i = 0; i < mLists.mJoints.count; ++i)
    {
        Joint* j = mLists.mJoints.data[i];
        // A world joint needs just its first MO; any other joint lacking either MO counts as
        // loose.
        const bool loose = !j->mAssemblyLinked || !j->mMOA || (!j->mWorldJoint && !j->mMOB);
        mLists.mJoints.SetActive(j, loose);
    }
    for (int32_t i = 0; i < mLists.mAssemblies.mActiveList.count; ++i)
        mPeers.services.SetAssemblyActive(mLists.mAssemblies.mActiveList.data[i], true);
    // What hangs together wakes together.
    mPeers.grouping.BuildAssemblyGroups();
    const SceneGrouping& groups = mPeers.grouping;
    // Spreads activity across mount groups: the first loop stops at the first active member, and
    // the second then wakes the whole group. This runs last so that assemblies woken by a nearby
    // MO or PS count too.
    for (int32_t g = 0; g < groups.mMountGroupCount; ++g)
    {
        bool anyActive = false;
        for (int node = groups.mMountGroups.GetHead(g); node >= 0 && !anyActive; node = groups.mMountGroups.GetNext(node))
            anyActive = groups.mMountGroupAssemblies.data[node]->mActive;
        if (anyActive)
            for (int node = groups.mMountGroups.GetHead(g); node >= 0; node = groups.mMountGroups.GetNext(node))
                mPeers.services.SetAssemblyActive(groups.mMountGroupAssemblies.data[node], true);
    }
}

// Empties the lists of TO pointers and points. As the current fragments are empty afterwards, the
// next CollectActivePoints copies an empty previous list, so any fragment found then differs from
// it and leads to a recompute.
void SceneUpdate::ClearActiveSets()
{
    mLists.mActiveFragments.SetSize(0, 64);
    mLists.mActiveFragmentsPrevious.SetSize(0, 64);
    mLists.mActiveFragmentPoints.SetSize(0, 64);
    mLists.mActivePoints.SetSize(0, 64);
}

// Brings each controller's input up to date before the tools and assembly steps use it. Scheduled
// and simulated input is applied before the button times are advanced, and LatchInput closes the
// sequence once the aim is known.
void SceneUpdate::UpdateControllersInput()
{
    const float dt = mStep.mDt;
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        c->RunSchedule(dt);
        c->ApplySimulatedButtons();
        c->UpdateButtonTimes(dt);
        if (c->mRemoteControlling.count == 0)
        {
            // A controller without an assembly aims from its focus point. The up angle is taken at
            // the same position, so both arguments describe one place.
            const VectorF p = c->mAssemblyLinked ? c->mAssemblyLinked->GetApproxPos() : c->mFocusPoint;
            c->UpdateAim(p, GetUpAngleAt(&mLists, p));
        }
        c->LatchInput(dt);
    }
}

// Acts once, until mInputReleased is cleared elsewhere. Controllers whose assembly is dead or
// still being constructed, and those with simulated input alone, keep their actions; a local
// player without any assembly is released.
void SceneUpdate::ReleaseLocalPlayersInput()
{
    if (mPeers.players.mInputReleased)
        return;
    mPeers.players.mInputReleased = true;
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        const Assembly* a = c->mAssemblyLinked;
        if (c->mIsPlayer && c->mIsOnThisComputer && !(a && (a->mDead || a->mBeingConstructed)) &&
            !c->mSimulatedInputOnly)
            c->ReleaseAllActions();
    }
}

// Walks all assemblies, not just the active ones, since an inactive one with time left in
// mStayActive has to be woken here.
void SceneUpdate::UpdateAssemblyTimers()
{
    const float dt = mStep.mDt;
    for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
    {
        Assembly* a = mLists.mAssemblies.data[i];
        if (a->mStayActive > 0.0f)
        {
            a->mStayActive -= dt;
            if (a->mStayActive <= 0.0f)
            {
                a->mStayActive = 0.0f;
                // Testing fragments is enough here: UpdateActiveSets can skip its recompute when
                // there are no loose active points, and when there are some, the next step sorts
                // the assembly by distance anyway.
                if (!mPeers.services.IsPointInActiveFragment(a->GetApproxPos()))
                    mPeers.services.SetAssemblyActive(a, false);
            }
            else if (!a->mActive && a->mScene)
                mPeers.services.SetAssemblyActive(a, true);
        }
        // The counter has already been raised, so in the scene's first step this holds for
        // inactive assemblies as well.
        if (a->mActive || mStep.mFrame <= 1)
            a->mMovedThisStep = false;
        a->UpdateTimers(dt);
        a->mAge += dt;
        // The tools' "working" windows run out between shots.
        a->mAtomizingTime = a->mAtomizingTime > dt ? a->mAtomizingTime - dt : 0.0f;
        // Counts down and stops at exactly 0: a window of 0.05 with a step time of 0.02 goes to
        // 0.03, 0.01 and then 0.
        a->mAssemblingTime = a->mAssemblingTime > dt ? a->mAssemblingTime - dt : 0.0f;
        // Zero means no blink. A blink started at 1 counts up once per step and falls back to 0
        // when it would reach 119, after 118 steps.
        if (a->mSelectionBlink > 0 && ++a->mSelectionBlink >= 119)
            a->mSelectionBlink = 0;
        a->UpdateAutoShaking(mAutoCameraShakingOnExplosion, mAutoCameraShakingOnHit);
        // Emptied early in the step, before Update calls UpdateRadars after the physics.
        a->mRadarSignals.Clear();
    }
}

// Turns lights with their MOs and advances sound delays for active MOs, then updates all lights.
// It runs ahead of the physics step, so a light takes the orientation its MO had before that step.
void SceneUpdate::PreStep()
{
    for (int32_t i = 0; i < mLists.mMOs.mActiveList.count; ++i)
    {
        MO* mo = mLists.mMOs.mActiveList.data[i];
        for (int32_t k = 0; k < mo->mLinkedLights.count; ++k)
        {
            Light* light = mo->mLinkedLights.data[k];
            if (!light->mFollowMORotation)
                continue;
            const float angle = mo->mOrientation + light->mLinkLocalAngle;
            // Marks the light just when its angle differs, so a light on an MO that does not turn
            // is not marked again in each step.
            if (light->mSpotLightAngle != angle)
            {
                light->mSpotLightAngle = angle;
                light->MarkChanged();
            }
        }
        mo->mSoundSets.UpdateDelays(mStep.mDt);
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        mLists.mLights.GetAt(i)->Update(mStep.mDt);
}

// Removes marked assemblies, and marked MOs of those that stay. The assembly kept in
// mSaveBPAssembly is spared from destruction, but its marked MOs still go.
void SceneUpdate::DestroyMarkedAssemblies()
{
    BasicArray<Assembly*>& active = mLists.mAssemblies.mActiveList;
    for (int32_t i = active.count - 1; i >= 0; --i)
    {
        // Deleting one assembly may shorten the active list by more than one entry, so the index
        // is checked again before use.
        if (i >= active.count)
            continue;
        Assembly* a = active.data[i];
        // In edit mode an assembly without matter is not marked here, so it can stay while being
        // edited; one already marked is still deleted.
        if (!mMode.mEditMode && IsAssemblyEmptyOfMatter(*a) && a != mPeers.editorState.mSaveBPAssembly)
            a->mToDestroy = true;
        if (a->mToDestroy && a != mPeers.editorState.mSaveBPAssembly)
        {
            mPeers.content.DeleteAssembly(a);
            continue;
        }
        // The flag saves a search through the MOs of assemblies that have nothing to delete. It is
        // cleared first and the MOs are walked from the end, because DeleteMO works on the
        // assembly during the loop.
        if (a->mMarkedMOsToDelete)
        {
            a->mMarkedMOsToDelete = false;
            for (int32_t k = a->mMOs.count - 1; k >= 0; --k)
                if (a->mMOs.data[k]->mMarkedForDeletion)
                    mPeers.content.DeleteMO(a->mMOs.data[k]);
        }
    }
}

// A paused timer means that no fade is running. On reaching the limit the colour is set to the end
// colour itself, so no rounding from the blend remains.
void SceneUpdate::UpdateFullScreenFade()
{
    Timer& t = mPeers.drawing.mFullScrFadeTimer;
    if (t.mPaused)
        return;
    t.Update(mStep.mDt);
    if (t.mTimeLimit > t.mTime)
        mPeers.drawing.mFullScrFadeColor = mPeers.drawing.mFullScrFadeStartColor.GetMorphedTo(mPeers.drawing.mFullScrFadeEndColor, t.GetMorphTime());
    else
    {
        t.mPaused = true;
        mPeers.drawing.mFullScrFadeColor = mPeers.drawing.mFullScrFadeEndColor;
    }
}

// Starts a timed fade, which UpdateFullScreenFade then carries on step by step. With a time of
// zero or less the colour applies at once, and start and end are set as well, so the next fade
// begins from it.
void SceneUpdate::FullScrFadeTo(const ColorRGBA& color, float time)
{
    Timer& t = mPeers.drawing.mFullScrFadeTimer;
    if (time > 0.0f)
    {
        // From where the last fade was heading, not from where it got to.
        mPeers.drawing.mFullScrFadeStartColor = mPeers.drawing.mFullScrFadeEndColor;
        mPeers.drawing.mFullScrFadeEndColor = color;
        t.mTime = 0.0f;
        t.mTimeLimit = time;
        t.mHasLimit = true;
        t.mPaused = false;
        return;
    }
    mPeers.drawing.mFullScrFadeStartColor = mPeers.drawing.mFullScrFadeEndColor = mPeers.drawing.mFullScrFadeColor = color;
    t.mPaused = true;
}

// Fades the mini map out while the final camera's zoom is below the limit and in otherwise, at 3
// per second. With a step time of 0.02 that is 0.06 a step, or 17 steps for a full fade.
void SceneUpdate::UpdateMiniMap()
{
    const float before = mPeers.drawing.mMiniMapOpacity;
    const float step = 3.0f * mStep.mDt;
    float opacity = mPeers.drawing.mMiniMapZoomLimit > mPeers.cameras.GetFinalCamera().mZoom ? before - step : before + step;
    opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    // Compares with exact zero, which works because the clamp above yields exactly 0. Just the
    // change between hidden and visible is reported, so a running fade does not force
    // UpdateActiveSets to recompute in every step.
    if ((opacity == 0.0f) != (before == 0.0f))
        mPeers.drawing.mMiniMapChanged = true;
    mPeers.drawing.mMiniMapOpacity = opacity;
}

// The edit time advances even outside edit mode; the objects do not. In each step all PSs finish
// the first pass before any starts the second, as Update does with the scene's own systems.
void SceneUpdate::StepBlueprintEditorObjects(int32_t steps)
{
    mBlueprintEditTime += float(steps) * mStep.mDt;
    if (!mMode.mEditMode)
        return;
    const auto& pss = mEditLists.mBlueprintEditPSs.mPSs;
    for (int32_t n = 0; n < steps; ++n)
    {
        for (int32_t i = 0; i < pss.count; ++i)
            pss.data[i]->Update(true);
        for (int32_t i = 0; i < pss.count; ++i)
            pss.data[i]->Update(false);
        mPeers.terrain.AdvanceTOFrameCounters();
    }
}

// Takes each changed light out of the tree and inserts it again, so that its place matches its new
// state. Clearing mInChangedList lets the light be listed again later. Without a main layer the
// list is kept for a later call.
void SceneUpdate::ReindexChangedLights()
{
    Layer* layer = mLists.mLayers.GetLayer(0);
    if (!layer)
        return;
    for (int32_t i = 0; i < mLists.mChangedLights.count; ++i)
    {
        Light* light = mLists.mChangedLights.data[i];
        layer->mLightTree.Remove(light);
        layer->mLightTree.Insert(light);
        light->mInChangedList = false;
    }
    mLists.mChangedLights.SetSize(0, mLists.mChangedLights.capacity);
}

// Refills the list from the main layer's tree and view rectangle as they are now, so pending
// lights should be reindexed and the layer views updated beforehand. Without a main layer the
// previous result stays.
void SceneUpdate::CollectVisibleLights()
{
    if (Layer* layer = mLists.mLayers.GetLayer(0))
    {
        mPeers.drawing.mVisibleLights.SetSize(0, mPeers.drawing.mVisibleLights.capacity);
        layer->QueryLights(mPeers.drawing.mVisibleLights, layer->mViewRect);
    }
}

// Starts from the camera in use, so the transition begins at the current view. The tag test is
// stored in mMappableWorld because the gate reads it on every later step.
void SceneUpdate::BeginTransitionOut(Scene*)
{
    mPeers.cameras.mTransitionCamera.SetByCamera(mPeers.cameras.GetFinalCamera());
    mStep.mTransitionOut = true;
    mStep.mTransitionIn = false;
    mMappableWorld = mPeers.identity.HasTag("Mappable") || mPeers.identity.HasTag("Glebora");
    mPeers.cameras.mTransitionCamera.mTransitionTimer.mTime = 0.0f;
    Camera& c = mPeers.cameras.mTransitionCamera;
    if (!mMappableWorld)
    {
        // Start and target are equal, so the zoom stays put during the transition. The view
        // rectangle is computed from the zoom and has to follow it.
        c.mZoom = c.mZoomStart = c.mZoomTarget = mPeers.cameras.mGameCamera.mZoom;
        c.ComputeViewRect();
        return;
    }
    c.mZoomStart = 100.0f;
    // mZoom still holds the zoom copied from the final camera above.
    c.mZoomTarget = c.mZoom;
    c.mOrientationStart = 0.0f;
    c.mOrientationTarget = c.mOrientation;
    // Placing the map scene's camera needs scene pictures with their world rectangle.
}

void SceneUpdate::BeginTransitionIn(Scene*)
{
    mMappableWorld = mPeers.identity.HasTag("Mappable") || mPeers.identity.HasTag("Glebora");
    mPeers.cameras.mTransitionCamera.mTransitionTimer.mTime = 0.0f;
    // The player left for the map zoomed all the way out; back in any world,
    // mappable or not, a lone player's camera comes back at the play zoom,
    // or the game camera that follows it would show the map's zoom.
    Controller* lone = nullptr;
    int32_t players = 0;
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        // Leaves out players who have been dead for 3 seconds or longer; one who died a moment ago
        // still counts.
        if (!c || !c->GetIsHumanAndPlayingOnThisComputer() || !(c->mHowLongIsDead < 3.0f))
            continue;
        if (!lone)
            lone = c;
        ++players;
    }
    // With two or more such players no camera is touched. The zoom is written to current, start
    // and target alike, so no leftover zoom movement pulls it away again.
    if (lone && players == 1)
    {
        Camera& camera = lone->mCamera;
        camera.mZoom = camera.mZoomStart = camera.mZoomTarget = PlayZoom;
        camera.ComputeViewRect();
    }
    mStep.mTransitionIn = true;
    mStep.mTransitionOut = false;
}

// Clears both transition flags, which opens the gate for normal steps, and puts the game camera at
// its play zoom without any movement.
void SceneUpdate::EndTransition()
{
    mStep.mTransitionIn = mStep.mTransitionOut = false;
    mPeers.cameras.mGameCamera.mZoom = mPeers.cameras.mGameCamera.mZoomStart = mPeers.cameras.mGameCamera.mZoomTarget =
        1.28f;
    mPeers.cameras.mGameCamera.ComputeViewRect();
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        if (!c->mIsPlayer || !c->mIsOnThisComputer)
            continue;
        Camera& camera = c->mCamera;
        // Brings a far zoom just below 50: a zoom or target of 60 becomes 49, while 12 stays. The
        // break below limits this to the first local player.
        if (camera.mZoom >= 50.0f || camera.mZoomTarget >= 50.0f)
            camera.mZoom = camera.mZoomStart = camera.mZoomTarget = 49.0f;
        break;
    }
}

// The end of the MO list is the front. An MO that is not in the list is ignored.
void SceneUpdate::SetMOZOrderFront(MO* mo)
{
    MOList& list = mLists.mMOs;
    const int32_t index = list.IndexOf(mo);
    if (index >= 0)
        list.MoveItem(index, list.count - 1);
}

// Front MOs form a block at the end of the list, and b finds the last MO below it. An MO inside
// the block goes to the block's lowest place: with A, B, F1, F2, both F flagged, releasing F2
// finds b = 1, raises it to 2 and gives A, B, F2, F1. The scan reads the MO's own flag too, so the
// result depends on whether that flag is still set.
void SceneUpdate::ReleaseMOZOrderFront(MO* mo)
{
    MOList& list = mLists.mMOs;
    const int32_t index = list.IndexOf(mo);
    if (index < 0)
        return;
    int32_t b = list.count - 1;
    while (b >= 0 && list.data[b]->mZOrderFront)
        --b;
    if (b < index && b < list.count - 1)
        ++b;
    if (b >= 0)
        list.MoveItem(index, b);
}

// Back MOs form a block at the start of the list, and the MO goes to the block's upper end. With
// B1, B2 flagged and then A, M, moving M finds c = 2 and gives B1, B2, M, A.
void SceneUpdate::SetMOZOrderBack(MO* mo)
{
    MOList& list = mLists.mMOs;
    const int32_t index = list.IndexOf(mo);
    if (index < 0)
        return;
    int32_t c = 0;
    while (c < list.count && list.data[c]->mZOrderBack)
        ++c;
    // An MO already inside the block leaves a gap when taken out, so the last place of the block
    // is one lower: for B1 in the example, 1 instead of 2.
    if (index < c && c > 0)
        --c;
    if (c >= list.count)
        c = list.count - 1;
    list.MoveItem(index, c);
}

// Moves the assembly's MOs directly below or above the reference in the list, and with withJoined
// also those joined to them. Just MOs with the same front and back flags as the reference move, so
// the blocks at both ends of the list stay intact.
void SceneUpdate::ZOrderAssemblyByMO(Assembly* assembly, MO* reference, bool before, bool withJoined)
{
    MOList& list = mLists.mMOs;
    if (!assembly || !reference || reference->mInBlueprintEditorList || list.IndexOf(reference) < 0)
        return;
    BasicArray<MO*> moved(100);
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        moved.Add(assembly->mMOs.data[i]);
    // moved grows while it is being walked, so joints are followed from MO to MO until nothing new
    // turns up. MOs of the reference's own assembly are left out, and the Contains test ends the
    // walk on closed chains.
    if (withJoined)
        for (int32_t i = 0; i < moved.count; ++i)
            for (int32_t k = 0; k < moved.data[i]->mJoints.count; ++k)
            {
                const Joint* j = moved.data[i]->mJoints.data[k];
                if (j->mIsMountJoint && !j->mVoluntary)
                    continue;
                for (MO* other : {j->mMOA, j->mMOB})
                    if (other && other->mAssemblyLinked != reference->mAssemblyLinked && !moved.Contains(other))
                        moved.Add(other);
            }
    // In list order, each taken out and put back beside the reference.
    for (int32_t i = 0; i < list.count; ++i)
    {
        MO* mo = list.data[i];
        if (mo == reference || !moved.Contains(mo) || mo->mZOrderFront != reference->mZOrderFront ||
            mo->mZOrderBack != reference->mZOrderBack)
            continue;
        const int32_t r = list.IndexOf(reference);
        // Taking out an MO that lies below the reference shifts the reference down by one. With M,
        // X, R the indices are i = 0 and r = 2: before gives 1 and X, M, R; after gives 2 and X,
        // R, M. From above the reference there is no shift, so the places are r and r + 1.
        const int32_t to = before ? (i < r ? r - 1 : r) : (i < r ? r : r + 1);
        list.MoveItem(i, to);
        if (to < i)
            continue;
        // The MO now lies at or ahead of this index and will be met again, which is why it is
        // blanked out in moved below. Without that, an MO already in place, where to equals i,
        // would be handled again and again without end.
        --i;
        // Walking on from the same index picks up the MO that moved into it.
        for (int32_t k = 0; k < moved.count; ++k)
            if (moved.data[k] == mo)
                moved.data[k] = nullptr;
    }
}

// Returns the first TO with that name, so later duplicates are not reached, or null if there is
// none.
TO* SceneUpdate::GetTOByName(const std::string& name) const
{
    const DefaultMan<TO>& tos = mPeers.terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mName == name)
            return tos.data[i];
    return nullptr;
}

// Local players without an assembly are passed over. The script's kill function runs before the
// assembly is set dead, so it still finds it in its earlier state.
void SceneUpdate::KillFirstLocalPlayer()
{
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller* c = mRuntime.mControllers->At(i);
        if (c->mIsPlayer && c->mIsOnThisComputer && c->mAssemblyLinked)
        {
            c->mAssemblyLinked->mScriptObject.CallFunction("kill");
            c->mAssemblyLinked->SetDead(true);
            return;
        }
    }
}

void SceneUpdate::ZOrderAdd(const std::string& name)
{
    mRuntime.mZOrderNames.Add(name);
}

// An index outside the list gives an empty string instead of reading past the end.
std::string SceneUpdate::ZOrderGet(int32_t index) const
{
    return index >= 0 && index < mRuntime.mZOrderNames.count ? mRuntime.mZOrderNames.strings[size_t(index)]
                                                             : std::string();
}

void SceneUpdate::UpdateLayersForCamera()
{
    const Camera& camera = mPeers.cameras.GetFinalCamera();
    // 0.15915494 is 1 / (2 * pi), so a timer value of 2 * pi is passed as 1 and pi as 0.5.
    mLists.mLayers.UpdateViews(VectorF(float(mStep.mViewport.mX), float(mStep.mViewport.mY)), camera.mPosition,
                               camera.mZoom, camera.mOrientation,
                               mPeers.dayLight.mDayLight.mDayTimer.mTime * 0.15915494f, mPeers.fields.mGravityCenter,
                               mPeers.services.mZoomFadeInnerLimit, mPeers.services.mZoomFadeOuterLimit);
    // Read after UpdateViews, so the draw options get the rectangle that belongs to this camera.
    if (const Layer* main = mLists.mLayers.GetLayer(0))
        mRuntime.mDrawOptions.mMainLayerViewRect = main->mViewRect;
}

// Update calls this at steps 0, 1,000, 2,000 and so on. The physics statistics are reset even
// without a logger.
void SceneUpdate::ResetStatistics()
{
    // The scene's own timings: the particle update and the break pass.
    if (gSLVLogger)
        for (int slot : {int(StatParticleUpdate), StatParticleUpdate + 1})
            gSLVLogger->items[slot].Timer() = StatTimerValue{};
    mPeers.physics.ResetStatistics();
}

void SceneUpdate::ResetFullStatistics()
{
    if (gSLVLogger)
        gSLVLogger->RestartAverages();
}

std::string& SceneUpdate::GetStatsText(std::string& text) const
{
    text = "SCENE:\r\n";
    return text;
}

}  // namespace SLV
