// The decals, slot sounds and sound tables of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialDecalAndSoundMethods(MaterialClass& material)
{
#define SLV_BIND_DECAL_FAMILY(S)                                                   \
    material.def("Clear" #S "Decal", &Checked<&Material::Clear##S##Decal>::Call)                   \
        .def("Get" #S "DecalTexture", &Checked<&Material::Get##S##DecalTexture>::Call)             \
        .def("Set" #S "DecalTexture", &Checked<&Material::Set##S##DecalTexture>::Call)             \
        .def("Set" #S "DecalTextureFromLib", &Checked<&Material::Set##S##DecalTextureFromLib>::Call) \
        .def("Get" #S "DecalSize", &Checked<&Material::Get##S##DecalSize>::Call)                   \
        .def("Set" #S "DecalSize", &Checked<&Material::Set##S##DecalSize>::Call)                   \
        .def("Get" #S "DecalOpacity", &Checked<&Material::Get##S##DecalOpacity>::Call)             \
        .def("Set" #S "DecalOpacity", &Checked<&Material::Set##S##DecalOpacity>::Call)             \
        .def("Get" #S "DecalMultiTexture", &Checked<&Material::Get##S##DecalMultiTexture>::Call)   \
        .def("Set" #S "DecalMultiTexture", &Checked<&Material::Set##S##DecalMultiTexture>::Call);
    SLV_MATERIAL_DECAL_STEMS(SLV_BIND_DECAL_FAMILY)
#undef SLV_BIND_DECAL_FAMILY

#define SLV_BIND_SLOT_SOUND(S) \
    material.def("Get" #S "Sound", &Checked<&Material::Get##S##Sound>::Call).def("Set" #S "Sound", &Checked<&Material::Set##S##Sound>::Call);
    SLV_MATERIAL_SLOT_SOUND_STEMS(SLV_BIND_SLOT_SOUND)
#undef SLV_BIND_SLOT_SOUND

#define SLV_BIND_SOUND_TABLE(T, n, names, limits, L)                 \
    material.def("Get" #T "Sound", &Checked<&Material::Get##T##Sound>::Call)         \
        .def("Set" #T "Sound", &Checked<&Material::Set##T##Sound>::Call)             \
        .def("Get" #L, &Checked<&Material::Get##L>::Call)                            \
        .def("Set" #L, &Checked<&Material::Set##L>::Call);
    SLV_MATERIAL_SOUND_TABLES(SLV_BIND_SOUND_TABLE)
#undef SLV_BIND_SOUND_TABLE
}

}  // namespace SLV
