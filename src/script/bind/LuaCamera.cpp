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
        // GetDescription fills a string passed to it, so the text is built here first and then
        // streamed in one piece.
        std::string text;
        camera->GetDescription(text);
        out << text;
    }
    return out;
}

namespace {

using CameraRef = CheckedRef<Camera>;
using Cam = Camera;

// Turns a member pointer into a Read and Write pair for luabind, for fields that need no glue of
// their own.
template <auto Field>
using CameraField = CheckedField<Field>;

// Bound as both GetPosition and GetCurrentPosition, so the two cannot give different answers. A
// script cannot tell a gone camera from a live one that holds the default vector.
VectorF CameraPosition(const CameraRef& ref)
{
    const Camera* c = Get(ref);
    return c ? c->mPosition : VectorF();
}
// Also serves two script names. The result is 0 once the camera is gone, so a script that divides
// by the zoom has to expect that.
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
// The one-argument form of SetPosition: camera:SetPosition(p) passes true as the second argument.
// It needs a function of its own because default arguments are not part of a C++ function pointer,
// so luabind would not see them.
void SetPositionOriented(const CameraRef& ref, const VectorF& point)
{
    if (Camera* c = Get(ref))
        c->SetPosition(point, true);
}
void SetByCamera(const CameraRef& ref, const CameraRef& other)
{
    // Both references are resolved before either is used. Nothing is copied unless both cameras
    // are live, and a camera given itself as the source is left alone.
    Camera* c = Get(ref);
    const Camera* o = Get(other);
    if (c && o && c != o)
        c->SetByCamera(*o);
}
// Leaves zoom scaling off. AddShaking(10, 2, 0.5) becomes AddShakingEntry(10, 2, false, 0.5, 0).
void AddShaking3(const CameraRef& ref, float angle, float amplitude, float duration)
{
    if (Camera* c = Get(ref))
        c->AddShakingEntry(angle, amplitude, false, duration, 0);
}
// Scripts pass the flag last, but AddShakingEntry takes it before the duration. Swapping the two
// would still compile, since bool and float convert into each other. The final 0 is fixed in both
// forms.
void AddShaking4(const CameraRef& ref, float angle, float amplitude, float duration, bool scaleWithZoom)
{
    if (Camera* c = Get(ref))
        c->AddShakingEntry(angle, amplitude, scaleWithZoom, duration, 0);
}
// The record has no Lua class: scripts get a table copy of its fields.
luabind::object ControllerZoomedTimer(const CameraRef& ref, lua_State* state)
{
    // Made before the camera is looked up, so scripts get a table even from a dead reference and
    // can index it without a nil check.
    luabind::object table = luabind::newtable(state);
    const Camera* c = Get(ref);
    // One copy feeds all five fields; a gone camera gives those of a default Timer. Writing to the
    // table does not change the camera.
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
    // The two SetPosition entries are overloads told apart by their arguments. SetZoom and
    // SetCurrentZoom call different Camera methods although their getters are one function, and
    // the same holds for position and orientation. The orientation target and start are set
    // through Camera methods, while those of position and zoom are bound as fields.
    camera.def("MoveTo", &Checked<&Cam::MoveTo>::Call)
        .def("RotateTo", &Checked<&Cam::RotateTo>::Call)
        .def("ZoomTo", &Checked<&Cam::ZoomTo>::Call)
        .def("GetPosition", &CameraPosition)
        .def("SetPosition", &SetPositionOriented)
        .def("SetPosition", &Checked<&Cam::SetPosition>::Call)
        .def("GetCurrentPosition", &CameraPosition)
        .def("SetCurrentPosition", &Checked<&Cam::SetCurrentPosition>::Call)
        .def("GetPositionTarget", &CameraField<&Cam::mPositionTarget>::Read)
        .def("SetPositionTarget", &CameraField<&Cam::mPositionTarget>::Write)
        .def("GetPositionStart", &CameraField<&Cam::mPositionStart>::Read)
        .def("SetPositionStart", &CameraField<&Cam::mPositionStart>::Write)
        .def("GetZoom", &GetZoom)
        .def("SetZoom", &Checked<&Cam::SetZoom>::Call)
        .def("GetCurrentZoom", &GetZoom)
        .def("SetCurrentZoom", &Checked<&Cam::SetCurrentZoom>::Call)
        .def("GetZoomTarget", &CameraField<&Cam::mZoomTarget>::Read)
        .def("SetZoomTarget", &CameraField<&Cam::mZoomTarget>::Write)
        .def("GetZoomStart", &CameraField<&Cam::mZoomStart>::Read)
        .def("SetZoomStart", &CameraField<&Cam::mZoomStart>::Write)
        .def("GetOrientation", &GetOrientation)
        .def("SetOrientation", &Checked<&Cam::SetOrientation>::Call)
        .def("GetCurrentOrientation", &GetOrientation)
        .def("SetCurrentOrientation", &Checked<&Cam::SetCurrentOrientation>::Call)
        .def("GetOrientationTarget", &CameraField<&Cam::mOrientationTarget>::Read)
        .def("SetOrientationTarget", &Checked<&Cam::SetOrientationTarget>::Call)
        .def("GetOrientationStart", &CameraField<&Cam::mOrientationStart>::Read)
        .def("SetOrientationStart", &Checked<&Cam::SetOrientationStart>::Call)
        .def("SetByCamera", &SetByCamera)
        .def("AddShaking", &AddShaking3)
        .def("AddShaking", &AddShaking4)
        .def("GetFocusArea", &Checked<&Cam::GetFocusArea>::Call)
        .def("GetRelativePointFromWorldPoint", &Checked<&Cam::GetRelativePointFromWorldPoint>::Call)
        .def("GetWorldPointFromRelativePoint", &Checked<&Cam::GetWorldPointFromRelativePoint>::Call)
        // Converted as a point, as scripts written for this call expect.
        .def("GetWorldVectorFromRelativeVector", &Checked<&Cam::GetWorldPointFromRelativePoint>::Call)
        // A copy: a kept vector must not outlive a player's camera.
        .def("GetViewportSize", &CameraField<&Cam::mViewportSize>::Read)
        .def("GetTimeSinceControllerZoom", &Checked<&Cam::GetTimeSinceControllerZoom>::Call)
        .def("GetControllerZoomed_Now", &Checked<&Cam::GetControllerZoomed_Now>::Call)
        .def("GetControllerZoomed_Within", &Checked<&Cam::GetControllerZoomed_Within>::Call)
        .def("GetControllerZoomedTimer", &ControllerZoomedTimer);
    return camera;
}

}  // namespace SLV
