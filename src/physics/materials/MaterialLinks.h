// What the material list asks of the higher layers when it builds its
// particle systems: the material PS library's files and the scene that loads
// them. The persistence layer defines these (persistence/MaterialPSLinks.cpp);
// the material code never includes the library or the scene.
#pragma once

#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class PS;
class Scene;

// The files of the "Material PSs" library, in library order.
int GetMaterialPSFileCount();
std::u16string GetMaterialPSFileName(int index);
// A library file loaded as a temporary assembly of the scene; null when it fails.
Assembly* LoadMaterialPSAssembly(Scene* scene, const std::u16string& fileName);
// The assembly's first particle system; null when it has none.
PS* GetAssemblyFirstPS(Assembly* assembly);
void DeleteSceneAssembly(Scene* scene, Assembly* assembly);
float GetSceneTimeStep(Scene* scene);
VectorF GetSceneGravity(Scene* scene);

}  // namespace SLV
