// What an assembly asks of the player that drives it, who lives in
// gameplay/: a table the controller fills in when the first one is made,
// replaceable in a test.
#pragma once

namespace SLV {

class Camera;
class Controller;

struct AssemblyControllerLinks
{
    // Never called with a null controller.
    Camera* (*camera)(Controller* controller) = nullptr;
};

extern AssemblyControllerLinks gAssemblyControllerLinks;

// The player's own camera; null for null.
inline Camera* GetControllerCamera(Controller* controller)
{
    return controller ? gAssemblyControllerLinks.camera(controller) : nullptr;
}

}  // namespace SLV
