/*
 * Fills the game's fragment scene with copies of what is selected in the current scene, and
 * empties it again. Filling runs in a fixed order: clear and initialise, copy the layers, copy the
 * selected objects and activity entries, copy the gravity and turn the result, then compute the
 * layers. Emptying takes objects out of their layers before deleting them. A separate path loads a
 * named scene into the copy scene.
 */
#include "editor/SceneFragments.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Runs from the end so that a deletion leaves the indices still to be visited valid. The TO leaves
// its layer first, or the layer would keep a pointer to a deleted object.
void DeleteFragmentTOs(Scene& scene)
{
    DefaultMan<TO>& tos = scene.Terrain().mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
    {
        scene.mLists->mLayers.RemoveTO(tos.data[i]);
        scene.Terrain().DeleteTO(i);
    }
}

void DeleteAllPSs(Scene& scene)
{
    DefaultMan<PS>& pss = scene.mLists->mPSs.mPSs;
    for (int32_t i = pss.count - 1; i >= 0; --i)
    {
        PS* ps = pss.data[i];
        // The pointer is still needed for unlinking and for the layer lists, so DeletePS comes
        // last.
        PS::Unlink(ps);
        if (scene.mLists->mLayers.RemovePS(ps))
            scene.mLists->mLayers.RemoveChildPSs(ps);
        scene.mLists->mPSs.DeletePS(i);
    }
}

}  // namespace

void SceneFragments::EmptyFragmentScene()
{
    Scene& fragment = mGame.mSFScene;
    if (gUserConfig && gUserConfig->mEulaAccepted)
        fragment.mMode->mEditMode = true;
    DeleteFragmentTOs(fragment);
    for (int32_t i = fragment.mLists->mLights.GetCount() - 1; i >= 0; --i)
        fragment.Content().DeleteLightAt(i, false);
    DeleteAllPSs(fragment);
    if (Activity* activity = fragment.mRuntime->mActivity)
    {
        // The activity itself stays; it loses its entries and is flagged as changed and unsaved.
        activity->DeleteAllBlueprints();
        activity->mChanged = true;
        activity->mUnsaved = true;
    }
    // Groups name the edit-IDs of the objects just deleted.
    fragment.Terrain().mGroups.DeleteAll();
    fragment.Terrain().mGroups.selected = -1;
}

void SceneFragments::ClearFragmentScene()
{
    EmptyFragmentScene();
    mGame.mSFScene.SetUp().ComputeLayers();
}

void SceneFragments::PrepareFragmentScene(const std::string& name)
{
    Scene& fragment = mGame.mSFScene;
    Scene& source = *mGame.mCurrentScene;
    // Wholly emptied: the last file spawned through it left its sound sets,
    // script and settings behind, which the fragment file would carry.
    fragment.Clear();
    if (gUserConfig && gUserConfig->mEulaAccepted)
        fragment.mMode->mEditMode = true;
    fragment.Identity().SetName(name);
    fragment.Init(mGame.mWindow.mWindowSize, mGame.mClock.mPhysicsFrequency, mGame.mUserName, mGame.mComputerName);

    SceneCopies& copies = fragment.Copies();
    // Layers go first, because the objects copied next refer to their layer by number.
    copies.CopyLayersFrom(source.mLists->mLayers);
    copies.CloneSelectedTOsFrom(source.Terrain().mTOs);
    copies.CloneSelectedLightsFrom(source.mLists->mLights);
    copies.CloneSelectedPSsFrom(source.mLists->mPSs);
    // Entries are copied only when both scenes have an activity; otherwise the fragment goes
    // without them.
    if (source.mRuntime->mActivity && fragment.mRuntime->mActivity)
        fragment.mRuntime->mActivity->CopySelectedActivityEntries(*source.mRuntime->mActivity);

    CopyGravityAndStandUp(source);
    // After the turn, so the layers' trees file the objects where they stand.
    fragment.SetUp().ComputeLayers();
}

void SceneFragments::CopyGravityAndStandUp(Scene& source)
{
    Scene& fragment = mGame.mSFScene;
    const SceneFields& from = source.Fields();
    SceneFields& to = fragment.Fields();
    // Set as values: SetGravityPoint would re-aim the entries just copied.
    to.mGravityCenter = from.mGravityCenter;
    to.mRadialGravity = from.mRadialGravity;
    to.mGravity = from.mGravity;
    to.mGravityStrength = from.mGravityStrength;
    // The circle grid is switched on for a round world but not switched off for a flat one.
    if (to.mRadialGravity)
        fragment.mRuntime->mDrawOptions.mCircleGrid = true;
    to.ComputeGravityField();
    if (!to.mRadialGravity)
        fragment.mLists->mWorldGrid.SetGravity(false, to.mGravity, to.mGravityCenter, to.mGravityStrength);

    // Reset before the early return, so a flat world's fragment carries a zero pivot and angle.
    fragment.FileIO().mPivot = VectorF();
    fragment.FileIO().mPivotAngle = 0.0f;
    if (!to.mRadialGravity)
        return;
    const VectorF centre = to.mGravityCenter;
    const VectorF middle = fragment.Terrain().GetSceneRect().GetCenter();
    // Measured before anything turns, since turning moves the scene rectangle. With the centre at
    // (0, 0), a middle at (0, 10) gives HalfPi - HalfPi = 0 and nothing turns, while a middle at
    // (10, 0) gives 0 - HalfPi, a quarter turn.
    const float angle = std::atan2(middle.mY - centre.mY, middle.mX - centre.mX) - HalfPi;
    fragment.FileIO().mPivot = centre;
    fragment.FileIO().mPivotAngle = angle;

    DefaultMan<TO>& tos = fragment.Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->RotateAround(centre, angle);
    for (int32_t i = 0; i < fragment.mLists->mLights.GetCount(); ++i)
        fragment.mLists->mLights.GetAt(i)->RotateAround(centre, angle);
    DefaultMan<PS>& pss = fragment.mLists->mPSs.mPSs;
    for (int32_t i = 0; i < pss.count; ++i)
        pss.data[i]->RotateAround(centre, angle);
    if (Activity* activity = fragment.mRuntime->mActivity)
        for (int32_t i = 0; i < activity->GetCount(); ++i)
        {
            ActivityBlueprint& entry = *activity->GetAt(i);
            // Read before the turn and put back after it, so the entry moves round the centre but
            // keeps its orientation value.
            const float orientation = entry.mOrientation;
            entry.RotateAround(centre, angle);
            entry.SetOrientation(orientation);
            entry.MarkChanged();
        }
}

// Init supplies window size, physics frequency and names before the file is read. The result is
// LoadScene's own, so the caller must check it.
bool SceneFragments::LoadSceneIntoCopyScene(const std::string& name)
{
    Scene& copy = mGame.mCopyScene;
    copy.Init(mGame.mWindow.mWindowSize, mGame.mClock.mPhysicsFrequency, mGame.mUserName, mGame.mComputerName);
    return copy.FileIO().LoadScene(StringToWString(name), {.mLookUp = true});
}

}  // namespace SLV
