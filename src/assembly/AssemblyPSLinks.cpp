// The assembly calls of particles/PSLinks.h.
#include "assembly/AssemblyPSLinks.h"

#include "assembly/Assembly.h"
#include "particles/PSLinks.h"

namespace SLV {

namespace {

// A particle system without an assembly needs no removal, so null does nothing.
void RemovePSFromAssembly(Assembly* assembly, PS* ps)
{
    if (assembly)
        assembly->RemovePS(ps);
}

std::string AssemblyLegacyPathPrefix(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

// Null has no tags, whatever tag is asked for.
bool AssemblyTagged(const Assembly* assembly, const std::string& tag)
{
    return assembly && assembly->HasTag(tag);
}

// Null gives an empty name, so callers needn't check first.
std::string AssemblyName(const Assembly* assembly)
{
    return assembly ? assembly->GetName() : std::string();
}

}  // namespace

// Overwrites these four entries of the caller's table; the particle code can then reach assemblies
// through plain function pointers, without including Assembly.h.
void LinkAssembliesToParticles(PSAssemblyLinks& links)
{
    links.removePSFromAssembly = RemovePSFromAssembly;
    links.assemblyLegacyPathPrefix = AssemblyLegacyPathPrefix;
    links.assemblyHasTag = AssemblyTagged;
    links.assemblyName = AssemblyName;
}

}  // namespace SLV
