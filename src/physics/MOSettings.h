// The rules by which scripts change one MO: what a value is clamped to,
// when the MO is woken, what follows a store. The MO's script methods and the
// bulk setters over an assembly's MOs both call these, so one MO changed
// alone and the same MO changed with its assembly end up alike.
//
// Free functions beside MO rather than members: they only combine what MO
// already offers, and MO.h stays as it is for the many files that read it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;

namespace MORules {

// A script's number that is not finite becomes 0 and is reported as
// "MO <what> - invalid number!", as the MO's own state checks report theirs.
float CheckedNumber(float value, const char* what);
VectorF CheckedNumber(VectorF value, const char* what);

// Visibility, draw order and the foot/wheel pair; each does nothing when the
// value is already stored.
void SetHidden(MO& mo, bool hidden);
void SetAllCollisionsOFF(MO& mo, bool off);
void SetZOrderFront(MO& mo, bool front);
void SetZOrderBack(MO& mo, bool back);
// Foot and wheel exclude each other; clearing one leaves the other.
void SetFoot(MO& mo, bool on);
void SetWheel(MO& mo, bool on);

// Shape and mass: refused values change nothing; accepted ones refresh mass,
// inertia and the attached joints.
void SetThickness(MO& mo, float value);
void SetHollownessBase(MO& mo, float value);
void SetHollownessTune(MO& mo, float value);
// The hull marks are recomputed and shown for 3 seconds.
void SetHullWidth(MO& mo, float value);
void SetHullRadius(MO& mo, float value);
// Area over original area: 1 for a whole MO.
float GetAreaRemainPerc(const MO& mo);

// Material and destruction.
void SetSlippery(MO& mo, float value);  // clamped to 0..1; wakes only on a change
void SetFriction(MO& mo, float friction);  // slipperiness 1 - friction
float GetFriction(const MO& mo);
void SetBreakMOToMoreParts(MO& mo, float value);
float GetBreakMOToMoreParts(const MO& mo);  // three times while frozen
// False: the five destruction flags all off; true: all on.
void SetDestruction(MO& mo, bool on);
void SetDontCollideParticlesSpeed(MO& mo, float speed);
float GetDontCollideParticlesSpeed(const MO& mo);
// Whether this MO and the one of the given pair number bounce off each other;
// numbers outside the MO limit are refused ("SetBouncesOffMO - wrong id") or read false.
bool GetBouncesOffMO(const MO& mo, int32_t number);
void SetBouncesOffMO(MO& mo, int32_t number, bool value);
float GetTemperature(const MO& mo);
float GetTemperatureFrozen(const MO& mo);
float GetTemperatureBurning(const MO& mo);
// The composition fractions: index 0 metals, 1 carbon, 2 water, 3 silicon.
float GetResourcePerc(const MO& mo, int kind);
float GetResourceMass(const MO& mo, int kind);
// The name is cleaned (spaces trimmed, cut to the name length) and relinked.
void SetPhysicsMaterialName(MO& mo, const std::string& name);
// Edit mode only; negative and not-a-number store 0.
void SetAurium(MO& mo, float value);

// Motion: each wakes the MO and validates what it changed.
void SetVelocity(MO& mo, VectorF v);
void AddAcceleration(MO& mo, VectorF a);
void AddAngularAcceleration(MO& mo, float a);
float RotateAngleForGravity(const MO& mo, float angle);
float GetGravityVectorAngleRad(const MO& mo);
// The gravity's direction as sine and cosine; a zero vector points up (1, 0).
Angle GetGravityVectorAngle(const MO& mo);
void PullTest2(MO& mo, VectorF point);
void PullTest3(MO& mo, bool up);
void PullTest4(MO& mo, VectorF a);
void PushAtLocalPoint(MO& mo, VectorF point, VectorF velocity, float mass);
void ForceAtLocalPoint(MO& mo, VectorF point, VectorF force);
void SetPositionAndOrientation(MO& mo, VectorF position, float angle);

// Looks: a time above 0 fades from the current value, else the value is set at once.
void SetColor(MO& mo, const ColorRGBA& color, float seconds);
void SetLightness(MO& mo, float lightness, float seconds);
void SetRenderScale(MO& mo, VectorF scale, float seconds);
// An angular impulse brought into [-pi, pi).
float GetPSAngularImpulse(const MO& mo);
float GetColAngularImpulse(const MO& mo);

// Contact reports: a changed flag empties the lists it fills.
void SetReportCollidedMOs(MO& mo, bool on);
void SetReportCollidedPSs(MO& mo, bool on);

}  // namespace MORules
}  // namespace SLV
