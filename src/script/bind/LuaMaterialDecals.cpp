// The decals, slot sounds and sound tables of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialDecalAndSoundMethods(MaterialClass& material)
{
#define SLV_BIND_DECAL_FAMILY(S)                                                   \
    material.def("Clear" #S "Decal", &OnMaterial<&Material::Clear##S##Decal>::Run)                   \
        .def("Get" #S "DecalTexture", &OnMaterial<&Material::Get##S##DecalTexture>::Run)             \
        .def("Set" #S "DecalTexture", &OnMaterial<&Material::Set##S##DecalTexture>::Run)             \
        .def("Set" #S "DecalTextureFromLib", &OnMaterial<&Material::Set##S##DecalTextureFromLib>::Run) \
        .def("Get" #S "DecalSize", &OnMaterial<&Material::Get##S##DecalSize>::Run)                   \
        .def("Set" #S "DecalSize", &OnMaterial<&Material::Set##S##DecalSize>::Run)                   \
        .def("Get" #S "DecalOpacity", &OnMaterial<&Material::Get##S##DecalOpacity>::Run)             \
        .def("Set" #S "DecalOpacity", &OnMaterial<&Material::Set##S##DecalOpacity>::Run)             \
        .def("Get" #S "DecalMultiTexture", &OnMaterial<&Material::Get##S##DecalMultiTexture>::Run)   \
        .def("Set" #S "DecalMultiTexture", &OnMaterial<&Material::Set##S##DecalMultiTexture>::Run);
    SLV_MATERIAL_DECAL_STEMS(SLV_BIND_DECAL_FAMILY)
#undef SLV_BIND_DECAL_FAMILY

#define SLV_BIND_SLOT_SOUND(S) \
    material.def("Get" #S "Sound", &OnMaterial<&Material::Get##S##Sound>::Run).def("Set" #S "Sound", &OnMaterial<&Material::Set##S##Sound>::Run);
    SLV_MATERIAL_SLOT_SOUND_STEMS(SLV_BIND_SLOT_SOUND)
#undef SLV_BIND_SLOT_SOUND

#define SLV_BIND_SOUND_TABLE(T, n, names, limits, L)                 \
    material.def("Get" #T "Sound", &OnMaterial<&Material::Get##T##Sound>::Run)         \
        .def("Set" #T "Sound", &OnMaterial<&Material::Set##T##Sound>::Run)             \
        .def("Get" #L, &OnMaterial<&Material::Get##L>::Run)                            \
        .def("Set" #L, &OnMaterial<&Material::Set##L>::Run);
    SLV_MATERIAL_SOUND_TABLES(SLV_BIND_SOUND_TABLE)
#undef SLV_BIND_SOUND_TABLE
}

}  // namespace SLV
