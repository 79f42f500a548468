/*
 * Exposes the world's Light to Lua as the class "Light", whose value is a checked handle and not
 * the light itself. A script call arrives with the handle, which is resolved to a Light pointer
 * that may be null; with no light, the helpers here return a fallback value or do nothing. Methods
 * whose signature suits Lua are bound straight through Checked, while the helpers cover those that
 * convert a type, make a new handle or need the Lua state. RegisterLightClass ties both kinds to
 * their script names and hands the finished class back as a scope.
 */
#include "script/bind/LuaClasses.h"

#include <ostream>

#include "foundation/Interval.h"
#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/CheckedCall.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSoundCalls.h"
#include "script/handles/Handles.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring; empty once the light is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<Light>& ref)
{
    // Find may give null, and then nothing is written, so the stream keeps what it held before.
    if (const Light* light = Find(ref))
        out << light->ToString();
    return out;
}

// The scene is read from the light itself, so a null light has to be caught before mScene is
// touched. Both arguments are null in that case, and RefOf is left to build the handle for no
// light.
CheckedRef<Light> LightRef(Light* light) { return RefOf(light, light ? light->mScene : nullptr); }

namespace {

using LightHandle = CheckedRef<Light>;

// Returns one of three texts: the assembly's name, "(none)" for a living light without an
// assembly, or an empty string when the handle no longer leads to a light. A script can thus tell
// an unlinked light from a lost one.
std::string LinkedAssemblyName(const LightHandle& ref)
{
    const Light* light = Get(ref);
    if (!light)
        return std::string();
    // The std::string around "(none)" spells out the type of that branch. The result is returned
    // by value, so it stays valid after the assembly or the light is destroyed.
    return light->mLinkedAssembly ? light->mLinkedAssembly->GetName() : std::string("(none)");
}

// New handles that Lua adopts, one per call; null (nil) when unlinked. A
// blueprint editor's light belongs to an assembly of the scene's second list.
AssemblyWrap* AssemblyLinked(const LightHandle& ref)
{
    const Light* light = Get(ref);
    // A lost light and an unlinked one take the same path: both pass null to AdoptOrNil and reach
    // the script as nil. HandleOfAssembly is passed as a function, to be applied to the assembly
    // when there is one.
    return AdoptOrNil(light ? light->mLinkedAssembly : nullptr, &HandleOfAssembly);
}
MOWrap* MOLinked(const LightHandle& ref)
{
    const Light* light = Get(ref);
    // Works as AssemblyLinked does, with mLinkedMO as the source and HandleOfMO to build the
    // handle.
    return AdoptOrNil(light ? light->mLinkedMO : nullptr, &HandleOfMO);
}

// Scripts see the blink's off and on times as an interval.
IntervalF BlinkTime(const LightHandle& ref)
{
    const Light* light = Get(ref);
    // Without a light the times come from a default VectorF, so the script still receives an
    // interval and not nil.
    const VectorF time = light ? light->GetBlinkTime() : VectorF();
    // X becomes the first bound and Y the second: a blink time of X 0.5 and Y 2 is handed over as
    // IntervalF(0.5, 2). SetLightBlinkTime maps the bounds back in the same order, so the two have
    // to change together.
    return IntervalF(time.mX, time.mY);
}
// The inverse of BlinkTime: the interval's minimum goes to X and its maximum to Y. An interval
// with minimum 0.5 and maximum 2 is stored through SetBlinkTime as the vector (0.5, 2).
void SetLightBlinkTime(const LightHandle& ref, const IntervalF& time)
{
    // The const in the parameter covers the handle only; the Light it leads to can still be
    // changed. A lost light makes the call do nothing.
    if (Light* light = Get(ref))
        light->SetBlinkTime(VectorF(time.mMinValue, time.mMaxValue));
}

// The flash starts or not; scripts get no result.
void MakeFlash(const LightHandle& ref, float fadeIn, float hold, float fadeOut, bool deleteAfter)
{
    if (Light* light = Get(ref))
        light->MakeFlash(fadeIn, hold, fadeOut, deleteAfter);
}

// The list lives and dies inside the light.
luabind::object LightSoundSets(const LightHandle& ref, lua_State* state)
{
    Light* light = Get(ref);
    // An empty object stands for "no light", so that no handle is made to a list that does not
    // exist.
    if (!light)
        return luabind::object();
    // The handle points at a member of the light, so it carries the light's own serial and scene.
    // That ties it to the life of the light, which a bare pointer to mSoundSets could not do.
    return luabind::object(state, RefInside(&light->mSoundSets, ref.mSerial, ref.mScene));
}

// The one-argument PlaySound: a light's own has no default pitch, so the
// shared call does not fit it.
luabind::object PlayLightSound(const LightHandle& ref, const std::string& name, lua_State* state)
{
    // The state parameter is filled in by luabind, so a script passes the name alone. This is what
    // sets the form apart from the pitched overload registered under the same name.
    Light* light = Get(ref);
    // SoundObject receives null when the light is lost, so a missing light and a PlaySound that
    // returns null are handled alike.
    return SoundObject(state, light ? light->PlaySound(name, 0.0f) : nullptr);
}

}  // namespace

// Builds the class description and returns it as a scope; Lua sees nothing of it until the caller
// registers that scope in a module. The string names are what scripts call, so changing one breaks
// the scripts that use it, while the C++ names behind them are free to change.
luabind::scope RegisterLightClass()
{
    using luabind::const_self;
    // tostring(const_self) streams the handle through the operator<< above. The adopt policy
    // stands on the two functions that return a raw pointer to a new handle: it makes Lua the
    // owner, and without it the handles would leak. PlaySound is registered twice and luabind
    // picks the form by the arguments. GetName reads the field mName directly, but SetName goes
    // through the method of Light.
    return luabind::class_<LightHandle>("Light")
                               .def(luabind::tostring(const_self))
                               .def("GetID", &Checked<&Light::GetID>::Call)
                               .def("SetLight", &Checked<&Light::SetLight>::Call)
                               .def("Reset", &Checked<&Light::Reset>::Call)
                               .def("GetAssemblyLinked", &AssemblyLinked, luabind::adopt(luabind::result))
                               .def("GeLinkedAssemblyName", &LinkedAssemblyName)
                               .def("GetMOLinked", &MOLinked, luabind::adopt(luabind::result))
                               .def("GetPosition", &Checked<&Light::GetPosition>::Call)
                               .def("SetPosition", &Checked<&Light::SetPosition>::Call)
                               .def("GetRadius", &Checked<&Light::GetRadius>::Call)
                               .def("SetRadius", &Checked<&Light::SetRadius>::Call)
                               .def("GetColor", &Checked<&Light::GetColor>::Call)
                               .def("SetColor", &Checked<&Light::SetColor>::Call)
                               .def("GetLightGlow", &Checked<&Light::GetLightGlow>::Call)
                               .def("SetLightGlow", &Checked<&Light::SetLightGlow>::Call)
                               .def("GetTextureFN", &Checked<&Light::GetTextureFN>::Call)
                               .def("SetTextureFN", &Checked<&Light::SetTextureFN>::Call)
                               .def("MoveXY", &Checked<&Light::MoveXY>::Call)
                               .def("GetName", &CheckedField<&Light::mName>::Read)
                               .def("SetName", &Checked<&Light::SetName>::Call)
                               .def("GetSwitchedOn", &Checked<&Light::GetSwitchedOn>::Call)
                               .def("SetSwitchedOn", &Checked<&Light::SetSwitchedOn>::Call)
                               .def("SwitchOff", &Checked<&Light::SwitchOff>::Call)
                               .def("SwitchOn", &Checked<&Light::SwitchOn>::Call)
                               .def("GetStartsSwitchedOff", &Checked<&Light::GetStartsSwitchedOff>::Call)
                               .def("SetStartsSwitchedOff", &Checked<&Light::SetStartsSwitchedOff>::Call)
                               .def("GetDoBlink", &Checked<&Light::GetDoBlink>::Call)
                               .def("SetDoBlink", &Checked<&Light::SetDoBlink>::Call)
                               .def("GetBlinkTime", &BlinkTime)
                               .def("SetBlinkTime", &SetLightBlinkTime)
                               .def("GetBlinkColor1", &Checked<&Light::GetBlinkColor1>::Call)
                               .def("SetBlinkColor1", &Checked<&Light::SetBlinkColor1>::Call)
                               .def("GetBlinkColor2", &Checked<&Light::GetBlinkColor2>::Call)
                               .def("SetBlinkColor2", &Checked<&Light::SetBlinkColor2>::Call)
                               .def("GetSpotLight", &Checked<&Light::GetSpotLight>::Call)
                               .def("SetSpotLight", &Checked<&Light::SetSpotLight>::Call)
                               .def("GetSpotLightAngle", &Checked<&Light::GetSpotLightAngle>::Call)
                               .def("SetSpotLightAngle", &Checked<&Light::SetSpotLightAngle>::Call)
                               .def("GetSpotLightConeAngle", &Checked<&Light::GetSpotLightConeAngle>::Call)
                               .def("SetSpotLightConeAngle", &Checked<&Light::SetSpotLightConeAngle>::Call)
                               .def("GetDiscovery", &Checked<&Light::GetDiscovery>::Call)
                               .def("SetDiscovery", &Checked<&Light::SetDiscovery>::Call)
                               .def("SetDiscoverForNumOfFrames", &Checked<&Light::SetDiscoverForNumOfFrames>::Call)
                               .def("MakeFlash", &MakeFlash)
                               .def("GetSoundSets", &LightSoundSets)
                               .def("PlaySound", &PlayLightSound)
                               .def("PlaySound", &PlayOwnSoundPitched<LightHandle>)
                               .def("PlaySoundLoop", &PlayOwnSoundLoop<LightHandle>)
                               .def("StopSoundLoop", &StopOwnSoundLoop<LightHandle>)
                               .def("PlaySoundPreview", &PlayOwnSoundPreview<LightHandle>)
                               .def("GetRayLight", &Checked<&Light::GetRayLight>::Call)
                               .def("SetRayLight", &Checked<&Light::SetRayLight>::Call)
                               .def("GetRayLightTOFalloff", &Checked<&Light::GetRayLightTOFalloff>::Call)
                               .def("SetRayLightTOFalloff", &Checked<&Light::SetRayLightTOFalloff>::Call)
                               .def("GetRaySelected", &Checked<&Light::GetRaySelected>::Call)
                               .def("SetRaySelected", &Checked<&Light::SetRaySelected>::Call)
                               .def("GetRaysInfo", &Checked<&Light::GetRaysInfo>::Call);
}

}  // namespace SLV
