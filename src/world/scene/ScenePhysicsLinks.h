// Fills in the physics' table of what an MO asks of its scene
// (physics/SceneLinks.h); the scene does it when made.
#pragma once

namespace SLV {

void LinkScenesToPhysics();

}  // namespace SLV
