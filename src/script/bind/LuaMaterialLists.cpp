// The ten effect PS lists of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialPSMethods(MaterialClass& material)
{
// Each stem S yields seven methods: for a stem Foo, Material::AddFooPS becomes "AddFooPS" in Lua,
// and so on through SetFooPSName.
#define SLV_BIND_PS_FAMILY(S)                                             \
    material.def("Add" #S "PS", &OnMaterial<&Material::Add##S##PS>::Run)                    \
        .def("Del" #S "PS", &OnMaterial<&Material::Del##S##PS>::Run)                        \
        .def("Get" #S "PSSelectedIndex", &OnMaterial<&Material::Get##S##PSSelectedIndex>::Run) \
        .def("Select" #S "PS", &OnMaterial<&Material::Select##S##PS>::Run)                  \
        .def("Get" #S "PSListArray", &OnMaterial<&Material::Get##S##PSListArray>::Run)      \
        .def("Get" #S "PSName", &OnMaterial<&Material::Get##S##PSName>::Run)                \
        .def("Set" #S "PSName", &OnMaterial<&Material::Set##S##PSName>::Run);
    // Expands the seven bindings for each stem in the shared list, so a new stem needs no change
    // here, only the seven methods in Material.
    SLV_MATERIAL_PS_STEMS(SLV_BIND_PS_FAMILY)
#undef SLV_BIND_PS_FAMILY
}

}  // namespace SLV
