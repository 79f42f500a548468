// Turning script handles back into engine objects. A handle names its object
// by a slot (id) and the object's serial; Get looks the slot up and takes the
// object only when the serial matches, so a handle of a deleted object never
// reaches the object that took its slot after a reset or a load. A miss takes
// the one dead path: the kind's message into the owning scene's Lua error
// ring, and null for the caller to answer with its neutral value.
#pragma once

#include <string>

#include "script/AssemblyWrap.h"
#include "script/ControllerWrap.h"
#include "script/JointWrap.h"
#include "script/MOWrap.h"
#include "script/PSWrap.h"
#include "script/RadarWrap.h"
#include "script/handles/TimerWrap.h"
#include "script/UIBarWrap.h"

namespace SLV {

class Assembly;
class Controller;
class Joint;
class MO;
class PS;
class Radar;
class RadarMan;
class Scene;
class UIBar;
struct Timer;

// Handles of the object; of no object (id -1, no scene) for null.
MOWrap HandleOfMO(const MO* mo);
JointWrap HandleOfJoint(const Joint* joint);
AssemblyWrap HandleOfAssembly(const Assembly* assembly);
PSWrap HandleOfPS(const PS* ps);
ControllerWrap HandleOfController(const Controller* controller);
UIBarWrap HandleOfUIBar(const Controller& controller, const UIBar* bar);
RadarWrap HandleOfRadar(const Radar* radar);
TimerWrap HandleOfTimer(const Timer* timer);
// The radars of the assembly.
RadarManWrap HandleOfRadarMan(const Assembly* assembly);

// The object, or null after the dead path (a handle of no object is silent).
MO* Get(const MOWrap& handle);
Joint* Get(const JointWrap& handle);
Assembly* Get(const AssemblyWrap& handle);
PS* Get(const PSWrap& handle);
Timer* Get(const TimerWrap& handle);
Controller* Get(const ControllerWrap& handle);
UIBar* Get(const UIBarWrap& handle);
Radar* Get(const RadarWrap& handle);
RadarMan* Get(const RadarManWrap& handle);

// The object or null, without a report: for the text form.
MO* Find(const MOWrap& handle);
Joint* Find(const JointWrap& handle);
Assembly* Find(const AssemblyWrap& handle);
PS* Find(const PSWrap& handle);
Controller* Find(const ControllerWrap& handle);
Timer* Find(const TimerWrap& handle);
Radar* Find(const RadarWrap& handle);
RadarMan* Find(const RadarManWrap& handle);

// Both resolve (each reporting when gone) to one object.
bool operator==(const MOWrap& a, const MOWrap& b);
bool operator==(const JointWrap& a, const JointWrap& b);
bool operator==(const AssemblyWrap& a, const AssemblyWrap& b);
bool operator==(const PSWrap& a, const PSWrap& b);
bool operator==(const RadarWrap& a, const RadarWrap& b);
bool operator==(const RadarManWrap& a, const RadarManWrap& b);

// "attempt to dereference a nil " + class + " object".
std::string DeadObjectMessage(const std::string& className);
// The dead path of every handle and checked reference: the message goes onto
// the scene's Lua stack and into its error ring (source the message, frame
// -1); nothing without a scene or a Lua state.
void TakeDeadPath(Scene* scene, const std::string& message);
// The same with another source in the ring (a timer's is the generic one).
void TakeDeadPath(Scene* scene, const std::string& message, const std::string& source);

}  // namespace SLV
