// The decals, slot sounds and sound tables of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialDecalAndSoundMethods(MaterialClass& material)
{
#define SLV_BIND_DECAL_FAMILY(S)                                                   \
    material.def("Clear" #S "Decal", &Material::Clear##S##Decal)                   \
        .def("Get" #S "DecalTexture", &Material::Get##S##DecalTexture)             \
        .def("Set" #S "DecalTexture", &Material::Set##S##DecalTexture)             \
        .def("Set" #S "DecalTextureFromLib", &Material::Set##S##DecalTextureFromLib) \
        .def("Get" #S "DecalSize", &Material::Get##S##DecalSize)                   \
        .def("Set" #S "DecalSize", &Material::Set##S##DecalSize)                   \
        .def("Get" #S "DecalOpacity", &Material::Get##S##DecalOpacity)             \
        .def("Set" #S "DecalOpacity", &Material::Set##S##DecalOpacity)             \
        .def("Get" #S "DecalMultiTexture", &Material::Get##S##DecalMultiTexture)   \
        .def("Set" #S "DecalMultiTexture", &Material::Set##S##DecalMultiTexture);
    SLV_MATERIAL_DECAL_STEMS(SLV_BIND_DECAL_FAMILY)
#undef SLV_BIND_DECAL_FAMILY

#define SLV_BIND_SLOT_SOUND(S) \
    material.def("Get" #S "Sound", &Material::Get##S##Sound).def("Set" #S "Sound", &Material::Set##S##Sound);
    SLV_MATERIAL_SLOT_SOUND_STEMS(SLV_BIND_SLOT_SOUND)
#undef SLV_BIND_SLOT_SOUND

#define SLV_BIND_SOUND_TABLE(T, n, names, limits, L)                 \
    material.def("Get" #T "Sound", &Material::Get##T##Sound)         \
        .def("Set" #T "Sound", &Material::Set##T##Sound)             \
        .def("Get" #L, &Material::Get##L)                            \
        .def("Set" #L, &Material::Set##L);
    SLV_MATERIAL_SOUND_TABLES(SLV_BIND_SOUND_TABLE)
#undef SLV_BIND_SOUND_TABLE
}

}  // namespace SLV
