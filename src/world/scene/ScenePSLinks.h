// Fills in the particle systems' table of scene calls (particles/PSLinks.h);
// the scene does it when made.
#pragma once

namespace SLV {

void LinkScenesToParticles();

}  // namespace SLV
