// A player's resource stocks and their HUD blinks, and what a particle
// system that uses them asks of the player's controller.
#include <cmath>

#include "gameplay/Controller.h"
#include "gameplay/ControllerPSLinks.h"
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

// Scripts may set a stock below 0: a negative value is stored as it is. A
// NaN from a script names no amount and leaves the stock as it was.
void SetStock(const Controller& c, float& stock, float capacity, float& full, float& change, float& empty, float x)
{
    if (std::isnan(x))
        return;
    if (x != stock)
        c.StartChangeBlink(change);
    if (x >= capacity)
    {
        c.StartFullOrEmptyBlink(full);
        x = capacity;
    }
    if (x == 0.0f)
        c.StartFullOrEmptyBlink(empty);
    stock = x;
}

void AddStock(const Controller& c, float& stock, float capacity, float& change, float x)
{
    // fmin would turn a NaN amount into a full stock.
    if (std::isnan(x))
        return;
    stock = std::fmin(stock + x, capacity);
    c.StartChangeBlink(change);
}

void LowerBlink(float& timer, float dt)
{
    if (timer != 0.0f)
        timer = std::fmax(timer - dt, 0.0f);
}

}  // namespace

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

bool Controller::IsBlinkOn(float timer) { return timer > 0.0f && std::fmod(timer, 0.2f) > 0.1f; }

void Controller::UpdateBlinks(float dt)
{
    for (float* t : {&mBlinkFullOfMetals, &mBlinkChangeOfMetals, &mBlinkEmptyOfMetals, &mBlinkFullOfCarbon,
                     &mBlinkChangeOfCarbon, &mBlinkEmptyOfCarbon, &mBlinkFullOfWater, &mBlinkChangeOfWater,
                     &mBlinkEmptyOfWater, &mBlinkFullOfSilicon, &mBlinkChangeOfSilicon, &mBlinkEmptyOfSilicon,
                     &mBlinkChangeOfAurium, &mBlinkEmptyOfAurium, &mBlinkFullOfCharge, &mBlinkChangeOfCharge,
                     &mBlinkEmptyOfCharge, &mBlinkEmptyOfChargeSomeMO})
        LowerBlink(*t, dt);
}

void Controller::AddAtomizedResources(const float composition[4], float amount, float beamAmount)
{
    float* stocks[4] = {&mResMetals, &mResCarbon, &mResWater, &mResSilicon};
    const float capacities[4] = {mResMaxMetals, mResMaxCarbon, mResMaxWater, mResMaxSilicon};
    for (int r = 0; r < 4; ++r)
    {
        mAtomizedResources[r] = composition[r];
        float add = amount * composition[r];
        const float over = *stocks[r] + add - capacities[r];
        if (over > 0.0f)
        {
            mWasteBeam[r] += over;
            add -= over;
        }
        *stocks[r] += add;
        mAtomizeBeam[r] += beamAmount * composition[r];
    }
}

void Controller::SetResMetals(float x)
{
    SetStock(*this, mResMetals, mResMaxMetals, mBlinkFullOfMetals, mBlinkChangeOfMetals, mBlinkEmptyOfMetals, x);
}

void Controller::SetResCarbon(float x)
{
    SetStock(*this, mResCarbon, mResMaxCarbon, mBlinkFullOfCarbon, mBlinkChangeOfCarbon, mBlinkEmptyOfCarbon, x);
}

void Controller::SetResWater(float x)
{
    SetStock(*this, mResWater, mResMaxWater, mBlinkFullOfWater, mBlinkChangeOfWater, mBlinkEmptyOfWater, x);
}

void Controller::SetResSilicon(float x)
{
    SetStock(*this, mResSilicon, mResMaxSilicon, mBlinkFullOfSilicon, mBlinkChangeOfSilicon, mBlinkEmptyOfSilicon,
             x);
}

void Controller::SetResAurium(float x)
{
    if (std::isnan(x) || x == mAurium)
        return;
    StartChangeBlink(mBlinkChangeOfAurium);
    if (x == 0.0f)
        StartFullOrEmptyBlink(mBlinkEmptyOfAurium);
    mAurium = x;
}

void Controller::AddResMetals(float x) { AddStock(*this, mResMetals, mResMaxMetals, mBlinkChangeOfMetals, x); }
void Controller::AddResCarbon(float x) { AddStock(*this, mResCarbon, mResMaxCarbon, mBlinkChangeOfCarbon, x); }
void Controller::AddResWater(float x) { AddStock(*this, mResWater, mResMaxWater, mBlinkChangeOfWater, x); }
void Controller::AddResSilicon(float x) { AddStock(*this, mResSilicon, mResMaxSilicon, mBlinkChangeOfSilicon, x); }

void Controller::AddResAurium(float x)
{
    if (std::isnan(x))
        return;
    mAurium += x;
    StartChangeBlink(mBlinkChangeOfAurium);
}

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

float Controller::ConsumeAurium(float amount)
{
    return ConsumeStock(*this, mAurium, mBlinkChangeOfAurium, mBlinkEmptyOfAurium, amount);
}

namespace {

void ControllerStocks(const Controller* controller, float stocks[4])
{
    stocks[0] = controller->mResMetals;
    stocks[1] = controller->mResCarbon;
    stocks[2] = controller->mResWater;
    stocks[3] = controller->mResSilicon;
}

void ConsumeControllerStocks(Controller* controller, const float amounts[4])
{
    controller->ConsumeMetals(amounts[0]);
    controller->ConsumeCarbon(amounts[1]);
    controller->ConsumeWater(amounts[2]);
    controller->ConsumeSilicon(amounts[3]);
}

void RestartControllerShortWarning(Controller* controller, int32_t stock)
{
    float* timers[5] = {&controller->mBlinkEmptyOfMetals, &controller->mBlinkEmptyOfCarbon,
                        &controller->mBlinkEmptyOfWater, &controller->mBlinkEmptyOfSilicon,
                        &controller->mBlinkEmptyOfAurium};
    if (stock >= 0 && stock < 5)
        controller->StartFullOrEmptyBlink(*timers[stock]);
}

void StartControllerAuriumBlink(Controller* controller)
{
    controller->StartChangeBlink(controller->mBlinkChangeOfAurium);
}

}  // namespace

void LinkControllersToParticles(PSControllerLinks& links)
{
    links.controllerStocks = ControllerStocks;
    links.consumeControllerStocks = ConsumeControllerStocks;
    links.restartControllerShortWarning = RestartControllerShortWarning;
    links.startControllerAuriumBlink = StartControllerAuriumBlink;
}

}  // namespace SLV
