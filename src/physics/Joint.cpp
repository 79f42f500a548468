#include "physics/Joint.h"

namespace SLV {

bool Joint::Solve()
{
    // Without anchors and effective masses there is nothing to hold yet.
    return false;
}

void Joint::UpdateEffectiveMassOf(MO*)
{
    // Without anchors there is no effective mass to refresh yet.
}

}  // namespace SLV
