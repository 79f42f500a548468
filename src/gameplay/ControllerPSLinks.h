// Fills in the particle systems' table of player stock calls
// (particles/PSLinks.h); the first player made does it.
#pragma once

namespace SLV {

void LinkControllersToParticles();

}  // namespace SLV
