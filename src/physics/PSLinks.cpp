/*
 * Forwards to the MO's own conversion; the MO must not be null.
 */
#include "particles/PSLinks.h"

#include "physics/MO.h"

namespace SLV {

VectorF GetLinkedMOWorldPoint(const MO* mo, VectorF localPoint)
{
    return mo->GetWorldPointFromLocalPoint(localPoint);
}

}  // namespace SLV
