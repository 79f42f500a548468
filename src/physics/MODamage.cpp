// Least forms of denting and heat, which the physics step calls every step;
// the damage and heat work fills them in.
#include "physics/MO.h"

namespace SLV {

void MO::Deform()
{
}

void MO::UpdateTemperature()
{
}

}  // namespace SLV
