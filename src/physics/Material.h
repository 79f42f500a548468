// A physics material, as far as the application shell needs it: a named
// record owned by the material manager. The physics subsystem adds its
// properties and effect slots.
#pragma once

#include <string>

namespace SLV {

class Material
{
public:
    std::string mName;
    float mDensity = 1.0f;
    float mAuriumChargePerKG = 0.0f;
};

}  // namespace SLV
