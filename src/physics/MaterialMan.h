// The owner of the physics materials and of the particle systems their
// effects use. One instance, made and destroyed only by the application
// shell, reached through gMaterialMan.
#pragma once

#include "foundation/DefaultMan.h"
#include "particles/PSList.h"
#include "physics/Material.h"

namespace SLV {

class MaterialMan
{
public:
    MaterialMan();
    ~MaterialMan();
    MaterialMan(const MaterialMan&) = delete;
    MaterialMan& operator=(const MaterialMan&) = delete;

    DefaultMan<Material> mMaterials;
    PSList mPSList;
};

// The one material manager, set by its constructor and cleared by its destructor.
extern MaterialMan* gMaterialMan;

}  // namespace SLV
