// The class "MO": tint, lightness, render transform, its sounds and the
// debug lines scripts draw from it.
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "physics/SceneLinks.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/MOCalls.h"

namespace SLV {

namespace {

using luabind::object;

// The 32-bit colour -1.
const ColorRGBA kWhite(255, 255, 255, 255);

void SetColorNow(MO& mo, const ColorRGBA& c) { MORules::SetColor(mo, c, 0.0f); }
void SetLightnessNow(MO& mo, float l) { MORules::SetLightness(mo, l, 0.0f); }
void SetRenderScaleNow(MO& mo, VectorF s) { mo.SetRenderScale(s, 0.0f); }

void Line(MO& mo, VectorF a, VectorF b, const ColorRGBA& c) { AddSceneDebugWire(mo.mScene, a, b, c); }
void LineTo(MO& mo, VectorF p) { Line(mo, mo.mPosition, p, kWhite); }
void LineAB(MO& mo, VectorF a, VectorF b) { Line(mo, a, b, kWhite); }
void VectorOf(MO& mo, VectorF v) { Line(mo, mo.mPosition, mo.mPosition + v, kWhite); }
void VectorAt(MO& mo, VectorF a, VectorF v) { Line(mo, a, a + v, kWhite); }
void VectorAtColored(MO& mo, VectorF a, VectorF v, const ColorRGBA& c) { Line(mo, a, a + v, c); }

// The list lives and dies inside the MO.
object SoundSets(const MOWrap& h, lua_State* state)
{
    MO* mo = Get(h);
    return mo ? object(state, RefInside(&mo->mSoundSets, mo->mSerial.Get(), mo->mScene)) : object();
}
object WrapSound(lua_State* state, Sound* sound)
{
    return sound ? object(state, SoundWrap{sound->mSerial}) : object();
}
object PlaySound(const MOWrap& h, const std::string& name, lua_State* state)
{
    MO* mo = Get(h);
    return WrapSound(state, mo ? mo->PlaySound(name) : nullptr);
}
object PlaySoundPitched(const MOWrap& h, const std::string& name, float pitch, lua_State* state)
{
    MO* mo = Get(h);
    return WrapSound(state, mo ? mo->PlaySound(name, pitch) : nullptr);
}
object PlaySoundPreview(const MOWrap& h, const std::string& name, lua_State* state)
{
    MO* mo = Get(h);
    return WrapSound(state, mo ? mo->PlaySoundPreview(name) : nullptr);
}
object PlaySoundLoop(const MOWrap& h, const std::string& name, lua_State* state)
{
    MO* mo = Get(h);
    return WrapSound(state, mo ? mo->PlaySoundLoop(name) : nullptr);
}
// True for any live MO, also with a nil or finished sound.
bool StopSoundLoop(const MOWrap& h, const SoundWrap* sound)
{
    if (!Get(h))
        return false;
    if (sound && gSoundMan)
        gSoundMan->StopSoundLoop(sound->Get(), true);
    return true;
}

}  // namespace

void AddMOLooksMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    mo.def("GetColor", MOCall<&MO::GetColor>)
        .def("SetColor", MOCall<&SetColorNow>)
        .def("SetColor", MOCall<&SetColor>)
        .def("GetLightness", MORead<&MO::mLightness>)
        .def("SetLightness", MOCall<&SetLightnessNow>)
        .def("SetLightness", MOCall<&SetLightness>)
        .def("GetRenderScale", MORead<&MO::mRenderScale>)
        .def("SetRenderScale", MOCall<&SetRenderScaleNow>)
        .def("SetRenderScale", MOCall<&MORules::SetRenderScale>)
        .def("GetRenderShiftPos", MORead<&MO::mRenderShiftPos>)
        .def("SetRenderShiftPos", MOWriteNumber<&MO::mRenderShiftPos, "RenderShiftPos">)
        .def("GetRenderShiftOrientation", MORead<&MO::mRenderShiftOrientation>)
        .def("SetRenderShiftOrientation", MOWriteNumber<&MO::mRenderShiftOrientation, "RenderShiftOrientation">)
        .def("GetMotionBlurIntensity", MORead<&MO::mMotionBlurIntensity>)
        .def("SetMotionBlurIntensity", MOWriteNumber<&MO::mMotionBlurIntensity, "MotionBlurIntensity">)
        .def("GetSoundSets", &SoundSets)
        .def("PlaySound", &PlaySound)
        .def("PlaySound", &PlaySoundPitched)
        .def("PlaySoundPreview", &PlaySoundPreview)
        .def("PlaySoundLoop", &PlaySoundLoop)
        .def("StopSoundLoop", &StopSoundLoop)
        .def("DrawWireLine", MOCall<&LineTo>)
        .def("DrawWireLine", MOCall<&LineAB>)
        .def("DrawWireLine", MOCall<&Line>)
        .def("DrawWireVector", MOCall<&VectorOf>)
        .def("DrawWireVector", MOCall<&VectorAt>)
        .def("DrawWireVector", MOCall<&VectorAtColored>);
}

}  // namespace SLV
