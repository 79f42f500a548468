// Emptying a scene: completely before a file is read into it, or into a new
// empty scene for the editor.
#include "assembly/Activity.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "script/LuaMan.h"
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
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"
#include "world/Water.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Walks back to front, so deleting entry i leaves the indices still to be visited valid. Each PS
// is unlinked and taken out of its layer while the pointer is still good, and the list deletes it
// last.
void DeleteScenePSs(Scene& scene)
{
    for (int32_t i = scene.mLists->mPSs.mPSs.count - 1; i >= 0; --i)
    {
        PS* ps = scene.mLists->mPSs.mPSs.data[i];
        PS::Unlink(ps);
        // The child PSs are removed from the layers only when the PS itself was found in one.
        if (scene.mLists->mLayers.RemovePS(ps))
            scene.mLists->mLayers.RemoveChildPSs(ps);
        scene.mLists->mPSs.DeletePS(i);
    }
}

// Each object leaves its layer too, so no layer keeps a pointer to it.
void DeleteAllTOs(Scene& scene)
{
    DefaultMan<TO>& tos = scene.Terrain().mTOs;
    // Whether any object was heated or a zone must be noted before DeleteTO, because the object
    // cannot be asked afterwards.
    bool heated = false;
    bool zoned = false;
    for (int32_t i = tos.count - 1; i >= 0; --i)
    {
        TO* to = tos.data[i];
        heated = heated || to->mHeating != 0.0f;
        zoned = zoned || to->IsZone();
        scene.mLists->mLayers.RemoveTO(to);
        scene.Terrain().DeleteTO(i);
    }
    // The fields are told once, after the last object is gone, and only if a deleted object
    // mattered to them. A scene with no heated objects and no zones causes no notice at all.
    if (heated)
        scene.Fields().HeatingChanged();
    if (zoned)
    {
        // The zone list is rebuilt before the change is announced, so whoever reacts to it finds
        // the list without the deleted zones.
        scene.Fields().RebuildZoneList();
        scene.Fields().OnZonesChanged();
    }
}

// Drops the undo data together with its label and closes an open series, so the next edit cannot
// join a series from the emptied scene.
void ClearUndo(Scene& scene)
{
    scene.Undo().mUndo.Empty();
    scene.Undo().mUndoLabel.clear();
    scene.Undo().mUndoSeriesOpen = false;
}

}  // namespace

// Deletes the objects first, then closes the script state, resets the plain values and lists, and
// opens a new script state last. The activity must exist here, since it is used without a null
// check, unlike in CleanUp.
void Scene::Clear()
{
    mNames->mFileName.clear();
    Sounds().StopAllSounds();
    mRuntime->mActivity->ClearAll();
    Constructs().DeleteAllConstructs();
    for (int32_t i = mLists->mAssemblies.count - 1; i >= 0; --i)
        Content().DeleteAssembly(mLists->mAssemblies.data[i]);
    for (int32_t i = mLists->mMOs.count - 1; i >= 0; --i)
        Content().DeleteMO(mLists->mMOs.data[i]);
    Content().DeleteAllJoints();
    DeleteScenePSs(*this);
    for (int32_t i = mLists->mLights.GetCount() - 1; i >= 0; --i)
        Content().DeleteLightAt(i, false);
    DeleteAllTOs(*this);

    // The handlers' references live in the state about to close.
    HTMLElements().ClearUIHTMLElements();
    mRuntime->mLuaMan->Close();

    // Frame loads under way are completed before the baked data is dropped. The size, offset and
    // path that described that data are reset with it.
    DayLight().mDayLight.CompleteFrameLoads();
    DayLight().mDayLight.DropBakedData();
    DayLight().mDayLight.mDataSize = 0;
    DayLight().mDayLight.mDataBaseOffset = 0;
    DayLight().mDayLight.mScenePath.clear();
    DayLight().mDayLight.SetFramesCount(4);

    SetUp().ClearWorkTables();

    Identity().mAuthor.clear();
    Identity().mTags.SetSize(0, 0);
    mStep->mFrame = 0;
    mStep->mTime = 0.0f;
    SetUp().mSceneFinished = false;
    // A fixed seed gives every cleared scene the same random sequence from frame 0.
    mStep->mRandom.SetSeed(1);
    Identity().ClearAuthorStatistics();

    // The default is uniform gravity, 20 downwards. CleanUp chooses radial gravity instead.
    Fields().mRadialGravity = false;
    Fields().mGravity = VectorF(0.0f, -20.0f);
    Fields().mGravityCenter = VectorF(0.0f, 0.0f);
    Fields().mGravityStrength = 20.0f;
    // The timers and dirty flags are reset after DeleteAllTOs, which may have reported heating and
    // zone changes to the same fields, so they end up idle whatever those reports did.
    for (Timer* timer : {&Fields().mGravityTimer, &Fields().mHeatingTimer, &Fields().mZonesTimer})
    {
        timer->mTime = 0.0f;
        timer->mPaused = true;
    }
    Fields().mHeatingDirty = false;
    Fields().mZonesDirty = false;

    mSceneFileIO->mEmbeddedBlueprints.Clear();
    mSceneFileIO->mIncludeBlueprints = false;

    mRuntime->mControllers->Clear();

    // The objects are already deleted, so this only sets the list up again at its configured
    // maximum.
    mLists->mAssemblies.Init(mLists->mMaxAssemblies);
    // The second argument is the capacity. Passing the present one back empties the list without
    // changing its room.
    mLists->mAssembliesToBuild.SetSize(0, mLists->mAssembliesToBuild.capacity);
    mLists->mMOs.Init(mLists->mMaxMOs);
    mLists->mJoints.mIDTable.SetSize(0, 4096);
    mLists->mJoints.mActiveList.SetSize(0, 2048);
    mLists->mPSs.DeleteAll();
    mLists->mPSs.RebuildIndex();
    // The editor's pointers and the lists of waiting PSs and lights would otherwise still refer to
    // deleted objects.
    EditorState().mEditChildPS = nullptr;
    mLists->mPSsToReindex.SetSize(0, 2048);
    mLists->mChangedLights.SetSize(0, 2048);
    EditorState().mSaveBPAssembly = nullptr;
    Terrain().mWaters.DeleteAll();
    mLists->mLights.RebuildIndex();
    mLists->mExplosionWaves.DeleteAll();
    mSceneSetUp->ForgetTerrainChanges();
    // The layers themselves stay in the list and only their contents are cleared.
    for (int32_t i = 0; i < mLists->mLayers.mLayers.count; ++i)
        mLists->mLayers.mLayers.data[i]->Clear();
    Fields().mZoneListDirty = false;
    mLists->mActiveFragments.SetSize(0, 64);
    mLists->mActiveFragmentsPrevious.SetSize(0, 64);
    mLists->mActiveFragmentPoints.SetSize(0, 64);
    mLists->mActivePoints.SetSize(0, 64);
    Terrain().mGroups.DeleteAll();
    Terrain().mGroups.selected = -1;
    Timers().ClearTimers();
    mMode->mNextEditId = 0;
    Sounds().ClearSoundSets();

    // Comes after all the deletions, so emptying the scene does not count as an unsaved change or
    // leave anything to undo.
    mMode->mSceneChanged = false;
    ClearUndo(*this);

    for (Mesh& mesh : Services().mHUDMeshes)
        mesh.Reset();
    Drawing().mPreviewMesh.Reset();
    Drawing().mDiscoveryMapReset = true;
    Cameras().mUseCamera = false;
    SceneCameras& cameras = Cameras();
    for (Camera* camera : {&cameras.mCamera, &cameras.mEditCamera, &cameras.mGameCamera, &cameras.mTransitionCamera})
        camera->Reset();
    mStep->mDayLightBaking = false;

    // Opened last, so the new script state starts on a scene whose values are already reset.
    mRuntime->mLuaMan->Open();
}

// Lighter than Clear: the script state, the timers and the layers' set-up are not touched here,
// and the activity may be null.
void Scene::CleanUp()
{
    DeleteAllTOs(*this);
    for (int32_t i = mLists->mLights.GetCount() - 1; i >= 0; --i)
        Content().DeleteLightAt(i, false);
    DeleteScenePSs(*this);
    Constructs().DeleteAllConstructs();
    for (int32_t i = mLists->mAssemblies.count - 1; i >= 0; --i)
        Content().DeleteAssembly(mLists->mAssemblies.data[i]);
    mRuntime->mControllers->Clear();
    // A new scene starts without the old one's entries or script.
    if (mRuntime->mActivity)
    {
        mRuntime->mActivity->mChanged = false;
        mRuntime->mActivity->mUnsaved = false;
        mRuntime->mActivity->DeleteAllBlueprints();
        mRuntime->mActivity->mScript.clear();
    }

    ClearUndo(*this);
    // Gravity pulls towards the point 512, 512 with strength 20.
    Fields().mRadialGravity = true;
    Fields().mGravityCenter = VectorF(512.0f, 512.0f);
    Fields().mGravityStrength = 20.0f;
    Camera& edit = Cameras().mEditCamera;
    // The target is 5 above the gravity centre, at 512, 517. The start values are taken from the
    // camera's present position and zoom, so a move to the target begins where the view is now.
    edit.mPositionTarget = Fields().mGravityCenter + VectorF(0.0f, 5.0f);
    edit.mPositionStart = edit.mPosition;
    edit.mZoomStart = edit.mZoom;
    edit.mZoomTarget = 1.28f;
    mRuntime->mDrawOptions.mCircleGrid = true;
    // A new scene: the next save writes a new file, the designer's own.
    Identity().SetName("Untitled");
    Identity().mAuthor = Identity().mAuthorId;
    SetUp().Reset();
    Identity().ClearAuthorStatistics();
}

}  // namespace SLV
