// The owner of the physics materials. One instance, made and destroyed only
// by the application shell, reached through gMaterialMan.
#pragma once

#include "foundation/DefaultMan.h"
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
};

// The one material manager, set by its constructor and cleared by its destructor.
extern MaterialMan* gMaterialMan;

}  // namespace SLV
