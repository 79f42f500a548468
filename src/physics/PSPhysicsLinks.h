// Fills in the particle systems' table of MO and world-grid calls
// (particles/PSLinks.h); the first MO or scene physics made does it.
#pragma once

namespace SLV {

void LinkMOsToParticles();

}  // namespace SLV
