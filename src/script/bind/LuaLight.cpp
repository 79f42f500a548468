#include "script/bind/LuaLight.h"

#include <ostream>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "script/handles/Handles.h"
#include "script/bind/SoundWrap.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const Light& light)
{
    return out << light.ToString();
}

namespace {

std::string LinkedAssemblyName(const Light& light)
{
    return light.mLinkedAssembly ? GetAssemblyName(light.mLinkedAssembly) : std::string("(none)");
}

// A new handle of the light's assembly, or nil; a blueprint editor's light
// belongs to an assembly of the scene's second list.
luabind::object AssemblyLinked(const Light& light, lua_State* state)
{
    if (!light.mLinkedAssembly)
        return luabind::object();
    return luabind::object(state, HandleOfAssembly(light.mLinkedAssembly));
}

// A new handle of the MO the light is linked to, or nil.
luabind::object MOLinked(const Light& light, lua_State* state)
{
    if (!light.mLinkedMO)
        return luabind::object();
    return luabind::object(state, HandleOfMO(light.mLinkedMO));
}

SoundSetMan* SoundSets(Light& light)
{
    return &light.mSoundSets;
}

// The script's value of a Sound, or nil.
luabind::object Wrap(lua_State* state, Sound* sound)
{
    if (!sound)
        return luabind::object();
    return luabind::object(state, SoundWrap{sound->mSerial});
}

luabind::object PlaySound(Light& light, const std::string& name, lua_State* state)
{
    return Wrap(state, light.PlaySound(name, 0.0f));
}

luabind::object PlaySoundPitched(Light& light, const std::string& name, float pitch, lua_State* state)
{
    return Wrap(state, light.PlaySound(name, pitch));
}

luabind::object PlaySoundPreview(Light& light, const std::string& name, lua_State* state)
{
    return Wrap(state, light.PlaySoundPreview(name));
}

luabind::object PlaySoundLoop(Light& light, const std::string& name, lua_State* state)
{
    return Wrap(state, light.PlaySoundLoop(name));
}

bool StopSoundLoop(Light&, const SoundWrap& sound)
{
    if (gSoundMan)
        gSoundMan->StopSoundLoop(sound.Get(), true);
    return true;
}

}  // namespace

void RegisterLightClass(lua_State* state)
{
    using luabind::const_self;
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
                               .def("GetRaysInfo", &Light::GetRaysInfo)
                               .def("GetAssemblyLinked", &AssemblyLinked)
                               .def("GetMOLinked", &MOLinked)
                               .def("GetSoundSets", &SoundSets)
                               .def("PlaySound", &PlaySound)
                               .def("PlaySound", &PlaySoundPitched)
                               .def("PlaySoundPreview", &PlaySoundPreview)
                               .def("PlaySoundLoop", &PlaySoundLoop)
                               .def("StopSoundLoop", &StopSoundLoop)];
}

}  // namespace SLV
