/*
 * Builds the Lua class "Material" and returns it as a luabind scope for the caller to register.
 * One class object is passed by reference through the property, PS, and decal and sound helpers,
 * each of which adds its methods to it. Scripts hold a MaterialRef, not the material, and the
 * functions here look the material up on each call, so a missing one gives nil or empty text.
 */
#include "script/bind/LuaClasses.h"

#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

#include <luabind/operator.hpp>

#include <ostream>

namespace SLV {

namespace {

// The material's own list, living and dying inside it.
luabind::object MaterialSoundSets(const MaterialRef& ref, lua_State* state)
{
    Material* material = Get(ref);
    // The list's handle takes over the serial and scene of the material's handle, because the list
    // is a part of the material and has no identity of its own.
    return material ? luabind::object(state, RefInside(material->GetSoundSets(), ref.mSerial, ref.mScene))
                    : luabind::object();
}

}  // namespace

void AddMaterialPropertyMethods(MaterialClass& material)
{
// P supplies both the Lua name and the method name: ResMetals binds GetResMetals and SetResMetals.
// The field m is not used here, but the shared property lists pass two arguments, so the macro
// must accept it.
#define SLV_BIND_PROPERTY(P, m)                              \
    material.def("Get" #P, &OnMaterial<&Material::Get##P>::Run) \
        .def("Set" #P, &OnMaterial<&Material::Set##P>::Run);
    material.def("GetName", &OnMaterial<&Material::GetName>::Run);
    SLV_BIND_PROPERTY(ResMetals, mResMetals)
    SLV_BIND_PROPERTY(ResCarbon, mResCarbon)
    SLV_BIND_PROPERTY(ResWater, mResWater)
    SLV_BIND_PROPERTY(ResSilicon, mResSilicon)
    SLV_MATERIAL_FLOAT_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_MATERIAL_BOOL_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_BIND_PROPERTY(AuriumChargePerKG, mAuriumChargePerKG)
    SLV_MATERIAL_INTERVALI_PROPERTIES(SLV_BIND_PROPERTY)
    SLV_MATERIAL_INTERVALF_PROPERTIES(SLV_BIND_PROPERTY)
#undef SLV_BIND_PROPERTY
    material.def("SetBreakEdgeToDefault", &OnMaterial<&Material::SetBreakEdgeToDefault>::Run)
        .def("SetBreakEdgeTextureToDefault", &OnMaterial<&Material::SetBreakEdgeTextureToDefault>::Run);
}

// A material that is gone has no text.
std::ostream& operator<<(std::ostream& out, const MaterialRef& ref)
{
    if (const Material* material = Find(ref))
        out << *material;
    return out;
}

luabind::scope RegisterMaterialClass()
{
    MaterialClass material("Material");
    material.def(luabind::tostring(luabind::const_self));
    AddMaterialPropertyMethods(material);
    AddMaterialPSMethods(material);
    AddMaterialDecalAndSoundMethods(material);
    material.def("GetSoundSets", &MaterialSoundSets);
    return material;
}

}  // namespace SLV
