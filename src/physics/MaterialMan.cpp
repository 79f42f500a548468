#include "physics/MaterialMan.h"

namespace SLV {

MaterialMan* gMaterialMan = nullptr;

MaterialMan::MaterialMan()
{
    gMaterialMan = this;
}

// The members go in reverse order: the effects' particle systems before the
// materials that name them.
MaterialMan::~MaterialMan()
{
    if (gMaterialMan == this)
        gMaterialMan = nullptr;
}

}  // namespace SLV
