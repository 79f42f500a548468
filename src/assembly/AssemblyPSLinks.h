// Fills in the particle systems' table of assembly calls
// (particles/PSLinks.h); the first assembly made does it.
#pragma once

namespace SLV {

void LinkAssembliesToParticles();

}  // namespace SLV
