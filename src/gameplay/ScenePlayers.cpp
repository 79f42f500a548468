#include "gameplay/Controller.h"
#include "world/Scene.h"

namespace SLV {

Controller* Scene::GetControllerWithGameControllerAttached(int32_t deviceId)
{
    for (int32_t i = 0; i < mControllers.count; ++i)
    {
        Controller* c = mControllers.data[i];
        if (deviceId == 0 ? c->mKeyboardAndMouse : c->mGameControllerId == deviceId)
            return c;
    }
    return nullptr;
}

}  // namespace SLV
