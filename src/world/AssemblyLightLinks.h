// What a light reads of the assembly it belongs to. Assemblies live above the
// world objects; assembly/AssemblyLinks.cpp defines these.
#pragma once

#include <string>

namespace SLV {

class Assembly;

// The assembly's name; null for a null assembly.
const std::string* GetAssemblyNameOf(const Assembly* assembly);

}  // namespace SLV
