// The scene's Lua methods on its light list, the ambient light and the light
// being edited (the SLI_ setters). Lights come back as checked references,
// nil for no light; without a current scene every call is neutral.
#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintUndo.h"
#include "render/TextureMan.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// An empty luabind object reaches Lua as nil, so a script can test the result directly. A light is
// wrapped in LightRef and not handed over as a bare pointer.
luabind::object LightOrNil(lua_State* state, Light* light)
{
    return light ? luabind::object(state, LightRef(light)) : luabind::object();
}

// The light selected in the scene's list, or null when the position is outside it. The SLI_ calls
// do not use this; they ask BlueprintUndo for their light.
Light* SelectedSceneLight(SceneCore& core)
{
    const DefaultMan<Light>& list = ListsOf(core).mLights.mLights;
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

int32_t LightsCount(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mLights.GetCount() : 0;
}
// Returns the stored position unchecked, and is bound under two names, GetLightSelectedIndex and
// GetSelectedLightIndex, so a change here shows in both.
int32_t SelectedLightIndex(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mLights.mLights.selected : 0;
}
luabind::object SceneLightAt(W, int32_t index, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // Positions count from 0, not from 1 as in Lua tables: with two lights, 0 and 1 give a light
    // and 2 gives nil. The test for a scene comes first because the count is read through it.
    return LightOrNil(state, core && index >= 0 && index < ListsOf(core)->mLights.GetCount()
                                 ? ListsOf(core)->mLights.GetAt(index)
                                 : nullptr);
}
// Reports whether editing of blueprint lights is on. SelectLightByIndex turns the same flag off.
bool SelectedEdit(W)
{
    SceneCore* core = CurrentCore();
    return core && EditModeOf(core)->mBlueprintEditLightsOn;
}

ColorRGBA AmbientColor(W)
{
    SceneDrawing* drawing = CurrentOwner<SceneDrawing>();
    return drawing ? drawing->GetAmbientLightColor() : ColorRGBA(0, 0, 0, 0);
}
void SetAmbientColor(W, const ColorRGBA& c)
{
    // Turns a colour byte into a fraction of 1, being 1/255 rounded: 255 gives about 1, 51 about
    // 0.2 and 0 gives 0. The scene stores floats, while the getter answers in bytes again.
    constexpr float ByteToUnit = 0.003921569f;
    if (SceneDrawing* drawing = CurrentOwner<SceneDrawing>())
        drawing->mAmbientLightColor =
            ColorRGBAF(c.mRed * ByteToUnit, c.mGreen * ByteToUnit, c.mBlue * ByteToUnit, c.mAlpha * ByteToUnit);
}

// The switch is a template argument, so lighting and the light map share one getter and one
// setter. Without a scene the answer is false, whatever a new scene would start with.
template <bool DrawOptions::*Flag>
bool GetOption(W)
{
    SceneCore* core = CurrentCore();
    return core && RuntimeOf(core)->mDrawOptions.*Flag;
}
template <bool DrawOptions::*Flag>
void SetOption(W, bool on)
{
    if (SceneCore* core = CurrentCore())
        RuntimeOf(core)->mDrawOptions.*Flag = on;
}

// Works on the list selection, as do the next and previous calls, and not on the light that SLI
// returns.
void LightsDelete(W)
{
    if (SceneCore* core = CurrentCore())
        CurrentOwner<SceneContent>()->DeleteLight(SelectedSceneLight(*core));
}
void LightsSelectNext(W)
{
    SceneCore* core = CurrentCore();
    // An empty list is left alone; in LightsSelectNext the wrap would otherwise store position 0
    // with no light there.
    if (!core || ListsOf(core)->mLights.GetCount() < 1)
        return;
    DefaultMan<Light>& list = ListsOf(core)->mLights.mLights;
    // Wraps at the end: with three lights 1 goes to 2 and 2 goes to 0. From -1, no selection, it
    // starts at 0.
    list.selected = list.selected + 1 >= list.count ? 0 : list.selected + 1;
}
void LightsSelectPrev(W)
{
    SceneCore* core = CurrentCore();
    if (!core || ListsOf(core)->mLights.GetCount() < 1)
        return;
    DefaultMan<Light>& list = ListsOf(core)->mLights.mLights;
    // The mirror case: with three lights 2 goes to 1 and 0 goes to 2. From -1 it also lands on 2,
    // the last light.
    list.selected = list.selected - 1 < 0 ? list.count - 1 : list.selected - 1;
}
bool SelectLightByIndex(W, int32_t index)
{
    SceneCore* core = CurrentCore();
    // A bad index returns false and leaves both the selection and the edit flag as they were.
    if (!core || index < 0 || index >= ListsOf(core)->mLights.GetCount())
        return false;
    ListsOf(core)->mLights.mLights.selected = index;
    // Picking a light by index also leaves blueprint light editing; stepping with next or previous
    // does not touch this flag.
    EditModeOf(core)->mBlueprintEditLightsOn = false;
    return true;
}
void FocusLight(W)
{
    SceneCore* core = CurrentCore();
    // Sets only the target of the edit camera, not its position, so any movement towards the light
    // is left to the camera.
    if (Light* light = core ? SelectedSceneLight(*core) : nullptr)
        CurrentOwner<SceneCameras>()->mEditCamera.mPositionTarget = light->mPosition;
}
// Hands the script the very light that the SLI_ setters change, since both ask BlueprintUndo for
// it.
luabind::object SLI(W, lua_State* state)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    return LightOrNil(state, blueprint ? blueprint->GetSelectedLight() : nullptr);
}

// The SLI_ calls: the light being edited, nothing when there is none.
template <typename F>
void OnSelected(F&& f)
{
    // The light is fetched anew for each call, so a setter follows the latest selection. The
    // function runs before this returns, which is why the callers' lambdas can capture their
    // arguments by reference.
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    if (Light* light = blueprint ? blueprint->GetSelectedLight() : nullptr)
        f(*light);
}

// A number that is not finite would poison the light's mesh: the call is
// refused and reported.
bool FiniteOrRefused(float v, const char* method)
{
    // True lets the caller go on. The setters test this before looking for a light, so a bad
    // number is reported even when no light is selected.
    if (std::isfinite(v))
        return true;
    // Names the Lua method in the line, for example scene:SLI_SetRadius, so the script's author
    // can find the call.
    LogLuaLine(std::string("scene:") + method + ": a number that is not finite was refused");
    return false;
}

void SetSelectedColor(W, const ColorRGBA& c)
{
    OnSelected([&](Light& l) { l.SetColor(c); });
}
// The glow is a whole byte, so it needs no test for finite values.
void SetGlow(W, uint8_t glow)
{
    OnSelected([&](Light& l) { l.SetLightGlow(glow); });
}
void SetSelectedPosition(W, const VectorF& p)
{
    // Both parts must pass before anything is set, so one bad coordinate leaves the position as it
    // was. If x fails, y is not tested and only one line is logged.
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
    // Stays empty when there is no texture library, and the light is then given the empty name.
    // Narrowing keeps the low byte of each character, so plain ASCII names come through unchanged.
    std::string name;
    if (gTextureMan)
        for (char16_t c : gTextureMan->mSelectedTexture)
            name += char(c);
    OnSelected([&](Light& l) { l.SetTextureFN(name); });
}
void SetTextureCircle(W)
{
    // The doubled backslash is a C++ escape; the name has a single one.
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
    // The light takes its blink time as a vector: the minimum goes into x and the maximum into y,
    // so an interval from 0.5 to 2 becomes (0.5, 2).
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
    // The falloff is tested like the radius and the two spot angles; the on and off setters around
    // it take a bool and need no test.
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
    // Each angle is set on its own, and no relation between the cone angle and the spot angle is
    // enforced here.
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
    // A setter that takes a float from Lua should go through FiniteOrRefused with exactly the name
    // bound here, because that name is what the log shows. The template entries need their switch
    // spelled out, as it can't be deduced from the function type.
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
