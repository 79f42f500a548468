#include "script/bind/LuaMaterial.h"

#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

#include <luabind/operator.hpp>

namespace SLV {

void AddMaterialPropertyMethods(MaterialClass& material)
{
#define SLV_BIND_PROPERTY(P, m) material.def("Get" #P, &Material::Get##P).def("Set" #P, &Material::Set##P);
    SLV_MATERIAL_FLOAT_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_MATERIAL_BOOL_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_MATERIAL_INTERVALI_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_MATERIAL_INTERVALF_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_BIND_PROPERTY(AuriumChargePerKG, mAuriumChargePerKG)
    SLV_BIND_PROPERTY(ResMetals, mResMetals)
    SLV_BIND_PROPERTY(ResCarbon, mResCarbon)
    SLV_BIND_PROPERTY(ResWater, mResWater)
    SLV_BIND_PROPERTY(ResSilicon, mResSilicon)
#undef SLV_BIND_PROPERTY
    material.def("GetSoundSets", &Material::GetSoundSets)
        .def("SetBreakEdgeToDefault", &Material::SetBreakEdgeToDefault)
        .def("SetBreakEdgeTextureToDefault", &Material::SetBreakEdgeTextureToDefault);
}

void RegisterMaterialClass(lua_State* state)
{
    MaterialClass material("Material");
    material.def(luabind::tostring(luabind::const_self));
    AddMaterialPropertyMethods(material);
    AddMaterialPSMethods(material);
    AddMaterialDecalAndSoundMethods(material);
    luabind::module(state)[material];
}

}  // namespace SLV
