// The Lua class "Camera": a checked reference to a camera of the scene or of
// a player. A player's camera dies with its player; a kept reference then
// answers neutral values after one report. Every getter returns a copy.
#include <ostream>
#include <string>
#include <type_traits>

#include "script/bind/LuaClasses.h"
#include "script/bind/detail/CheckedCall.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/Camera.h"

namespace SLV {

// Empty once the camera is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<Camera>& ref)
{
    if (const Camera* camera = Get(ref))
    {
        std::string text;
        camera->GetDescription(text);
        out << text;
    }
    return out;
}

namespace {

using CameraRef = CheckedRef<Camera>;
using C = Camera;

template <auto Field>
using F = CheckedField<Field>;

VectorF GetPosition(const CameraRef& ref)
{
    const Camera* c = Get(ref);
    return c ? c->mPosition : VectorF();
}
float GetZoom(const CameraRef& ref)
{
    const Camera* c = Get(ref);
    return c ? c->mZoom : 0.0f;
}
float GetOrientation(const CameraRef& ref)
{
    const Camera* c = Get(ref);
    return c ? c->mOrientation : 0.0f;
}
void SetPositionOriented(const CameraRef& ref, const VectorF& point)
{
    if (Camera* c = Get(ref))
        c->SetPosition(point, true);
}
void SetByCamera(const CameraRef& ref, const CameraRef& other)
{
    Camera* c = Get(ref);
    const Camera* o = Get(other);
    if (c && o && c != o)
        c->SetByCamera(*o);
}
void AddShaking3(const CameraRef& ref, float angle, float amplitude, float duration)
{
    if (Camera* c = Get(ref))
        c->AddShakingEntry(angle, amplitude, false, duration, 0);
}
void AddShaking4(const CameraRef& ref, float angle, float amplitude, float duration, bool scaleWithZoom)
{
    if (Camera* c = Get(ref))
        c->AddShakingEntry(angle, amplitude, scaleWithZoom, duration, 0);
}
// The record has no Lua class: scripts get a table copy of its fields.
luabind::object ControllerZoomedTimer(const CameraRef& ref, lua_State* state)
{
    luabind::object table = luabind::newtable(state);
    const Camera* c = Get(ref);
    const Timer timer = c ? c->mControllerZoomTimer : Timer();
    table["time"] = timer.mTime;
    table["timeLimit"] = timer.mTimeLimit;
    table["paused"] = timer.mPaused;
    table["looping"] = timer.mLooping;
    table["hasLimit"] = timer.mHasLimit;
    return table;
}

}  // namespace

luabind::scope RegisterCameraClass()
{
    using namespace luabind;
    class_<CameraRef> camera("Camera");
    AddTextForm(camera);
    camera.def("MoveTo", &Checked<&C::MoveTo>::Call)
        .def("RotateTo", &Checked<&C::RotateTo>::Call)
        .def("ZoomTo", &Checked<&C::ZoomTo>::Call)
        .def("GetPosition", &GetPosition)
        .def("SetPosition", &SetPositionOriented)
        .def("SetPosition", &Checked<&C::SetPosition>::Call)
        .def("GetCurrentPosition", &GetPosition)
        .def("SetCurrentPosition", &Checked<&C::SetCurrentPosition>::Call)
        .def("GetPositionTarget", &F<&C::mPositionTarget>::Read)
        .def("SetPositionTarget", &F<&C::mPositionTarget>::Write)
        .def("GetPositionStart", &F<&C::mPositionStart>::Read)
        .def("SetPositionStart", &F<&C::mPositionStart>::Write)
        .def("GetZoom", &GetZoom)
        .def("SetZoom", &Checked<&C::SetZoom>::Call)
        .def("GetCurrentZoom", &GetZoom)
        .def("SetCurrentZoom", &Checked<&C::SetCurrentZoom>::Call)
        .def("GetZoomTarget", &F<&C::mZoomTarget>::Read)
        .def("SetZoomTarget", &F<&C::mZoomTarget>::Write)
        .def("GetZoomStart", &F<&C::mZoomStart>::Read)
        .def("SetZoomStart", &F<&C::mZoomStart>::Write)
        .def("GetOrientation", &GetOrientation)
        .def("SetOrientation", &Checked<&C::SetOrientation>::Call)
        .def("GetCurrentOrientation", &GetOrientation)
        .def("SetCurrentOrientation", &Checked<&C::SetCurrentOrientation>::Call)
        .def("GetOrientationTarget", &F<&C::mOrientationTarget>::Read)
        .def("SetOrientationTarget", &Checked<&C::SetOrientationTarget>::Call)
        .def("GetOrientationStart", &F<&C::mOrientationStart>::Read)
        .def("SetOrientationStart", &Checked<&C::SetOrientationStart>::Call)
        .def("SetByCamera", &SetByCamera)
        .def("AddShaking", &AddShaking3)
        .def("AddShaking", &AddShaking4)
        .def("GetFocusArea", &Checked<&C::GetFocusArea>::Call)
        .def("GetRelativePointFromWorldPoint", &Checked<&C::GetRelativePointFromWorldPoint>::Call)
        .def("GetWorldPointFromRelativePoint", &Checked<&C::GetWorldPointFromRelativePoint>::Call)
        // Converted as a point, as scripts written for this call expect.
        .def("GetWorldVectorFromRelativeVector", &Checked<&C::GetWorldPointFromRelativePoint>::Call)
        // A copy: a kept vector must not outlive a player's camera.
        .def("GetViewportSize", &F<&C::mViewportSize>::Read)
        .def("GetTimeSinceControllerZoom", &Checked<&C::GetTimeSinceControllerZoom>::Call)
        .def("GetControllerZoomed_Now", &Checked<&C::GetControllerZoomed_Now>::Call)
        .def("GetControllerZoomed_Within", &Checked<&C::GetControllerZoomed_Within>::Call)
        .def("GetControllerZoomedTimer", &ControllerZoomedTimer);
    return camera;
}

}  // namespace SLV
