// The named links, points and values that an activity entry hands to the
// assembly spawned from it; entries and assemblies keep the same records.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

struct TargetAssembly
{
    // One of the entry's target names, or a free name.
    std::string mName;
    // One of the target entry's target names, or empty.
    std::string mConnector;
    // The target entry's blueprint name without extension.
    std::string mTargetName;
    // The target entry's index in its activity.
    int32_t mTargetIndex = 0;
    // -1 in activity entries; assemblies link by id.
    int32_t mTargetAssemblyId = -1;
};

struct TargetVector
{
    std::string mName;
    // From the entry's centre, in its gravity-aligned frame.
    VectorF mOffset;
};

struct TargetValues
{
    std::string mTargetName;
    bool mBool = false;
    float mNumber = 0.0f;
    std::string mString;
};

}  // namespace SLV
