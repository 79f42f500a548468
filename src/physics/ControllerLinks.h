// What an MO or an assembly asks of the player that drives it. The controller lives
// in gameplay/; it defines these, the aurium charging calls them.
#pragma once

#include <string>

namespace SLV {

class Assembly;
class Controller;

float GetControllerAurium(const Controller* controller);
// Takes up to amount from the controller's aurium stock; what was taken.
float ControllerConsumeAurium(Controller* controller, float amount);
// The HUD blink of a change of the assembly's charge, started when not running.
void StartControllerChargeBlink(Controller* controller);
// The HUD blink of an MO whose charge ran out, restarted when 0.8 s or less remain.
void StartControllerChargeEmptyBlink(Controller* controller);
// The assembly's team tag, copied to the controller that drives it.
void SetControllerTeamTag(Controller* controller, const std::string& tag);
// An assembly that goes leaves its controller unlinked.
void UnlinkControllerAssembly(Controller* controller, const Assembly* assembly);

}  // namespace SLV
