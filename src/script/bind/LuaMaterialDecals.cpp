// The decals, slot sounds and sound tables of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

// The methods are added to the class object the caller passes in, so this has to run before that
// class is returned for registration.
void AddMaterialDecalAndSoundMethods(MaterialClass& material)
{
// Each stem S yields ten methods. #S turns the stem into text that joins the literals beside it,
// and ##S## pastes it into the member name, so the Lua name and the C++ name cannot drift apart: a
// stem Foo would bind "ClearFooDecal" to Material::ClearFooDecal.
#define SLV_BIND_DECAL_FAMILY(S)                                                   \
    material.def("Clear" #S "Decal", &OnMaterial<&Material::Clear##S##Decal>::Run)                   \
        .def("Get" #S "DecalTexture", &OnMaterial<&Material::Get##S##DecalTexture>::Run)             \
        .def("Set" #S "DecalTexture", &OnMaterial<&Material::Set##S##DecalTexture>::Run)             \
        .def("Set" #S "DecalTextureFromLib", &OnMaterial<&Material::Set##S##DecalTextureFromLib>::Run) \
        .def("Get" #S "DecalSize", &OnMaterial<&Material::Get##S##DecalSize>::Run)                   \
        .def("Set" #S "DecalSize", &OnMaterial<&Material::Set##S##DecalSize>::Run)                   \
        .def("Get" #S "DecalOpacity", &OnMaterial<&Material::Get##S##DecalOpacity>::Run)             \
        .def("Set" #S "DecalOpacity", &OnMaterial<&Material::Set##S##DecalOpacity>::Run)             \
        .def("Set" #S "DecalMultiTexture", &OnMaterial<&Material::Set##S##DecalMultiTexture>::Run)   \
        .def("Get" #S "DecalMultiTexture", &OnMaterial<&Material::Get##S##DecalMultiTexture>::Run);
    // The list calls the macro once per stem. A stem added to it needs all ten methods in
    // Material, or this line stops compiling. Each expansion ends with its own semicolon, so none
    // follows here, and the same holds for the sound macros below.
    SLV_MATERIAL_DECAL_STEMS(SLV_BIND_DECAL_FAMILY)
#undef SLV_BIND_DECAL_FAMILY

// The slots' sounds and the break, grind and hit sound tables (sound index
// first); the dent, grind and hit register their setters first.
#define SLV_BIND_GET(N) material.def("Get" #N, &OnMaterial<&Material::Get##N>::Run);
#define SLV_BIND_SET(N) material.def("Set" #N, &OnMaterial<&Material::Set##N>::Run);
#define SLV_BIND_PAIR(N) SLV_BIND_GET(N) SLV_BIND_SET(N)
#define SLV_BIND_PAIR_SETTER_FIRST(N) SLV_BIND_SET(N) SLV_BIND_GET(N)
    SLV_BIND_PAIR_SETTER_FIRST(DentSound)
    SLV_BIND_PAIR(EntryHoleSound)
    SLV_BIND_PAIR(ExitHoleSound)
    SLV_BIND_PAIR(BreakSoundMinLineLength)
    SLV_BIND_PAIR(BreakSound)
    SLV_BIND_PAIR_SETTER_FIRST(GrindSound)
    SLV_BIND_PAIR_SETTER_FIRST(GrindSoundMinImpulse)
    SLV_BIND_PAIR_SETTER_FIRST(HitSound)
    SLV_BIND_PAIR_SETTER_FIRST(HitSoundMinImpulse)
#undef SLV_BIND_PAIR_SETTER_FIRST
#undef SLV_BIND_PAIR
#undef SLV_BIND_GET
#undef SLV_BIND_SET
}

}  // namespace SLV
