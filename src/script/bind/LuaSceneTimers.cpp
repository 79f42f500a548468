// The scene's Lua methods on its script timers, sound sets and camera
// shaking switches, the z-order name list and z-order moves, and its random
// numbers. Without a current scene each is neutral and no generator steps.
#include <cstdint>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/Timer.h"
#include "gameplay/SceneUpdate.h"
#include "physics/MO.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTimers.h"

namespace SLV {

namespace {

// Turns a timer into what the script receives: a handle made by HandleOfTimer, or an empty object
// for null. The four creators funnel through it, so a missing scene and a null result from
// CreateTimer look the same to the script.
luabind::object TimerValue(lua_State* state, const Timer* timer)
{
    return timer ? luabind::object(state, HandleOfTimer(timer)) : luabind::object();
}
luabind::object CreateSceneTimer0(W, lua_State* state)
{
    // The owner is looked up again on each call and nothing is kept between calls, so a script
    // that runs across a scene change reaches the scene that is current at that moment.
    SceneTimers* timers = CurrentOwner<SceneTimers>();
    return TimerValue(state, timers ? timers->CreateTimer() : nullptr);
}
luabind::object CreateSceneTimer1(W, float limit, lua_State* state)
{
    SceneTimers* timers = CurrentOwner<SceneTimers>();
    return TimerValue(state, timers ? timers->CreateTimer(limit) : nullptr);
}
// The meaning of the first number depends on how many are given: CreateTimer(5) passes 5 as the
// limit, while CreateTimer(5, 10) passes 5 as the time and 10 as the limit.
luabind::object CreateSceneTimer2(W, float time, float limit, lua_State* state)
{
    SceneTimers* timers = CurrentOwner<SceneTimers>();
    return TimerValue(state, timers ? timers->CreateTimer(time, limit) : nullptr);
}
luabind::object CreateSceneTimer4(W, float time, float limit, bool paused, bool looping, lua_State* state)
{
    SceneTimers* timers = CurrentOwner<SceneTimers>();
    return TimerValue(state, timers ? timers->CreateTimer(time, limit, paused, looping) : nullptr);
}
void DestroySceneTimer(W, const TimerWrap* timer)
{
    Timer* t = Arg(timer);
    SceneTimers* timers = CurrentOwner<SceneTimers>();
    // Both checks are needed: a handle that resolves to no timer, or a call without a current
    // scene, leaves the timers as they are.
    if (timers && t)
        timers->DestroyTimer(t);
}

luabind::object SceneSoundSets(W, lua_State* state)
{
    Scene* s = Current();
    if (!s)
        return luabind::object();
    // The owner is dereferenced unchecked, so a scene that is current must have its SceneSounds.
    // The list goes out as a reference built from its address, the serial of its owner and the
    // scene, not as a copy of the sets.
    SceneSounds& sounds = *OwnerOf<SceneSounds>(s);
    return luabind::object(state, RefInside(&sounds.mSoundSets, sounds.mSerial.Get(), s));
}

// The flag is a template argument, so each switch gets a plain function of its own that luabind
// can bind. False means either that the switch is off or that no scene is current.
template <bool SceneUpdate::*Flag>
bool GetFlag(W)
{
    SceneUpdate* stepping = CurrentOwner<SceneUpdate>();
    return stepping && stepping->*Flag;
}
template <bool SceneUpdate::*Flag>
void SetFlag(W, bool on)
{
    if (SceneUpdate* stepping = CurrentOwner<SceneUpdate>())
        stepping->*Flag = on;
}

// Clearing and counting work straight on the runtime's name list, while adding and reading a name
// go through SceneUpdate. A change to how the names are stored has to cover both routes.
void ClearSceneZOrder(W)
{
    if (SceneCore* core = CurrentCore())
        RuntimeOf(core)->mZOrderNames.Clear();
}
void AddSceneZOrderName(W, const std::string& name)
{
    if (SceneUpdate* stepping = CurrentOwner<SceneUpdate>())
        stepping->ZOrderAdd(name);
}
std::string SceneZOrderNameAt(W, int32_t index)
{
    // The index is handed on as the script gave it; any range check is up to ZOrderGet.
    SceneUpdate* stepping = CurrentOwner<SceneUpdate>();
    return stepping ? stepping->ZOrderGet(index) : std::string();
}
int32_t SceneZOrderCount(W)
{
    SceneCore* core = CurrentCore();
    return core ? RuntimeOf(core)->mZOrderNames.count : 0;
}
void ZOrderByMO4(W, const AssemblyWrap* assembly, const MOWrap* reference, bool under, bool withJoined)
{
    Assembly* a = Arg(assembly);
    MO* mo = Arg(reference);
    SceneUpdate* stepping = CurrentOwner<SceneUpdate>();
    // All three must resolve before anything moves: the scene, the assembly and the reference
    // object. If one is missing the order stays untouched.
    if (stepping && a && mo)
        stepping->ZOrderAssemblyByMO(a, mo, under, withJoined);
}
// The short script form, which moves joined assemblies along by passing true for withJoined.
void ZOrderByMO3(W w, const AssemblyWrap* assembly, const MOWrap* reference, bool under)
{
    ZOrderByMO4(w, assembly, reference, under, true);
}
// The scene's object list is read as the z-order from bottom to top, so the topmost object is the
// last entry. With three objects this gives data[2] and MostBottomMO gives data[0]; with one, both
// give the same object.
luabind::object MostTopMO(W, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // The count is tested before the index is formed; an empty list would otherwise read data[-1].
    return MOObject(state, core && ListsOf(core)->mMOs.count > 0
                               ? ListsOf(core)->mMOs.data[ListsOf(core)->mMOs.count - 1]
                               : nullptr);
}
luabind::object MostBottomMO(W, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return MOObject(state, core && ListsOf(core)->mMOs.count > 0 ? ListsOf(core)->mMOs.data[0] : nullptr);
}

// The random methods draw from the generator kept in the scene's step state, which
// GetRandomPointInsideZone uses too. A script's extra draw therefore shifts the values that later
// users of that generator get.
int32_t RandomI(W, int32_t n)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomI(n) : 0;
}
int32_t RandomIRange(W, int32_t a, int32_t b)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomI(a, b) : 0;
}
bool SceneRandomBool(W)
{
    SceneCore* core = CurrentCore();
    // The current scene is tested first, so false can come without a draw.
    return core && StepOf(core)->mRandom.GetRandomBool();
}
float SceneRandom(W)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandom() : 0.0f;
}
float RandomF(W, float x)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomF(x) : 0.0f;
}
float RandomFRange(W, float a, float b)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomF(a, b) : 0.0f;
}
float RandomFS(W, float x)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomFS(x) : 0.0f;
}
float RandomFSRange(W, float a, float b)
{
    SceneCore* core = CurrentCore();
    return core ? StepOf(core)->mRandom.GetRandomFS(a, b) : 0.0f;
}

}  // namespace

// Overloads share one Lua name and luabind picks by the script's arguments; the lua_State
// parameter is supplied by luabind and does not count. CreateTimer thus takes none, one, two or
// four values from a script, and three match no overload.
void RegisterSceneTimers(SceneClass& c)
{
    c.def("CreateTimer", &CreateSceneTimer0)
        .def("CreateTimer", &CreateSceneTimer1)
        .def("CreateTimer", &CreateSceneTimer2)
        .def("CreateTimer", &CreateSceneTimer4)
        .def("DestroyTimer", &DestroySceneTimer)
        .def("GetSoundSets", &SceneSoundSets)
        .def("GetAutoCameraShakingOnExplosion", &GetFlag<&SceneUpdate::mAutoCameraShakingOnExplosion>)
        .def("SetAutoCameraShakingOnExplosion", &SetFlag<&SceneUpdate::mAutoCameraShakingOnExplosion>)
        .def("GetAutoCameraShakingOnHit", &GetFlag<&SceneUpdate::mAutoCameraShakingOnHit>)
        .def("SetAutoCameraShakingOnHit", &SetFlag<&SceneUpdate::mAutoCameraShakingOnHit>);
}

// The two forms of ZOrderAssemblyByMO differ only in the last flag: three script arguments reach
// ZOrderByMO3, four reach ZOrderByMO4.
void RegisterSceneZOrder(SceneClass& c)
{
    c.def("ZOrderClear", &ClearSceneZOrder)
        .def("ZOrderAdd", &AddSceneZOrderName)
        .def("ZOrderGet", &SceneZOrderNameAt)
        .def("ZOrderGetCount", &SceneZOrderCount)
        .def("ZOrderAssemblyByMO", &ZOrderByMO3)
        .def("ZOrderAssemblyByMO", &ZOrderByMO4)
        .def("GetMostTopMO", &MostTopMO)
        .def("GetMostBottomMO", &MostBottomMO);
}

// GetRandomI, GetRandomF and GetRandomFS each have a form with one bound and a form with two, told
// apart by the number of arguments.
void RegisterSceneRandom(SceneClass& c)
{
    c.def("GetRandomI", &RandomI)
        .def("GetRandomI", &RandomIRange)
        .def("GetRandomBool", &SceneRandomBool)
        .def("GetRandom", &SceneRandom)
        .def("GetRandomF", &RandomF)
        .def("GetRandomF", &RandomFRange)
        .def("GetRandomFS", &RandomFS)
        .def("GetRandomFS", &RandomFSRange);
}

}  // namespace SLV
