#include "script/bind/CurrentScene.h"

#include "game/SLVGame.h"

namespace SLV {

namespace {

// Read by scripts on the thread that runs them; a holder is made and dropped
// on that thread only.
Scene* gHeld = nullptr;
bool gHolding = false;

}  // namespace

Scene* CurrentScene::Get()
{
    if (gHolding)
        return gHeld;
    return gSLVGame ? gSLVGame->GetCurrentScene() : nullptr;
}

CurrentScene::CurrentScene(Scene& scene) : mPrevious(gHeld), mPreviousHeld(gHolding)
{
    gHeld = &scene;
    gHolding = true;
}

CurrentScene::CurrentScene(std::nullptr_t) : mPrevious(gHeld), mPreviousHeld(gHolding)
{
    gHeld = nullptr;
    gHolding = true;
}

CurrentScene::~CurrentScene()
{
    gHeld = mPrevious;
    gHolding = mPreviousHeld;
}

}  // namespace SLV
