#include "script/bind/CurrentScene.h"

#include "game/SLVGame.h"

namespace SLV {

namespace {

// Read by scripts on the thread that runs them; a holder is made and dropped
// on that thread only.
Scene* gHeld = nullptr;

}  // namespace

Scene* CurrentScene::Get()
{
    if (gHeld)
        return gHeld;
    return gSLVGame ? gSLVGame->GetCurrentScene() : nullptr;
}

CurrentScene::CurrentScene(Scene& scene) : mPrevious(gHeld)
{
    gHeld = &scene;
}

CurrentScene::~CurrentScene()
{
    gHeld = mPrevious;
}

}  // namespace SLV
