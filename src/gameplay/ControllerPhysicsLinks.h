// Fills in the physics' table of player calls (physics/ControllerLinks.h);
// the scene holder does it for each scene.
#pragma once

namespace SLV {

struct ControllerLinks;

void LinkControllersToPhysics(ControllerLinks& links);

}  // namespace SLV
