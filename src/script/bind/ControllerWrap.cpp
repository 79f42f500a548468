/*
 * Looks the player up by id in the handle's scene at each use; a missing scene and an unknown id
 * both give null.
 */
#include "script/bind/ControllerWrap.h"

#include "foundation/SLVLogger.h"
#include "gameplay/ScenePlayers.h"
#include "world/scene/Scene.h"

namespace SLV {

Controller* ControllerWrap::Get() const
{
    Controller* controller = mScene ? mScene->Players().GetControllerByID(mId) : nullptr;
    if (!controller)
        SLVLogger::Error("attempt to dereference a nil Controller object");
    return controller;
}

}  // namespace SLV
