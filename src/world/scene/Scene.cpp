#include "world/scene/Scene.h"
#include "assembly/Activity.h"
#include "assembly/ActivityLinks.h"
#include "assembly/AssemblyPhysicsLinks.h"
#include "physics/AssemblyLinks.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneHolograms.h"
#include "gameplay/SceneTools.h"
#include "gameplay/SceneQueries.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/SceneSounds.h"
#include "script/LuaMan.h"
#include "world/SceneDayLight.h"
#include "world/SceneSoundLinks.h"
#include "world/SceneFields.h"
#include "world/SceneSetUp.h"
#include "world/SceneTimers.h"
#include "world/Light.h"
#include "particles/PS.h"
#include "world/ScenePhysics.h"
#include "world/SceneTerrain.h"

namespace SLV {

Scene::Scene()
    : SceneCore(this),
      mContent(new SceneContent(*this)),
      mEffects(new MaterialEffects(*this)),
      mMeasure(new SceneMeasureLines(*this)),
      mUpdate(new SceneUpdate(*this)),
      mServices(new SceneServices(*this)),
      mSceneTimers(new SceneTimers(*this)),
      mHolograms(new SceneHolograms(*this)),
      mSceneSetUp(new SceneSetUp(*this)),
      mPhysics(new ScenePhysics(*this)),
      mTerrain(new SceneTerrain(*this)),
      mGrouping(new SceneGrouping(*this)),
      mCameraFraming(new SceneCameraFraming(*this)),
      mSounds(std::make_unique<SceneSounds>(*this, this)),
      mIdentity(std::make_unique<SceneIdentity>(*this)),
      mFields(std::make_unique<SceneFields>(*this, *mTerrain)),
      mSceneDayLight(std::make_unique<SceneDayLight>(*this, *mFields, *mTerrain, *mSceneSetUp)),
      mDrawLists(std::make_unique<SceneDrawLists>(*this, *mFields, *mSceneDayLight, *mTerrain)),
      mPlayers(std::make_unique<ScenePlayers>(*this, *mFields)),
      mQueries(std::make_unique<SceneQueries>(*this)),
      mConstructs(std::make_unique<SceneConstructs>(*this, *mContent, *mFields, *mQueries, *mGrouping)),
      mTools(std::make_unique<SceneTools>(*this, *mContent, *mPhysics, *mEffects, *mGrouping, *mPlayers,
                                          *mConstructs)),
      mCopies(std::make_unique<SceneCopies>(*this, *mContent, *mTerrain, *mFields)),
      mHTMLElements(std::make_unique<SceneHTMLElements>(*this))
{
    // The lower layers ask the assemblies, the activity and the scene's own
    // sounds through tables set here.
    static const bool linked = (LinkAssembliesToPhysics(), LinkActivitiesToScenes(), LinkScenesToSounds(), true);
    (void)linked;
    mLuaMan = new LuaMan;
    mControllers = new ControllerList(this);
    RoundLimitsToPowerOfTwo(MOList::DefaultMaxCount, MOList::DefaultMaxCount);
    mTimers.mOwner = this;
    mBlueprintEditTimers.mOwner = this;
    mRadars.mScene = this;
    mRandom.SetSeed(1);
    mPhysics->InitLists();
    mBlueprintEditMOs.Init(mMaxMOs);
    mBlueprintEditAssemblies.Init(mMaxAssemblies);
    for (Camera* camera : {&mCamera, &mEditCamera, &mGameCamera, &mTransitionCamera})
        camera->mScene = this;
    ClearWorkTables();
    mActivity = new Activity;
    mActivity->mScene = this;
}

Scene::~Scene()
{
    // The activity unregisters its script and deletes its timers while the
    // state and the timer lists are still there.
    delete mActivity;
    mActivity = nullptr;
    // Everything leaves through the scene first, so that no list, grid or
    // link is left pointing at what went. Players go first: they unlink
    // their assemblies. Constructs let go of the players first.
    mConstructs->DeleteAllConstructs();
    delete mControllers;
    mControllers = nullptr;
    for (int32_t i = mAssemblies.count - 1; i >= 0; --i)
        DeleteAssembly(mAssemblies.data[i]);
    mContent->DeleteAllMOs(true);
    for (int32_t i = mPSs.mPSs.count - 1; i >= 0; --i)
        DeletePSAt(i, false);
    for (int32_t i = mLights.GetCount() - 1; i >= 0; --i)
        DeleteLightAt(i, false);
    mSounds->StopAllSounds();
    mSceneTimers->ClearTimers();
    FreeRayGridTables();
    for (int32_t i = mBlueprintEditPSs.mPSs.count - 1; i >= 0; --i)
        DeletePSAt(i, true);
    for (int32_t i = mBlueprintEditJoints.count - 1; i >= 0; --i)
        DeleteJointAt(i, true);
    for (int32_t i = mBlueprintEditLights.GetCount() - 1; i >= 0; --i)
        DeleteLightAt(i, true);
    for (int32_t i = mBlueprintEditAssemblies.count - 1; i >= 0; --i)
        DeleteAssembly(mBlueprintEditAssemblies.data[i]);
    delete mSceneSetUp;
    delete mSceneTimers;
    delete mHolograms;
    mTools.reset();
    mConstructs.reset();
    // Joints go first: they unlink themselves from MOs that are still there.
    for (int i = mJoints.count - 1; i >= 0; --i)
        DeleteJointAt(i, false);
    delete mServices;
    delete mUpdate;
    delete mContent;
    delete mEffects;
    mCopies.reset();
    delete mMeasure;
    delete mPhysics;
    delete mTerrain;
    delete mGrouping;
    delete mCameraFraming;
    delete mLuaMan;
    // Assemblies leave the world grid before their list deletes them.
    for (int32_t i = 0; i < mAssemblies.count; ++i)
        if (AssemblyWorldGridRef(mAssemblies.data[i]) >= 0)
            mWorldGrid.DelAssembly(AssemblyWorldGridRef(mAssemblies.data[i]));
}

void Scene::UpdateChangedTOLines()
{
    mTerrain->UpdateChangedTOLines();
}

void Scene::AdvanceTOFrameCounters()
{
    mTerrain->AdvanceTOFrameCounters();
}

Timer* Scene::CreateTimer() { return mSceneTimers->CreateTimer(); }
Timer* Scene::CreateTimer(float limit) { return mSceneTimers->CreateTimer(limit); }
Timer* Scene::CreateTimer(float time, float limit) { return mSceneTimers->CreateTimer(time, limit); }
Timer* Scene::CreateTimer(float time, float limit, bool paused, bool looping)
{
    return mSceneTimers->CreateTimer(time, limit, paused, looping);
}
void Scene::DestroyTimer(Timer* timer) { mSceneTimers->DestroyTimer(timer); }
void Scene::UpdateTimers() { mSceneTimers->UpdateTimers(); }

void Scene::StepPhysics() { mPhysics->Update(); }

void Scene::UpdateBreakingJoints()
{
    mPhysics->UpdateBreakingJoints();
}


void Scene::MakeExplosionWave(VectorF centre, float radius, float power)
{
    mPhysics->MakeExplosionWave(centre, radius, power, 1e-5f, 0.0f, 0.0f);
}

void Scene::MakeExplosionWave(VectorF centre, float radius, float power, float breakRadius, float breakPower)
{
    mPhysics->MakeExplosionWave(centre, radius, power, breakRadius, breakPower, 0.0f);
}

void Scene::MakeExplosionWave(VectorF centre, float radius, float power, float breakRadius, float breakPower,
                              float delay)
{
    mPhysics->MakeExplosionWave(centre, radius, power, breakRadius, breakPower, delay);
}

void Scene::Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
                 const std::string& computerName)
{
    SetViewport(viewport);
    SetPhysicsFrequency(physicsFrequency);
    mIdentity->SetAuthorNames(userName, computerName);
}

void Scene::SetPhysicsFrequency(int32_t f)
{
    // Scripts hand this in: a step of 1 / 0 or below would never end or run backwards.
    if (f <= 0)
    {
        LogLine("SetPhysicsFrequency - frequency must be above 0, keeping " + IntToString(int32_t(mPhysicsFrequency)));
        return;
    }
    mDt = 1.0f / float(f);
    mPhysicsFrequency = 1.0f / mDt;
}

void Scene::FreeRayGridTables()
{
    mRayTable1024.Free();
    mRayTable256.Free();
}

void Scene::StartMeasureLine() { mMeasure->Start(); }
void Scene::FinishMeasureLine() { mMeasure->Finish(); }
void Scene::UpdateMeasureLineInput(const PlayerInput& input) { mMeasure->UpdateInput(input); }

void Scene::SetViewport(const VectorI& size) { mSceneSetUp->SetViewport(size); }
void Scene::SetUp() { mSceneSetUp->SetUp(); }
void Scene::Reset() { mSceneSetUp->Reset(); }

void Scene::ResetForPlay()
{
    mEditMode = false;
    mEditWhat = 1;
    mIsMenuScene = false;
    mTransitionIn = mTransitionOut = false;
    mFields->ResetGravity();
    mPaused = false;
    mStepOnce = false;
    mTerrainRebuildPending = mTerrainChangedWhilePaused = false;
    mTerrainComputeMs = 0.0;
    mAutoPauseSimWhenTerrainComputeLags = true;
    Reset();
}
void Scene::CreateActivityAssemblies(bool playersOnly) { mSceneSetUp->CreateActivityAssemblies(playersOnly); }
void Scene::ComputeLayers() { mSceneSetUp->ComputeLayers(); }
void Scene::RunPostLoadStages() { mSceneSetUp->RunPostLoadStages(); }
void Scene::PausePlaySwitch() { mSceneSetUp->PausePlaySwitch(); }
void Scene::Resume() { mSceneSetUp->Resume(); }
void Scene::RebuildWorldGridTerrain() { mSceneSetUp->RebuildWorldGridTerrain(); }
void Scene::RecomputeTerrain(bool allowAutoPause) { mSceneSetUp->RecomputeTerrain(allowAutoPause); }
void Scene::OnTerrainChanged() { mSceneSetUp->OnTerrainChanged(); }
bool Scene::ConsumeTOChangedFlags() { return mSceneSetUp->ConsumeTOChangedFlags(); }
void Scene::RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies)
{
    mSceneSetUp->RoundLimitsToPowerOfTwo(maxMOs, maxAssemblies);
}
void Scene::ClearWorkTables() { mSceneSetUp->ClearWorkTables(); }

void Scene::ResetStatistics()
{
    // The scene keeps no entries in the logger's statistics table yet.
}

void Scene::ResetFullStatistics()
{
    // The scene keeps no entries in the logger's statistics table yet.
}

void Scene::ShowStatusMessage(const std::string& text)
{
    if (text.empty())
        return;
    mStatusMessage = text;
    mStatusMessageTimer.SetTimer(0.0f, 2.0f);
}

void Scene::FlashStatusMessage(const std::string& text)
{
    if (text.empty())
        return;
    mStatusMessage = text;
    mStatusMessageTimer.SetTimer(0.0f, 0.01f);
}

void Scene::UpdateLayersForCamera()
{
    const Camera& camera = GetFinalCamera();
    mLayers.UpdateViews(VectorF(float(mViewport.mX), float(mViewport.mY)), camera.mPosition, camera.mZoom,
                        camera.mOrientation, DayLight().mDayLight.mDayTimer.mTime * 0.15915494f, Fields().mGravityCenter,
                        mZoomFadeInnerLimit, mZoomFadeOuterLimit);
    if (const Layer* main = mLayers.GetLayer(0))
        mDrawOptions.mMainLayerViewRect = main->mViewRect;
}

std::string& Scene::GetStatsText(std::string& text) const
{
    text = "SCENE:\r\n";
    return text;
}

bool Scene::TakeSaveDiscoveryMapRequest()
{
    bool request = mSaveDiscoveryMapRequest;
    mSaveDiscoveryMapRequest = false;
    return request;
}

}  // namespace SLV
