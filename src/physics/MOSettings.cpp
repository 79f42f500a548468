/*
 * Checks and stores new values on an MO, then does the work that has to follow. A setter typically
 * cleans its input with CheckedNumber or Clamp01, writes the field, and wakes the MO or refreshes
 * its mass, hull or joints. The functions keep no state of their own; everything lives in the MO.
 * Where MO has its own method for the job, such as UpdateGridRegistration or SetHollowness, that
 * method reads the fields just written, so the store has to come first. Timed colour and lightness
 * changes are started here and carried on by MO::UpdateColorFades.
 */
#include "physics/MOSettings.h"

#include <cmath>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOList.h"
#include "physics/PairFlags.h"
#include "physics/SceneLinks.h"
#include "physics/materials/Material.h"

namespace SLV::MORules {

namespace {

// Clears the counter along with the flag: MO::UpdateSleep counts on from the old value, so a
// leftover count could put the MO back to sleep after one quiet step.
void Wake(MO& mo)
{
    mo.mSleeping = false;
    mo.mSleepCounter = 0;
}

// Goes from mass to inertia to joints, because a joint's effective mass rests on the mass and
// inertia of its bodies. Empty joint slots are skipped.
void RefreshMassProperties(MO& mo)
{
    mo.UpdateMass();
    mo.UpdateInertia();
    for (int32_t i = mo.mJoints.count - 1; i >= 0; --i)
        if (mo.mJoints.data[i])
            mo.mJoints.data[i]->UpdateEffectiveMassOf(&mo);
}

// Below 0 and not-a-number give 0, above 1 gives 1.
float Clamp01(float x)
{
    // Negated because ordered comparisons with not-a-number are false; x < 0.0f would let it
    // through.
    if (!(x >= 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// Reads the width and radius from the MO, so both fields must be stored before the call.
void RefreshHull(MO& mo)
{
    mo.mShape.ComputeHull(mo.mHullWidth, mo.mHullRadius);
    mo.mShape.ComputeHullPoints();
    mo.mOutlineFlashTime = 3.0f;
}

// The shared material first, whether or not the MO uses it.
const Material* ThresholdMaterial(const MO& mo)
{
    return mo.mPhysicsMaterial ? mo.mPhysicsMaterial : mo.mPrivateMaterial;
}

// The material the MO is made of, as far as its resources go.
const Material* ResourceMaterial(const MO& mo)
{
    // With the switch on but nothing linked, this falls back to the private material, which may
    // itself be null.
    if (mo.mUsePhysicsMaterial && mo.mPhysicsMaterial)
        return mo.mPhysicsMaterial;
    return mo.mPrivateMaterial;
}

float WrapAngleTo2Pi(float a)
{
    // fmod keeps the sign of its input, so -1 stays -1 and needs a full turn added, giving about
    // 5.28.
    float r = std::fmod(a, TwoPi);
    if (r < 0.0f)
        r += TwoPi;
    return r;
}

}  // namespace

float CheckedNumber(float value, const char* what)
{
    if (std::isfinite(value))
        return value;
    SLVLogger::Warning(std::string("MO ") + what + " - invalid number!");
    return 0.0f;
}

VectorF CheckedNumber(VectorF value, const char* what)
{
    // One bad component discards both, so (3, infinity) becomes (0, 0) and not (3, 0).
    if (std::isfinite(value.mX) && std::isfinite(value.mY))
        return value;
    SLVLogger::Warning(std::string("MO ") + what + " - invalid number!");
    return VectorF();
}

void SetHidden(MO& mo, bool hidden)
{
    if (mo.mHidden == hidden)
        return;
    hidden ? mo.Hide() : mo.UnHide();
}

// There is no early return for an unchanged flag: each call runs UpdateGridRegistration, which
// also empties the MO's contact lists.
void SetAllCollisionsOFF(MO& mo, bool off)
{
    mo.mAllCollisionsOFF = off;
    mo.UpdateGridRegistration();
}

// Front and back exclude each other, so either value of front clears the back flag. The flags are
// stored even when the scene has no list or the MO is not in it; then just the reordering is
// skipped.
void SetZOrderFront(MO& mo, bool front)
{
    if (mo.mZOrderFront == front)
        return;
    mo.mZOrderFront = front;
    mo.mZOrderBack = false;
    MOList* list = mo.GetSceneMOList(mo.mScene);
    if (!list)
        return;
    const int32_t index = list->IndexOf(&mo);
    if (index < 0)
        return;
    if (front)
    {
        list->MoveItem(index, list->count - 1);
        return;
    }
    // Just above the last MO, counted from the end, that is not drawn in front.
    int32_t to = list->count - 1;
    while (to >= 0 && list->data[to]->mZOrderFront)
        --to;
    if (to < index && to < list->count - 1)
        ++to;
    if (to >= 0)
        list->MoveItem(index, to);
}

void SetZOrderBack(MO& mo, bool back)
{
    if (mo.mZOrderBack != back)
        mo.SetZOrderBack(back);
}

void SetFoot(MO& mo, bool on)
{
    mo.mFoot = on;
    if (on)
        mo.mWheel = false;
}

void SetWheel(MO& mo, bool on)
{
    mo.mWheel = on;
    if (on)
        mo.mFoot = false;
}

void SetThickness(MO& mo, float value)
{
    if (!(value > 0.0f) || !std::isfinite(value))
        return;
    mo.mThickness = value;
    RefreshMassProperties(mo);
}

void SetHollownessBase(MO& mo, float value)
{
    mo.mHollownessBase = CheckedNumber(value, "HollownessBase");
    // Passing the sum of both parts lets MO::SetHollowness see that the split is intended. With
    // tune 0.1, a new base of 0.5 asks for 0.6 and both parts are kept.
    mo.SetHollowness(mo.mHollownessBase + mo.mHollownessTune);
}

void SetHollownessTune(MO& mo, float value)
{
    mo.mHollownessTune = CheckedNumber(value, "HollownessTune");
    mo.SetHollowness(mo.mHollownessTune + mo.mHollownessBase);
}

void SetHullWidth(MO& mo, float value)
{
    mo.mHullWidth = CheckedNumber(value, "HullWidth");
    RefreshHull(mo);
}

void SetHullRadius(MO& mo, float value)
{
    mo.mHullRadius = CheckedNumber(value, "HullRadius");
    RefreshHull(mo);
}

float GetAreaRemainPerc(const MO& mo)
{
    // 30 left of 40 gives 0.75. An original area of 0 counts as whole, which avoids the division.
    return mo.mOriginalArea > 0.0f ? mo.mArea / mo.mOriginalArea : 1.0f;
}

void SetSlippery(MO& mo, float value)
{
    const float s = Clamp01(value);
    // Compared after clamping, so asking for 1.5 when 1 is stored is no change and leaves a
    // sleeping MO asleep.
    if (s == mo.mSlippery)
        return;
    mo.mSlippery = s;
    Wake(mo);
}

void SetFriction(MO& mo, float friction)
{
    // The clamp in SetSlippery bounds friction too: 1.4 gives slipperiness -0.4, which is stored
    // as 0 and reads back as friction 1.
    SetSlippery(mo, 1.0f - friction);
}

float GetFriction(const MO& mo)
{
    return 1.0f - mo.mSlippery;
}

void SetBreakMOToMoreParts(MO& mo, float value)
{
    value = CheckedNumber(value, "BreakMOToMoreParts");
    mo.mBreakMOToMoreParts = value >= 0.0f ? value : 0.0f;
}

float GetBreakMOToMoreParts(const MO& mo)
{
    // The factor is applied on reading, so freezing does not alter the stored setting.
    return mo.mFrozen ? mo.mBreakMOToMoreParts * 3.0f : mo.mBreakMOToMoreParts;
}

void SetDestruction(MO& mo, bool on)
{
    mo.mAllowBreaking = mo.mAllowWounds = mo.mAllowBurning = mo.mAllowMelting = mo.mAtomizable = on;
}

void SetDontCollideParticlesSpeed(MO& mo, float speed)
{
    speed = CheckedNumber(speed, "DontCollideParticlesSpeed");
    // Kept squared, which loses the sign: -5 is stored as 25 and reads back as 5.
    mo.mDontCollideParticlesSpeed = speed * speed;
}

float GetDontCollideParticlesSpeed(const MO& mo)
{
    return std::sqrt(std::fabs(mo.mDontCollideParticlesSpeed));
}

namespace {

// Both numbers index the scene's pair flags.
bool PairNumbersValid(const MO& mo, int32_t number)
{
    return mo.mPairs && number >= 0 && number < mo.mPairRowCount && mo.mPairIndex >= 0 &&
           mo.mPairIndex < mo.mPairRowCount;
}

}  // namespace

bool GetBouncesOffMO(const MO& mo, int32_t number)
{
    return PairNumbersValid(mo, number) && mo.mPairs->Bounces(mo.mPairIndex, number);
}

void SetBouncesOffMO(MO& mo, int32_t number, bool value)
{
    // Only a number out of range is logged. A missing pair table or an invalid index of the MO
    // itself ends the call without a message.
    if (number < 0 || number >= mo.mPairRowCount)
    {
        SLVLogger::Error("SetBouncesOffMO - wrong id");
        return;
    }
    if (PairNumbersValid(mo, number))
        mo.mPairs->SetBounces(mo.mPairIndex, number, value);
}

float GetTemperature(const MO& mo)
{
    return mo.mShape.mAverageTemperature;
}

float GetTemperatureFrozen(const MO& mo)
{
    const Material* m = ThresholdMaterial(mo);
    return m ? m->mTemperatureFrozen : -1.0f;
}

float GetTemperatureBurning(const MO& mo)
{
    const Material* m = ThresholdMaterial(mo);
    return m ? m->mBurnStartTemperature : 1.0f;
}

float GetResourcePerc(const MO& mo, int kind)
{
    const Material* m = ResourceMaterial(mo);
    // An MO without a material counts as pure metal, so GetResourceMass gives its whole mass for
    // kind 0.
    if (!m)
        return kind == 0 ? 1.0f : 0.0f;
    const float fractions[4] = {m->mResMetals, m->mResCarbon, m->mResWater, m->mResSilicon};
    return kind >= 0 && kind < 4 ? fractions[kind] : 0.0f;
}

float GetResourceMass(const MO& mo, int kind)
{
    return mo.mMass * GetResourcePerc(mo, kind);
}

void SetPhysicsMaterialName(MO& mo, const std::string& name)
{
    mo.SetPhysicsMaterialName(MakeCleanName(name));
}

void SetAurium(MO& mo, float value)
{
    if (!mo.GetSceneEditMode(mo.mScene))
        return;
    value = CheckedNumber(value, "Aurium");
    mo.mAurium = value >= 0.0f ? value : 0.0f;
}

void SetVelocity(MO& mo, VectorF v)
{
    Wake(mo);
    mo.mVelocity = v;
    // Validated before the clamp, so a bad velocity becomes zero first. mNewVelocity then gets the
    // same value, as MO::UpdateSleep judges speed by it.
    mo.ValidateVelocity();
    ClampVelocity(mo.mVelocity);
    mo.mNewVelocity = mo.mVelocity;
}

void AddAcceleration(MO& mo, VectorF a)
{
    // Adds to what earlier calls gathered. If the sum is not finite, validation clears all of it,
    // earlier contributions included.
    mo.mAddedAcceleration += a;
    Wake(mo);
    mo.ValidateAcceleration();
}

void AddAngularAcceleration(MO& mo, float a)
{
    mo.mAddedAngularAcceleration += a;
    Wake(mo);
    mo.ValidateAngularAcceleration();
}

float RotateAngleForGravity(const MO& mo, float angle)
{
    // Gravity (0, -1) has the angle -HalfPi, so the two terms cancel and the angle is merely
    // wrapped; gravity (1, 0) takes off a quarter turn.
    return WrapAngleTo2Pi(angle - GetGravityVectorAngleRad(mo) - HalfPi);
}

float GetGravityVectorAngleRad(const MO& mo)
{
    return std::atan2(mo.mGravityVector.mY, mo.mGravityVector.mX);
}

Angle GetGravityVectorAngle(const MO& mo)
{
    const VectorF g = mo.mGravityVector;
    const float length = std::sqrt(g.mX * g.mX + g.mY * g.mY);
    if (!(length > 0.0f))
        return Angle(1.0f, 0.0f);
    return Angle(g.mY / length, g.mX / length);
}

void PullTest2(MO& mo, VectorF point)
{
    mo.mAddedAngularAcceleration += point.mX >= mo.mPosition.mX ? -50.0f : 50.0f;
    Wake(mo);
}

void PullTest3(MO& mo, bool up)
{
    mo.mAddedAngularAcceleration += up ? 50.0f : -50.0f;
    Wake(mo);
}

void PullTest4(MO& mo, VectorF a)
{
    mo.mAddedAcceleration += a;
    ClampNewVelocity(mo.mNewVelocity, mo.mNewAngularVelocity);
    Wake(mo);
}

void PushAtLocalPoint(MO& mo, VectorF point, VectorF velocity, float mass)
{
    // Only the point is converted from the local frame; velocity and mass are handed on unchanged.
    mo.PushAtWorldPoint(mo.GetWorldPointFromLocalPoint(point), velocity, mass);
}

void ForceAtLocalPoint(MO& mo, VectorF point, VectorF force)
{
    mo.ForceAtWorldPoint(mo.GetWorldPointFromLocalPoint(point), force);
}

void SetPositionAndOrientation(MO& mo, VectorF position, float angle)
{
    mo.SetPositionAndOrientation(position, angle, false);
}

// The value goes to the target over the seconds from where it is, or at once for none.
template <class T>
void FadeTo(T& value, T& from, T& to, Timer& fade, const T& target, float seconds)
{
    to = target;
    if (seconds > 0.0f)
    {
        // Starts from the present value, so a fade begun in the middle of another goes on without
        // a jump.
        from = value;
        fade.Reset(seconds);
        fade.mPaused = false;
        return;
    }
    value = target;
    // Stops a fade left running by an earlier call, which would otherwise overwrite the value just
    // set.
    fade.mPaused = true;
}

void SetColor(MO& mo, const ColorRGBA& color, float seconds)
{
    seconds = CheckedNumber(seconds, "Color time");
    FadeTo(mo.mColor, mo.mColorFrom, mo.mColorTo, mo.mColorFade, color, seconds);
}

void SetLightness(MO& mo, float lightness, float seconds)
{
    lightness = CheckedNumber(lightness, "Lightness");
    seconds = CheckedNumber(seconds, "Lightness time");
    FadeTo(mo.mLightness, mo.mLightnessFrom, mo.mLightnessTo, mo.mLightnessFade, lightness, seconds);
}

void SetRenderScale(MO& mo, VectorF scale, float seconds)
{
    mo.SetRenderScale(scale, seconds);
}

float GetPSAngularImpulse(const MO& mo)
{
    return WrapAngleToPi(mo.mPSAngularImpulse);
}

float GetColAngularImpulse(const MO& mo)
{
    return WrapAngleToPi(mo.mColAngularImpulse);
}

void SetReportCollidedMOs(MO& mo, bool on)
{
    if (mo.mReportCollidedMOs == on)
        return;
    mo.mReportCollidedMOs = on;
    // Both lists are emptied with their storage kept. Setting the same flag again returns earlier,
    // so IDs already gathered survive.
    mo.mCollidedMOIDs.SetSize(0, mo.mCollidedMOIDs.capacity);
    mo.mCollidedAssemblyIDs.SetSize(0, mo.mCollidedAssemblyIDs.capacity);
}

void SetReportCollidedPSs(MO& mo, bool on)
{
    if (mo.mReportCollidedPSs == on)
        return;
    mo.mReportCollidedPSs = on;
    mo.mCollidedPSIDs.SetSize(0, mo.mCollidedPSIDs.capacity);
}

}  // namespace SLV::MORules
