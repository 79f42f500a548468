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

Assembly* NewSceneAssembly(Scene* scene)
{
    Assembly* assembly = new Assembly;
    assembly->mScene = scene;
    return assembly;
}

void DeleteAssemblyObject(Assembly* assembly)
{
    delete assembly;
}

BasicArray<PS*>& AssemblyPSs(Assembly* assembly)
{
    return assembly->mPSs;
}

}  // namespace SLV
