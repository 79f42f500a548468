// Fills in the physics' table of what an MO asks of its scene
// (physics/SceneLinks.h); the scene holder does it for each scene.
#pragma once

namespace SLV {

struct SceneLinks;

void LinkScenesToPhysics(SceneLinks& links);

}  // namespace SLV
