// A player's four material stocks, and what a particle system that uses
// them asks of the player's controller.
#include <cmath>

#include "gameplay/Controller.h"
#include "particles/PSLinks.h"

namespace SLV {

namespace {

float ConsumeStock(const Controller& c, float& stock, float& changeBlink, float& emptyBlink, float amount)
{
    if (!(amount > 0.0f) || !std::isfinite(amount))
        return 0.0f;
    if (stock <= 0.0f)
    {
        c.StartFullOrEmptyBlink(emptyBlink);
        return 0.0f;
    }
    c.StartChangeBlink(changeBlink);
    if (amount < stock)
    {
        stock -= amount;
        return amount;
    }
    const float taken = stock;
    stock = 0.0f;
    return taken;
}

}  // namespace

float Controller::ConsumeMetals(float amount)
{
    return ConsumeStock(*this, mResMetals, mBlinkChangeOfMetals, mBlinkEmptyOfMetals, amount);
}

float Controller::ConsumeCarbon(float amount)
{
    return ConsumeStock(*this, mResCarbon, mBlinkChangeOfCarbon, mBlinkEmptyOfCarbon, amount);
}

float Controller::ConsumeWater(float amount)
{
    return ConsumeStock(*this, mResWater, mBlinkChangeOfWater, mBlinkEmptyOfWater, amount);
}

float Controller::ConsumeSilicon(float amount)
{
    return ConsumeStock(*this, mResSilicon, mBlinkChangeOfSilicon, mBlinkEmptyOfSilicon, amount);
}

void GetControllerStocksForPS(const Controller* controller, float stocks[4])
{
    stocks[0] = controller->mResMetals;
    stocks[1] = controller->mResCarbon;
    stocks[2] = controller->mResWater;
    stocks[3] = controller->mResSilicon;
}

void ConsumeControllerStocksForPS(Controller* controller, const float amounts[4])
{
    controller->ConsumeMetals(amounts[0]);
    controller->ConsumeCarbon(amounts[1]);
    controller->ConsumeWater(amounts[2]);
    controller->ConsumeSilicon(amounts[3]);
}

void RestartControllerShortWarningForPS(Controller* controller, int32_t stock)
{
    float* timers[5] = {&controller->mBlinkEmptyOfMetals, &controller->mBlinkEmptyOfCarbon,
                        &controller->mBlinkEmptyOfWater, &controller->mBlinkEmptyOfSilicon,
                        &controller->mBlinkEmptyOfAurium};
    if (stock >= 0 && stock < 5)
        controller->StartFullOrEmptyBlink(*timers[stock]);
}

void StartControllerAuriumBlinkForPS(Controller* controller)
{
    controller->StartChangeBlink(controller->mBlinkChangeOfAurium);
}

}  // namespace SLV
