// The scene's Lua methods on its play state, statistics, gravity and time of
// day. Each takes the current scene at the call; without one it does nothing
// and answers its neutral value.
#include <cmath>
#include <string>

#include "assembly/Construct.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/SceneFileIO.h"
#include "script/LuaMan.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// A field of the current scene's step or edit mode read as it stands; the
// neutral value without a scene.
template <auto Field, class Part>
auto PartField(Part* (*of)(SceneCore*))
{
    using T = std::remove_cvref_t<decltype(std::declval<Part&>().*Field)>;
    // The accessor is called even when there is no current scene, so a function passed as of has
    // to answer null for a null core.
    const Part* part = of(Current());
    // The field is returned as a copy. T has no const or reference, and T() gives 0 or false for
    // plain numbers and flags.
    return part ? part->*Field : T();
}
// Fixing the field at compile time gives each one a plain function for luabind, and the Lua result
// takes its type from the field. Renaming or retyping a SceneStep field therefore changes the
// script's view directly.
template <auto Field>
auto StepField(W)
{
    return PartField<Field, SceneStep>(&StepOf);
}
template <auto Field>
auto EditModeField(W)
{
    return PartField<Field, SceneEditMode>(&EditModeOf);
}

// A flag the set-up keeps for the scripts; false without a scene.
template <bool SceneSetUp::*Flag>
bool SetUpFlag(W)
{
    Scene* s = Current();
    return s && s->SetUp().*Flag;
}
// The setter that pairs with SetUpFlag: both must be given the same member for a script to read
// back what it wrote.
template <bool SceneSetUp::*Flag>
void SetSetUpFlag(W, bool on)
{
    if (Scene* s = Current())
        s->SetUp().*Flag = on;
}

float MiniMapOpacity(W)
{
    Scene* s = Current();
    return s ? s->Drawing().mMiniMapOpacity : 0.0f;
}

// The clean-up resets the scene, which closes its Lua state: never under
// the running script, so it waits for the scene's next step.
void CleanUpScene(W)
{
    Scene* s = Current();
    // The deferred work keeps this very scene, so it cleans s even if another scene is current by
    // then. Without a mLuaMan nothing is queued and no clean-up takes place.
    if (s && s->mRuntime->mLuaMan)
        s->mRuntime->mLuaMan->Defer([s] { s->CleanUp(); });
}

// This is not a toggle: calling it twice in a game scene leaves mPaused true both times.
void PauseScene(W)
{
    // The menu scene never pauses: a pause there clears the flag.
    if (Scene* s = Current())
        s->mStep->mPaused = !s->mStep->mIsMenuScene;
}
void PlayScene(W)
{
    Scene* s = Current();
    // Resume is called only from a paused state, and it is used in place of clearing mPaused here
    // so that the set-up keeps control of how play starts again.
    if (s && s->mStep->mPaused)
        s->SetUp().Resume();
}
void PausePlaySwitch(W)
{
    if (Scene* s = Current())
        s->SetUp().PausePlaySwitch();
}
std::string PausedIcon(W)
{
    Scene* s = Current();
    return s ? s->SetUp().GetPausedIcoFN() : std::string();
}

// True only while the count is exactly 1: a count of 0 or 2 answers false.
bool PlaysFirstTime(W)
{
    Scene* s = Current();
    return s && s->SetUp().mPlayCount == 1;
}
// Derived from the opacity that MiniMapOpacity reports and not from a flag of its own, so an
// opacity of 0.25 counts as shown and 0 as hidden.
bool ShowMiniMap(W)
{
    Scene* s = Current();
    return s && s->Drawing().mMiniMapOpacity > 0.0f;
}
float SceneInvDeltaTime(W)
{
    Scene* s = Current();
    // The test prevents a division by zero: a step of 0.02 gives 50, while a step of 0 gives 0,
    // which scripts must not read as a real rate.
    return s && s->mStep->mDt > 0.0f ? 1.0f / s->mStep->mDt : 0.0f;
}
void SetDayLayersColor(W, const ColorRGBA& color)
{
    if (Scene* s = Current())
        s->FileIO().mColor = color;
}
// Counts the constructs that have no mController, walking the whole list at each call. With five
// slots, one empty and one holding a controlled construct, the answer is 3.
int32_t InitialConstructsCount(W)
{
    Scene* s = Current();
    if (!s)
        return 0;
    const ConstructList& list = s->Constructs().List();
    int32_t count = 0;
    // A slot may be null, so the pointer is tested before mController is read.
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && !list.data[i]->mController)
            ++count;
    return count;
}

VectorF SceneGravity(W)
{
    Scene* s = Current();
    return s ? s->Fields().mGravity : VectorF();
}
// Updates two places: the scene's fields, which SceneGravity reads back, and the world grid, which
// is told only while gravity is not radial.
void SetGravityVector(W, const VectorF& v)
{
    Scene* s = Current();
    if (!s)
        return;
    SceneFields& fields = s->Fields();
    // The field is written before the grid is told, because the grid call below takes its vector
    // from the field.
    fields.mGravity = Finite(v, "SetGravityVector");
    // Radial gravity keeps the vector for when it is switched off.
    if (!fields.mRadialGravity)
        s->mLists->mWorldGrid.SetGravity(false, fields.mGravity, fields.mGravityCenter, fields.mGravityStrength);
}
bool GravityToPoint(W)
{
    Scene* s = Current();
    return s && s->Fields().mRadialGravity;
}
// Goes through SetRadialGravity instead of writing mRadialGravity, as the fields have their own
// step for changing the mode. The point and the strength have such setters too.
void SetGravityToPoint(W, bool on)
{
    if (Scene* s = Current())
        s->Fields().SetRadialGravity(on);
}
VectorF GravityPoint(W)
{
    Scene* s = Current();
    return s ? s->Fields().mGravityCenter : VectorF();
}
void SetGravityPoint(W, const VectorF& p)
{
    if (Scene* s = Current())
        s->Fields().SetGravityPoint(p);
}
float GravityAcc(W)
{
    Scene* s = Current();
    return s ? s->Fields().mGravityStrength : 0.0f;
}
void SetGravityAcc(W, float strength)
{
    if (Scene* s = Current())
        s->Fields().SetGravityStrength(strength);
}

// These names are arrays with static storage because a string literal cannot be a template
// argument. Each has to match the Lua name its DayAt is registered under.
constexpr char DayTimeAtName[] = "GetTimeAtPoint";
constexpr char DayTimeShiftAtName[] = "GetTimeShiftAtPoint";
constexpr char DayIntensityAtName[] = "GetDayLightIntensityAtPoint";

// The report names the call that was given the point.
template <float (SceneDayLight::*At)(const VectorF&) const, const char* Name>
float DayAt(W, const VectorF& point)
{
    Scene* s = Current();
    // At is a pointer to a const member function, so one body serves all three queries. Without a
    // scene the point is never looked at and the answer is 0.
    return s ? (s->DayLight().*At)(Finite(point, Name)) : 0.0f;
}
// Takes no point: it is the day fraction of the scene's mDayLight as a whole, where DayAt asks
// about one place.
float GeneralTime(W)
{
    Scene* s = Current();
    return s ? s->DayLight().mDayLight.GetDayFraction() : 0.0f;
}

}  // namespace

// Each family is registered by its own call. SceneState also gets GetDayLayersColorInPreviewPic in
// LuaSceneSelectedObjects.cpp, so the colour's getter and setter are bound in different files.
void AddSceneStateMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::Identity:
        scene.def("CleanUp", &CleanUpScene)
            .def("GetScenePlaysFirstTimeForSession", &PlaysFirstTime);
        break;
    case SceneFamily::SceneState:
        scene.def("GetCurrentFrameIndex", &StepField<&SceneStep::mFrame>)
            .def("GetCurrentTime", &StepField<&SceneStep::mTime>)
            .def("GetShowMiniMap", &ShowMiniMap)
            .def("GetMiniMapOpacity", &MiniMapOpacity)
            .def("GetSceneFinished", &SetUpFlag<&SceneSetUp::mSceneFinished>)
            .def("SetSceneFinished", &SetSetUpFlag<&SceneSetUp::mSceneFinished>)
            .def("GetPaused", &StepField<&SceneStep::mPaused>)
            .def("Pause", &PauseScene)
            .def("Play", &PlayScene)
            .def("PausePlaySwitch", &PausePlaySwitch)
            .def("GetPausedIcoFN", &PausedIcon)
            .def("GetAutoPauseSimWhenTerrainComputeLags", &SetUpFlag<&SceneSetUp::mAutoPauseSimWhenTerrainComputeLags>)
            .def("SetAutoPauseSimWhenTerrainComputeLags",
                 &SetSetUpFlag<&SceneSetUp::mAutoPauseSimWhenTerrainComputeLags>)
            .def("GetDeltaTime", &StepField<&SceneStep::mDt>)
            .def("GetInvDeltaTime", &SceneInvDeltaTime)
            .def("EditModeNow", &EditModeField<&SceneEditMode::mEditMode>)
            .def("SetDayLayersColorInPreviewPic", &SetDayLayersColor)
            .def("GetInitialConstructsCount", &InitialConstructsCount);
        break;
    case SceneFamily::GravitySettings:
        scene.def("GetGravityVector", &SceneGravity)
            .def("SetGravityVector", &SetGravityVector)
            .def("GetGravityToPoint", &GravityToPoint)
            .def("SetGravityToPoint", &SetGravityToPoint)
            .def("GetGravityPoint", &GravityPoint)
            .def("SetGravityPoint", &SetGravityPoint)
            .def("GetGravityAcc", &GravityAcc)
            .def("SetGravityAcc", &SetGravityAcc)
            .def("GetTimeAtPoint", &DayAt<&SceneDayLight::GetTimeAtPoint, DayTimeAtName>)
            .def("GetTimeShiftAtPoint", &DayAt<&SceneDayLight::GetTimeShiftAtPoint, DayTimeShiftAtName>)
            .def("GetGeneralTime", &GeneralTime)
            .def("GetDayLightIntensityAtPoint", &DayAt<&SceneDayLight::GetDayLightIntensityAtPoint, DayIntensityAtName>);
        break;
    default:
        break;
    }
}

}  // namespace SLV
