#include "world/Scene.h"

#include "gameplay/Controller.h"
#include "world/SceneSounds.h"
#include "script/LuaMan.h"
#include "world/Light.h"

namespace SLV {

Scene::Scene() : mSceneSounds(new SceneSounds(*this)), mLuaMan(new LuaMan) {}

Scene::~Scene()
{
    // Lights leave the changed list as they go, so they go while it is there.
    mLights.mLights.DeleteAll();
    mBlueprintEditLights.mLights.DeleteAll();
    StopAllSounds();
    delete mSceneSounds;
    delete mLuaMan;
}

void Scene::Init(const VectorI& windowSize, int32_t updateFrequency, const std::string&, const std::string&)
{
    mWindowSize = windowSize;
    mUpdateFrequency = updateFrequency;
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
