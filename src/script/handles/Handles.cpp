/*
 * Makes script handles from engine objects and resolves them back to pointers. The making side
 * copies an object's id, scene and serial, plus what is needed to pick its list. Find reads these
 * back, searches that list and accepts the object only when the serial still agrees. Get is the
 * same lookup with an error report for a miss, and the equality operators are built on Get, so
 * comparing can report too. No pointer is kept between calls: each use of a handle does the lookup
 * again.
 */
#include "script/handles/Handles.h"

#include "assembly/Assembly.h"
#include "foundation/Timer.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/UIBar.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "world/BlueprintEditLists.h"
#include "world/Radar.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

// These strings are built during static initialisation, so Get must not run from another file's
// static initialisers, where they may not exist yet.
const std::string kDeadMO = "attempt to dereference a nil MO object";
const std::string kDeadJoint = "attempt to dereference a nil Joint object";
const std::string kDeadAssembly = "attempt to dereference a nil Assembly object";
// Differs from its neighbours in the capital letter and the full stop, so code that compares the
// text must match it exactly.
const std::string kDeadPS = "Attempt to dereference a nil PS object.";
const std::string kDeadTimer = "attempt to dereference a nil Timer object";
// Timers have always filed their message under this source; scripts' error
// pages filter on it.
const std::string kDeadTimerSource = "attempt to dereference a nil engine object";
const std::string kDeadController = "attempt to dereference a nil Controller object";
const std::string kDeadUIBar = "attempt to dereference a nil UIBar object";
const std::string kDeadRadar = "attempt to dereference a nil Radar object";
const std::string kDeadRadarMan = "attempt to dereference a nil RadarMan object";

// The slot's object when it still is the one the handle was made from.
template <typename T>
T* Match(T* found, uint64_t serial)
{
    // A handle with id 3 and serial 17 gets null once slot 3 holds an object with serial 42. An
    // empty slot gives null as well, before the serial is read.
    return found && found->mSerial.Get() == serial ? found : nullptr;
}

// The reporting half of Get. It needs a handle with its own mScene and a message that is also its
// source, so timers and UI bars do this step themselves.
template <typename T, typename H>
T* Checked(T* found, const H& handle, const std::string& message)
{
    // A handle without a scene has no error ring to write to and stays silent.
    if (!found && handle.mScene)
        TakeDeadPath(handle.mScene, message);
    return found;
}

// The result may be null. HandleOfJoint then makes a handle without a scene, for which Checked
// files no report.
Scene* SceneOfJoint(const Joint& joint)
{
    // A joint knows its scene through its bodies or its assembly.
    if (joint.mMOA && joint.mMOA->mScene)
        return joint.mMOA->mScene;
    // Reached when the first body is absent or has no scene, so one loose end does not lose the
    // joint's scene.
    if (joint.mMOB && joint.mMOB->mScene)
        return joint.mMOB->mScene;
    return joint.mAssemblyLinked ? joint.mAssemblyLinked->mScene : nullptr;
}

}  // namespace

std::string DeadObjectMessage(const std::string& className)
{
    return "attempt to dereference a nil " + className + " object";
}

void TakeDeadPath(Scene* scene, const std::string& message)
{
    // The message doubles as its own source in the error ring.
    TakeDeadPath(scene, message, message);
}

void TakeDeadPath(Scene* scene, const std::string& message, const std::string& source)
{
    const SceneCore* core = CoreOf(scene);
    // The core is tested before RuntimeOf is given it. A scene without a Lua state drops the
    // message.
    if (core && RuntimeOf(core)->mLuaMan)
        PushDeadObjectError(*RuntimeOf(core)->mLuaMan, message, source);
}

MOWrap HandleOfMO(const MO* mo)
{
    // The list flag is copied now and Find goes by that copy, so the handle keeps searching the
    // list the MO was in when the handle was made.
    return mo ? MOWrap(mo->mID, mo->mScene, mo->mInBlueprintEditorList, mo->mSerial.Get()) : MOWrap();
}

JointWrap HandleOfJoint(const Joint* joint)
{
    return joint ? JointWrap(joint->mID, SceneOfJoint(*joint), joint->mInBlueprintEditorList, joint->mSerial.Get())
                 : JointWrap();
}

AssemblyWrap HandleOfAssembly(const Assembly* assembly)
{
    return assembly ? AssemblyWrap(assembly->mID, assembly->mScene, assembly->mSecondaryList, assembly->mSerial.Get())
                    : AssemblyWrap();
}

PSWrap HandleOfPS(const PS* ps)
{
    // Carries the PS's list itself instead of a flag, so Find does not go through the scene. The
    // scene serves the report.
    return ps ? PSWrap(ps->mID, ps->mScene, ps->mPSList, ps->mSerial.Get()) : PSWrap();
}

ControllerWrap HandleOfController(const Controller* controller)
{
    return controller ? ControllerWrap(controller->mID, controller->mScene, controller->mSerial.Get())
                      : ControllerWrap();
}

UIBarWrap HandleOfUIBar(const Controller& controller, const UIBar* bar)
{
    // A bar's id is looked up within its controller, so the handle nests the controller's handle
    // and adds the bar's own id and serial.
    return bar ? UIBarWrap(HandleOfController(&controller), bar->mID, bar->mSerial.Get()) : UIBarWrap();
}

RadarWrap HandleOfRadar(const Radar* radar)
{
    return radar ? RadarWrap(radar->mID, radar->mScene, radar->mSerial.Get()) : RadarWrap();
}

RadarManWrap HandleOfRadarMan(const Assembly* assembly)
{
    // The id and serial are the assembly's: the manager is reached through its owner.
    return assembly ? RadarManWrap(assembly->mID, assembly->mScene, assembly->mSerial.Get()) : RadarManWrap();
}

MO* Find(const MOWrap& handle)
{
    const SceneCore* core = CoreOf(handle.mScene);
    if (!core)
        return nullptr;
    // One list is searched, the one the flag names, with no fallback to the other.
    const MOList& list = handle.mBlueprintEdit ? BlueprintEditListsOf(core)->mBlueprintEditMOs : ListsOf(core)->mMOs;
    return Match(list.GetMOByID(handle.mId), handle.mSerial);
}

Joint* Find(const JointWrap& handle)
{
    const SceneCore* core = CoreOf(handle.mScene);
    if (!core)
        return nullptr;
    const JointList& list =
        handle.mBlueprintEdit ? BlueprintEditListsOf(core)->mBlueprintEditJoints : ListsOf(core)->mJoints;
    return Match(list.GetByID(handle.mId), handle.mSerial);
}

Assembly* Find(const AssemblyWrap& handle)
{
    const SceneCore* core = CoreOf(handle.mScene);
    if (!core)
        return nullptr;
    const AssemblyList& list =
        handle.mBlueprintEdit ? BlueprintEditListsOf(core)->mBlueprintEditAssemblies : ListsOf(core)->mAssemblies;
    return Match(list.GetByID(handle.mId), handle.mSerial);
}

// The serial is the search key itself, so Match is not needed and the handle's id is not used.
PS* Find(const PSWrap& handle)
{
    // By serial: a rebuild may have given the PS another slot.
    return handle.mPSList ? handle.mPSList->GetBySerial(handle.mSerial) : nullptr;
}

MO* Get(const MOWrap& handle)
{
    return Checked(Find(handle), handle, kDeadMO);
}

Joint* Get(const JointWrap& handle)
{
    return Checked(Find(handle), handle, kDeadJoint);
}

Assembly* Get(const AssemblyWrap& handle)
{
    return Checked(Find(handle), handle, kDeadAssembly);
}

PS* Get(const PSWrap& handle)
{
    return Checked(Find(handle), handle, kDeadPS);
}

TimerWrap HandleOfTimer(const Timer* timer)
{
    return timer ? TimerWrap(timer->mID, timer->mOwner, timer->mInBlueprintEditList, timer->mSerial) : TimerWrap();
}

Timer* Find(const TimerWrap& handle)
{
    const SceneCore* core = CoreOf(handle.mScene);
    if (!core)
        return nullptr;
    const TimerList& list =
        handle.mBlueprintEdit ? BlueprintEditListsOf(core)->mBlueprintEditTimers : ListsOf(core)->mTimers;
    Timer* timer = list.GetByID(handle.mId);
    // A timer's serial is compared directly, without the Get() that Match calls on it, hence the
    // test written out here.
    return timer && timer->mSerial == handle.mSerial ? timer : nullptr;
}

Timer* Get(const TimerWrap& handle)
{
    Timer* timer = Find(handle);
    // Written out instead of using Checked because the source differs from the message.
    if (!timer && handle.mScene)
        TakeDeadPath(handle.mScene, kDeadTimer, kDeadTimerSource);
    return timer;
}

Controller* Find(const ControllerWrap& handle)
{
    // The scene is tested first because its ScenePlayers is dereferenced at once.
    return handle.mScene ? Match(OwnerOf<ScenePlayers>(handle.mScene)->GetControllerByID(handle.mId), handle.mSerial)
                         : nullptr;
}

Controller* Get(const ControllerWrap& handle)
{
    return Checked(Find(handle), handle, kDeadController);
}

UIBar* Get(const UIBarWrap& handle)
{
    // Find rather than Get: with a gone controller, Get would file the controller's message and
    // the bar's would follow for the same miss.
    const Controller* controller = Find(handle.mController);
    UIBar* bar = controller ? Match(controller->GetUIBarByID(handle.mId), handle.mSerial) : nullptr;
    if (!bar && handle.mController.mScene)
        TakeDeadPath(handle.mController.mScene, kDeadUIBar);
    return bar;
}

Radar* Find(const RadarWrap& handle)
{
    return handle.mScene ? Match(ListsOf(CoreOf(handle.mScene))->mRadars.GetByID(handle.mID), handle.mSerial) : nullptr;
}

Radar* Get(const RadarWrap& handle)
{
    return Checked(Find(handle), handle, kDeadRadar);
}

// The world assemblies only: the blueprint editor's have no radar managers
// for scripts.
RadarMan* Find(const RadarManWrap& handle)
{
    Assembly* owner = handle.mScene
                          ? Match(ListsOf(CoreOf(handle.mScene))->mAssemblies.GetByID(handle.mID), handle.mSerial)
                          : nullptr;
    // The manager is a member of the assembly, so this pointer is good only as long as the
    // assembly lives.
    return owner ? &owner->mRadarMan : nullptr;
}

RadarMan* Get(const RadarManWrap& handle)
{
    return Checked(Find(handle), handle, kDeadRadarMan);
}

// Each operand reports on its own when gone; a gone handle equals nothing, itself included.
bool operator==(const MOWrap& a, const MOWrap& b)
{
    const MO* x = Get(a);
    const MO* y = Get(b);
    // Testing x is enough: a live x never equals a null y, and two nulls fail on x.
    return x && x == y;
}

bool operator==(const JointWrap& a, const JointWrap& b)
{
    const Joint* x = Get(a);
    const Joint* y = Get(b);
    return x && x == y;
}

bool operator==(const AssemblyWrap& a, const AssemblyWrap& b)
{
    const Assembly* x = Get(a);
    const Assembly* y = Get(b);
    return x && x == y;
}

bool operator==(const PSWrap& a, const PSWrap& b)
{
    const PS* x = Get(a);
    const PS* y = Get(b);
    return x && x == y;
}

bool operator==(const RadarWrap& a, const RadarWrap& b)
{
    const Radar* x = Get(a);
    const Radar* y = Get(b);
    // Both are tested here because both are dereferenced for their ids.
    return x && y && x->mID == y->mID;
}

// By the owners' ids: two managers of one assembly are one.
bool operator==(const RadarManWrap& a, const RadarManWrap& b)
{
    const RadarMan* x = Get(a);
    const RadarMan* y = Get(b);
    // The pointers only prove that both owners are still there; the ids compared come from the
    // handles.
    return x && y && a.mID == b.mID;
}

}  // namespace SLV
