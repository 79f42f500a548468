// The per-step input machinery of a player: script requests and pulses
// become the action bits of an update step, with tap, repeat and hold
// times, and the aim point is formed from aim buttons, a pad stick or the
// mouse, turned to the local up direction.
#include <cmath>
#include <cstring>

#include "foundation/Pi.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"

namespace SLV {

namespace {

bool HasActionBit(uint32_t word, int32_t bit) { return (word & ActionBit(bit)) != 0; }

void SetBit(uint32_t& word, int32_t bit, bool on)
{
    if (on)
        word |= ActionBit(bit);
    else
        word &= ~ActionBit(bit);
}

VectorF RotatedBy(const VectorF& v, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return VectorF(v.mX * c - v.mY * s, v.mX * s + v.mY * c);
}

float StickLength(const VectorF& v) { return std::sqrt(v.mX * v.mX + v.mY * v.mY); }

// p + v * 10 / |v|, or p + (10, 0) for a zero vector.
VectorF AtTen(const VectorF& p, const VectorF& v)
{
    const float l = StickLength(v);
    return l > 0.0f ? p + v * (10.0f / l) : p + VectorF(10.0f, 0.0f);
}

float HoldMinimum() { return gSLVOptions ? gSLVOptions->mHoldButtonTimeStart : 0.2f; }

// The bits scripts may press and release; Shield among them, so that the
// scripts' Shield buttons press Shield.
constexpr int32_t SimulatedBits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 24, 25};

}  // namespace

void Controller::ResetInput()
{
    mActions = mActionsPrevious = mActionsRepeat = mActionsTap = 0;
    mDeviceActions = mPulseActions = mForceReleaseActions = 0;
    mSimHeld = mSimPress = mSimRelease = 0;
    std::memset(mRepeatClock, 0, sizeof(mRepeatClock));
    std::memset(mHoldTime, 0, sizeof(mHoldTime));
    mAimPoint = mMoveVector = mDeviceAimPoint = mDeviceMoveVector = VectorF();
    mAimDirection = mStickAim = VectorF();
    mStickAimRamp = mAimTurn = 0.0f;
    mTool1HoldTime = mTool2HoldTime = 0.0f;
    mSchedule.SetSize(0, mSchedule.capacity < 32 ? 32 : mSchedule.capacity);
    mScheduleWait = 0.0f;
    mAimMode = 0;
}

// Only bits down in the latched word get a forced release. The device bits are cleared as well, or
// LatchInput would press them again after that one step. The result reads mActions, which stays
// unchanged until the next latch.
bool Controller::ReleaseAllActions()
{
    constexpr uint32_t Low26 = (1u << 26) - 1u;
    mForceReleaseActions |= mActions & Low26;
    mDeviceActions &= ~Low26;
    return HasActionBit(mActions, Action::Help);
}

// Runs at most one event per step. The step that uses up a wait runs no event: a wait of 0.05 s at
// 0.02 s steps takes three steps, and the next event runs in the fourth.
void Controller::RunSchedule(float dt)
{
    if (mScheduleWait > 0.0f)
    {
        mScheduleWait -= dt;
        return;
    }
    if (mSchedule.count == 0)
        return;
    const ScheduledButton event = mSchedule.data[0];
    std::memmove(static_cast<void*>(mSchedule.data), mSchedule.data + 1,
                 size_t(mSchedule.count - 1) * sizeof(ScheduledButton));
    --mSchedule.count;
    const int32_t bit = int32_t(uint32_t(event.mBit) & 31u);
    switch (event.mKind)
    {
    case 0:
        mScheduleWait = event.mWait;
        break;
    case 1:
    case 3:
        SetBit(mSimPress, bit, true);
        SetBit(mSimHeld, bit, true);
        mScheduleWait = 0.0f;
        // The count already includes the new slot here, so count - 1 older events move up and slot
        // 0 is free for the release.
        if (event.mKind == 3 && mSchedule.AppendSlot())
        {
            // The release runs in the next step, right behind the click.
            std::memmove(static_cast<void*>(mSchedule.data + 1), mSchedule.data,
                         size_t(mSchedule.count - 1) * sizeof(ScheduledButton));
            mSchedule.data[0] = ScheduledButton{2, bit, event.mWait};
        }
        break;
    case 2:
        SetBit(mSimRelease, bit, true);
        SetBit(mSimHeld, bit, false);
        mScheduleWait = 0.0f;
        break;
    default:
        break;
    }
}

// Must run before LatchInput, which clears the press and release words. A press and release
// requested in the same step still give a one-step press, since LatchInput serves the pulse first
// and the forced release a step later.
void Controller::ApplySimulatedButtons()
{
    for (int32_t bit : SimulatedBits)
    {
        if (HasActionBit(mSimPress, bit))
        {
            SetBit(mPulseActions, bit, true);
            SetBit(mDeviceActions, bit, true);
        }
        if (HasActionBit(mSimRelease, bit))
        {
            SetBit(mForceReleaseActions, bit, true);
            SetBit(mDeviceActions, bit, false);
        }
        // Tested last, so a bit that is still held wins over a release requested earlier in the
        // same step.
        if (HasActionBit(mSimHeld, bit))
            SetBit(mDeviceActions, bit, true);
    }
}

// Runs before LatchInput, so it measures the word latched in the step before.
void Controller::UpdateButtonTimes(float dt)
{
    const float holdMinimum = HoldMinimum();
    for (int32_t i = 0; i < 32; ++i)
    {
        if (HasActionBit(mActions, i))
        {
            SetBit(mActionsTap, i, false);
            mHoldTime[i] += dt;
            const float c = mRepeatClock[i];
            const float d = c + dt;
            mRepeatClock[i] = d;
            // The first repeat comes at 0.5 s, then one every 0.2 s. Going from 0.69 to 0.71 s,
            // the truncated values go from 0 to 1, so the bit repeats in that step.
            const bool repeat = c >= 0.5f ? std::trunc((c - 0.5f) * 5.0f) < std::trunc((d - 0.5f) * 5.0f) : d >= 0.5f;
            SetBit(mActionsRepeat, i, repeat);
        }
        else
        {
            // The hold time is still set in the first step that finds the bit up and is zeroed
            // right after, which makes a tap last one step.
            SetBit(mActionsTap, i, mHoldTime[i] > 0.0f && mHoldTime[i] < holdMinimum);
            mHoldTime[i] = mRepeatClock[i] = 0.0f;
            SetBit(mActionsRepeat, i, false);
        }
    }
}

// Buttons, mode and stick come from the input controller, while the turning state and the
// resulting point belong to this one. mAimDirection is kept relative to the local up and is turned
// by upAngle only when the point is formed.
void Controller::UpdateAim(const VectorF& p, float upAngle)
{
    const Controller& q = *GetInputController();
    switch (q.mAimMode)
    {
    case 0:
    {
        // With opposite buttons held, down wins over up and right over left.
        const float y = q.Btn(Action::AimDown) ? -1.0f : (q.Btn(Action::AimUp) ? 1.0f : 0.0f);
        const float x = q.Btn(Action::AimRight) ? 1.0f : (q.Btn(Action::AimLeft) ? -1.0f : 0.0f);
        if (x == 0.0f && y == 0.0f)
        {
            mAimTurn = 0.0f;
            mDeviceAimPoint = AtTen(p, RotatedBy(mAimDirection, upAngle));
            break;
        }
        VectorF d = mAimDirection;
        // Rotating a zero vector leaves it zero, so the turn needs a starting direction: towards
        // the last aim point, or +x when that point is p itself.
        if (d.IsZero())
        {
            const VectorF towards = mDeviceAimPoint - p;
            const float l = StickLength(towards);
            d = l > 0.0f ? towards * (1.0f / l) : VectorF(1.0f, 0.0f);
        }
        float delta = std::atan2(y, x) - std::atan2(d.mY, d.mX);
        delta = std::fmod(delta + Pi, TwoPi) - Pi;
        // fmod keeps the sign of its input, so a difference below -pi needs one more turn added.
        // From 135 to -135 degrees the difference is -270; it becomes +90, the short way round.
        if (delta < -Pi)
            delta += TwoPi;
        // The ramp grows per step, from 0.0021 in the first one up to 1, where each step covers 5%
        // of the angle left. A short press therefore makes a fine correction.
        mAimTurn = std::fmin((mAimTurn + 0.002f) * 1.05f, 1.0f);
        d = RotatedBy(d, std::fmax(mAimTurn, 0.0f) * delta * 0.05f);
        mAimDirection = d;
        mDeviceAimPoint = AtTen(p, RotatedBy(d, upAngle));
        break;
    }
    case 1:
        // The stick's length is kept, so a half-tilted stick aims 5 units away and a full one 10.
        mDeviceAimPoint = q.mIsMenuController ? p : p + RotatedBy(q.mStickAim * 10.0f, upAngle);
        break;
    case 2:
        // Under remote control the point is the other controller's latched one; otherwise
        // mDeviceAimPoint is left as it was written.
        if (&q != this)
            mDeviceAimPoint = q.mAimPoint;
        break;
    default:
        break;
    }
}

// For each bit a pending pulse comes before a forced release, and that before the device word.
// mActionsPrevious must be saved first, because press and release are the difference between the
// two words.
void Controller::LatchInput(float dt)
{
    mActionsPrevious = mActions;
    for (int32_t i = 0; i < 32; ++i)
    {
        if (HasActionBit(mPulseActions, i))
        {
            // A press of a bit that is down gets one step of release first.
            if (HasActionBit(mActionsPrevious, i))
                SetBit(mActions, i, false);
            else
            {
                SetBit(mPulseActions, i, false);
                SetBit(mActions, i, true);
            }
        }
        else if (HasActionBit(mForceReleaseActions, i))
        {
            // The release overrides the device word for one step; a device bit that is still set
            // presses again in the next.
            SetBit(mActions, i, false);
            SetBit(mForceReleaseActions, i, false);
        }
        else
            SetBit(mActions, i, HasActionBit(mDeviceActions, i));
    }
    mAimPoint = mDeviceAimPoint;
    mMoveVector = mDeviceMoveVector;
    const Controller& q = *GetInputController();
    // These reads need the new mActions, so they follow the loop. A press restarts the time, which
    // then counts dt in the same step and keeps its value after release.
    if (q.BtnPress(Action::Tool1))
        mTool1HoldTime = 0.0f;
    if (q.Btn(Action::Tool1))
        mTool1HoldTime += dt;
    if (q.BtnPress(Action::Tool2))
        mTool2HoldTime = 0.0f;
    if (q.Btn(Action::Tool2))
        mTool2HoldTime += dt;
    // The requests have been passed on by now, and left set they would pulse again in each step.
    // mSimHeld stays, as it carries a held script button.
    mSimPress = mSimRelease = 0;
}

void Controller::SelectStickAim()
{
    mAimMode = 1;
    if (mStickAim.IsZero())
        mStickAim.mX = 1.0f;
}

void Controller::SetStickAim(const VectorF& aim)
{
    if (!aim.IsZero())
    {
        if (mStickAim.IsZero())
            mStickAim.mX = 1.0f;
        mAimMode = 1;
    }
    // A zero aim is stored too but leaves the mode alone; in stick mode the aim point then falls
    // on the reference point.
    mStickAim = aim;
    // Makes the aim buttons take their starting direction from the aim point again.
    mAimDirection = VectorF();
}

// Reads this controller's own device word, before the latch. Up wins over down and left over
// right, and a diagonal has length 1.41 because it is not normalized.
VectorF Controller::GetDeviceMoveDirection() const
{
    VectorF m;
    m.mY = HasActionBit(mDeviceActions, Action::Up) ? 1.0f : (HasActionBit(mDeviceActions, Action::Down) ? -1.0f : 0.0f);
    m.mX = HasActionBit(mDeviceActions, Action::Left) ? -1.0f : (HasActionBit(mDeviceActions, Action::Right) ? 1.0f : 0.0f);
    return m;
}

bool Controller::Btn(int32_t bit) const { return HasActionBit(GetInputController()->mActions, bit); }

bool Controller::BtnPress(int32_t bit) const
{
    const Controller& q = *GetInputController();
    return HasActionBit(q.mActions, bit) && !HasActionBit(q.mActionsPrevious, bit);
}

bool Controller::BtnRelease(int32_t bit) const
{
    const Controller& q = *GetInputController();
    return !HasActionBit(q.mActions, bit) && HasActionBit(q.mActionsPrevious, bit);
}

bool Controller::BtnTap(int32_t bit) const { return HasActionBit(GetInputController()->mActionsTap, bit); }

bool Controller::BtnRepeat(int32_t bit) const { return HasActionBit(GetInputController()->mActionsRepeat, bit); }

// Stays true for as long as the hold lasts. BtnTap needs less than the same minimum, so one press
// does not count as both.
bool Controller::BtnHold(int32_t bit) const { return BtnHoldTime(bit) >= HoldMinimum(); }

float Controller::BtnHoldTime(int32_t bit) const { return GetInputController()->mHoldTime[uint32_t(bit) & 31u]; }

bool Controller::AnyButtonPressed() const
{
    const Controller& q = *GetInputController();
    return (q.mActions & ~q.mActionsPrevious & AnyButtonMask) != 0;
}

bool Controller::AnyButtonPressedExceptMovement() const
{
    const Controller& q = *GetInputController();
    return (q.mActions & ~q.mActionsPrevious & AnyButtonExceptMovementMask) != 0;
}

void Controller::SimBtnPress(int32_t bit)
{
    SetBit(mSimPress, bit, true);
    SetBit(mSimHeld, bit, true);
}

void Controller::SimBtnRelease(int32_t bit)
{
    SetBit(mSimRelease, bit, true);
    SetBit(mSimHeld, bit, false);
}

// Releases only what scripts hold; bits held by a device alone are untouched.
void Controller::SimBtnReleaseAllPressed()
{
    mSimRelease |= mSimHeld;
    mSimHeld = 0;
}

void Controller::SchedBtn(int32_t kind, int32_t bit) { mSchedule.Add(ScheduledButton{kind, bit, 0.0f}); }

void Controller::SchedWait(float seconds) { mSchedule.Add(ScheduledButton{0, 0, seconds}); }

// Drops the queue and the wait but not mSimHeld, so a button pressed by an earlier event stays
// down until it is released.
void Controller::SchedClear()
{
    mSchedule.SetSize(0, mSchedule.capacity);
    mScheduleWait = 0.0f;
}

}  // namespace SLV
