#include "foundation/SLVLogger.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// The fade-out runs at two units per second of real time; a stall counts as 0.1 s at most.
void RunLoadingFade(Scene& scene)
{
    double now = GetTimeMs();
    double elapsed = scene.mLoadingFadeLastMs < 0.0 ? 0.0 : (now - scene.mLoadingFadeLastMs) * 0.001;
    scene.mLoadingFadeLastMs = now;
    if (elapsed > 0.1)
        elapsed = 0.1;
    ++scene.mLoadingFadeCounter;
    if (!scene.mLoadingFading)
        return;
    scene.mLoadingFade -= float(2.0 * elapsed);
    if (scene.mLoadingFade <= 0.0f)
    {
        scene.mLoadingFade = 0.0f;
        scene.mLoadingFading = false;
    }
}

}  // namespace

void Scene::UpdateLoadingScreen(bool, const std::string& mainText, const std::string& stageText,
                                const std::string& noticeText)
{
    mLoadingTitle = mainText;
    mLoadingStage = stageText;
    mLoadingNotice = noticeText;
    RunLoadingFade(*this);
}

void Scene::UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText)
{
    mLoadingTitle = sceneName;
    mLoadingStage = stageText;
    mLoadingNotice.clear();
    RunLoadingFade(*this);
}

}  // namespace SLV
