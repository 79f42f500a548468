#include "physics/AssemblyLinks.h"

#include "assembly/Assembly.h"
#include "world/AssemblyLightLinks.h"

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

const std::string* GetAssemblyNameOf(const Assembly* assembly)
{
    return assembly ? &assembly->mName : nullptr;
}

}  // namespace SLV
