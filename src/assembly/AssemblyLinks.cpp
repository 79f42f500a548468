#include "physics/AssemblyLinks.h"

#include "assembly/Assembly.h"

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

}  // namespace SLV
