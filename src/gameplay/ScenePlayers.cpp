#include "assembly/Assembly.h"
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

namespace SLV {

bool Scene::IsPlayerInsideZone(const std::string& name) const
{
    for (int32_t i = mControllers.count - 1; i >= 0; --i)
    {
        const Controller* c = mControllers.data[i];
        Assembly* a = c->mAssemblyLinked;
        if (a && c->IsPlayerOrRemote() && !a->mDead && !a->mUnderConstruction && IsInsideZone(a->GetApproxPos(), name))
            return true;
    }
    return false;
}

}  // namespace SLV
