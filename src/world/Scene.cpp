#include "world/Scene.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "script/LuaMan.h"
#include "world/SceneTimers.h"

namespace SLV {

Scene::Scene() : mLuaMan(new LuaMan), mSceneTimers(new SceneTimers(*this))
{
    mTimers.mOwner = this;
    mBlueprintEditTimers.mOwner = this;
}

Scene::~Scene()
{
    mSceneTimers->ClearTimers();
    FreeRayGridTables();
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

void Scene::Init(const VectorI& viewport, int32_t physicsFrequency, const std::string&, const std::string&)
{
    mViewport = viewport;
    SetPhysicsFrequency(physicsFrequency);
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

void Scene::SetUp()
{
    mLuaMan->Open();
    BuildRayGridTable(mRayTable256, 256);
    BuildRayGridTable(mRayTable1024, 1024);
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

bool Scene::TakeSaveDiscoveryMapRequest()
{
    bool request = mSaveDiscoveryMapRequest;
    mSaveDiscoveryMapRequest = false;
    return request;
}

}  // namespace SLV
