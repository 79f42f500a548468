// A player's aurium stock and its HUD blinks, as the MOs' charging uses them.
#include <cmath>

#include "gameplay/Controller.h"
#include "physics/ControllerLinks.h"

namespace SLV {

void Controller::StartChangeBlink(float& timer) const
{
    if (timer <= 0.0f)
        timer = mBlinkChangeTime;
}

void Controller::StartFullOrEmptyBlink(float& timer) const
{
    if (timer <= 0.8f)
        timer = mBlinkTime;
}

float Controller::ConsumeAurium(float amount)
{
    if (!(amount > 0.0f) || !std::isfinite(amount))
        return 0.0f;
    if (mAurium <= 0.0f)
    {
        StartFullOrEmptyBlink(mBlinkEmptyOfAurium);
        return 0.0f;
    }
    StartChangeBlink(mBlinkChangeOfAurium);
    if (amount < mAurium)
    {
        mAurium -= amount;
        return amount;
    }
    const float taken = mAurium;
    mAurium = 0.0f;
    return taken;
}

float GetControllerAurium(const Controller* controller)
{
    return controller ? controller->mAurium : 0.0f;
}

float ControllerConsumeAurium(Controller* controller, float amount)
{
    return controller ? controller->ConsumeAurium(amount) : 0.0f;
}

void StartControllerChargeBlink(Controller* controller)
{
    if (controller)
        controller->StartChangeBlink(controller->mBlinkChangeOfCharge);
}

void StartControllerChargeEmptyBlink(Controller* controller)
{
    if (controller)
        controller->StartFullOrEmptyBlink(controller->mBlinkEmptyOfChargeSomeMO);
}

}  // namespace SLV
