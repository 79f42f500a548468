#include "script/bind/LuaMaterial.h"

#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

#include <ostream>

#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring; empty once the material is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<Material>& ref)
{
    if (const Material* material = Find(ref))
        out << *material;
    return out;
}

namespace {

// The material's own list, living and dying inside it.
luabind::object SoundSets(const CheckedRef<Material>& ref, lua_State* state)
{
    Material* material = Get(ref);
    if (!material)
        return luabind::object();
    return luabind::object(state, RefInside(material->GetSoundSets(), ref.mSerial, ref.mScene));
}

}  // namespace

void AddMaterialPropertyMethods(MaterialClass& material)
{
#define SLV_BIND_PROPERTY(P, m) material.def("Get" #P, &Checked<&Material::Get##P>::Call).def("Set" #P, &Checked<&Material::Set##P>::Call);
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
    material.def("GetName", &Checked<&Material::GetName>::Call)
        .def("GetSoundSets", &SoundSets)
        .def("SetBreakEdgeToDefault", &Checked<&Material::SetBreakEdgeToDefault>::Call)
        .def("SetBreakEdgeTextureToDefault", &Checked<&Material::SetBreakEdgeTextureToDefault>::Call);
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
