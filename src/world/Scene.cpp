#include "world/Scene.h"

#include "gameplay/Controller.h"
#include "world/SceneSounds.h"
#include "script/LuaMan.h"
#include "world/SceneTimers.h"
#include "world/Light.h"
#include "world/ScenePhysics.h"
#include "world/SceneTerrain.h"

namespace SLV {

Scene::Scene()
    : mSceneSounds(new SceneSounds(*this)), mLuaMan(new LuaMan), mSceneTimers(new SceneTimers(*this)),
      mPhysics(new ScenePhysics(*this)), mTerrain(new SceneTerrain(*this))
{
    mTimers.mOwner = this;
    mBlueprintEditTimers.mOwner = this;
    mRandom.SetSeed(1);
    mPhysics->InitLists();
}

Scene::~Scene()
{
    StopAllSounds();
    delete mSceneSounds;
    mSceneTimers->ClearTimers();
    delete mSceneTimers;
    // Lights leave the changed list as they go, so they go while it is there.
    mLights.mLights.DeleteAll();
    mBlueprintEditLights.mLights.DeleteAll();
    // Joints go first: they unlink themselves from MOs that are still there.
    for (int i = mJoints.count - 1; i >= 0; --i)
        mPhysics->DeleteJointAt(i);
    delete mPhysics;
    delete mTerrain;
    delete mLuaMan;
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

void Scene::Update()
{
    // Terrain changed since the last update collides from this step on.
    UpdateChangedTOLines();
    mPhysics->Update();
    if (mEditMode)
        AdvanceTOFrameCounters();
}

MO* Scene::AddMO(bool twin)
{
    return mPhysics->AddMO(twin);
}

void Scene::UpdateBreakingJoints()
{
    mPhysics->UpdateBreakingJoints();
}

void Scene::BreakJointNow(int32_t index)
{
    mPhysics->BreakJointNow(index);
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

void Scene::DeleteJoint(Joint* joint)
{
    mPhysics->DeleteJoint(joint);
}

void Scene::Init(const VectorI& windowSize, int32_t updateFrequency, const std::string&, const std::string&)
{
    mWindowSize = windowSize;
    mUpdateFrequency = updateFrequency;
    if (updateFrequency > 0)
        mDt = 1.0f / float(updateFrequency);
}

void Scene::SetEditWhat(int32_t mode)
{
    if (mode >= 0 && mode <= 10)
        mEditWhat = mode;
}

void Scene::SetUp()
{
    mLuaMan->Open();
    // Layers and the world grid come with the scene core.
}

void Scene::UpdateCameraFromControllers()
{
    // No player controls an assembly yet.
}

void Scene::UpdateLayersForCamera()
{
    // No layers yet.
}

void Scene::RebuildWorldGridTerrain()
{
    // No world grid yet.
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

bool Scene::IsEditIdUnique(int32_t id, const void* object) const
{
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
    {
        const Light* light = mLights.GetAt(i);
        if (light != object && light->mIncludeInScene && light->mSceneID == id)
            return false;
    }
    return true;
}

bool Scene::TakeSaveDiscoveryMapRequest()
{
    bool request = mSaveDiscoveryMapRequest;
    mSaveDiscoveryMapRequest = false;
    return request;
}

}  // namespace SLV
