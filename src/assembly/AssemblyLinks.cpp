#include "physics/AssemblyLinks.h"

#include "assembly/Assembly.h"

#include <new>

namespace SLV {

VectorF GetAssemblyApproxPos(const Assembly* assembly)
{
    return assembly->GetApproxPos();
}

int32_t& AssemblyWorldGridRef(Assembly* assembly)
{
    return assembly->mWorldGridRef;
}

int32_t& AssemblyWorldGridFragment(Assembly* assembly)
{
    return assembly->mWorldGridFragment;
}

Assembly* CreateAssemblyObject()
{
    return new (std::nothrow) Assembly();
}

void DestroyAssemblyObject(Assembly* assembly)
{
    delete assembly;
}

int32_t& AssemblyIDRef(Assembly* assembly)
{
    return assembly->mID;
}

int32_t& AssemblyPairIndexRef(Assembly* assembly)
{
    return assembly->mPairIndex;
}

bool& AssemblyActiveRef(Assembly* assembly)
{
    return assembly->mActive;
}

void AddAssemblyReport(Assembly* assembly, const std::string& text)
{
    if (assembly)
        assembly->AddReport(text);
}

std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly)
{
    return assembly ? assembly->GetLegacyPathPrefix() : std::string();
}

}  // namespace SLV
