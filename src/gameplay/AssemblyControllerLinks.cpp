/*
 * Gives the address of the controller's own camera, not a copy.
 */
#include "assembly/AssemblyControllerLinks.h"

#include "gameplay/Controller.h"

namespace SLV {

Camera* GetControllerCamera(Controller* controller)
{
    return controller ? &controller->mCamera : nullptr;
}

}  // namespace SLV
