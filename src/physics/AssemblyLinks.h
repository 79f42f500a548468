// What the world grid reads and writes of an assembly. Assemblies live in
// assembly/; it defines these, the grid calls them.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class PS;
class Scene;

VectorF GetAssemblyApproxPos(const Assembly* assembly);
// The assembly's node in the grid's block lists and the block it is listed under.
int32_t& AssemblyWorldGridRef(Assembly* assembly);
int32_t& AssemblyWorldGridFragment(Assembly* assembly);

// A new empty assembly of the scene, and its deletion; the scene's lists are
// the caller's to update.
Assembly* NewSceneAssembly(Scene* scene);
void DeleteAssemblyObject(Assembly* assembly);
// The assembly's root particle systems.
BasicArray<PS*>& AssemblyPSs(Assembly* assembly);

}  // namespace SLV
