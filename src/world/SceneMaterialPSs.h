// The scene's side of building the material particle systems: a library file
// becomes a temporary assembly of the scene, whose first PS the material list
// copies, and the assembly goes again. Scene::LoadMaterialPSAssembly and
// Scene::DeleteAssembly forward here.
#pragma once

#include <string>

namespace SLV {

class Assembly;
class Scene;

// Least form until blueprint files load: the file holds one PS record, read
// into a PS of the scene's list that the new assembly holds. Null when the
// file cannot be read or holds no PS.
Assembly* LoadSceneMaterialPSAssembly(Scene& scene, const std::u16string& fileName);
// A particle-system file at a data path, loaded the same way.
Assembly* LoadScenePSAssembly(Scene& scene, const std::u16string& path);

}  // namespace SLV
