// The "Assembly" methods that give a blueprint script its senses and voice:
// ray casts, debug wires, radars, timers, its own random numbers, sounds from
// its sound sets and the turret aiming routine.
#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "foundation/Timer.h"
#include "script/RadarSignal.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "script/bind/detail/LuaSoundCalls.h"
#include "world/Radar.h"

#include <luabind/operator.hpp>

namespace SLV {

namespace {

using namespace assemblybind;
// Ray casts: a new signal owned by Lua, or nil. Handle arguments come as
// pointers, so nil is none and a number matches no form; a gone assembly to
// ignore ignores nothing.
object Cast(const AssemblyWrap& h, const VectorF& from, const VectorF& to, bool mos, bool terrain, Assembly* ignore,
            lua_State* state)
{
    Assembly* a = Get(h);
    // All ten Lua forms of the ray cast end here. A null assembly skips the cast, so the script
    // sees the same nil as for a cast that returned no signal.
    const RadarSignal* signal = a ? a->RayCast(from, to, mos, terrain, ignore) : nullptr;
    // The signal is dereferenced so that luabind stores the value; passing the pointer would tie
    // the Lua object to storage it doesn't own.
    return signal ? object(state, *signal) : object();
}
// Line forms (end point); the Vector forms below add the vector to the start.
object Line2(const AssemblyWrap& h, const VectorF& from, const VectorF& to, lua_State* state)
{
    // The short form switches both MOs and terrain on and passes the assembly itself as the one to
    // ignore.
    return Cast(h, from, to, true, true, Find(h), state);
}
object Line4(const AssemblyWrap& h, const VectorF& from, const VectorF& to, bool mos, bool terrain, lua_State* state)
{
    return Cast(h, from, to, mos, terrain, Find(h), state);
}
object Line3(const AssemblyWrap& h, const VectorF& from, const VectorF& to, const AssemblyWrap* ignore,
             lua_State* state)
{
    // The given assembly takes the ignore slot that Line2 fills with the caster. The caster is
    // then not ignored unless the script names it.
    return Cast(h, from, to, true, true, Other(ignore), state);
}
object Line5(const AssemblyWrap& h, const VectorF& from, const VectorF& to, bool mos, bool terrain,
             const AssemblyWrap* ignore, lua_State* state)
{
    // Same rule for the ignore slot as Line3, with the two flags chosen by the script.
    return Cast(h, from, to, mos, terrain, Other(ignore), state);
}
// The MO is resolved (a dead one reports) and not used further.
object Line6(const AssemblyWrap& h, const VectorF& from, const VectorF& to, bool mos, bool terrain, const MOWrap* mo,
             const AssemblyWrap* ignore, lua_State* state)
{
    Arg(mo);
    return Cast(h, from, to, mos, terrain, Other(ignore), state);
}
object Vector2(const AssemblyWrap& h, const VectorF& from, const VectorF& v, lua_State* state)
{
    // Turns the offset into an end point, then shares the line code. A start with x 100 and a
    // vector with x 30 ends at x 130. Each Vector form does this and calls the Line form with the
    // same digit.
    return Line2(h, from, from + v, state);
}
object Vector4(const AssemblyWrap& h, const VectorF& from, const VectorF& v, bool mos, bool terrain, lua_State* state)
{
    return Line4(h, from, from + v, mos, terrain, state);
}
object Vector3(const AssemblyWrap& h, const VectorF& from, const VectorF& v, const AssemblyWrap* ignore,
               lua_State* state)
{
    return Line3(h, from, from + v, ignore, state);
}
object Vector5(const AssemblyWrap& h, const VectorF& from, const VectorF& v, bool mos, bool terrain,
               const AssemblyWrap* ignore, lua_State* state)
{
    return Line5(h, from, from + v, mos, terrain, ignore, state);
}
object Vector6(const AssemblyWrap& h, const VectorF& from, const VectorF& v, bool mos, bool terrain,
               const MOWrap* mo, const AssemblyWrap* ignore, lua_State* state)
{
    // The MO is passed on so that Line6 resolves it, which keeps both six-argument forms alike for
    // a dead MO.
    return Line6(h, from, from + v, mos, terrain, mo, ignore, state);
}

// Debug wires into the scene's wire mesh.
void Wire(const AssemblyWrap& h, const VectorF& a, const VectorF& b, const ColorRGBA& colour)
{
    Assembly* self = Get(h);
    // DrawWireVector takes a start and an offset, hence b - a: from x 10 to x 40 it receives 30.
    // Without a scene nothing is drawn.
    if (self && self->mScene)
        self->DrawWireVector(a, b - a, colour);
}
void WireTo(const AssemblyWrap& h, const VectorF& point)
{
    Assembly* self = Get(h);
    // The point is absolute, so the assembly's position is subtracted to get the offset. Compare
    // WireVectorFromPos, where the script's vector is already an offset and goes through
    // unchanged.
    if (self && self->mScene)
        self->DrawWireVector(self->GetApproxPos(), point - self->GetApproxPos(), OpaqueWhite);
}
void AssemblyWireLine(const AssemblyWrap& h, const VectorF& a, const VectorF& b)
{
    Wire(h, a, b, OpaqueWhite);
}
void WireVectorFromPos(const AssemblyWrap& h, const VectorF& v)
{
    Assembly* self = Get(h);
    if (self && self->mScene)
        self->DrawWireVector(self->GetApproxPos(), v, OpaqueWhite);
}
void WireVector(const AssemblyWrap& h, const VectorF& a, const VectorF& v)
{
    // Wire expects two points, so the offset is added here and taken off again there: start 10 and
    // offset 30 become end 40, then 30 once more. The detour gives all two-point forms the one
    // scene check.
    Wire(h, a, a + v, OpaqueWhite);
}
void WireVectorColour(const AssemblyWrap& h, const VectorF& a, const VectorF& v, const ColorRGBA& colour)
{
    Wire(h, a, a + v, colour);
}

// Radars from the scene's pool; nil when it gives none.
object AddRadar1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    // The digit in the names of these overloads is the number of arguments the script passes. The
    // shorter forms leave the remaining values to the matching AddRadar overload of the assembly.
    return a ? RadarObject(state, a->AddRadar(name)) : object();
}
object AddRadar2(const AssemblyWrap& h, const std::string& name, float range, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? RadarObject(state, a->AddRadar(name, range)) : object();
}
object AddRadar5(const AssemblyWrap& h, const std::string& name, const VectorF& point, float angle, float arc,
                 float range, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? RadarObject(state, a->AddRadar(name, point, angle, arc, range)) : object();
}
object RadarNamed(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    // Searches the assembly's own radar manager, so names have to be distinct per assembly rather
    // than per scene.
    return a ? RadarObject(state, a->mRadarMan.GetRadar(name)) : object();
}
bool DeleteAssemblyRadar(const AssemblyWrap& h, const std::string& name)
{
    Assembly* a = Get(h);
    return a && a->mRadarMan.DeleteRadar(name);
}
object Radars(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // Gives one handle for the radar manager, made from the assembly that holds it, and not a Lua
    // table of radars.
    return a ? object(state, HandleOfRadarMan(a)) : object();
}

// Timers from the scene's pool of the assembly's list; nil when it gives none.
object TimerObject(lua_State* state, const Timer* timer)
{
    // The null test for the four CreateTimer forms, so none of them needs to look at the result.
    return timer ? object(state, HandleOfTimer(timer)) : object();
}
object CreateAssemblyTimer0(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? TimerObject(state, a->CreateTimer()) : object();
}
object CreateAssemblyTimer1(const AssemblyWrap& h, float limit, lua_State* state)
{
    Assembly* a = Get(h);
    // A single number is the limit, not the time. CreateTimer(5) passes limit 5, while
    // CreateTimer(2, 5) passes time 2 and limit 5, so the meaning of the first argument changes
    // with the count.
    return a ? TimerObject(state, a->CreateTimer(limit)) : object();
}
object CreateAssemblyTimer2(const AssemblyWrap& h, float time, float limit, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? TimerObject(state, a->CreateTimer(time, limit)) : object();
}
object CreateAssemblyTimer4(const AssemblyWrap& h, float time, float limit, bool paused, bool looping, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? TimerObject(state, a->CreateTimer(time, limit, paused, looping)) : object();
}
void DestroyAssemblyTimer(const AssemblyWrap& h, const TimerWrap* timer)
{
    // The timer handle is resolved after the assembly is known to exist; for a dead assembly it
    // isn't looked at.
    if (Assembly* a = Get(h))
        a->DestroyTimer(Arg(timer));
}

// Its own generator: a dead handle touches none.
int32_t RandomI1(const AssemblyWrap& h, int32_t n)
{
    Assembly* a = Get(h);
    // Draws from mRandom, which belongs to this assembly, so calls on one assembly don't advance
    // the generator of another.
    return a ? a->mRandom.GetRandomI(n) : 0;
}
int32_t RandomI2(const AssemblyWrap& h, int32_t low, int32_t high)
{
    Assembly* a = Get(h);
    // The fallback ignores the range: with low 5 and high 9 a dead handle still gives 0. Scripts
    // that index a table with the result should expect that.
    return a ? a->mRandom.GetRandomI(low, high) : 0;
}
bool AssemblyRandomBool(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    return a && a->mRandom.GetRandomBool();
}
float RandomF1(const AssemblyWrap& h, float max)
{
    Assembly* a = Get(h);
    // Goes through the assembly's own GetRandomF, whereas the integer, bool and FS forms call
    // mRandom directly.
    return a ? a->GetRandomF(max) : 0.0f;
}
float RandomF2(const AssemblyWrap& h, float min, float max)
{
    Assembly* a = Get(h);
    return a ? a->GetRandomF(min, max) : 0.0f;
}
float RandomFS1(const AssemblyWrap& h, float max)
{
    Assembly* a = Get(h);
    return a ? a->mRandom.GetRandomFS(max) : 0.0f;
}
float RandomFS2(const AssemblyWrap& h, float min, float max)
{
    Assembly* a = Get(h);
    // As with the integers, a dead handle gives 0 even when min is above it.
    return a ? a->mRandom.GetRandomFS(min, max) : 0.0f;
}

// Sounds: the playing Sound, or nil.
template <Sound* (Assembly::*Play)(const std::string&)>
object PlayAssemblySound(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    // The method to play is a template argument, so PlaySoundUI, PlayVoiceSound and
    // PlayVoiceSoundBG share this body. A dead handle sends null to SoundObject, the same path as
    // a sound that didn't start.
    return SoundObject(state, a ? (a->*Play)(name) : nullptr);
}

}  // namespace

void AddAssemblySenseMethods(AssemblyClass& assembly)
{
    // The overloads of each ray cast, timer, wire and random name differ in argument count, which
    // is what keeps luabind's choice clear; a new form with a count already in use would have to
    // differ in type. PlaySound and the loop calls come from templates that take the wrap type.
    // Members bound through Do and Call need no wrapper here, and their argument types are spelled
    // out in the template list.
    assembly.def("CreateTimer", &CreateAssemblyTimer0)
        .def("CreateTimer", &CreateAssemblyTimer1)
        .def("CreateTimer", &CreateAssemblyTimer2)
        .def("CreateTimer", &CreateAssemblyTimer4)
        .def("DestroyTimer", &DestroyAssemblyTimer)
        .def("DrawWireLine", &WireTo)
        .def("DrawWireLine", &AssemblyWireLine)
        .def("DrawWireLine", &Wire)
        .def("DrawWireVector", &WireVectorFromPos)
        .def("DrawWireVector", &WireVector)
        .def("DrawWireVector", &WireVectorColour)
        .def("DrawWiresAllRadars", &Do<&A::DrawWiresAllRadars>)
        .def("GetRandomI", &RandomI1)
        .def("GetRandomI", &RandomI2)
        .def("GetRandomBool", &AssemblyRandomBool)
        .def("GetRandom", &Call<&A::GetRandom, float>)
        .def("GetRandomF", &RandomF1)
        .def("GetRandomF", &RandomF2)
        .def("GetRandomFS", &RandomFS1)
        .def("GetRandomFS", &RandomFS2)
        .def("RayCastVector", &Vector2)
        .def("RayCastVector", &Vector4)
        .def("RayCastVector", &Vector3)
        .def("RayCastVector", &Vector5)
        .def("RayCastVector", &Vector6)
        .def("RayCastLine", &Line2)
        .def("RayCastLine", &Line4)
        .def("RayCastLine", &Line3)
        .def("RayCastLine", &Line5)
        .def("RayCastLine", &Line6)
        .def("PlaySound", &PlayOwnSound<AssemblyWrap>)
        .def("PlaySound", &PlayOwnSoundPitched<AssemblyWrap>)
        .def("PlaySoundUI", &PlayAssemblySound<&A::PlaySoundUI>)
        .def("PlayVoiceSound", &PlayAssemblySound<&A::PlayVoiceSound>)
        .def("PlayVoiceSoundBG", &PlayAssemblySound<&A::PlayVoiceSoundBG>)
        .def("PlaySoundLoop", &PlayOwnSoundLoop<AssemblyWrap>)
        .def("StopSoundLoop", &StopOwnSoundLoop<AssemblyWrap>)
        .def("PlaySoundPreview", &PlayOwnSoundPreview<AssemblyWrap>)
        .def("GunAim1", &Do<&A::GunAim1, VectorF, const std::string&, const std::string&, const std::string&, float>);
}

void AddAssemblyRadarMethods(AssemblyClass& assembly)
{
    // Registered apart from the sense methods, so a class set up with AddAssemblySenseMethods
    // alone has DrawWiresAllRadars but no way to add a radar. The three AddRadar forms take one,
    // two and five arguments.
    assembly.def("AddRadar", &AddRadar1)
        .def("AddRadar", &AddRadar2)
        .def("AddRadar", &AddRadar5)
        .def("GetRadar", &RadarNamed)
        .def("DeleteRadar", &DeleteAssemblyRadar)
        .def("GetRadars", &Radars);
}

}  // namespace SLV
