#include "world/Scene.h"

#include "gameplay/Controller.h"
#include "script/LuaMan.h"
#include "world/SceneTerrain.h"

namespace SLV {

Scene::Scene() : mLuaMan(new LuaMan), mTerrain(new SceneTerrain(*this)) {}

Scene::~Scene()
{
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

bool Scene::TakeSaveDiscoveryMapRequest()
{
    bool request = mSaveDiscoveryMapRequest;
    mSaveDiscoveryMapRequest = false;
    return request;
}

}  // namespace SLV
