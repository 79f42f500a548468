// What an MO asks of its scene. The scene core (world/) defines these; the
// physics code calls them with the MO's scene pointer and never includes the
// scene itself.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class MO;
class Scene;

// The scene's MO of that id; null for none or a null scene.
MO* FindSceneMO(Scene* scene, int32_t id);
VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point);
// The folder of the scene's file with its trailing "\"; empty without a file.
std::string GetSceneFileFolder(Scene* scene);

}  // namespace SLV

namespace SLV {

class Light;

// Clears a light's link to its MO.
void ClearLightMOLink(Light* light);

}  // namespace SLV
