// The ten effect PS lists of the Lua class "Material".
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

void AddMaterialPSMethods(MaterialClass& material)
{
#define SLV_BIND_PS_FAMILY(S)                                             \
    material.def("Add" #S "PS", &Checked<&Material::Add##S##PS>::Call)                    \
        .def("Del" #S "PS", &Checked<&Material::Del##S##PS>::Call)                        \
        .def("Get" #S "PSSelectedIndex", &Checked<&Material::Get##S##PSSelectedIndex>::Call) \
        .def("Select" #S "PS", &Checked<&Material::Select##S##PS>::Call)                  \
        .def("Get" #S "PSListArray", &Checked<&Material::Get##S##PSListArray>::Call)      \
        .def("Get" #S "PSName", &Checked<&Material::Get##S##PSName>::Call)                \
        .def("Set" #S "PSName", &Checked<&Material::Set##S##PSName>::Call);
    SLV_MATERIAL_PS_STEMS(SLV_BIND_PS_FAMILY)
#undef SLV_BIND_PS_FAMILY
}

}  // namespace SLV
