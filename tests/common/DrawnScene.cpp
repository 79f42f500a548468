/*
 * Owns a scene and the frame view drawn from it; mScene must be initialised before mFrame, which
 * is made from it.
 */
#include "common/DrawnScene.h"

#include "game/FrameDrawing.h"
#include "world/scene/Scene.h"

namespace SLV::test {

DrawnScene::DrawnScene()
    : mScene(std::make_unique<Scene>()), mFrame(MakeFrameScene(*mScene))
{
}

DrawnScene::~DrawnScene() = default;

SceneCore& DrawnScene::Core() const
{
    return *mScene;
}

SceneContent& DrawnScene::Content()
{
    return mScene->Content();
}

}  // namespace SLV::test
