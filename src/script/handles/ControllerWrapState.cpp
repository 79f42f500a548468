// The player's identity and state, and its own camera.
#include "script/handles/ControllerCalls.h"

#include "world/Camera.h"

namespace SLV::ctlcall {

// A gone player answers -1, the id that a handle of no object also carries.
int32_t GetID(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mID : -1;
}

bool GetIsPlayerOrRemoteControlled(const ControllerWrap& h)
{
    Controller* c = Get(h);
    // The player's own flag is tested first, and the remote controller is asked for only when that
    // flag is off. Either one is enough for true.
    return c && (c->mIsPlayer || c->GetRemoteController());
}

bool GetIsHumanAndPlayingOnThisComputer(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->GetIsHumanAndPlayingOnThisComputer();
}

bool GetAssemblyIsAlive(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->GetAssemblyIsAlive();
}

bool GetWannaRespawn(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->GetWannaRespawn();
}

bool HasGameControllerAttached(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->HasGameControllerAttached();
}

int32_t GetGameControllerID(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // With -1 for a gone player, a 0 from a live one stays distinct from it.
    return c ? c->GetGameControllerID() : -1;
}

int32_t GetAttachedGameControllerType(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mGameControllerType : -1;
}

void ResetOnRespawn(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->ResetOnRespawn();
}

CheckedRef<Camera> GetCamera(const ControllerWrap& h)
{
    // The camera lives and dies inside its player.
    Controller* c = Get(h);
    // The reference gets the serial and scene of the controller rather than of the camera. A gone
    // player gives an empty reference.
    return c ? RefInside(&c->mCamera, c->mSerial.Get(), h.mScene) : CheckedRef<Camera>();
}

void SetCameraPosition(const ControllerWrap& h, const VectorF& position, float angle)
{
    if (Controller* c = Get(h))
        c->SetCameraPosition(position, angle);
}

void SetCameraPositionTarget(const ControllerWrap& h, const VectorF& position, float angle)
{
    if (Controller* c = Get(h))
    {
        // Writes to the camera's targets directly, while SetCameraPosition goes through the
        // controller.
        c->mCamera.mPositionTarget = position;
        c->mCamera.SetOrientationTarget(angle);
    }
}

void SetCameraZoom(const ControllerWrap& h, float zoom)
{
    if (Controller* c = Get(h))
        c->mCamera.SetZoom(zoom);
}

float GetCameraZoom(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // 1 rather than 0 keeps a script's arithmetic usable when the player is gone: 40 * 1 stays 40,
    // and dividing by it is defined.
    return c ? c->mCamera.mZoom : 1.0f;
}

void SetCameraZoomTarget(const ControllerWrap& h, float zoom)
{
    // Stored straight into the field, while SetCameraZoom goes through the camera's own method.
    if (Controller* c = Get(h))
        c->mCamera.mZoomTarget = zoom;
}

void SetCameraRelativeOffsetTarget(const ControllerWrap& h, const VectorF& offset)
{
    if (Controller* c = Get(h))
        c->mCamera.mRelativeOffsetTarget = offset;
}

}  // namespace SLV::ctlcall
