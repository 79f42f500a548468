// The scene's Lua methods on its cameras, shards from an object, and the
// gravity at a point with the rotations by it. Without a scene the gravity
// forms give 0 or a zero vector and the rest do nothing.
#include <cmath>
#include <string>

#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneCameraFraming.h"
#include "physics/MO.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"

namespace SLV {

namespace {

// The form with one argument moves smoothly: SetUseCamera(false) in a script is the same as
// SetUseCamera(false, true).
void SetUseCamera(W, bool on)
{
    if (SceneCameraFraming* framing = CurrentOwner<SceneCameraFraming>())
        framing->SetUseCamera(on, true);
}
void SetUseCameraSmoothly(W, bool on, bool smooth)
{
    if (SceneCameraFraming* framing = CurrentOwner<SceneCameraFraming>())
        framing->SetUseCamera(on, smooth);
}
bool GetUseCamera(W)
{
    // The setting is made through SceneCameraFraming but read from SceneCameras, where the flag is
    // kept. False is also the answer without a scene.
    SceneCameras* cameras = CurrentOwner<SceneCameras>();
    return cameras && cameras->mUseCamera;
}

// The scene's cameras as checked references; nil without a scene.
luabind::object ScriptCamera(W, lua_State* state)
{
    // The scene is fetched once and used twice, to find the camera and as the owner given to
    // RefOf, so the reference and its owner always belong together.
    Scene* s = Current();
    return s ? luabind::object(state, RefOf(&OwnerOf<SceneCameras>(s)->mCamera, s)) : luabind::object();
}
luabind::object FinalCamera(W, lua_State* state)
{
    Scene* s = Current();
    return s ? luabind::object(state, RefOf(&OwnerOf<SceneCameras>(s)->GetFinalCamera(), s)) : luabind::object();
}

void EmitShards(W, const MOWrap* mo, int32_t count, float min, float max)
{
    // The script's wrapper is first turned into the object itself, which can come out null. A null
    // object, a count of 0 or less, or no current scene means no shards; min and max are passed on
    // unchecked.
    MO* object = Arg(mo);
    MaterialEffects* effects = CurrentOwner<MaterialEffects>();
    if (effects && object && count > 0)
        effects->EmitMOShards(object, count, min, max);
}

// Gravity.
VectorF GravityAt(W, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetGravityAtPoint(point) : VectorF();
}
float GravityAngleAt(W, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetGravityAngleAtPoint(point) : 0.0f;
}
// Without a scene the result is the zero vector and not the vector passed in: (1, 0) comes back as
// (0, 0). A script that needs its input kept must look for a scene first.
VectorF RotateVector(W, const VectorF& v, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->RotateVectorForGravity(v, point) : VectorF();
}
VectorF UnRotateVector(W, const VectorF& v, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->UnRotateVectorForGravity(v, point) : VectorF();
}
VectorF AddRotated(W, const VectorF& v, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    // The order is turned round here: scripts pass the vector first and the point second, while
    // SceneFields takes the point first.
    return fields ? fields->AddRotatedByGravity(point, v) : VectorF();
}
// As with the vectors, an angle is not passed through without a scene: 1.5 gives 0.
float GravityRotatedAngle(W, float angle, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->RotateAngleForGravity(angle, point) : 0.0f;
}
float GravityUnrotatedAngle(W, float angle, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->UnRotateAngleForGravity(angle, point) : 0.0f;
}

// GetCameraPositionByAssemblies takes the scene, two outputs and eight
// indexes: one more than luabind binds, so it is a Lua C function in the
// class's method table that checks its arguments as luabind would.
constexpr const char* kFramingSignature =
    "void GetCameraPositionByAssemblies(Scene const&, VectorF&, VectorF&, int, int, int, int, int, int, int, int)";

// Gives the C++ object behind a stack value, or null if the value holds no T. A nil gives null as
// well, so a caller that accepts nil has to test for it before calling.
template <class T>
T* InstanceAt(lua_State* state, int index)
{
    luabind::object value(luabind::from_stack(state, index));
    boost::optional<T*> instance = luabind::object_cast_nothrow<T*>(value);
    return instance ? *instance : nullptr;
}

int NoMatch(lua_State* state)
{
    // Lua joins the text: no string of ours may be alive when lua_error jumps out.
    lua_pushstring(state, "No matching overload found, candidates:\n");
    // The two pushed strings are joined into one on top of the stack, where lua_error takes its
    // error value from. That call does not return; the return only satisfies the compiler.
    lua_pushstring(state, kFramingSignature);
    lua_concat(state, 2);
    return lua_error(state);
}

// The stack holds the scene at 1, the outputs at 2 and 3 and the indexes at 4 to 11, which makes
// 11 in all. Every argument is checked before anything is written, so a call that fails leaves
// both outputs as they were.
int CameraPositionByAssemblies(lua_State* state)
{
    if (lua_gettop(state) != 11 || !InstanceAt<SceneWrap>(state, 1))
        return NoMatch(state);
    // A nil output is skipped.
    VectorF* outputs[2] = {nullptr, nullptr};
    // Output i stands at stack place 2 + i. A nil leaves its pointer null, while a value that is
    // neither nil nor a VectorF ends the call with an error.
    for (int i = 0; i < 2; ++i)
        if (!lua_isnil(state, 2 + i) && !(outputs[i] = InstanceAt<VectorF>(state, 2 + i)))
            return NoMatch(state);
    int32_t indexes[8];
    for (int i = 0; i < 8; ++i)
    {
        // The exact type is compared because lua_isnumber would also accept a string such as "3".
        if (lua_type(state, 4 + i) != LUA_TNUMBER)
            return NoMatch(state);
        // A number no index can be names no assembly.
        const lua_Number n = lua_tonumber(state, 4 + i);
        // The range is tested before the cast, since casting a double that does not fit an int32_t
        // is undefined. 2147483648 is 2^31, one past the largest value; 2.9 becomes 2, while -1,
        // 3e9 and NaN become -1, as NaN fails both comparisons.
        indexes[i] = n >= 0.0 && n < 2147483648.0 ? int32_t(n) : -1;
    }
    // The lookup comes after the checks, so wrong arguments raise an error even without a scene.
    // Right arguments without a scene return quietly and leave the outputs untouched.
    SceneCameraFraming* framing = CurrentOwner<SceneCameraFraming>();
    if (!framing)
        return 0;
    // The results go into locals first because either output may be missing. If a script passes
    // one VectorF for both, it ends up holding angleZoom, which is written last.
    VectorF position, angleZoom;
    framing->GetCameraPositionByAssemblies(position, angleZoom, indexes);
    if (outputs[0])
        *outputs[0] = position;
    if (outputs[1])
        *outputs[1] = angleZoom;
    return 0;
}

}  // namespace

// The names ending in "Precise" are bound to the same functions as the plain ones, so both give
// equal results. The two SetUseCamera forms are told apart by their number of arguments.
void RegisterSceneCameras(SceneClass& c)
{
    c.def("SetUseCamera", &SetUseCamera)
        .def("SetUseCamera", &SetUseCameraSmoothly)
        .def("GetUseCamera", &GetUseCamera)
        .def("GetCamera", &ScriptCamera)
        .def("GetFinalCamera", &FinalCamera)
        .def("EmitShards", &EmitShards)
        .def("GetGravityAtPoint", &GravityAt)
        .def("GetGravityAtPointPrecise", &GravityAt)
        .def("GetGravityRotAngleAtPoint", &GravityAngleAt)
        .def("GetGravityRotAngleAtPointPrecise", &GravityAngleAt)
        .def("RotateVectorForGravity", &RotateVector)
        .def("RotateVectorForGravityPrecise", &RotateVector)
        .def("UnRotateVectorForGravity", &UnRotateVector)
        .def("AddRotatedByGravity", &AddRotated)
        .def("RotateAngleForGravity", &GravityRotatedAngle)
        .def("UnRotateAngleForGravity", &GravityUnrotatedAngle);
}

// Must run after the Scene class has been registered in this state, because it looks the class up
// as a global. If that global is not a luabind class, nothing is added.
void AddSceneRawMethods(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_getglobal(state, "Scene");
    if (luabind::detail::class_rep* rep = ClassRepAt(state, -1))
    {
        // This leaves the class's method table on the stack. The function is pushed above it,
        // which is why the table is at -2 when the field is set; setting the field pops the
        // function again.
        rep->get_table(state);
        lua_pushcfunction(state, &CameraPositionByAssemblies);
        lua_setfield(state, -2, "GetCameraPositionByAssemblies");
    }
    // Drops the global and, if it was pushed, the method table, so the caller's stack is as before
    // on both paths.
    lua_settop(state, top);
}

}  // namespace SLV
