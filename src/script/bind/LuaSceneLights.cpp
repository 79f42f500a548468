// The scene's Lua methods on its light list, the ambient light and the light
// being edited (the SLI_ setters). Lights come back as checked references,
// nil for no light; without a current scene every call is neutral.
#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintUndo.h"
#include "render/TextureMan.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

luabind::object LightOrNil(lua_State* state, Light* light)
{
    return light ? luabind::object(state, LightRef(light)) : luabind::object();
}

Light* SelectedSceneLight(Scene& s)
{
    const DefaultMan<Light>& list = s.mLights.mLights;
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

int32_t LightsCount(W)
{
    Scene* s = Current();
    return s ? s->mLights.GetCount() : 0;
}
int32_t SelectedLightIndex(W)
{
    Scene* s = Current();
    return s ? s->mLights.mLights.selected : 0;
}
luabind::object SceneLightAt(W, int32_t index, lua_State* state)
{
    Scene* s = Current();
    return LightOrNil(state, s && index >= 0 && index < s->mLights.GetCount() ? s->mLights.GetAt(index) : nullptr);
}
bool SelectedEdit(W)
{
    Scene* s = Current();
    return s && s->mBlueprintEditLightsOn;
}

ColorRGBA AmbientColor(W)
{
    Scene* s = Current();
    return s ? s->Drawing().GetAmbientLightColor() : ColorRGBA(0, 0, 0, 0);
}
void SetAmbientColor(W, const ColorRGBA& c)
{
    constexpr float ByteToUnit = 0.003921569f;
    if (Scene* s = Current())
        s->Drawing().mAmbientLightColor = ColorRGBAF(c.mRed * ByteToUnit, c.mGreen * ByteToUnit, c.mBlue * ByteToUnit,
                                           c.mAlpha * ByteToUnit);
}

template <bool DrawOptions::*Flag>
bool GetOption(W)
{
    Scene* s = Current();
    return s && s->mDrawOptions.*Flag;
}
template <bool DrawOptions::*Flag>
void SetOption(W, bool on)
{
    if (Scene* s = Current())
        s->mDrawOptions.*Flag = on;
}

void LightsDelete(W)
{
    if (Scene* s = Current())
        s->Content().DeleteLight(SelectedSceneLight(*s));
}
void LightsSelectNext(W)
{
    Scene* s = Current();
    if (!s || s->mLights.GetCount() < 1)
        return;
    DefaultMan<Light>& list = s->mLights.mLights;
    list.selected = list.selected + 1 >= list.count ? 0 : list.selected + 1;
}
void LightsSelectPrev(W)
{
    Scene* s = Current();
    if (!s || s->mLights.GetCount() < 1)
        return;
    DefaultMan<Light>& list = s->mLights.mLights;
    list.selected = list.selected - 1 < 0 ? list.count - 1 : list.selected - 1;
}
bool SelectLightByIndex(W, int32_t index)
{
    Scene* s = Current();
    if (!s || index < 0 || index >= s->mLights.GetCount())
        return false;
    s->mLights.mLights.selected = index;
    s->mBlueprintEditLightsOn = false;
    return true;
}
void FocusLight(W)
{
    Scene* s = Current();
    if (Light* light = s ? SelectedSceneLight(*s) : nullptr)
        s->Cameras().mEditCamera.mPositionTarget = light->mPosition;
}
luabind::object SLI(W, lua_State* state)
{
    Scene* s = Current();
    return LightOrNil(state, s ? s->EditedBlueprint().GetSelectedLight() : nullptr);
}

// The SLI_ calls: the light being edited, nothing when there is none.
template <typename F>
void OnSelected(F&& f)
{
    Scene* s = Current();
    if (Light* light = s ? s->EditedBlueprint().GetSelectedLight() : nullptr)
        f(*light);
}

// A number that is not finite would poison the light's mesh: the call is
// refused and reported.
bool FiniteOrRefused(float v, const char* method)
{
    if (std::isfinite(v))
        return true;
    LogLuaLine(std::string("scene:") + method + ": a number that is not finite was refused");
    return false;
}

void SetSelectedColor(W, const ColorRGBA& c)
{
    OnSelected([&](Light& l) { l.SetColor(c); });
}
void SetGlow(W, uint8_t glow)
{
    OnSelected([&](Light& l) { l.SetLightGlow(glow); });
}
void SetSelectedPosition(W, const VectorF& p)
{
    if (FiniteOrRefused(p.mX, "SLI_SetPosition") && FiniteOrRefused(p.mY, "SLI_SetPosition"))
        OnSelected([&](Light& l) { l.SetPosition(p); });
}
void SetSelectedRadius(W, float radius)
{
    if (FiniteOrRefused(radius, "SLI_SetRadius"))
        OnSelected([&](Light& l) { l.SetRadius(radius); });
}
// The texture library keeps its selection as wide text; each character is
// narrowed on its own.
void SetSelectedTextureFromLib(W)
{
    std::string name;
    if (gTextureMan)
        for (char16_t c : gTextureMan->mSelectedTexture)
            name += char(c);
    OnSelected([&](Light& l) { l.SetTextureFN(name); });
}
void SetTextureCircle(W)
{
    OnSelected([](Light& l) { l.SetTextureFN("Lights\\light1.png"); });
}
void SetTextureSpot(W)
{
    OnSelected([](Light& l) { l.SetTextureFN("Lights\\spot_light1.png"); });
}
void SetSelectedStartsSwitchedOff(W, bool on)
{
    OnSelected([&](Light& l) { l.SetStartsSwitchedOff(on); });
}
void SetSelectedSwitchedOn(W, bool on)
{
    OnSelected([&](Light& l) { l.SetSwitchedOn(on); });
}
void SetSelectedDoBlink(W, bool on)
{
    OnSelected([&](Light& l) { l.SetDoBlink(on); });
}
void SetSelectedBlinkTime(W, const IntervalF& time)
{
    OnSelected([&](Light& l) { l.SetBlinkTime(VectorF(time.mMinValue, time.mMaxValue)); });
}
void SetSelectedBlinkColor1(W, const ColorRGBA& c)
{
    OnSelected([&](Light& l) { l.SetBlinkColor1(c); });
}
void SetSelectedBlinkColor2(W, const ColorRGBA& c)
{
    OnSelected([&](Light& l) { l.SetBlinkColor2(c); });
}
void SetSelectedRayLight(W, bool on)
{
    OnSelected([&](Light& l) { l.SetRayLight(on); });
}
void SetSelectedRayLightTOFalloff(W, float falloff)
{
    if (FiniteOrRefused(falloff, "SLI_SetRayLightTOFalloff"))
        OnSelected([&](Light& l) { l.SetRayLightTOFalloff(falloff); });
}
void SetSelectedSpotLight(W, bool on)
{
    OnSelected([&](Light& l) { l.SetSpotLight(on); });
}
void SetSelectedSpotLightAngle(W, float angle)
{
    if (FiniteOrRefused(angle, "SLI_SetSpotLightAngle"))
        OnSelected([&](Light& l) { l.SetSpotLightAngle(angle); });
}
void SetSelectedSpotLightConeAngle(W, float angle)
{
    if (FiniteOrRefused(angle, "SLI_SetSpotLightConeAngle"))
        OnSelected([&](Light& l) { l.SetSpotLightConeAngle(angle); });
}
void SetSelectedDiscovery(W, bool on)
{
    OnSelected([&](Light& l) { l.SetDiscovery(on); });
}

}  // namespace

void RegisterSceneLights(SceneClass& c)
{
    c.def("GetLightsCount", &LightsCount)
        .def("GetLightSelectedIndex", &SelectedLightIndex)
        .def("GetLight", &SceneLightAt)
        .def("GetLightSelectedEdit", &SelectedEdit)
        .def("GetAmbientLightColor", &AmbientColor)
        .def("SetAmbientLightColor", &SetAmbientColor)
        .def("GetLightingEnabled", &GetOption<&DrawOptions::mLightingEnabled>)
        .def("SetLightingEnabled", &SetOption<&DrawOptions::mLightingEnabled>)
        .def("GetShowLightMap", &GetOption<&DrawOptions::mShowLightMap>)
        .def("SetShowLightMap", &SetOption<&DrawOptions::mShowLightMap>)
        .def("LightsDelete", &LightsDelete)
        .def("LightsSelectNext", &LightsSelectNext)
        .def("LightsSelectPrev", &LightsSelectPrev)
        .def("SelectLightByIndex", &SelectLightByIndex)
        .def("GetSelectedLightIndex", &SelectedLightIndex)
        .def("EditCamFocusLight", &FocusLight)
        .def("SLI", &SLI)
        .def("SLI_SetColor", &SetSelectedColor)
        .def("SLI_SetLightGlow", &SetGlow)
        .def("SLI_SetPosition", &SetSelectedPosition)
        .def("SLI_SetRadius", &SetSelectedRadius)
        .def("SLI_SetTextureFromLib", &SetSelectedTextureFromLib)
        .def("SLI_SetDefaultTextureCircle", &SetTextureCircle)
        .def("SLI_SetDefaultTextureSpot", &SetTextureSpot)
        .def("SLI_SetStartsSwitchedOff", &SetSelectedStartsSwitchedOff)
        .def("SLI_SetSwitchedOn", &SetSelectedSwitchedOn)
        .def("SLI_SetDoBlink", &SetSelectedDoBlink)
        .def("SLI_SetBlinkTime", &SetSelectedBlinkTime)
        .def("SLI_SetBlinkColor1", &SetSelectedBlinkColor1)
        .def("SLI_SetBlinkColor2", &SetSelectedBlinkColor2)
        .def("SLI_SetRayLight", &SetSelectedRayLight)
        .def("SLI_SetRayLightTOFalloff", &SetSelectedRayLightTOFalloff)
        .def("SLI_SetSpotLight", &SetSelectedSpotLight)
        .def("SLI_SetSpotLightAngle", &SetSelectedSpotLightAngle)
        .def("SLI_SetSpotLightConeAngle", &SetSelectedSpotLightConeAngle)
        .def("SLI_SetDiscovery", &SetSelectedDiscovery);
}

}  // namespace SLV
