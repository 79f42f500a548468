// The script's value of an assembly's MO set (Lua class "MOsSet"): the
// assembly's handle, never the set's address. The set lives inside its
// assembly, so a value kept past the assembly takes the dead path.
#pragma once

#include "script/AssemblyWrap.h"

namespace SLV {

class MOsSet;

struct MOsSetRef
{
    AssemblyWrap mAssembly;
};

// The assembly's set, or null after the dead path ("attempt to dereference a
// nil MOsSet object").
MOsSet* Get(const MOsSetRef& ref);

}  // namespace SLV
