// Fills in the physics' table of light calls (physics/SceneLinks.h); the
// scene holder does it for each scene.
#pragma once

namespace SLV {

struct LightLinks;

void LinkLightsToPhysics(LightLinks& links);

}  // namespace SLV
