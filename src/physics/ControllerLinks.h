// What an MO or an assembly asks of the player that drives it, who lives in
// gameplay/: a table the controller fills in when the first one is made,
// replaceable in a test. The functions below go on alone for a null controller.
#pragma once

#include <string>

namespace SLV {

class Assembly;
class Controller;

// Each hook takes its controller; never called with a null one.
struct ControllerLinks
{
    float (*aurium)(const Controller* controller) = nullptr;
    float (*consumeAurium)(Controller* controller, float amount) = nullptr;
    void (*startChargeBlink)(Controller* controller) = nullptr;
    void (*startChargeEmptyBlink)(Controller* controller) = nullptr;
    void (*setTeamTag)(Controller* controller, const std::string& tag) = nullptr;
    void (*unlinkAssembly)(Controller* controller, const Assembly* assembly) = nullptr;
};

extern ControllerLinks gControllerLinks;

inline float GetControllerAurium(const Controller* controller)
{
    return controller ? gControllerLinks.aurium(controller) : 0.0f;
}
// Takes up to amount from the controller's aurium stock; what was taken.
inline float ControllerConsumeAurium(Controller* controller, float amount)
{
    return controller ? gControllerLinks.consumeAurium(controller, amount) : 0.0f;
}
// The HUD blink of a change of the assembly's charge, started when not running.
inline void StartControllerChargeBlink(Controller* controller)
{
    if (controller)
        gControllerLinks.startChargeBlink(controller);
}
// The HUD blink of an MO whose charge ran out, restarted when 0.8 s or less remain.
inline void StartControllerChargeEmptyBlink(Controller* controller)
{
    if (controller)
        gControllerLinks.startChargeEmptyBlink(controller);
}
// The assembly's team tag, copied to the controller that drives it.
inline void SetControllerTeamTag(Controller* controller, const std::string& tag)
{
    if (controller)
        gControllerLinks.setTeamTag(controller, tag);
}
// An assembly that goes leaves its controller unlinked.
inline void UnlinkControllerAssembly(Controller* controller, const Assembly* assembly)
{
    if (controller)
        gControllerLinks.unlinkAssembly(controller, assembly);
}

}  // namespace SLV
