// The MO's small state operations: number checks, velocity and mass setters,
// the material choice, hiding and activity with their fades, the time step,
// sleep, measurements, colour and scale fades, blasts, aurium and constructs.
#include <bit>
#include <cmath>
#include <numbers>
#include <ostream>

#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/VectorStream.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOList.h"
#include "physics/PhysicsStats.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// NaN or infinite: all exponent bits set.
bool IsBad(float x)
{
    // Tests the bits instead of comparing: 1.0f is 0x3f800000 and passes, while infinity is
    // 0x7f800000 and is caught.
    return (std::bit_cast<uint32_t>(x) & 0x7f800000u) == 0x7f800000u;
}

// Resets both components when either is bad. The text is logged as it is, so callers pass the full
// message naming their field.
void CheckVector(VectorF& v, const char* text)
{
    if (IsBad(v.mX) || IsBad(v.mY))
    {
        v = VectorF();
        SLVLogger::Warning(text);
    }
}

void CheckFloat(float& x, const char* text)
{
    if (IsBad(x))
    {
        x = 0.0f;
        SLVLogger::Warning(text);
    }
}

// Not-a-number fails both comparisons and comes out unchanged, unlike with the function of the
// same name in MOSettings.cpp.
float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

VectorF Rotated(VectorF p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p.mX - s * p.mY, s * p.mX + c * p.mY};
}

// The conversion to int cuts toward zero, so results lean toward the start value: 10 to 13 at f
// 0.5 gives 11, and 13 to 10 gives 12. f has to lie in 0..1, or the byte can wrap around.
uint8_t LerpByte(uint8_t from, uint8_t to, float f)
{
    return uint8_t(int(from) + int((float(int(to) - int(from))) * f));
}

// Outline of n points plus the closing point.
void Close(BasicArray<VectorF>& outline)
{
    const int n = outline.count;
    if (n <= 0)
        return;
    // The closing point lies beyond count: count stays n while data[n] repeats data[0], so the
    // last edge can be read without wrapping the index. The capacity must therefore be at least n
    // + 1.
    if (outline.capacity < n + 1)
        outline.SetSizeAligned(n, n + 1);
    outline.data[n] = outline.data[0];
}

}  // namespace

// A bad number is replaced by zero, not by the last good value, so a bad position puts the MO at
// the world origin.
void MO::ValidatePose()
{
    CheckVector(mPosition, "MO Position - invalid number!");
    CheckFloat(mOrientation, "MO Orientation - invalid number!");
}

void MO::ValidateVelocities()
{
    CheckVector(mVelocity, "MO Velocity - invalid number!");
    CheckFloat(mAngularVelocity, "MO Angular Velocity - invalid number!");
}

void MO::ValidateVelocity()
{
    CheckVector(mVelocity, "MO Velocity - invalid number!");
}

void MO::ValidateAngularVelocity()
{
    CheckFloat(mAngularVelocity, "MO Angular Velocity - invalid number!");
}

void MO::ValidateNewPose()
{
    CheckVector(mNewPosition, "MO New Position - invalid number!");
    CheckFloat(mNewOrientation, "MO New Orientation - invalid number!");
}

void MO::ValidateNewVelocity()
{
    CheckVector(mNewVelocity, "MO New Velocity - invalid number!");
    CheckFloat(mNewAngularVelocity, "MO New Angular Velocity - invalid number!");
}

void MO::ValidateStepAcceleration()
{
    CheckVector(mAcceleration, "MO Acceleration - invalid number!");
}

void MO::ValidateStepAngularAcceleration()
{
    CheckFloat(mAngularAcceleration, "MO Angular Acceleration - invalid number!");
}

// Checks the sum gathered in mAddedAcceleration, a different field from the mAcceleration that
// ValidateStepAcceleration checks.
void MO::ValidateAcceleration()
{
    CheckVector(mAddedAcceleration, "MO Add Acceleration - invalid number!");
}

void MO::ValidateAngularAcceleration()
{
    CheckFloat(mAddedAngularAcceleration, "MO Add Angular Acceleration - invalid number!");
}

// The clamp applies to the resulting velocity, not to v. mNewVelocity has to follow mVelocity,
// because UpdateSleep judges by it.
void MO::AddVelocity(VectorF v)
{
    mSleeping = false;
    mSleepCounter = 0;
    mVelocity += v;
    ValidateVelocity();
    ClampVelocity(mVelocity);
    mNewVelocity = mVelocity;
}

namespace {

// Limits spin to -50..50 and raises a physics statistic whenever it has to. Not-a-number would
// pass both tests, so the callers validate first.
float ClampAngular(float w)
{
    if (w < -50.0f)
    {
        RaisePhysicsStat(StatAngularVelocityClamps);
        return -50.0f;
    }
    if (w > 50.0f)
    {
        RaisePhysicsStat(StatAngularVelocityClamps);
        return 50.0f;
    }
    return w;
}

}  // namespace

void MO::SetAngularVelocity(float w)
{
    mSleeping = false;
    mSleepCounter = 0;
    mAngularVelocity = w;
    ValidateAngularVelocity();
    mAngularVelocity = ClampAngular(mAngularVelocity);
    mNewAngularVelocity = mAngularVelocity;
}

// Returns the value after the clamp, which can differ from the plain sum: 45 plus 20 gives 50.
float MO::AddAngularVelocity(float w)
{
    mSleeping = false;
    mSleepCounter = 0;
    mAngularVelocity += w;
    ValidateAngularVelocity();
    mAngularVelocity = ClampAngular(mAngularVelocity);
    mNewAngularVelocity = mAngularVelocity;
    return mAngularVelocity;
}

namespace {

// Call it after the changed field is stored; the joints come last because they work from the
// refreshed mass and inertia.
void RefreshMassProperties(MO& mo)
{
    mo.UpdateMass();
    mo.UpdateInertia();
    for (int i = mo.mJoints.count - 1; i >= 0; --i)
        if (mo.mJoints.data[i])
            mo.mJoints.data[i]->UpdateEffectiveMassOf(&mo);
}

}  // namespace

void MO::SetDensity(float x)
{
    if (!(x > 0.0f) || IsBad(x))
        return;
    mDensity = x;
    // The density is held in the MO and in its private material, if there is one, so both copies
    // are written together.
    if (mPrivateMaterial)
        mPrivateMaterial->mDensity = x;
    RefreshMassProperties(*this);
}

void MO::SetHollowness(float x)
{
    if (!(x >= 0.0f && x < 1.0f))
        return;
    mHollowness = x;
    // Keeps base and tune in line with the total. MORules::SetHollownessBase passes their sum, so
    // the split survives. A direct call with 0.2 over a split of 0.3 and 0.1 becomes base 0.2 with
    // tune 0.
    if (x != mHollownessBase + mHollownessTune)
    {
        mHollownessBase = x;
        mHollownessTune = 0.0f;
    }
    RefreshMassProperties(*this);
}

void MO::SetInertiaMultiplier(float x)
{
    if (!(x >= 0.0f && x < 100.0f))
        return;
    mInertiaMultiplier = x;
    RefreshMassProperties(*this);
}

// Shifts the shape so that the given point, in shape coordinates, becomes the origin, runs
// UpdateInertia and shifts back. UpdateInertia works on the MO's own fields, so the inertia and
// its inverse are saved first and restored afterwards. The shape is altered while this runs. No
// points give 0.
float MO::GetMomentOfInertiaAbout(VectorF point)
{
    const int n = mShape.mPoints.count;
    if (n <= 0)
        return 0.0f;
    const float inertia = mMomentOfInertia;
    const float invInertia = mInvMomentOfInertia;
    ActiveVectorStream->SubVector(point, mShape.mPoints.data, n);
    UpdateInertia();
    const float about = mMomentOfInertia;
    ActiveVectorStream->AddVector(point, mShape.mPoints.data, n);
    mMomentOfInertia = inertia;
    mInvMomentOfInertia = invInertia;
    return about;
}

// The MO owns its private material: it is deleted when the shared one takes over, and a fresh one
// is made on the way back, so values set in the old one are lost. Linking mPhysicsMaterial is left
// to RefreshMaterialPointer.
void MO::SetUsePhysicsMaterial(bool use)
{
    if (use == mUsePhysicsMaterial)
        return;
    mUsePhysicsMaterial = use;
    if (use)
    {
        delete mPrivateMaterial;
        mPrivateMaterial = nullptr;
    }
    else if (!mPrivateMaterial)
        mPrivateMaterial = new Material;
}

void MO::SetPhysicsMaterialName(const std::string& name)
{
    mPhysicsMaterialName = name;
    RefreshMaterialPointer();
}

// Looks the shared material up by name. An unknown name falls back to the manager's first
// material; with no manager, or an empty one, the pointer stays null and an error is logged. The
// old pointer is simply overwritten, while the private material is deleted.
void MO::RefreshMaterialPointer()
{
    if (!mUsePhysicsMaterial)
    {
        mPhysicsMaterial = nullptr;
        return;
    }
    delete mPrivateMaterial;
    mPrivateMaterial = nullptr;
    mPhysicsMaterial = nullptr;
    if (gMaterialMan)
    {
        mPhysicsMaterial = gMaterialMan->GetByName(mPhysicsMaterialName);
        if (!mPhysicsMaterial && gMaterialMan->count > 0)
            mPhysicsMaterial = gMaterialMan->data[0];
    }
    if (!mPhysicsMaterial)
        SLVLogger::Error("MO::RefreshMaterialPointer() - null material!");
}

// Brings grid membership in line with mAllCollisionsOFF and mHidden, so those flags must be stored
// before the call. A mGridIndex below 0 means the MO is not in the grid, and testing it avoids
// adding the MO twice.
void MO::UpdateGridRegistration()
{
    if (mGrid)
    {
        if (mAllCollisionsOFF || mHidden)
        {
            if (mGridIndex >= 0)
                mGrid->DelMOObject(mGridIndex);
        }
        else if (mGridIndex < 0)
            mGrid->AddMOObject(this);
    }
    // Emptied in every case, even without a grid, since contacts found under the former state may
    // no longer hold.
    mPointContacts.SetSize(0, mPointContacts.capacity);
    mLineContacts.SetSize(0, mLineContacts.capacity);
    mPenetrationRegions.SetSize(0, mPenetrationRegions.capacity);
    mBlastHits.SetSize(0, mBlastHits.capacity);
}

namespace {

void SetLinkedHidden(MO& mo, bool hidden)
{
    for (int i = 0; i < mo.mLinkedLights.count; ++i)
        mo.SetLightHidden(mo.mLinkedLights.data[i], hidden);
    for (int i = 0; i < mo.mLinkedPSs.count; ++i)
        if (mo.mLinkedPSs.data[i])
            mo.mLinkedPSs.data[i]->mHidden = hidden;
}

}  // namespace

// mHidden is stored before UpdateGridRegistration, which reads it to decide whether the MO leaves
// the grid. Linked lights and PSs follow the MO.
void MO::Hide()
{
    if (mHidden)
        return;
    mHidden = true;
    SetLinkedHidden(*this, true);
    UpdateGridRegistration();
}

void MO::UnHide()
{
    if (!mHidden)
        return;
    mHidden = false;
    SetLinkedHidden(*this, false);
    UpdateGridRegistration();
}

// Compares the wanted state with mActive, so mActive is written last. Going inactive clears
// contacts, reports and impulses, so that old ones are not taken for current when the MO is
// activated again.
void MO::SetActive(bool active)
{
    if (!active && mActive)
    {
        mLineContacts.SetSize(0, mLineContacts.capacity);
        mPointContacts.SetSize(0, mPointContacts.capacity);
        mHitByMOs.SetSize(0, mHitByMOs.capacity);
        mPenetrationRegions.SetSize(0, mPenetrationRegions.capacity);
        mCollidedMOIDs.SetSize(0, mCollidedMOIDs.capacity);
        mCollidedAssemblyIDs.SetSize(0, mCollidedAssemblyIDs.capacity);
        mCollidedPSIDs.SetSize(0, mCollidedPSIDs.capacity);
        mCollidedWithMO = false;
        mCollidedWithTO = false;
        mHighlighted = false;
        mPSImpulse = VectorF();
        mPSAngularImpulse = 0.0f;
        mColImpulse = VectorF();
        mColAngularImpulse = 0.0f;
        mCollidedMOID = -1;
    }
    if (mScene)
    {
        if (active && !mActive)
        {
            // The start frames exclude each other: the fade being started gets the current frame
            // and the other gets -1, which means not running.
            mFadeOutStartFrame = -1;
            mFadeInStartFrame = GetSceneFrame(mScene);
        }
        else if (!active && mActive)
        {
            mFadeInStartFrame = -1;
            mFadeOutStartFrame = GetSceneFrame(mScene);
        }
        // MOs of an assembly tagged Structure do not fade: with both frames at -1, GetFadeAlpha
        // returns 1.
        if (AssemblyHasTag(mAssemblyLinked, "Structure"))
            mFadeInStartFrame = mFadeOutStartFrame = -1;
    }
    mActive = active;
}

float MO::GetFadeAlpha()
{
    if ((mFadeOutStartFrame < 0 && mFadeInStartFrame < 0) || !mScene || GetSceneEditMode(mScene))
        return 1.0f;
    const int32_t frame = GetSceneFrame(mScene);
    // The factor 2 makes the fade-out last half a second: at a step of 1/60, 15 frames give alpha
    // 0.5. The start frame is kept at the end, so alpha stays at 0 afterwards.
    if (mFadeOutStartFrame >= 0)
        return 1.0f - Clamp01(float(frame - mFadeOutStartFrame) * mDeltaTime * 2.0f);
    // The factor 8 ends the fade-in after an eighth of a second: 3 frames of 1/60 give 0.4. Once
    // it is full the frames go back to -1, and later calls return early.
    const float alpha = Clamp01(float(frame - mFadeInStartFrame) * mDeltaTime * 8.0f);
    if (alpha >= 1.0f)
        mFadeInStartFrame = mFadeOutStartFrame = -1;
    return alpha;
}

void MO::SetZOrderBack(bool back)
{
    mZOrderBack = back;
    mZOrderFront = false;
    MOList* list = GetSceneMOList(mScene);
    if (!list)
        return;
    int32_t index = -1;
    int32_t lastBack = -1;
    for (int32_t i = 0; i < list->count; ++i)
    {
        if (list->data[i] == this)
            index = i;
        else if (list->data[i]->mZOrderBack)
            lastBack = i;
    }
    if (index < 0)
        return;
    // Back means the start of the list. Otherwise the MO goes just above the last other MO marked
    // back. If that one is at 1 and this MO at 4, the target is 2. If it is at 2 and this MO at 0,
    // taking this MO out shifts the other down to 1, so the target is 2 and not 3.
    int32_t to = 0;
    if (!back)
        to = lastBack < 0 ? 0 : (lastBack > index ? lastBack : lastBack + 1);
    if (list->MoveItem(index, to))
        list->UpdateOrderKey(to);
}

// Stores values derived from dt, so the step has to be changed through here and must not be 0. For
// 0.01 the inverse is 100 and the half square 0.00005. Without a scene or options the elasticity
// factor keeps its old value.
void MO::SetTimeStep(float dt)
{
    mDeltaTime = dt;
    mInvDeltaTime = 1.0f / dt;
    mHalfDeltaTimeSquared = 0.5f * dt * dt;
    if (mScene && gSLVOptions)
        mElasticityFactor = GetSceneStepFrequency(mScene) *
                            (gSLVOptions->mTestSwitch ? gSLVOptions->mElasticityNew : gSLVOptions->mElasticity);
}

// Puts the MO to sleep after mSleepAfterSteps quiet steps in a row. Quiet means touching something
// or having a joint, while moving slower than 0.19 (0.0361 is its square, which saves a root) and
// turning slower than 0.15. An MO touching nothing stays awake, so one at the top of a throw does
// not freeze in the air.
void MO::UpdateSleep()
{
    if (!mAllowSleep || (mDenySleepIfJointed && mJoints.count > 0))
    {
        mSleeping = false;
        return;
    }
    const bool touching =
        mPointContacts.count > 0 || mLineContacts.count > 0 || mPenetrationRegions.count > 0 || mJoints.count > 0;
    const float speedSq = mNewVelocity.mX * mNewVelocity.mX + mNewVelocity.mY * mNewVelocity.mY;
    // The negated comparisons make a speed that is not a number count as movement.
    if (!touching || !(speedSq < 0.0361f) || !(std::fabs(mNewAngularVelocity) < 0.15f))
    {
        mSleepCounter = 0;
        mSleeping = false;
        return;
    }
    mSleepCounter += 1;
    // Compared as unsigned, so a negative limit acts as a very large one. The counter is then held
    // at the limit and cannot grow until it overflows.
    if (uint32_t(mSleepCounter) >= uint32_t(mSleepAfterSteps))
    {
        mSleepCounter = mSleepAfterSteps;
        mSleeping = true;
    }
}

// Keeps records per direction, with the minus ones stored as negative numbers. A velocity of (-3,
// 4) can raise the squared speed to 25, the plus record in y to 4 and the minus record in x to -3.
void MO::UpdateVelocityExtremes()
{
    if (mSleeping)
        return;
    const VectorF v = mVelocity;
    const float w = mAngularVelocity;
    const float speedSq = v.mX * v.mX + v.mY * v.mY;
    if (speedSq > mMaxVelocityReachedSqr)
        mMaxVelocityReachedSqr = speedSq;
    if (v.mX > 0.0f && v.mX > mMaxVelocityPlusXY.mX)
        mMaxVelocityPlusXY.mX = v.mX;
    if (v.mY > 0.0f && v.mY > mMaxVelocityPlusXY.mY)
        mMaxVelocityPlusXY.mY = v.mY;
    if (v.mX < 0.0f && v.mX < mMaxVelocityMinusXY.mX)
        mMaxVelocityMinusXY.mX = v.mX;
    if (v.mY < 0.0f && v.mY < mMaxVelocityMinusXY.mY)
        mMaxVelocityMinusXY.mY = v.mY;
    if (w > 0.0f && w > mMaxAngularVelocityReachedPlus)
        mMaxAngularVelocityReachedPlus = w;
    if (w < mMaxAngularVelocityReachedMinus)
        mMaxAngularVelocityReachedMinus = w;
}

void MO::NullMeasuredStuff()
{
    mMaxVelocityReachedSqr = 0.0f;
    mMaxVelocityPlusXY = VectorF();
    mMaxVelocityMinusXY = VectorF();
    mMaxAngularVelocityReachedPlus = 0.0f;
    mMaxAngularVelocityReachedMinus = 0.0f;
    mMaxConstraintReached = 0.0f;
    mMaxGrindImpulseReached = 0.0f;
    mMaxHitImpulseReached = 0.0f;
}

VectorF MO::GetAvgVelocity5frames() const
{
    VectorF sum;
    for (const VectorF& v : mVelocityHistory)
        sum += v;
    // The factor is one fifth, so this is an average only for a history of five entries; the same
    // holds for the angular version.
    return sum * 0.2f;
}

float MO::GetAvgAngularVelocity5frames() const
{
    float sum = 0.0f;
    for (float w : mAngularVelocityHistory)
        sum += w;
    return sum * 0.2f;
}

// Each step is computed from the start value and the elapsed share of time, not from the previous
// result, so rounding does not build up. The final step assigns the target exactly and pauses the
// timer. A time limit of 0 goes straight to that step, which avoids the division.
void MO::UpdateColorFades()
{
    if (!mColorFade.mPaused)
    {
        mColorFade.Update(mDeltaTime);
        if (mColorFade.mTimeLimit > 0.0f && mColorFade.mTime < mColorFade.mTimeLimit)
        {
            const float f = mColorFade.mTime / mColorFade.mTimeLimit;
            mColor.mRed = LerpByte(mColorFrom.mRed, mColorTo.mRed, f);
            mColor.mGreen = LerpByte(mColorFrom.mGreen, mColorTo.mGreen, f);
            mColor.mBlue = LerpByte(mColorFrom.mBlue, mColorTo.mBlue, f);
            mColor.mAlpha = LerpByte(mColorFrom.mAlpha, mColorTo.mAlpha, f);
        }
        else
        {
            mColor = mColorTo;
            mColorFade.mPaused = true;
        }
    }
    if (!mLightnessFade.mPaused)
    {
        mLightnessFade.Update(mDeltaTime);
        if (mLightnessFade.mTimeLimit > 0.0f && mLightnessFade.mTime < mLightnessFade.mTimeLimit)
            mLightness = mLightnessFrom + (mLightnessTo - mLightnessFrom) * mLightnessFade.mTime / mLightnessFade.mTimeLimit;
        else
        {
            mLightness = mLightnessTo;
            mLightnessFade.mPaused = true;
        }
    }
}

void MO::SetRenderScale(VectorF scale, float seconds)
{
    // Checked before the branch: a time that is not finite becomes 0, and the scale is then set at
    // once.
    CheckVector(scale, "MO Render Scale - invalid number!");
    CheckFloat(seconds, "MO Render Scale time - invalid number!");
    if (seconds > 0.0f)
    {
        mRenderScaleFrom = mRenderScale;
        mRenderScaleTo = scale;
        mRenderScaleFade.mTime = 0.0f;
        mRenderScaleFade.mTimeLimit = seconds;
        mRenderScaleFade.mHasLimit = true;
        mRenderScaleFade.mPaused = false;
        return;
    }
    mRenderScale = mRenderScaleTo = scale;
    // Stops a fade still running, which would otherwise overwrite the new scale at the next
    // update.
    mRenderScaleFade.mPaused = true;
}

void MO::UpdateRenderScaleFade()
{
    if (mRenderScaleFade.mPaused)
        return;
    mRenderScaleFade.Update(mDeltaTime);
    if (mRenderScaleFade.mTimeLimit > 0.0f && mRenderScaleFade.mTime < mRenderScaleFade.mTimeLimit)
    {
        const float f = mRenderScaleFade.mTime / mRenderScaleFade.mTimeLimit;
        mRenderScale = mRenderScaleFrom + (mRenderScaleTo - mRenderScaleFrom) * f;
        return;
    }
    mRenderScale = mRenderScaleTo;
    mRenderScaleFade.mPaused = true;
}

// Glides between random values over random times. When the time is up, the old target becomes the
// new start, so the value does not jump. From 0.2 to 0.8, a quarter of the way gives 0.35. A time
// limit of 0 shows the start value and avoids dividing by it.
void MO::UpdateHologramFlicker()
{
    mFlickerTimer.Update(mDeltaTime);
    if (mFlickerTimer.mTime >= mFlickerTimer.mTimeLimit)
    {
        mFlickerTimer.mTime = 0.0f;
        mFlickerTimer.mTimeLimit = mRandom.GetRandomF(mFlickerTimeRange[0], mFlickerTimeRange[1]);
        mFlickerFrom = mFlickerTo;
        mFlickerTo = mRandom.GetRandomF(mFlickerValueRange[0], mFlickerValueRange[1]);
    }
    if (mFlickerTimer.mTimeLimit > 0.0f)
        mFlickerValue = mFlickerFrom + (mFlickerTo - mFlickerFrom) * mFlickerTimer.mTime / mFlickerTimer.mTimeLimit;
    else
        mFlickerValue = mFlickerFrom;
}

// Keeps extremes, not sums. Each of x, y and torque has two slots, the largest positive at 2k and
// the smallest negative at 2k + 1. A torque of -3 goes to slot 5 if that holds a greater value;
// pushes of 5 and 8 along x leave 8 in slot 0.
void MO::RecordDeferredImpulse(VectorF p, float torque)
{
    const float values[3] = {p.mX, p.mY, torque};
    for (int k = 0; k < 3; ++k)
    {
        float& largest = mDeferredImpulses[2 * k];
        float& smallest = mDeferredImpulses[2 * k + 1];
        if (values[k] > 0.0f)
        {
            if (values[k] > largest)
                largest = values[k];
        }
        else if (values[k] < smallest)
            smallest = values[k];
    }
}

// Wakes the MO even when the point is outside the outline, but then records nothing. The push is
// not applied here: it goes to RecordDeferredImpulse, which keeps the strongest values.
void MO::ApplyBlastPush(int32_t point, VectorF velocity, VectorF hit)
{
    mSleeping = false;
    mSleepCounter = 0;
    if (point < 0 || point >= mOutline.count)
        return;
    const VectorF r = mOutline.data[point] - mPosition;
    const float speed = std::sqrt(velocity.mX * velocity.mX + velocity.mY * velocity.mY);
    // Without speed a fixed direction stands in, which avoids dividing by zero; j is then 0
    // anyway.
    const VectorF n = speed > 0.0f ? velocity * (1.0f / speed) : VectorF(1.0f, 0.0f);
    const float c = r.mX * n.mY - r.mY * n.mX;
    const float nn = n.mX * n.mX + n.mY * n.mY;
    // Collision formula with the factor -2 for a full bounce and a partner of mass 1, whose
    // inverse mass is the added 1. For an MO of mass 1 hit at speed 3 in line with its centre, c
    // is 0 and j is -6 / 2 = -3.
    const float j = (n.mX * -2.0f * velocity.mX + n.mY * -2.0f * velocity.mY) /
                    ((mInvMass + 1.0f) * nn + c * c * mInvMomentOfInertia);
    if (!(hit == VectorF()))
        mBlastHits.Add(BlastHit{point, hit});
    const VectorF nj = n * j;
    const VectorF linear = nj * -mMass;
    const float angular = -(r.mX * nj.mX + r.mY * nj.mY) * mMomentOfInertia;
    RecordDeferredImpulse(linear, angular);
}

// Depends on the mass, so ChargeAurium calls it each time before using the capacity. Without a
// material the capacity is 0.
float MO::UpdateAuriumCapacity()
{
    const Material* material = mPhysicsMaterial ? mPhysicsMaterial : mPrivateMaterial;
    mAuriumCapacity = material ? material->mAuriumChargePerKG * mMass : 0.0f;
    return mAuriumCapacity;
}

// Returns what was really taken, which can be less than asked. A locked MO gives nothing.
float MO::ConsumeAurium(float amount)
{
    if (!(amount > 0.0f) || IsBad(amount) || mAuriumLocked)
        return 0.0f;
    mAuriumConsumed = true;
    mAuriumBlinkB = 0.5f;
    Controller* controller = GetAssemblyController(mAssemblyLinked);
    StartControllerChargeBlink(controller);
    // An amount equal to the store counts as emptying it. With 5 held, a request for 8 returns 5,
    // leaves 0 and starts the empty blink too.
    if (amount < mAurium)
    {
        mAurium -= amount;
        return amount;
    }
    const float taken = mAurium;
    mAurium = 0.0f;
    StartControllerChargeEmptyBlink(controller);
    return taken;
}

float MO::ChargeAurium(float amount, Controller* controller)
{
    if (!(amount > 0.0f) || IsBad(amount) || !controller)
        return 0.0f;
    const float capacity = UpdateAuriumCapacity();
    if (mAurium >= capacity)
        return 0.0f;
    // The least of supply, request and free room. With capacity 10, 7 held, a request of 5 and
    // plenty in the controller, 3 is charged.
    const float a = std::min(std::min(GetControllerAurium(controller), amount), capacity - mAurium);
    if (!(a > 0.0f))
        return a;
    const float given = ControllerConsumeAurium(controller, a);
    // While mAuriumLocked is set, ConsumeAurium on this MO returns 0.
    mAuriumCharging = mAuriumLocked = true;
    mAuriumBlinkA = 0.5f;
    mAurium += given;
    StartControllerChargeBlink(controller);
    return given;
}

float MO::ChargeAurium(float amount, MO* source)
{
    if (!(amount > 0.0f) || IsBad(amount) || !source)
        return 0.0f;
    const float capacity = UpdateAuriumCapacity();
    if (mAurium >= capacity)
        return 0.0f;
    const float a = std::min(std::min(source->mAurium, amount), capacity - mAurium);
    if (!(a > 0.0f))
        return a;
    // Taken through ConsumeAurium, so the source's own lock applies, and the amount added is the
    // one it really gave.
    const float given = source->ConsumeAurium(a);
    mAuriumCharging = mAuriumLocked = true;
    mAuriumBlinkA = 0.5f;
    mAurium += given;
    return given;
}

// Turns the MO into a construction to be rebuilt triangle by triangle, keeping its position, mass
// and triangle count. The guard matters: a second call would save the mass already set to 0. With
// zero inverse mass, impulses do not move it.
void MO::MakeConstruct()
{
    if (mRemoved)
        return;
    mRemoved = true;
    mRemovedPosition = mPosition;
    mSavedMass = mMass;
    mMass = mInvMass = 0.0f;
    mSavedTriangleCount = mShape.mTriangles.count;
    mBreakRequested = false;
    // Subtracting the orientation turns the gravity angle from world terms into the MO's own
    // frame.
    const float g = mGrid ? mGrid->GetGravityAngleAt(mPosition) : 0.0f;
    mShape.PackConstruction(g - mOrientation);
}

// Adds one triangle and returns 1, or returns 0 when there is no valid construction, nothing is
// left to build or the shape refuses. The outline, pose and mesh are then rebuilt for the larger
// shape. outPoint, if given, receives a world point near the new triangle's centre.
int MO::BuildNextTriangle(VectorF* outPoint)
{
    if (!mShape.mConstructionValid || mShape.mConstructionTriangles.count <= mShape.mTriangles.count)
        return 0;
    if (!mShape.CreateFromConstruction(mShape.mTriangles.count + 1))
        return 0;
    // UnHide can put the MO into the grid, so it comes before its lines are taken out below.
    if (mHidden)
        UnHide();
    const int n = mShape.mOutlineCount;
    mLocalOutline.SetSizeAligned(n, n + 1);
    for (int i = 0; i < n; ++i)
        mLocalOutline.data[i] = mShape.mPoints.data[i];
    Close(mLocalOutline);
    ResetOutlineBuffers(mLocalOutline);
    // The offset is in the local frame, so it is rotated first. It is added to the position saved
    // by MakeConstruct, not to the current one, so offsets do not pile up from call to call.
    mPosition = mRemovedPosition + Rotated(mShape.mConstructionOffset, mOrientation);
    ClearPoseCarries();
    StartNewPose();
    // Works in place on mOutline, so the buffers have to be reset from the local outline first;
    // the closing point is set again afterwards.
    ActiveVectorStream->RotateTranslate(mOutline.data, n, Angle::FromRadians(mOrientation), mPosition);
    Close(mOutline);
    for (int i = 0; i <= n; ++i)
        mPredictedOutline.data[i] = mOutline.data[i];
    for (int i = 0; i < n; ++i)
        mPointCorrections.data[i] = mPointDisplacements.data[i];
    // Lines stay out of the grid while building goes on; FinishBuilding registers and indexes them
    // again, in the reverse order.
    if (mGrid && mGridIndex >= 0)
    {
        mGrid->UnIndexMOObjectLines(mGridIndex);
        mGrid->UnRegisterMOObjectLines(mGridIndex);
    }
    if (outPoint && mShape.mTriangles.count > 0)
    {
        const PolygonTriangle& t = mShape.mTriangles.data[mShape.mTriangles.count - 1];
        VectorF centre = (mShape.mPoints.data[t.mA] + mShape.mPoints.data[t.mB] + mShape.mPoints.data[t.mC]) *
                         (1.0f / 3.0f);
        centre.mY -= 0.1f;
        *outPoint = GetWorldPointFromLocalPoint(centre);
    }
    UpdateDrawMesh();
    return 1;
}

// Rebuilds a mesh when its stored stamp differs from the one in the options, so repeated calls
// with the same stamp skip that work. The stamps share their index with mMeshes.
void MO::UpdateDebugMeshes(const MODrawOptions& options)
{
    if (options.mStamp != mMeshStamps[0] && mOutline.count > 0)
    {
        UpdateDrawMesh();
        mMeshStamps[0] = options.mStamp;
        const RectF& b = mMeshes[0].mBounds;
        mDrawBounds[0] = b.mP1.mX;
        mDrawBounds[1] = b.mP1.mY;
        mDrawBounds[2] = b.mP2.mX;
        mDrawBounds[3] = b.mP2.mY;
    }
    // Unlike the others, this part does not test the stamp and runs on each call while the option
    // is on.
    if (options.mCollisions)
    {
        DrawSleepDebug();
        DrawCollisionDebug(false);
        mMeshStamps[1] = mMeshStamps[2] = options.mStamp;
    }
    struct Switch
    {
        bool on;
        int mesh;
        void (MO::*draw)();
    };
    // Each row pairs an option with the mesh index its stamp uses and the method that draws it; a
    // wrong index would skip or repeat another mesh's work.
    const Switch switches[] = {
        {options.mDisplacements, 4, &MO::DrawDisplacementDebug},
        {options.mCorrections, 7, &MO::DrawCorrectionDebug},
        {options.mPenetrations, 6, &MO::DrawPenetrationDebug},
        {options.mContacts, 8, &MO::DrawContactsDebug},
    };
    for (const Switch& s : switches)
        if (s.on && mMeshStamps[s.mesh] != options.mStamp)
        {
            (this->*s.draw)();
            mMeshStamps[s.mesh] = options.mStamp;
        }
    if (options.mOutlineStrip && mMeshStamps[5] != options.mStamp)
    {
        mMeshes[5].SetPolygonEdges(mOutline, mShape, mPosition + mRenderShiftPos,
                                   mOrientation + mRenderShiftOrientation);
        mMeshStamps[5] = options.mStamp;
    }
}

// Counts capacity rather than the used size, since that is what is allocated. Apart from the
// object itself, just the mesh arrays are included.
int MO::GetMemorySize() const
{
    size_t size = sizeof(MO);
    for (const Mesh& mesh : mMeshes)
        size += size_t(mesh.mVertices.capacity) * sizeof(VectorF) +
                size_t(mesh.mVertices3D.capacity) * sizeof(Vector3F) +
                size_t(mesh.mColors.capacity + mesh.mColors2.capacity) * sizeof(ColorRGBA) +
                size_t(mesh.mUVs.capacity) * sizeof(VectorF) +
                size_t(mesh.mTriangles.capacity) * sizeof(MeshTriangle) +
                size_t(mesh.mRanges.capacity) * sizeof(MeshRange);
    return int(size);
}

std::ostream& operator<<(std::ostream& out, const MO& mo)
{
    out << "MO, name: " << '"' << mo.mName << '"' << "; linked to Blueprint: ";
    if (mo.mAssemblyLinked)
        out << '"' << mo.GetAssemblyName(mo.mAssemblyLinked) << '"';
    else
        out << "No";
    out << "; position: " << FloatToString(mo.mPosition.mX, 4) << ", " << FloatToString(mo.mPosition.mY, 4)
        << "; orientation: " << FloatToString(mo.mOrientation, 4) << " RAD " << "; mass: "
        << FloatToString(mo.mMass, 4) << " Kg";
    return out;
}

void MO::DrawWireVector(VectorF start, VectorF vector, const ColorRGBA& color)
{
    // start is an offset from the position along world axes; the orientation is not applied.
    const VectorF a = mPosition + start;
    AddSceneDebugWire(mScene, a, a + vector, color);
}

std::string MO::GetMainTextureFn() const
{
    if (!mTexture)
        return std::string();
    return std::string(mTexture->mFileName.begin(), mTexture->mFileName.end());
}

std::string MO::GetTextureFnWithoutPID() const
{
    if (!mTexture)
        return std::string();
    // Cuts at the first bar: "wood|7" gives "wood", and a name without a bar is returned whole.
    const size_t bar = mTextureName.find('|');
    return bar == std::string::npos ? mTextureName : mTextureName.substr(0, bar);
}

std::string MO::GetAssemblyLinkedName() const
{
    return mAssemblyLinked ? GetAssemblyName(mAssemblyLinked) : std::string();
}

namespace {

// Gives the sine and cosine of the gravity direction by dividing by its length, without calling
// trigonometric functions. Zero gravity is treated as (0, 1).
void GravityFrame(VectorF g, float& s, float& c)
{
    const float length = std::sqrt(g.mX * g.mX + g.mY * g.mY);
    if (length > 0.0f)
    {
        s = g.mY / length;
        c = g.mX / length;
    }
    else
    {
        s = 1.0f;
        c = 0.0f;
    }
}

}  // namespace

// Turns v so that (0, -1) ends up along gravity. Under gravity (0, -1) nothing changes; under (1,
// 0) the vector (0, -1) becomes (1, 0).
VectorF MO::RotateVectorForGravity(VectorF v) const
{
    float s, c;
    GravityFrame(mGravityVector, s, c);
    return {-(v.mX * s + v.mY * c), v.mX * c - v.mY * s};
}

// The inverse of RotateVectorForGravity: under gravity (1, 0) the vector (1, 0) goes back to (0,
// -1).
VectorF MO::UnRotateVectorForGravity(VectorF v) const
{
    float s, c;
    GravityFrame(mGravityVector, s, c);
    return {v.mY * c - v.mX * s, -(v.mX * c + v.mY * s)};
}

// Undoes MORules::RotateAngleForGravity by adding what that subtracts. Under gravity (1, 0), 0
// becomes a quarter turn.
float MO::UnRotateAngleForGravity(float a) const
{
    float r = std::fmod(std::atan2(mGravityVector.mY, mGravityVector.mX) + a + Pi / 2.0f, 2.0f * Pi);
    if (r < 0.0f)
        r += 2.0f * Pi;
    return r;
}

}  // namespace SLV

namespace SLV {

void MO::FinishBuilding()
{
    if (!mRemoved)
        return;
    // Cleared before SetToolMass, which gives a zero inverse mass while mRemoved is set. If mMass
    // is still 0, SetToolMass refuses it and the inverse mass stays 0.
    mRemoved = false;
    mShape.ResetConstructionKeepOffset();
    SetToolMass(mMass);
    // Building kept the lines out of the grid; they count again now.
    if (mGrid && mGridIndex >= 0)
    {
        mGrid->RegisterMOObjectLines(mGridIndex);
        mGrid->IndexMOObjectLines(mGridIndex);
    }
}

// Sets the mass directly, without UpdateMass, then refreshes inertia and joints. During
// construction the mass is stored but its inverse is held at 0.
void MO::SetToolMass(float mass)
{
    if (!(mass > 0.0f))
        return;
    mMass = mass;
    mInvMass = mRemoved ? 0.0f : 1.0f / mass;
    UpdateInertia();
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i])
            mJoints.data[i]->UpdateEffectiveMassOf(this);
}

// Uses mPlacementContacts as a scratch list: it is given room for one entry per outline point,
// filled by the grid, and emptied again before returning, so no contacts are left behind. Fewer
// than two points make no line and touch nothing.
bool MO::TouchesWorldLines(WorldGrid* grid)
{
    if (!grid || mOutline.count < 2)
        return false;
    if (mPlacementContacts.capacity < mOutline.count)
        mPlacementContacts.SetSize(0, mOutline.count);
    // Asked without the MO itself: a hologram has no place in the grid's pair tables.
    grid->ComputeLineCollisions(mOutline, mPlacementContacts, true, true, nullptr, nullptr, nullptr);
    const bool touches = mPlacementContacts.count > 0;
    mPlacementContacts.SetSize(0, mPlacementContacts.capacity);
    return touches;
}

}  // namespace SLV
