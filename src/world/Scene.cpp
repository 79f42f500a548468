#include "world/Scene.h"

namespace SLV {

Scene::Scene() = default;
Scene::~Scene() = default;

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
