#include "script/bind/LuaLight.h"

#include <ostream>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "script/bind/SoundWrap.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring; empty once the light is gone.
std::ostream& operator<<(std::ostream& out, const LightRef& ref)
{
    if (const Light* light = Get(ref))
        out << light->ToString();
    return out;
}

namespace {

std::string LinkedAssemblyName(const LightRef& ref)
{
    const Light* light = Get(ref);
    if (!light)
        return std::string();
    return light->mLinkedAssembly ? GetAssemblyName(light->mLinkedAssembly) : std::string("(none)");
}

// A new handle of the light's assembly, or nil.
luabind::object AssemblyLinked(const LightRef& ref, lua_State* state)
{
    const Light* light = Get(ref);
    if (!light || !light->mLinkedAssembly)
        return luabind::object();
    return luabind::object(state, HandleOfAssembly(light->mLinkedAssembly));
}

// A new handle of the MO the light is linked to, or nil.
luabind::object MOLinked(const LightRef& ref, lua_State* state)
{
    const Light* light = Get(ref);
    if (!light || !light->mLinkedMO)
        return luabind::object();
    return luabind::object(state, HandleOfMO(light->mLinkedMO));
}

SoundSetMan* SoundSets(const LightRef& ref)
{
    Light* light = Get(ref);
    return light ? &light->mSoundSets : nullptr;
}

// The script's value of a Sound, or nil.
luabind::object Wrap(lua_State* state, Sound* sound)
{
    if (!sound)
        return luabind::object();
    return luabind::object(state, SoundWrap{sound->mSerial});
}

luabind::object PlaySound(const LightRef& ref, const std::string& name, lua_State* state)
{
    Light* light = Get(ref);
    return light ? Wrap(state, light->PlaySound(name, 0.0f)) : luabind::object();
}

luabind::object PlaySoundPitched(const LightRef& ref, const std::string& name, float pitch, lua_State* state)
{
    Light* light = Get(ref);
    return light ? Wrap(state, light->PlaySound(name, pitch)) : luabind::object();
}

luabind::object PlaySoundPreview(const LightRef& ref, const std::string& name, lua_State* state)
{
    Light* light = Get(ref);
    return light ? Wrap(state, light->PlaySoundPreview(name)) : luabind::object();
}

luabind::object PlaySoundLoop(const LightRef& ref, const std::string& name, lua_State* state)
{
    Light* light = Get(ref);
    return light ? Wrap(state, light->PlaySoundLoop(name)) : luabind::object();
}

bool StopSoundLoop(const LightRef&, const SoundWrap& sound)
{
    if (gSoundMan)
        gSoundMan->StopSoundLoop(sound.Get(), true);
    return true;
}

}  // namespace

void RegisterLightClass(lua_State* state)
{
    using luabind::const_self;
    luabind::module(state)[luabind::class_<LightRef>("Light")
                               .def(luabind::tostring(const_self))
                               .def("GetID", &Via<LightRef, &Light::GetID>::Call)
                               .def("SetLight", &Via<LightRef, &Light::SetLight>::Call)
                               .def("Reset", &Via<LightRef, &Light::Reset>::Call)
                               .def("GeLinkedAssemblyName", &LinkedAssemblyName)
                               .def("GetPosition", &Via<LightRef, &Light::GetPosition>::Call)
                               .def("SetPosition", &Via<LightRef, &Light::SetPosition>::Call)
                               .def("GetRadius", &Via<LightRef, &Light::GetRadius>::Call)
                               .def("SetRadius", &Via<LightRef, &Light::SetRadius>::Call)
                               .def("GetColor", &Via<LightRef, &Light::GetColor>::Call)
                               .def("SetColor", &Via<LightRef, &Light::SetColor>::Call)
                               .def("GetLightGlow", &Via<LightRef, &Light::GetLightGlow>::Call)
                               .def("SetLightGlow", &Via<LightRef, &Light::SetLightGlow>::Call)
                               .def("GetTextureFN", &Via<LightRef, &Light::GetTextureFN>::Call)
                               .def("SetTextureFN", &Via<LightRef, &Light::SetTextureFN>::Call)
                               .def("MoveXY", &Via<LightRef, &Light::MoveXY>::Call)
                               .def("GetName", &Via<LightRef, &Light::GetName>::Call)
                               .def("SetName", &Via<LightRef, &Light::SetName>::Call)
                               .def("GetSwitchedOn", &Via<LightRef, &Light::GetSwitchedOn>::Call)
                               .def("SetSwitchedOn", &Via<LightRef, &Light::SetSwitchedOn>::Call)
                               .def("SwitchOff", &Via<LightRef, &Light::SwitchOff>::Call)
                               .def("SwitchOn", &Via<LightRef, &Light::SwitchOn>::Call)
                               .def("GetStartsSwitchedOff", &Via<LightRef, &Light::GetStartsSwitchedOff>::Call)
                               .def("SetStartsSwitchedOff", &Via<LightRef, &Light::SetStartsSwitchedOff>::Call)
                               .def("GetDoBlink", &Via<LightRef, &Light::GetDoBlink>::Call)
                               .def("SetDoBlink", &Via<LightRef, &Light::SetDoBlink>::Call)
                               .def("GetBlinkTime", &Via<LightRef, &Light::GetBlinkTime>::Call)
                               .def("SetBlinkTime", &Via<LightRef, &Light::SetBlinkTime>::Call)
                               .def("GetBlinkColor1", &Via<LightRef, &Light::GetBlinkColor1>::Call)
                               .def("SetBlinkColor1", &Via<LightRef, &Light::SetBlinkColor1>::Call)
                               .def("GetBlinkColor2", &Via<LightRef, &Light::GetBlinkColor2>::Call)
                               .def("SetBlinkColor2", &Via<LightRef, &Light::SetBlinkColor2>::Call)
                               .def("GetSpotLight", &Via<LightRef, &Light::GetSpotLight>::Call)
                               .def("SetSpotLight", &Via<LightRef, &Light::SetSpotLight>::Call)
                               .def("GetSpotLightAngle", &Via<LightRef, &Light::GetSpotLightAngle>::Call)
                               .def("SetSpotLightAngle", &Via<LightRef, &Light::SetSpotLightAngle>::Call)
                               .def("GetSpotLightConeAngle", &Via<LightRef, &Light::GetSpotLightConeAngle>::Call)
                               .def("SetSpotLightConeAngle", &Via<LightRef, &Light::SetSpotLightConeAngle>::Call)
                               .def("GetDiscovery", &Via<LightRef, &Light::GetDiscovery>::Call)
                               .def("SetDiscovery", &Via<LightRef, &Light::SetDiscovery>::Call)
                               .def("SetDiscoverForNumOfFrames", &Via<LightRef, &Light::SetDiscoverForNumOfFrames>::Call)
                               .def("MakeFlash", &Via<LightRef, &Light::MakeFlash>::Call)
                               .def("GetRayLight", &Via<LightRef, &Light::GetRayLight>::Call)
                               .def("SetRayLight", &Via<LightRef, &Light::SetRayLight>::Call)
                               .def("GetRayLightTOFalloff", &Via<LightRef, &Light::GetRayLightTOFalloff>::Call)
                               .def("SetRayLightTOFalloff", &Via<LightRef, &Light::SetRayLightTOFalloff>::Call)
                               .def("GetRaySelected", &Via<LightRef, &Light::GetRaySelected>::Call)
                               .def("SetRaySelected", &Via<LightRef, &Light::SetRaySelected>::Call)
                               .def("GetRaysInfo", &Via<LightRef, &Light::GetRaysInfo>::Call)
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
