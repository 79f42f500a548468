// The scene's Lua methods on day light (the bake, the surface ambient
// colours, the world's rotation and day time, the bake presets), the ambient
// temperature with its light heating and shadow cooling, the discovery map
// and the zoom-fade limits. Without a current scene each is neutral.
#include <string>

#include "gameplay/SceneServices.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/DayLightAnim.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneFields.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// Points into the current scene's own SceneDayLight, so the pointer is good only for the call at
// hand. The functions below ask again each time and do not store it.
DayLightAnim* Anim()
{
    SceneDayLight* dayLight = CurrentOwner<SceneDayLight>();
    return dayLight ? &dayLight->mDayLight : nullptr;
}
void ComputeDayLightAnim(W)
{
    if (SceneDayLight* dayLight = CurrentOwner<SceneDayLight>())
        dayLight->ComputeDayLightAnim();
}

// Scripts see these colours without alpha. It is dropped here, and the two setters write 255 in
// its place, so setting a colour that was just read can still change its alpha.
ColorRGB ToRGB(const ColorRGBA& c) { return ColorRGB(c.mRed, c.mGreen, c.mBlue); }
ColorRGB NightColor(W)
{
    DayLightAnim* d = Anim();
    return d ? ToRGB(d->GetSurfaceAmbientColorNight()) : ColorRGB(0, 0, 0);
}
ColorRGB DayColor(W)
{
    DayLightAnim* d = Anim();
    return d ? ToRGB(d->GetSurfaceAmbientColorDay()) : ColorRGB(0, 0, 0);
}
void SetNightColor(W, const ColorRGB& c)
{
    if (DayLightAnim* d = Anim())
        d->SetSurfaceAmbientColorNight(ColorRGBA(c.mRed, c.mGreen, c.mBlue, 255));
}
void SetDayColor(W, const ColorRGB& c)
{
    if (DayLightAnim* d = Anim())
        d->SetSurfaceAmbientColorDay(ColorRGBA(c.mRed, c.mGreen, c.mBlue, 255));
}

// A value of the day-light animation, read and stored as it stands.
template <auto Field>
auto GetAnim(W)
{
    // The type comes from the field itself, with the reference that decltype adds taken off, so
    // one template serves the float and the integer fields. Without a scene T() gives that type's
    // zero.
    DayLightAnim* d = Anim();
    using T = std::remove_cvref_t<decltype(d->*Field)>;
    return d ? d->*Field : T();
}
// The parameter has exactly the field's type, which is how luabind knows what to accept. declval
// stands in for an object, as none exists in a signature. The value is stored without a range
// check.
template <auto Field>
void SetAnim(W, std::remove_cvref_t<decltype(std::declval<DayLightAnim&>().*Field)> value)
{
    if (DayLightAnim* d = Anim())
        d->*Field = value;
}
// The presets are written through DayLightAnim's setters and not straight into the field, though
// GetAnim reads them straight from it. A script reading one back gets what the setter left there.
template <void (DayLightAnim::*Set)(int32_t)>
void SetPreset(W, int32_t value)
{
    if (DayLightAnim* d = Anim())
        (d->*Set)(value);
}
// Reads the timer directly, but SetDayTime goes through SetTime; keep that pairing, so that a
// change of time passes through DayLightAnim.
float DayTime(W)
{
    DayLightAnim* d = Anim();
    return d ? d->mDayTimer.mTime : 0.0f;
}
void SetDayTime(W, float time)
{
    if (DayLightAnim* d = Anim())
        d->SetTime(time);
}

// The counterpart of GetAnim for SceneFields: a plain read, with zero or false when there is no
// scene.
template <auto Field>
auto GetField(W)
{
    SceneFields* f = CurrentOwner<SceneFields>();
    using T = std::remove_cvref_t<decltype(f->*Field)>;
    return f ? f->*Field : T();
}
// Keeps the rule that the flag is true exactly when at least one speed is not 0. It must run after
// every write to either speed, as the three setters below do. With heating at 0, a change speed of
// -0.5 turns the flag on, and setting that speed back to 0 turns it off.
void UpdateHeatingFlag(SceneFields& f)
{
    f.mLightHeatingOrCoolingON = f.mLightHeatingSpeed != 0.0f || f.mAmbientTemperatureChangeSpeed != 0.0f;
}
void SetChangeSpeed(W, float speed)
{
    if (SceneFields* f = CurrentOwner<SceneFields>())
    {
        f->mAmbientTemperatureChangeSpeed = speed;
        // Comes after the store, because the flag is worked out from the fields and would
        // otherwise reflect the old speed.
        UpdateHeatingFlag(*f);
    }
}
// Shadow cooling has no field of its own: it is the ambient change speed with the sign reversed. A
// stored speed of -2 reads as a cooling speed of 2.
float ShadowCoolingSpeed(W)
{
    SceneFields* f = CurrentOwner<SceneFields>();
    return f ? -f->mAmbientTemperatureChangeSpeed : 0.0f;
}
void SetShadowCoolingSpeed(W, float speed)
{
    if (SceneFields* f = CurrentOwner<SceneFields>())
    {
        // Setting a cooling speed of 2 stores -2, which replaces whatever
        // SetAmbientTemperatureChangeSpeed stored before. The last of the two calls wins.
        f->mAmbientTemperatureChangeSpeed = -speed;
        UpdateHeatingFlag(*f);
    }
}
// Light heating has its own field, so it can be on together with the ambient change; setting it to
// 0 clears the flag only if the other speed is 0 too.
void SetLightHeatingSpeed(W, float speed)
{
    if (SceneFields* f = CurrentOwner<SceneFields>())
    {
        f->mLightHeatingSpeed = speed;
        UpdateHeatingFlag(*f);
    }
}
// Goes through SceneFields' own setter, while the getters read the field directly, so a script
// reads back whatever the setter stored.
void SetTemperatureMax(W, float value)
{
    if (SceneFields* f = CurrentOwner<SceneFields>())
        f->SetAmbientTemperatureMax(value);
}
void SetTemperatureMin(W, float value)
{
    if (SceneFields* f = CurrentOwner<SceneFields>())
        f->SetAmbientTemperatureMin(value);
}

bool DiscoveryEnabled(W)
{
    SceneCore* core = CurrentCore();
    // The flag sits in the runtime's drawing options, which are reached from the core, so here it
    // is the core that is tested.
    return core && RuntimeOf(core)->mDrawOptions.mDiscoveryEnabled;
}
void SetDiscoveryEnabled(W, bool on)
{
    if (SceneCore* core = CurrentCore())
        RuntimeOf(core)->mDrawOptions.mDiscoveryEnabled = on;
}
// The world drawing and the game's frame carry the requests out in their next frame.
void ResetDiscoveryMap(W)
{
    if (SceneDrawing* drawing = CurrentOwner<SceneDrawing>())
        drawing->mDiscoveryMapReset = true;
}
void SaveDiscoveryMap(W)
{
    // Only a flag is raised, so several calls before it is carried out count as one request, and
    // the map is not yet saved when the call returns.
    if (SceneRequests* requests = CurrentOwner<SceneRequests>())
        requests->mSaveDiscoveryMapRequest = true;
}
void LoadDiscoveryMap(W)
{
    if (SceneRequests* requests = CurrentOwner<SceneRequests>())
        requests->mLoadDiscoveryMapRequest = true;
}
bool IsDiscovered(W, const VectorF& point)
{
    // False is given both for a point not yet discovered and when there is no scene.
    SceneDayLight* dayLight = CurrentOwner<SceneDayLight>();
    return dayLight && dayLight->IsDiscovered(point);
}

// The member is a template argument, so the inner and the outer limit share this code while each
// binding still gets a plain function.
template <float SceneServices::*Limit>
float GetLimit(W)
{
    SceneServices* services = CurrentOwner<SceneServices>();
    return services ? services->*Limit : 0.0f;
}
// Stores the value as given. The two limits are not compared with each other here, so the order in
// which a script sets them does not matter.
template <float SceneServices::*Limit>
void SetLimit(W, float value)
{
    if (SceneServices* services = CurrentOwner<SceneServices>())
        services->*Limit = value;
}

}  // namespace

// Several script names share one field: LightHeatingMax is AmbientTemperatureMax, ShadowCoolingMin
// is AmbientTemperatureMin, and the two ON getters read the same flag. After
// SetLightHeatingMax(40), GetAmbientTemperatureMax gives the same value as GetLightHeatingMax. The
// flag has no setter because it follows from the two speeds.
void RegisterSceneDayLight(SceneClass& c)
{
    c.def("ComputeDayLightAnim", &ComputeDayLightAnim)
        .def("GetSurfaceAmbientColorNight", &NightColor)
        .def("SetSurfaceAmbientColorNight", &SetNightColor)
        .def("GetSurfaceAmbientColorDay", &DayColor)
        .def("SetSurfaceAmbientColorDay", &SetDayColor)
        .def("GetGleboraRotation", &GetAnim<&DayLightAnim::mSpeed>)
        .def("SetGleboraRotation", &SetAnim<&DayLightAnim::mSpeed>)
        .def("GetGleboraOrientation", &DayTime)
        .def("SetGleboraOrientation", &SetDayTime)
        .def("GetGleboraOrientationOnStart", &GetAnim<&DayLightAnim::mOrientationOnStart>)
        .def("SetGleboraOrientationOnStart", &SetAnim<&DayLightAnim::mOrientationOnStart>)
        .def("GetDayLightAnimPresetFramesCount", &GetAnim<&DayLightAnim::mPresetFramesCount>)
        .def("SetDayLightAnimPresetFramesCount", &SetPreset<&DayLightAnim::SetPresetFramesCount>)
        .def("GetDayLightAnimPresetBlur", &GetAnim<&DayLightAnim::mPresetBlur>)
        .def("SetDayLightAnimPresetBlur", &SetPreset<&DayLightAnim::SetPresetBlur>)
        .def("GetDayLightAnimPresetSurfaceAmbientBlur", &GetAnim<&DayLightAnim::mPresetSurfaceAmbientBlur>)
        .def("SetDayLightAnimPresetSurfaceAmbientBlur", &SetPreset<&DayLightAnim::SetPresetSurfaceAmbientBlur>)
        .def("GetAmbientTemperatureChangeSpeed", &GetField<&SceneFields::mAmbientTemperatureChangeSpeed>)
        .def("SetAmbientTemperatureChangeSpeed", &SetChangeSpeed)
        .def("GetAmbientTemperatureMax", &GetField<&SceneFields::mAmbientTemperatureMax>)
        .def("SetAmbientTemperatureMax", &SetTemperatureMax)
        .def("GetAmbientTemperatureMin", &GetField<&SceneFields::mAmbientTemperatureMin>)
        .def("SetAmbientTemperatureMin", &SetTemperatureMin)
        .def("GetAmbientTemperatureChangesON", &GetField<&SceneFields::mLightHeatingOrCoolingON>)
        .def("GetLightHeatingSpeed", &GetField<&SceneFields::mLightHeatingSpeed>)
        .def("SetLightHeatingSpeed", &SetLightHeatingSpeed)
        .def("GetShadowCoolingSpeed", &ShadowCoolingSpeed)
        .def("SetShadowCoolingSpeed", &SetShadowCoolingSpeed)
        .def("GetLightHeatingMax", &GetField<&SceneFields::mAmbientTemperatureMax>)
        .def("SetLightHeatingMax", &SetTemperatureMax)
        .def("GetShadowCoolingMin", &GetField<&SceneFields::mAmbientTemperatureMin>)
        .def("SetShadowCoolingMin", &SetTemperatureMin)
        .def("GetLightHeatingOrCoolingON", &GetField<&SceneFields::mLightHeatingOrCoolingON>);
}

// Kept apart from the day-light methods so that RegisterSceneClass can place each group separately
// in the documented order.
void RegisterSceneDiscovery(SceneClass& c)
{
    c.def("GetDiscoveryEnabled", &DiscoveryEnabled)
        .def("SetDiscoveryEnabled", &SetDiscoveryEnabled)
        .def("ResetDiscoveryMap", &ResetDiscoveryMap)
        .def("IsDiscovered", &IsDiscovered)
        .def("SaveDiscoveryMap", &SaveDiscoveryMap)
        .def("LoadDiscoveryMap", &LoadDiscoveryMap);
}

// Registered after the zones in RegisterSceneClass, which is why these four are not part of the
// day-light group although they share its file.
void RegisterSceneZoomFade(SceneClass& c)
{
    c.def("GetZoomFadeInnerLimit", &GetLimit<&SceneServices::mZoomFadeInnerLimit>)
        .def("SetZoomFadeInnerLimit", &SetLimit<&SceneServices::mZoomFadeInnerLimit>)
        .def("GetZoomFadeOuterLimit", &GetLimit<&SceneServices::mZoomFadeOuterLimit>)
        .def("SetZoomFadeOuterLimit", &SetLimit<&SceneServices::mZoomFadeOuterLimit>);
}

}  // namespace SLV
