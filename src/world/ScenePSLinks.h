// Fills in the particle systems' table of scene calls (particles/PSLinks.h);
// the first scene physics made does it.
#pragma once

namespace SLV {

void LinkScenesToParticles();

}  // namespace SLV
