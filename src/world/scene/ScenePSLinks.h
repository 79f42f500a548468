// Fills in the particle systems' table of scene calls
// (particles/PSLinks.h); the scene holder does it for each scene.
#pragma once

namespace SLV {

struct PSSceneLinks;

void LinkScenesToParticles(PSSceneLinks& links);

}  // namespace SLV
