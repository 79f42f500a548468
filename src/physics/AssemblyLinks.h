// What the world grid reads and writes of an assembly. Assemblies live in
// assembly/; it defines these, the grid calls them.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;

VectorF GetAssemblyApproxPos(const Assembly* assembly);
// The assembly's node in the grid's block lists and the block it is listed under.
int32_t& AssemblyWorldGridRef(Assembly* assembly);
int32_t& AssemblyWorldGridFragment(Assembly* assembly);

// The assembly list makes and destroys assemblies and keeps their ids here.
Assembly* CreateAssemblyObject();
void DestroyAssemblyObject(Assembly* assembly);
int32_t& AssemblyIDRef(Assembly* assembly);
int32_t& AssemblyPairIndexRef(Assembly* assembly);
bool& AssemblyActiveRef(Assembly* assembly);

// The report text of an assembly (joint break reports); nothing for null.
void AddAssemblyReport(Assembly* assembly, const std::string& text);
// Old records name sound files under this prefix; "" for null.
std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly);

}  // namespace SLV
