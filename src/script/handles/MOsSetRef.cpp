/*
 * Finds the set through its assembly, using Find rather than Get so that only the set's message is
 * filed.
 */
#include "script/handles/MOsSetRef.h"

#include "assembly/Assembly.h"
#include "script/handles/Handles.h"

namespace SLV {

MOsSet* Get(const MOsSetRef& ref)
{
    if (Assembly* assembly = Find(ref.mAssembly))
        return &assembly->mMOsSet;
    if (ref.mAssembly.mScene)
        TakeDeadPath(ref.mAssembly.mScene, DeadObjectMessage("MOsSet"));
    return nullptr;
}

}  // namespace SLV
