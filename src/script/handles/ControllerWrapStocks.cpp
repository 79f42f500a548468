// The player's resource stocks and the Aurium charge of its assembly; the
// blink readers and starters are the templates of the header.
#include "script/handles/ControllerCalls.h"

namespace SLV::ctlcall {

float GetResMax(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->GetResMax() : 0.0f;
}

float GetResCharge(const ControllerWrap& h) { return GetLinkedMOsAuriumChargeAndCapacity(h).mX; }

float GetResChargeMax(const ControllerWrap& h) { return GetLinkedMOsAuriumChargeAndCapacity(h).mY; }

float GetResChargeFree(const ControllerWrap& h)
{
    const VectorF v = GetLinkedMOsAuriumChargeAndCapacity(h);
    return v.mY - v.mX;
}

}  // namespace SLV::ctlcall
