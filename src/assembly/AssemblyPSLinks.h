// Fills in the particle systems' table of assembly calls
// (particles/PSLinks.h); the scene holder does it for each scene.
#pragma once

namespace SLV {

struct PSAssemblyLinks;

void LinkAssembliesToParticles(PSAssemblyLinks& links);

}  // namespace SLV
