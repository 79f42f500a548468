// The class "MO": tint, lightness, render transform, its sounds and the
// debug lines scripts draw from it.
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "physics/SceneLinks.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSoundCalls.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/MOCalls.h"

namespace SLV {

namespace {

using luabind::object;

// All the wire functions end here, so the scene and the order of the arguments are settled in one
// place. The points are in world coordinates, as the callers' use of mPosition shows.
void MOWire(MO& mo, VectorF a, VectorF b, const ColorRGBA& c) { mo.AddSceneDebugWire(mo.mScene, a, b, c); }
void LineTo(MO& mo, VectorF p) { MOWire(mo, mo.mPosition, p, OpaqueWhite); }
void LineAB(MO& mo, VectorF a, VectorF b) { MOWire(mo, a, b, OpaqueWhite); }
// The argument is an offset and not an end point: from an MO at (10, 20) the vector (3, 4) draws
// to (13, 24), where LineTo would draw to (3, 4).
void VectorOf(MO& mo, VectorF v) { MOWire(mo, mo.mPosition, mo.mPosition + v, OpaqueWhite); }
// Has the same parameter types as LineAB but a different meaning for the second, so the two need
// separate script names.
void VectorAt(MO& mo, VectorF a, VectorF v) { MOWire(mo, a, a + v, OpaqueWhite); }
void VectorAtColored(MO& mo, VectorF a, VectorF v, const ColorRGBA& c) { MOWire(mo, a, a + v, c); }

// The list lives and dies inside the MO.
object MOSoundSets(const MOWrap& h, lua_State* state)
{
    MO* mo = Get(h);
    // The sound list is a member of the MO, so its handle carries the MO's serial and scene and is
    // bound to the MO's life. A lost MO gives an empty object.
    return mo ? object(state, RefInside(&mo->mSoundSets, mo->mSerial.Get(), mo->mScene)) : object();
}
}  // namespace

void AddMOLooksMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    // Names that appear more than once are overloads, told apart by their arguments: DrawWireLine
    // takes one point, two points, or two points and a colour. The short forms of SetColor,
    // SetLightness and SetRenderScale are the wrappers that fix the last argument to 0.
    mo.def("GetColor", MOCall<&MO::GetColor>)
        .def("SetColor", MOCall<&SetMOColorNow>)
        .def("SetColor", MOCall<&SetColor>)
        .def("GetLightness", MORead<&MO::mLightness>)
        .def("SetLightness", MOCall<&SetMOLightnessNow>)
        .def("SetLightness", MOCall<&SetLightness>)
        .def("GetRenderScale", MORead<&MO::mRenderScale>)
        .def("SetRenderScale", MOCall<&SetMORenderScaleNow>)
        .def("SetRenderScale", MOCall<&MORules::SetRenderScale>)
        .def("GetRenderShiftPos", MORead<&MO::mRenderShiftPos>)
        .def("SetRenderShiftPos", MOWriteNumber<&MO::mRenderShiftPos, "RenderShiftPos">)
        .def("GetRenderShiftOrientation", MORead<&MO::mRenderShiftOrientation>)
        .def("SetRenderShiftOrientation", MOWriteNumber<&MO::mRenderShiftOrientation, "RenderShiftOrientation">)
        .def("GetMotionBlurIntensity", MORead<&MO::mMotionBlurIntensity>)
        .def("SetMotionBlurIntensity", MOWriteNumber<&MO::mMotionBlurIntensity, "MotionBlurIntensity">)
        .def("GetSoundSets", &MOSoundSets)
        .def("PlaySound", &PlayOwnSound<MOWrap>)
        .def("PlaySound", &PlayOwnSoundPitched<MOWrap>)
        .def("PlaySoundPreview", &PlayOwnSoundPreview<MOWrap>)
        .def("PlaySoundLoop", &PlayOwnSoundLoop<MOWrap>)
        .def("StopSoundLoop", &StopOwnSoundLoop<MOWrap>)
        .def("DrawWireLine", MOCall<&LineTo>)
        .def("DrawWireLine", MOCall<&LineAB>)
        .def("DrawWireLine", MOCall<&MOWire>)
        .def("DrawWireVector", MOCall<&VectorOf>)
        .def("DrawWireVector", MOCall<&VectorAt>)
        .def("DrawWireVector", MOCall<&VectorAtColored>);
}

}  // namespace SLV
