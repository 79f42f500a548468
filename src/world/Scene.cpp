#include "world/Scene.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "script/LuaMan.h"
#include "world/SceneFields.h"
#include "world/SceneSetUp.h"
#include "world/SceneTimers.h"

namespace SLV {

Scene::Scene()
    : mLuaMan(new LuaMan),
      mSceneTimers(new SceneTimers(*this)),
      mSceneSetUp(new SceneSetUp(*this)),
      mSceneFields(new SceneFields(*this))
{
    RoundLimitsToPowerOfTwo(MOList::DefaultMaxCount, MOList::DefaultMaxCount);
    mTimers.mOwner = this;
    mBlueprintEditTimers.mOwner = this;
    for (Camera* camera : {&mCamera, &mEditCamera, &mGameCamera, &mTransitionCamera})
        camera->mScene = this;
    ClearWorkTables();
}

Scene::~Scene()
{
    mSceneTimers->ClearTimers();
    FreeRayGridTables();
    delete mSceneFields;
    delete mSceneSetUp;
    delete mSceneTimers;
    delete mLuaMan;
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

void Scene::Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
                 const std::string& computerName)
{
    SetViewport(viewport);
    SetPhysicsFrequency(physicsFrequency);
    mUserName = userName;
    mComputerName = computerName;
    mAuthorId = mUserName + "-" + mComputerName;
    mAuthor = mAuthorId;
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

void Scene::SetEditWhat(int32_t mode)
{
    if (mode >= 0 && mode <= 10)
        mEditWhat = mode;
}

void Scene::SetViewport(const VectorI& size) { mSceneSetUp->SetViewport(size); }
void Scene::SetUp() { mSceneSetUp->SetUp(); }
void Scene::Reset() { mSceneSetUp->Reset(); }
void Scene::CreateActivityAssemblies(bool playersOnly) { mSceneSetUp->CreateActivityAssemblies(playersOnly); }
void Scene::SelectKelvanAssembly() { mSceneSetUp->SelectKelvanAssembly(); }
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
    mStatusMessage = text;
    mStatusMessageTimer.mTime = 0.0f;
}

void Scene::UpdateCameraFromControllers()
{
    // No player controls an assembly yet.
}

void Scene::UpdateLayersForCamera()
{
    // No layers yet.
}

void Scene::ComputeDayLightAnim()
{
    // No lights to bake yet.
}

std::string& Scene::GetStatsText(std::string& text) const
{
    text = "SCENE:\r\n";
    return text;
}

void Scene::CollectUsedTextures(BasicArray<Texture*>&)
{
    // No world objects yet, so no textures to collect.
}

bool Scene::TakeSaveDiscoveryMapRequest()
{
    bool request = mSaveDiscoveryMapRequest;
    mSaveDiscoveryMapRequest = false;
    return request;
}

}  // namespace SLV
