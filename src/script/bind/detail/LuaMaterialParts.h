// The Lua class "Material" is long; its registration is split by family over
// a few files so that no one file takes long to compile. Only the script
// folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <type_traits>

#include "physics/materials/Material.h"
#include "script/handles/CheckedRef.h"

namespace SLV {

// Scripts hold a material by reference: a material that was deleted, or
// replaced by a load or an undo of the list, takes the dead path.
using MaterialRef = CheckedRef<Material>;
using MaterialClass = luabind::class_<MaterialRef>;

// The script's value of a material: nil for none.
inline luabind::object MaterialObject(lua_State* state, Material* material, Scene* scene)
{
    return material ? luabind::object(state, RefOf(material, scene)) : luabind::object();
}

// A method of the material, or its neutral value once the material is gone.
template <auto Method>
struct OnMaterial;
template <typename R, typename... A, R (Material::*Method)(A...)>
struct OnMaterial<Method>
{
    static std::decay_t<R> Run(const MaterialRef& ref, A... args)
    {
        if (Material* material = Get(ref))
            return (material->*Method)(args...);
        return std::decay_t<R>();
    }
};
template <typename R, typename... A, R (Material::*Method)(A...) const>
struct OnMaterial<Method>
{
    static std::decay_t<R> Run(const MaterialRef& ref, A... args)
    {
        if (const Material* material = Get(ref))
            return (material->*Method)(args...);
        return std::decay_t<R>();
    }
};

void AddMaterialPropertyMethods(MaterialClass& material);
void AddMaterialPSMethods(MaterialClass& material);
void AddMaterialDecalAndSoundMethods(MaterialClass& material);

}  // namespace SLV
