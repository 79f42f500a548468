// What an assembly asks of the player that drives it. The controller lives
// in gameplay/; it defines these.
#pragma once

namespace SLV {

class Camera;
class Controller;

// The player's own camera; null for null.
Camera* GetControllerCamera(Controller* controller);

}  // namespace SLV
