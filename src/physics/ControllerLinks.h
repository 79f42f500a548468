// What an MO or an assembly asks of the player that drives it, who lives in
// gameplay/; part of the physics' set of one scene (physics/PhysicsLinks.h).
#pragma once

#include <string>

namespace SLV {

class Assembly;
class Camera;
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
    Camera* (*camera)(Controller* controller) = nullptr;
};

}  // namespace SLV
