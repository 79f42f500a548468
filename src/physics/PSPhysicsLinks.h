// Fills in the particle systems' table of MO and world-grid calls
// (particles/PSLinks.h); the scene holder does it for each scene.
#pragma once

namespace SLV {

struct PSMOLinks;

void LinkMOsToParticles(PSMOLinks& links);

}  // namespace SLV
