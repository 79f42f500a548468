/*
 * Exposes Light to scripts as a luabind class. Most entries bind a member function directly, so a
 * script call lands on the C++ object without a layer in between. Two things are adapted here: the
 * text form goes through a stream operator, and the linked assembly is given out as a name instead
 * of an object. Luabind must already be open on the state; LuaMan::Open keeps that order by
 * calling mOpen before mRegister.
 */
#include "script/LuaLight.h"

#include <ostream>

#include "physics/AssemblyLinks.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const Light& light)
{
    // Luabind's tostring operator writes the object to a stream, so this overload is what connects
    // it to Light::ToString. It stays outside the unnamed namespace so that argument-dependent
    // lookup from luabind's templates can find it.
    return out << light.ToString();
}

namespace {

// A free function bound like a method: luabind passes the light the script called it on as the
// first argument.
std::string LinkedAssemblyName(const Light& light)
{
    // An unlinked light gives the text "(none)" rather than nil or an empty string, so a script
    // that tests for a link has to compare with that text.
    return light.mLinkedAssembly ? GetAssemblyName(light.mLinkedAssembly) : std::string("(none)");
}

}  // namespace

void RegisterLightClass(lua_State* state)
{
    using luabind::const_self;
    // No constructor is bound, so a script cannot make a light by calling Light() as it can with
    // VectorF. The quoted strings are the names scripts use, and changing one breaks the scripts
    // that call it. Each member is named without a cast, which compiles only while it has a single
    // overload; a second one would need a cast to the wanted signature.
    luabind::module(state)[luabind::class_<Light>("Light")
                               .def(luabind::tostring(const_self))
                               .def("GetID", &Light::GetID)
                               .def("SetLight", &Light::SetLight)
                               .def("Reset", &Light::Reset)
                               .def("GeLinkedAssemblyName", &LinkedAssemblyName)
                               .def("GetPosition", &Light::GetPosition)
                               .def("SetPosition", &Light::SetPosition)
                               .def("GetRadius", &Light::GetRadius)
                               .def("SetRadius", &Light::SetRadius)
                               .def("GetColor", &Light::GetColor)
                               .def("SetColor", &Light::SetColor)
                               .def("GetLightGlow", &Light::GetLightGlow)
                               .def("SetLightGlow", &Light::SetLightGlow)
                               .def("GetTextureFN", &Light::GetTextureFN)
                               .def("SetTextureFN", &Light::SetTextureFN)
                               .def("MoveXY", &Light::MoveXY)
                               .def("GetName", &Light::GetName)
                               .def("SetName", &Light::SetName)
                               .def("GetSwitchedOn", &Light::GetSwitchedOn)
                               .def("SetSwitchedOn", &Light::SetSwitchedOn)
                               .def("SwitchOff", &Light::SwitchOff)
                               .def("SwitchOn", &Light::SwitchOn)
                               .def("GetStartsSwitchedOff", &Light::GetStartsSwitchedOff)
                               .def("SetStartsSwitchedOff", &Light::SetStartsSwitchedOff)
                               .def("GetDoBlink", &Light::GetDoBlink)
                               .def("SetDoBlink", &Light::SetDoBlink)
                               .def("GetBlinkTime", &Light::GetBlinkTime)
                               .def("SetBlinkTime", &Light::SetBlinkTime)
                               .def("GetBlinkColor1", &Light::GetBlinkColor1)
                               .def("SetBlinkColor1", &Light::SetBlinkColor1)
                               .def("GetBlinkColor2", &Light::GetBlinkColor2)
                               .def("SetBlinkColor2", &Light::SetBlinkColor2)
                               .def("GetSpotLight", &Light::GetSpotLight)
                               .def("SetSpotLight", &Light::SetSpotLight)
                               .def("GetSpotLightAngle", &Light::GetSpotLightAngle)
                               .def("SetSpotLightAngle", &Light::SetSpotLightAngle)
                               .def("GetSpotLightConeAngle", &Light::GetSpotLightConeAngle)
                               .def("SetSpotLightConeAngle", &Light::SetSpotLightConeAngle)
                               .def("GetDiscovery", &Light::GetDiscovery)
                               .def("SetDiscovery", &Light::SetDiscovery)
                               .def("SetDiscoverForNumOfFrames", &Light::SetDiscoverForNumOfFrames)
                               .def("MakeFlash", &Light::MakeFlash)
                               .def("GetRayLight", &Light::GetRayLight)
                               .def("SetRayLight", &Light::SetRayLight)
                               .def("GetRayLightTOFalloff", &Light::GetRayLightTOFalloff)
                               .def("SetRayLightTOFalloff", &Light::SetRayLightTOFalloff)
                               .def("GetRaySelected", &Light::GetRaySelected)
                               .def("SetRaySelected", &Light::SetRaySelected)
                               .def("GetRaysInfo", &Light::GetRaysInfo)];
}

}  // namespace SLV
