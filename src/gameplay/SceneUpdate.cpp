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
#include "world/Light.h"
#include "world/SceneAssemblySteps.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/ScenePhysics.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"
#include "world/SceneDrawing.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr float ActiveRangeSq = 900.0f;  // 30 units around an active point

template <typename T>
bool Contains(const BasicArray<T*>& list, const T* item)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == item)
            return true;
    return false;
}

bool IsDrivenAssembly(const Assembly* assembly)
{
    Controller* c = assembly->mController;
    return c && (c->mIsPlayer || c->GetRemoteController()) && c->mAssemblyLinked && !c->mAssemblyLinked->mDead &&
           !c->mAssemblyLinked->mBeingConstructed;
}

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

PS* RootOf(PS* ps)
{
    while (ps->mParentPS)
        ps = ps->mParentPS;
    return ps;
}

}  // namespace

bool SceneUpdate::PassesTransitionGate() const
{
    const Scene& s = mScene;
    if (!s.mTransitionIn && !s.mTransitionOut)
        return true;
    if (s.mFrame == 0)
        return true;  // the first step of a scene always runs
    if (s.mMappableWorld)
        return !(s.mTransitionOut && s.Cameras().mTransitionCamera.mZoom > 20.0f);
    const Timer& t = s.Cameras().mTransitionCamera.mTransitionTimer;
    const float p = t.mTimeLimit <= 0.0f ? 0.0f : (t.mTime >= t.mTimeLimit ? 1.0f : t.mTime / t.mTimeLimit);
    const float a = s.mTransitionOut ? 1.0f - p : p;
    return a >= 0.6f && (a - 0.6f) * 2.5f > 0.0f;
}

bool SceneUpdate::Update(PlayerInput* input, bool allowControllerZoom)
{
    Scene& s = mScene;
    // What scripts asked for that closes their state (a clean-up) happens
    // here, between their runs.
    if (s.mLuaMan)
        s.mLuaMan->RunDeferred();
    // The transition gate.
    if (!PassesTransitionGate())
        return false;
    // Wires of the previous step go.
    s.mDebugWireMesh.ResetLines();
    // The statistics start again every 1,000 steps.
    if (s.mFrame % 1000 == 0)
        s.ResetStatistics();
    // Terrain and the single step.
    auto owed = [&s]() {
        return s.mTerrainRebuildPending || !s.mWorldGrid.mTerrainEntered ||
               (s.mTerrainChangedWhilePaused && s.Lifecycle().ConsumeTOChangedFlags());
    };
    if (s.mPaused)
    {
        if (owed())
        {
            s.mTerrainRebuildPending = true;
            s.Lifecycle().RebuildWorldGridTerrain();
            s.mTerrainRebuildPending = s.mTerrainChangedWhilePaused = false;
        }
        if (s.mIsMenuScene)
            s.Lifecycle().Resume();
    }
    else
    {
        if (s.mStepOnce)
            s.mResumeFrames = 3;
        if (owed())
            s.Lifecycle().RecomputeTerrain(!s.mStepOnce && s.mAutoPauseSimWhenTerrainComputeLags);
        s.mStepOnce = false;
    }
    // Terrain lines of single objects changed since the last step.
    s.Terrain().UpdateChangedTOLines();
    // Labels, timers, zones and the active sets.
    s.mUILabels.DeleteAll();
    s.HTMLElements().ClearScreenTexts();
    s.Timers().UpdateTimers();
    if (s.Fields().mZoneListDirty)
        s.Fields().RebuildZoneList();
    UpdateZoneFades();
    CollectActivePoints();
    UpdateActiveSets();
    // Sound delays.
    s.Sounds().UpdateDelays(s.mDt);
    // The players' input, the step counter and the field timers.
    UpdateControllersInput();
    ++s.mFrame;
    s.mTime += s.mDt;
    s.mDrawOptions.mLastUpdatedFrame = s.mFrame;
    s.Fields().UpdateFieldTimers();
    // Contacts and collisions of the previous step are forgotten.
    s.mMOs.ResetContactLists();
    s.mPSs.ClearCollidedLists();
    // Day light and the cameras.
    s.DayLight().mDayLight.Update(s.mDt);
    s.Cameras().mCamera.Update(s.mDt, 0.05f, 0, nullptr);
    s.Cameras().mGameCamera.Update(s.mDt, 0.05f, 0, nullptr);
    // The players, then the tools they drive.
    s.Holograms().UpdateHolograms();
    UpdateAssemblyTimers();
    s.Constructs().UpdateConstructs();
    s.Constructs().UpdateConstructRecreation();
    s.Tools().UpdateAtomizers();
    s.Tools().UpdateAssemblers();
    s.Physics().UpdateBreakingMOs();
    s.Physics().UpdateBreakingJoints();
    s.Physics().DestroyWornMOs();
    PreStep();
    // Particle systems emit; those marked for deletion go.
    s.mPSs.UpdateAll(true, true);
    DeleteMarkedPSs();
    // The physics step.
    s.Physics().StepPhysics(s.Effects().StepHooks());
    // Radars and the players' focus points.
    s.Services().UpdateRadars();
    s.Players().UpdateControllerFocusPoints();
    // Active assemblies enter the world grid.
    for (int32_t i = 0; i < s.mAssemblies.mActiveList.count; ++i)
        s.mWorldGrid.AddAssembly(s.mAssemblies.mActiveList.data[i]);
    // Assembly steps.
    RunSceneAssemblySteps(s);
    // Assembly groups and their fly-outs.
    s.Grouping().BuildAssemblyGroups();
    for (int32_t g = 0; g < s.Grouping().mVoluntaryGroupCount; ++g)
        s.Grouping().SetVoluntaryGroupFlyOut(g);
    // Fly-out links.
    s.mAssemblies.UpdateFlyOutLinks();
    // Particle systems move.
    s.mPSs.UpdateAll(true, false);
    // Destroyed assemblies, broken lights and the full-screen fade.
    DestroyMarkedAssemblies();
    s.Content().DeleteBrokenLights();
    UpdateFullScreenFade();
    // The players' zoom.
    if (input && !s.mEditMode && !s.mTransitionIn && !s.mTransitionOut)
        UpdateControllerZoom(*input, allowControllerZoom);
    // The mini map and the sound listener.
    UpdateMiniMap();
    s.Services().UpdateSoundListener();
    // Object counts for the statistics.
    if (s.mCollectStatistics && gSLVLogger)
    {
        const std::pair<int, int32_t> counts[] = {{141, s.mMOs.count},        {148, s.mJoints.count},
                                                  {150, s.mPSs.mPSs.count},   {159, s.mAssemblies.count},
                                                  {161, s.mControllers->Count()}, {162, s.Terrain().mTOs.count},
                                                  {163, s.mLights.GetCount()},
                                                  {152, PSWrap::GetLiveCount()},  {153, MOWrap::GetLiveCount()}};
        for (const auto& [slot, value] : counts)
            gSLVLogger->items[slot].Int() = value;
    }
    return true;
}

void SceneUpdate::UpdateControllerZoom(const PlayerInput& input, bool allowZoom)
{
    // SDL key codes: z, keypad multiply, minus, keypad minus, equals, keypad plus.
    constexpr int32_t KeyZ = 122, KeyPadMultiply = 0x40000055, KeyMinus = 45, KeyPadMinus = 0x40000056,
                      KeyEquals = 61, KeyPadPlus = 0x40000057;
    Scene& s = mScene;
    CameraZoomInput keys;
    keys.mResetPressed = input.IsChordPressed(0, KeyZ, 0, 0) || input.IsChordPressed(0, KeyPadMultiply, 0, 0);
    keys.mWheel = input.GetMouseWheel(0);
    keys.mZoomOutHeld = input.IsKeyDown(0, KeyMinus) || input.IsKeyDown(0, KeyPadMinus);
    keys.mZoomInHeld = input.IsKeyDown(0, KeyEquals) || input.IsKeyDown(0, KeyPadPlus);
    auto withPad = [&input, &keys](int32_t id) {
        CameraZoomInput z = keys;
        z.mPadZoomIn = id > 0 && input.IsJoyButtonDown(id, 22);
        z.mPadZoomOut = id > 0 && input.IsJoyButtonDown(id, 23);
        return z;
    };
    ControllerList& list = *s.mControllers;
    if (s.mIsMenuScene)
    {
        for (int32_t i = 0; i < list.Count(); ++i)
        {
            Controller* c = list.At(i);
            if (!c->mIsMenuController)
                continue;
            c->mCamera.UpdateControllerZoom(keys, true, -1, allowZoom, false, true);
            for (int p = 0; p < input.GetPadCount(); ++p)
            {
                const int32_t id = input.GetPadId(p);
                c->mCamera.UpdateControllerZoom(withPad(id), false, id, allowZoom, false, true);
            }
        }
        return;
    }
    const bool shared = s.Players().GetAliveHumanControllersCount() > 1;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller* c = list.At(i);
        const BlueprintMenu& menu = c->mBlueprintMenu;
        // While placing with the mouse, the wheel turns the hologram.
        const bool allow = allowZoom && !menu.mOpen && !menu.IsAnimating() &&
                           !(c->mPlacingConstruct && c->mHasKeyboardMouse);
        Camera& camera = shared ? s.Cameras().mGameCamera : c->mCamera;
        camera.UpdateControllerZoom(withPad(c->mGameControllerID), c->mHasKeyboardMouse, c->mGameControllerID, allow,
                                    false, false);
    }
}

void SceneUpdate::DeleteMarkedPSs()
{
    PSList& list = mScene.mPSs;
    for (int32_t i = list.mPSs.count - 1; i >= 0; --i)
        if (list.mPSs.data[i]->mDeleteNow)
            mScene.Content().DeletePS(list.mPSs.data[i]);
}

void SceneUpdate::UpdateZoneFades()
{
    Scene& s = mScene;
    const DefaultMan<TO>& tos = s.Terrain().mTOs;
    for (int32_t z = 0; z < s.Fields().mZones.mZones.count; ++z)
    {
        const Zone& zone = *s.Fields().mZones.mZones.data[z];
        for (int32_t k = 0; k < zone.mTOIndices.count; ++k)
        {
            const int32_t index = zone.mTOIndices.data[k];
            if (index < 0 || index >= tos.count)
                continue;
            TO& to = *tos.data[index];
            if (to.mZoneName.empty() || (!to.mFadeOutWhenPlayerInZone && !to.mFadeInWhenPlayerNotInZone))
                continue;
            const bool playerIn = s.Players().IsPlayerInsideZone(to.mZoneName);
            if (to.mFadeOutWhenPlayerInZone && to.mAlpha != 0.0f && playerIn)
                to.mAlphaTarget = 0.0f;
            if (to.mFadeInWhenPlayerNotInZone && to.mAlpha != 1.0f && !playerIn)
                to.mAlphaTarget = 1.0f;
            const float step = 2.0f * s.mDt;
            if (to.mAlpha < to.mAlphaTarget)
                to.mAlpha = std::fmin(to.mAlpha + step, to.mAlphaTarget);
            else if (to.mAlpha > to.mAlphaTarget)
                to.mAlpha = std::fmax(to.mAlpha - step, to.mAlphaTarget);
        }
    }
}

void SceneUpdate::CollectActivePoints()
{
    Scene& s = mScene;
    s.mActiveFragmentsPrevious.SetSize(0, s.mActiveFragmentsPrevious.capacity);
    for (int32_t i = 0; i < s.mActiveFragments.count; ++i)
        s.mActiveFragmentsPrevious.Add(s.mActiveFragments.data[i]);
    s.mActiveFragments.SetSize(0, s.mActiveFragments.capacity);
    s.mActiveFragmentPoints.SetSize(0, s.mActiveFragmentPoints.capacity);
    s.mActivePoints.SetSize(0, s.mActivePoints.capacity);
    for (int32_t i = s.mControllers->Count() - 1; i >= 0; --i)
    {
        Controller* c = s.mControllers->At(i);
        Assembly* a = c->mAssemblyLinked;
        if (a && (c->mIsPlayer || c->GetRemoteController()) && !a->mDead && !a->mBeingConstructed)
            AddActivePoint(a->GetApproxPos());
    }
    if ((s.mActiveFragments.count == 0 && s.mActivePoints.count == 0) || s.mEditMode)
        AddActivePoint(s.Cameras().GetFinalCamera().mPosition);
}

void SceneUpdate::AddActivePoint(const VectorF& point)
{
    Scene& s = mScene;
    bool found = false;
    s.Fields().ForEachZoneTOAt(point, [&s, &found](TO* to) {
        if (!to->mActiveZone)
            return;
        found = true;
        if (!Contains(s.mActiveFragments, to))
            s.mActiveFragments.Add(to);
    });
    (found ? s.mActiveFragmentPoints : s.mActivePoints).Add(point);
}

bool SceneUpdate::IsPointActive(const VectorF& point) const
{
    const Scene& s = mScene;
    for (int32_t i = 0; i < s.mActivePoints.count; ++i)
    {
        const VectorF d = point - s.mActivePoints.data[i];
        if (d.mX * d.mX + d.mY * d.mY < ActiveRangeSq)
            return true;
    }
    return s.mActiveFragments.count > 0 && s.Services().IsPointInActiveFragment(point);
}

void SceneUpdate::UpdateActiveSets()
{
    Scene& s = mScene;
    if (s.mIsMenuScene || s.mAllActive)
    {
        s.mAssemblies.ActivateAll();
        s.mMOs.ActivateAll();
        s.mJoints.ActivateAll();
        s.mPSs.ActivateAll();
        if (!s.mIsMenuScene)
            s.mActiveSetsReset = true;
        return;
    }
    if (!s.mActiveSetsReset)
    {
        if (s.Drawing().mMiniMapChanged)
            s.Drawing().mMiniMapChanged = false;
        else if (s.mActivePoints.count == 0 && s.mActiveFragments.count == s.mActiveFragmentsPrevious.count)
        {
            bool same = true;
            for (int32_t i = 0; i < s.mActiveFragments.count && same; ++i)
                same = Contains(s.mActiveFragmentsPrevious, s.mActiveFragments.data[i]);
            if (same)
                return;
        }
    }
    s.mActiveSetsReset = false;
    RecomputeActiveSets();
}

void SceneUpdate::RecomputeActiveSets()
{
    Scene& s = mScene;
    // Assemblies.
    for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
    {
        Assembly* a = s.mAssemblies.data[i];
        if (IsAssemblyEmptyOfMatter(*a) && a != s.mSaveBPAssembly)
            a->mToDestroy = true;
        const bool active = a->mToDestroy || a->mAlwaysActive || a->mMOs.count == 0 ||
                            IsDrivenAssembly(a) || a->mStayActive > 0.0f;
        SetAssemblyListActive(s.mAssemblies, a, active);
    }
    // MOs outside active assemblies.
    for (int32_t i = s.mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = s.mMOs.data[i];
        Assembly* a = mo->mAssemblyLinked;
        if (a && a->mActive)
            continue;
        if (IsPointActive(mo->mPosition))
        {
            s.mMOs.SetActive(mo, true);
            if (a && !a->mActive)
                SetAssemblyListActive(s.mAssemblies, a, true);
        }
        else
            s.mMOs.SetActive(mo, false);
    }
    // PSs.
    for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
    {
        PS* ps = s.mPSs.mPSs.data[i];
        if (ps->mMiniMapPS)
        {
            SetPSActive(s.mPSs, ps, s.Drawing().mMiniMapOpacity > 0.0f);
            continue;
        }
        Assembly* a = RootOf(ps)->mAssemblyLinked;
        if (a && a->mActive)
            continue;
        if (IsPointActive(ps->mPosition))
        {
            SetPSActive(s.mPSs, ps, true);
            if (a && !a->mActive)
                SetAssemblyListActive(s.mAssemblies, a, true);
        }
        else
            SetPSActive(s.mPSs, ps, false);
    }
    // Joints without an assembly or without their MOs stay listed; the
    // others follow their assembly below.
    for (int32_t i = 0; i < s.mJoints.count; ++i)
    {
        Joint* j = s.mJoints.data[i];
        const bool loose = !j->mAssemblyLinked || !j->mMOA || (!j->mWorldJoint && !j->mMOB);
        s.mJoints.SetActive(j, loose);
    }
    for (int32_t i = 0; i < s.mAssemblies.mActiveList.count; ++i)
        s.Services().SetAssemblyActive(s.mAssemblies.mActiveList.data[i], true);
    // What hangs together wakes together.
    s.Grouping().BuildAssemblyGroups();
    const SceneGrouping& groups = s.Grouping();
    for (int32_t g = 0; g < groups.mMountGroupCount; ++g)
    {
        bool anyActive = false;
        for (int node = groups.mMountGroups.GetHead(g); node >= 0 && !anyActive; node = groups.mMountGroups.GetNext(node))
            anyActive = groups.mMountGroupAssemblies.data[node]->mActive;
        if (anyActive)
            for (int node = groups.mMountGroups.GetHead(g); node >= 0; node = groups.mMountGroups.GetNext(node))
                s.Services().SetAssemblyActive(groups.mMountGroupAssemblies.data[node], true);
    }
}

void SceneUpdate::ClearActiveSets()
{
    Scene& s = mScene;
    s.mActiveFragments.SetSize(0, 64);
    s.mActiveFragmentsPrevious.SetSize(0, 64);
    s.mActiveFragmentPoints.SetSize(0, 64);
    s.mActivePoints.SetSize(0, 64);
}

void SceneUpdate::UpdateControllersInput()
{
    Scene& s = mScene;
    const float dt = s.mDt;
    for (int32_t i = 0; i < s.mControllers->Count(); ++i)
    {
        Controller* c = s.mControllers->At(i);
        c->RunSchedule(dt);
        c->ApplySimulatedButtons();
        c->UpdateButtonTimes(dt);
        if (c->mRemoteControlling.count == 0)
        {
            const VectorF p = c->mAssemblyLinked ? c->mAssemblyLinked->GetApproxPos() : c->mFocusPoint;
            c->UpdateAim(p, GetUpAngleAt(&s, p));
        }
        c->LatchInput(dt);
    }
}

void SceneUpdate::ReleaseLocalPlayersInput()
{
    Scene& s = mScene;
    if (s.Players().mInputReleased)
        return;
    s.Players().mInputReleased = true;
    for (int32_t i = 0; i < s.mControllers->Count(); ++i)
    {
        Controller* c = s.mControllers->At(i);
        const Assembly* a = c->mAssemblyLinked;
        if (c->mIsPlayer && c->mIsOnThisComputer && !(a && (a->mDead || a->mBeingConstructed)) &&
            !c->mSimulatedInputOnly)
            c->ReleaseAllActions();
    }
}

void SceneUpdate::UpdateAssemblyTimers()
{
    Scene& s = mScene;
    const float dt = s.mDt;
    for (int32_t i = 0; i < s.mAssemblies.count; ++i)
    {
        Assembly* a = s.mAssemblies.data[i];
        if (a->mStayActive > 0.0f)
        {
            a->mStayActive -= dt;
            if (a->mStayActive <= 0.0f)
            {
                a->mStayActive = 0.0f;
                if (!s.Services().IsPointInActiveFragment(a->GetApproxPos()))
                    s.Services().SetAssemblyActive(a, false);
            }
            else if (!a->mActive && a->mScene)
                s.Services().SetAssemblyActive(a, true);
        }
        if (a->mActive || s.mFrame <= 1)
            a->mMovedThisStep = false;
        a->UpdateTimers(dt);
        a->mAge += dt;
        // The tools' "working" windows run out between shots.
        a->mAtomizingTime = a->mAtomizingTime > dt ? a->mAtomizingTime - dt : 0.0f;
        a->mAssemblingTime = a->mAssemblingTime > dt ? a->mAssemblingTime - dt : 0.0f;
        if (a->mSelectionBlink > 0 && ++a->mSelectionBlink >= 119)
            a->mSelectionBlink = 0;
        a->UpdateAutoShaking(s.mAutoCameraShakingOnExplosion, s.mAutoCameraShakingOnHit);
        a->mRadarSignals.Clear();
    }
}

void SceneUpdate::PreStep()
{
    Scene& s = mScene;
    for (int32_t i = 0; i < s.mMOs.mActiveList.count; ++i)
    {
        MO* mo = s.mMOs.mActiveList.data[i];
        for (int32_t k = 0; k < mo->mLinkedLights.count; ++k)
        {
            Light* light = mo->mLinkedLights.data[k];
            if (!light->mFollowMORotation)
                continue;
            const float angle = mo->mOrientation + light->mLinkLocalAngle;
            if (light->mSpotLightAngle != angle)
            {
                light->mSpotLightAngle = angle;
                light->MarkChanged();
            }
        }
        mo->mSoundSets.UpdateDelays(s.mDt);
    }
    for (int32_t i = 0; i < s.mLights.GetCount(); ++i)
        s.mLights.GetAt(i)->Update(s.mDt);
}

void SceneUpdate::DestroyMarkedAssemblies()
{
    Scene& s = mScene;
    BasicArray<Assembly*>& active = s.mAssemblies.mActiveList;
    for (int32_t i = active.count - 1; i >= 0; --i)
    {
        if (i >= active.count)
            continue;
        Assembly* a = active.data[i];
        if (!s.mEditMode && IsAssemblyEmptyOfMatter(*a) && a != s.mSaveBPAssembly)
            a->mToDestroy = true;
        if (a->mToDestroy && a != s.mSaveBPAssembly)
        {
            s.Content().DeleteAssembly(a);
            continue;
        }
        if (a->mMarkedMOsToDelete)
        {
            a->mMarkedMOsToDelete = false;
            for (int32_t k = a->mMOs.count - 1; k >= 0; --k)
                if (a->mMOs.data[k]->mMarkedForDeletion)
                    s.Content().DeleteMO(a->mMOs.data[k]);
        }
    }
}

void SceneUpdate::UpdateFullScreenFade()
{
    Scene& s = mScene;
    Timer& t = s.Drawing().mFullScrFadeTimer;
    if (t.mPaused)
        return;
    t.Update(s.mDt);
    if (t.mTimeLimit > t.mTime)
        s.Drawing().mFullScrFadeColor = s.Drawing().mFullScrFadeStartColor.GetMorphedTo(s.Drawing().mFullScrFadeEndColor, t.GetMorphTime());
    else
    {
        t.mPaused = true;
        s.Drawing().mFullScrFadeColor = s.Drawing().mFullScrFadeEndColor;
    }
}

void SceneUpdate::FullScrFadeTo(const ColorRGBA& color, float time)
{
    Scene& s = mScene;
    Timer& t = s.Drawing().mFullScrFadeTimer;
    if (time > 0.0f)
    {
        // From where the last fade was heading, not from where it got to.
        s.Drawing().mFullScrFadeStartColor = s.Drawing().mFullScrFadeEndColor;
        s.Drawing().mFullScrFadeEndColor = color;
        t.mTime = 0.0f;
        t.mTimeLimit = time;
        t.mHasLimit = true;
        t.mPaused = false;
        return;
    }
    s.Drawing().mFullScrFadeStartColor = s.Drawing().mFullScrFadeEndColor = s.Drawing().mFullScrFadeColor = color;
    t.mPaused = true;
}

void SceneUpdate::UpdateMiniMap()
{
    Scene& s = mScene;
    const float before = s.Drawing().mMiniMapOpacity;
    const float step = 3.0f * s.mDt;
    float opacity = s.Drawing().mMiniMapZoomLimit > s.Cameras().GetFinalCamera().mZoom ? before - step : before + step;
    opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    if ((opacity == 0.0f) != (before == 0.0f))
        s.Drawing().mMiniMapChanged = true;
    s.Drawing().mMiniMapOpacity = opacity;
}

void SceneUpdate::StepBlueprintEditorObjects(int32_t steps)
{
    Scene& s = mScene;
    s.mBlueprintEditTime += float(steps) * s.mDt;
    if (!s.mEditMode)
        return;
    for (int32_t n = 0; n < steps; ++n)
    {
        for (int32_t i = 0; i < s.mBlueprintEditPSs.mPSs.count; ++i)
            s.mBlueprintEditPSs.mPSs.data[i]->Update(true);
        for (int32_t i = 0; i < s.mBlueprintEditPSs.mPSs.count; ++i)
            s.mBlueprintEditPSs.mPSs.data[i]->Update(false);
        s.Terrain().AdvanceTOFrameCounters();
    }
}

void SceneUpdate::ReindexChangedLights()
{
    Scene& s = mScene;
    Layer* layer = s.mLayers.GetLayer(0);
    if (!layer)
        return;
    for (int32_t i = 0; i < s.mChangedLights.count; ++i)
    {
        Light* light = s.mChangedLights.data[i];
        layer->mLightTree.Remove(light);
        layer->mLightTree.Insert(light);
        light->mInChangedList = false;
    }
    s.mChangedLights.SetSize(0, s.mChangedLights.capacity);
}

void SceneUpdate::CollectVisibleLights()
{
    Scene& s = mScene;
    if (Layer* layer = s.mLayers.GetLayer(0))
    {
        s.Drawing().mVisibleLights.SetSize(0, s.Drawing().mVisibleLights.capacity);
        layer->QueryLights(s.Drawing().mVisibleLights, layer->mViewRect);
    }
}

void SceneUpdate::BeginTransitionOut(Scene*)
{
    Scene& s = mScene;
    s.Cameras().mTransitionCamera.SetByCamera(s.Cameras().GetFinalCamera());
    s.mTransitionOut = true;
    s.mTransitionIn = false;
    s.mMappableWorld = s.Identity().HasTag("Mappable") || s.Identity().HasTag("Glebora");
    s.Cameras().mTransitionCamera.mTransitionTimer.mTime = 0.0f;
    Camera& c = s.Cameras().mTransitionCamera;
    if (!s.mMappableWorld)
    {
        c.mZoom = c.mZoomStart = c.mZoomTarget = s.Cameras().mGameCamera.mZoom;
        c.ComputeViewRect();
        return;
    }
    c.mZoomStart = 100.0f;
    c.mZoomTarget = c.mZoom;
    c.mOrientationStart = 0.0f;
    c.mOrientationTarget = c.mOrientation;
    // Placing the map scene's camera needs scene pictures with their world rectangle.
}

void SceneUpdate::BeginTransitionIn(Scene*)
{
    Scene& s = mScene;
    s.mMappableWorld = s.Identity().HasTag("Mappable") || s.Identity().HasTag("Glebora");
    s.Cameras().mTransitionCamera.mTransitionTimer.mTime = 0.0f;
    s.mTransitionIn = true;
    s.mTransitionOut = false;
}

void SceneUpdate::EndTransition()
{
    Scene& s = mScene;
    s.mTransitionIn = s.mTransitionOut = false;
    s.Cameras().mGameCamera.mZoom = s.Cameras().mGameCamera.mZoomStart = s.Cameras().mGameCamera.mZoomTarget = 1.28f;
    s.Cameras().mGameCamera.ComputeViewRect();
    for (int32_t i = 0; i < s.mControllers->Count(); ++i)
    {
        Controller* c = s.mControllers->At(i);
        if (!c->mIsPlayer || !c->mIsOnThisComputer)
            continue;
        Camera& camera = c->mCamera;
        if (camera.mZoom >= 50.0f || camera.mZoomTarget >= 50.0f)
            camera.mZoom = camera.mZoomStart = camera.mZoomTarget = 49.0f;
        break;
    }
}

void SceneUpdate::SetMOZOrderFront(MO* mo)
{
    MOList& list = mScene.mMOs;
    const int32_t index = list.IndexOf(mo);
    if (index >= 0)
        list.MoveItem(index, list.count - 1);
}

void SceneUpdate::ReleaseMOZOrderFront(MO* mo)
{
    MOList& list = mScene.mMOs;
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

void SceneUpdate::SetMOZOrderBack(MO* mo)
{
    MOList& list = mScene.mMOs;
    const int32_t index = list.IndexOf(mo);
    if (index < 0)
        return;
    int32_t c = 0;
    while (c < list.count && list.data[c]->mZOrderBack)
        ++c;
    if (index < c && c > 0)
        --c;
    if (c >= list.count)
        c = list.count - 1;
    list.MoveItem(index, c);
}

void SceneUpdate::ZOrderAssemblyByMO(Assembly* assembly, MO* reference, bool before, bool withJoined)
{
    MOList& list = mScene.mMOs;
    if (!assembly || !reference || reference->mInBlueprintEditorList || list.IndexOf(reference) < 0)
        return;
    BasicArray<MO*> moved(100);
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        moved.Add(assembly->mMOs.data[i]);
    if (withJoined)
        for (int32_t i = 0; i < moved.count; ++i)
            for (int32_t k = 0; k < moved.data[i]->mJoints.count; ++k)
            {
                const Joint* j = moved.data[i]->mJoints.data[k];
                if (j->mIsMountJoint && !j->mVoluntary)
                    continue;
                for (MO* other : {j->mMOA, j->mMOB})
                    if (other && other->mAssemblyLinked != reference->mAssemblyLinked && !Contains(moved, other))
                        moved.Add(other);
            }
    // In list order, each taken out and put back beside the reference.
    for (int32_t i = 0; i < list.count; ++i)
    {
        MO* mo = list.data[i];
        if (mo == reference || !Contains(moved, mo) || mo->mZOrderFront != reference->mZOrderFront ||
            mo->mZOrderBack != reference->mZOrderBack)
            continue;
        const int32_t r = list.IndexOf(reference);
        const int32_t to = before ? (i < r ? r - 1 : r) : (i < r ? r : r + 1);
        list.MoveItem(i, to);
        if (to < i)
            continue;
        --i;
        // Walking on from the same index picks up the MO that moved into it.
        for (int32_t k = 0; k < moved.count; ++k)
            if (moved.data[k] == mo)
                moved.data[k] = nullptr;
    }
}

TO* SceneUpdate::GetTOByName(const std::string& name) const
{
    const DefaultMan<TO>& tos = mScene.Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mName == name)
            return tos.data[i];
    return nullptr;
}

void SceneUpdate::KillFirstLocalPlayer()
{
    Scene& s = mScene;
    for (int32_t i = 0; i < s.mControllers->Count(); ++i)
    {
        Controller* c = s.mControllers->At(i);
        if (c->mIsPlayer && c->mIsOnThisComputer && c->mAssemblyLinked)
        {
            c->mAssemblyLinked->mScriptObject.CallFunction("kill");
            c->mAssemblyLinked->SetDead(true);
            return;
        }
    }
}

}  // namespace SLV
