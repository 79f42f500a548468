// The assembly calls of particles/PSLinks.h.
#include "assembly/Assembly.h"
#include "particles/PSLinks.h"

namespace SLV {

std::string GetAssemblyLegacyPathPrefixForPS(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

bool AssemblyHasTagForPS(const Assembly* assembly, const std::string& tag)
{
    return assembly && assembly->HasTag(tag);
}

}  // namespace SLV
