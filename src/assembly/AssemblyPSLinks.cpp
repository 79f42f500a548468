// The assembly calls of particles/PSLinks.h.
#include "assembly/Assembly.h"
#include "particles/PSLinks.h"

namespace SLV {

void RemovePSFromAssemblyForPS(Assembly* assembly, PS* ps)
{
    if (assembly)
        assembly->RemovePS(ps);
}

std::string GetAssemblyLegacyPathPrefixForPS(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

bool AssemblyHasTagForPS(const Assembly* assembly, const std::string& tag)
{
    return assembly && assembly->HasTag(tag);
}

std::string GetAssemblyNameForPS(const Assembly* assembly)
{
    return assembly ? assembly->GetName() : std::string();
}

}  // namespace SLV
