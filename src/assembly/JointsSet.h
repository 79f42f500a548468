// The joint set every assembly holds: its joints, or those whose name
// begins with the filter. Scripts get the assembly's own set, so it lives
// exactly as long as the assembly.
#pragma once

#include <string>

namespace SLV {

class Assembly;

struct JointsSet
{
    Assembly* mAssembly = nullptr;  // the holder; not owned
    std::string mFilter;            // empty: every joint
};

}  // namespace SLV
