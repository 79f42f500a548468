// The Lua class "Material" is long; its registration is split by family over
// a few files so that no one file takes long to compile. Only the script
// folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/bind/detail/CheckedCall.h"

namespace SLV {

class Material;

// Scripts hold a material as a checked reference: one removed from the
// material list answers neutral values.
using MaterialClass = luabind::class_<CheckedRef<Material>>;

void AddMaterialPropertyMethods(MaterialClass& material);
void AddMaterialPSMethods(MaterialClass& material);
void AddMaterialDecalAndSoundMethods(MaterialClass& material);

}  // namespace SLV
