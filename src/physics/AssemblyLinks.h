// What the world grid reads and writes of an assembly. Assemblies live in
// assembly/; it defines these, the grid calls them.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;

VectorF GetAssemblyApproxPos(const Assembly* assembly);
// The assembly's node in the grid's block lists and the block it is listed under.
int32_t& AssemblyWorldGridRef(Assembly* assembly);
int32_t& AssemblyWorldGridFragment(Assembly* assembly);

}  // namespace SLV
