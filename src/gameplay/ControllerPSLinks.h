// Fills in the particle systems' table of player stock calls
// (particles/PSLinks.h); the scene holder does it for each scene.
#pragma once

namespace SLV {

struct PSControllerLinks;

void LinkControllersToParticles(PSControllerLinks& links);

}  // namespace SLV
