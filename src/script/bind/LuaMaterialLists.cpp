// The ten effect PS lists of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialPSMethods(MaterialClass& material)
{
#define SLV_BIND_PS_FAMILY(S)                                             \
    material.def("Add" #S "PS", &Material::Add##S##PS)                    \
        .def("Del" #S "PS", &Material::Del##S##PS)                        \
        .def("Get" #S "PSSelectedIndex", &Material::Get##S##PSSelectedIndex) \
        .def("Select" #S "PS", &Material::Select##S##PS)                  \
        .def("Get" #S "PSListArray", &Material::Get##S##PSListArray)      \
        .def("Get" #S "PSName", &Material::Get##S##PSName)                \
        .def("Set" #S "PSName", &Material::Set##S##PSName);
    SLV_MATERIAL_PS_STEMS(SLV_BIND_PS_FAMILY)
#undef SLV_BIND_PS_FAMILY
}

}  // namespace SLV
