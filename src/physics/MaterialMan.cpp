#include "physics/MaterialMan.h"

namespace SLV {

MaterialMan* gMaterialMan = nullptr;

MaterialMan::MaterialMan()
{
    gMaterialMan = this;
}

MaterialMan::~MaterialMan()
{
    mMaterials.DeleteAll();
    if (gMaterialMan == this)
        gMaterialMan = nullptr;
}

}  // namespace SLV
