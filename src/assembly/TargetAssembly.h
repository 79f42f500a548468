// The named links, points and values of an activity entry, handed to the
// assembly spawned from it; entries and assemblies share the record forms.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

struct TargetAssembly
{
    std::string mName;       // link name
    std::string mConnector;  // a target name of the other side, or empty
    std::string mTargetName; // the other side's blueprint name
    int32_t mTargetIndex = -1;
    int32_t mTargetAssemblyId = -1;  // -1 in activity entries
};

struct TargetVector
{
    std::string mName;
    VectorF mOffset;  // in the gravity-aligned frame of its owner
};

struct TargetValues
{
    std::string mTargetName;
    bool mBool = false;
    float mNumber = 0.0f;
    std::string mString;
};

}  // namespace SLV
