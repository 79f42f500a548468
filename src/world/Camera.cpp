/*
 * Moves a view of the world towards its targets and converts points between the world and the
 * view. Update ages the timers and shakes, runs SubStep for each whole millisecond and then
 * rebuilds mViewRect, which the conversions use. In mode 0 position, zoom and orientation ease
 * towards their own targets; in the transition modes the zoom leads, and the other two follow from
 * how far it has come between mZoomStart and mZoomTarget. MoveTo, ZoomTo and RotateTo therefore
 * record start values. Setters of the current position, zoom or viewport rebuild the rectangle
 * themselves.
 */
#include "world/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "physics/SceneLinks.h"

namespace SLV {

namespace {

constexpr float DegToRad = 0.017453292f;
constexpr float SubStepTime = 0.001f;

// The difference brought into [-pi, pi): the shorter way round.
float ShorterTurn(float d)
{
    // Centres the remainder on 0: 3 pi / 2 becomes -pi / 2. fmod keeps the sign of its input, so
    // -3 pi / 2 leaves this line unchanged and needs the extra turn to become pi / 2.
    d = std::fmod(d + Pi, TwoPi) - Pi;
    if (d < -Pi)
        d += TwoPi;
    return d;
}

float TimerFraction(const Timer& timer)
{
    // A timer without a positive limit counts as just begun, which also avoids a division by zero.
    if (timer.mTimeLimit <= 0.0f)
        return 0.0f;
    if (timer.mTime >= timer.mTimeLimit)
        return 1.0f;
    return timer.mTime / timer.mTimeLimit;
}

float MoveTowards(float value, float target, float most)
{
    // Stops at the target instead of passing it, as long as most is not negative.
    if (value < target)
        return std::min(value + most, target);
    return std::max(value - most, target);
}

RectF ViewRectWithWidth(const VectorF& viewport, const VectorF& position, float zoom, float units)
{
    const float area = std::fabs(viewport.mX * viewport.mY);
    // A viewport without area has no view to scale: an empty rectangle at position.
    if (!(area > 0.0f))
        return RectF(position, position);
    // For 25 units and 1920 x 1080 pixels the root of the area is 1440, so the view at zoom 1 is
    // about 33.33 by 18.75 units. Views of equal zoom cover equal world area whatever their shape.
    const float f = units / std::sqrt(area) * 0.5f;
    const VectorF half(viewport.mX * f * zoom, viewport.mY * f * zoom);
    return RectF(position - half, position + half);
}

}  // namespace

float EaseInOut(float t)
{
    // Two quarter waves joined at 0.5: 0.25 gives about 0.146 and 0.75 gives 0.854. Past 1 the
    // curve turns down again, so t has to stay within 0..1.
    if (t < 0.5f)
        return (1.0f - std::cos(t * 2.0f * 90.0f * DegToRad)) * 0.5f;
    return 0.5f - (1.0f - std::sin((t - 0.5f) * 2.0f * 90.0f * DegToRad)) * 0.5f + 0.5f;
}

float WrapAngle(float a)
{
    a = std::fmod(a, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    return a;
}

RectF ComputeViewRect(const VectorF& viewportSize, const VectorF& position, float zoom)
{
    return ViewRectWithWidth(viewportSize, position, zoom, 25.0f);
}

VectorF WorldToRelativePoint(const VectorF& point, const RectF& viewRect, const VectorF& position, const Angle& angle)
{
    const VectorF size = viewRect.GetSize();
    if (size.mX == 0.0f || size.mY == 0.0f)
        return point;
    // The rectangle is not rotated, so the point is first turned about position by minus the
    // camera's angle and then measured from mP1.
    const VectorF d = point - position;
    const float c = angle.mCosAngle, s = angle.mSinAngle;
    const float x = c * d.mX + s * d.mY, y = c * d.mY - s * d.mX;
    return {(position.mX + x - viewRect.mP1.mX) / size.mX, (position.mY + y - viewRect.mP1.mY) / size.mY};
}

VectorF RelativeToWorldPoint(const VectorF& relative, const RectF& viewRect, const VectorF& position,
                             const Angle& angle)
{
    const VectorF size = viewRect.GetSize();
    // Undoes WorldToRelativePoint, so the scaling comes before the turn; the other order would
    // distort directions in a view that is not square.
    const VectorF d = viewRect.mP1 + VectorF(size.mX * relative.mX, size.mY * relative.mY) - position;
    const float c = angle.mCosAngle, s = angle.mSinAngle;
    return {c * d.mX - s * d.mY + position.mX, c * d.mY + s * d.mX + position.mY};
}

VectorF RelativeToWorldVector(const VectorF& relative, const RectF& viewRect, const Angle& angle)
{
    const VectorF size = viewRect.GetSize();
    // Neither mP1 nor position enters: (0.5, 0) is a displacement of half the view's width along
    // the camera's own x axis.
    const VectorF d(size.mX * relative.mX, size.mY * relative.mY);
    const float c = angle.mCosAngle, s = angle.mSinAngle;
    return {c * d.mX - s * d.mY, c * d.mY + s * d.mX};
}

VectorF CameraShake::GetOffset() const
{
    const float a = (1.0f - TimerFraction(mTimer)) * mAmplitude;
    return VectorF(a * std::cos(mAngle), a * std::sin(mAngle)) * std::cos(mTimer.mTime * 40.0f);
}

Camera::Camera() = default;

void Camera::Reset()
{
    // The view rectangle stays empty until the next ComputeViewRect; until then the look offset,
    // which scales with its size, is zero. Viewport, scene and controller zoom timer are kept.
    mPosition = mPositionStart = mPositionTarget = VectorF();
    mRelativeOffset = mRelativeOffsetTarget = mLookOffset = mTargetVelocity = mCopiedShakeOffset = VectorF();
    mZoom = mZoomStart = mZoomTarget = 1.28f;
    mZoomSpeed = mOrientation = mOrientationStart = mOrientationTarget = 0.0f;
    mOrientationAngle.SetZeroAngle();
    mInfluence = mInfluenceStart = 0.0f;
    mInfluenceTarget = 1.0f;
    mInfluenceTimer = Timer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    mTransitionTimer = Timer{.mTimeLimit = 1.0f, .mHasLimit = true};
    mStepTime = 0.0f;
    mShakes.SetSize(0, mShakes.capacity);
    mViewRect.SetZero();
}

void Camera::Update(float dt, float zoomResponse, int32_t mode, const Camera* followed)
{
    mTransitionTimer.Update(dt);
    // Runs from the back, so closing a gap moves only entries already handled.
    for (int i = mShakes.count - 1; i >= 0; --i)
    {
        Timer& timer = mShakes.data[i].mTimer;
        timer.Update(dt);
        if (!(timer.mTime < timer.mTimeLimit))
        {
            for (int j = i + 1; j < mShakes.count; ++j)
                mShakes.data[j - 1] = mShakes.data[j];
            --mShakes.count;
        }
    }
    mStepTime += dt;
    if (!mInfluenceTimer.mPaused && mInfluenceTimer.mTimeLimit > mInfluenceTimer.mTime)
    {
        mInfluenceTimer.Update(dt);
        mInfluence = mInfluenceStart + (mInfluenceTarget - mInfluenceStart) * EaseInOut(TimerFraction(mInfluenceTimer));
    }
    mControllerZoomTimer.Update(dt);
    // 16.7 ms give 16 sub-steps and carry about 0.7 ms. All of them see the view rectangle from
    // before the loop.
    while (mStepTime >= SubStepTime)
    {
        mStepTime -= SubStepTime;
        SubStep(zoomResponse, mode, followed);
    }
    ComputeViewRect();
}

void Camera::SubStep(float zoomResponse, int32_t mode, const Camera* followed)
{
    mRelativeOffset.mX = MoveTowards(mRelativeOffset.mX, mRelativeOffsetTarget.mX, 0.0005f);
    mRelativeOffset.mY = MoveTowards(mRelativeOffset.mY, mRelativeOffsetTarget.mY, 0.0005f);
    if (mode == 0 && mZoomTarget > 100.0f)
        mZoomTarget = 100.0f;

    const float T = mZoomTarget;
    if (T != mZoom)
    {
        // The speed grows with the distance left, up to 0.4 % of the zoom per sub-step. From rest
        // at 1.28 towards 2 with a response of 1, the first step is 0.72 * 0.005 = 0.0036, under
        // the limit of 0.00512.
        float& S = mZoomSpeed;
        float& Z = mZoom;
        S += (T - Z) * 0.005f * zoomResponse;
        float u = std::max(Z, 1.0f) * 0.004f;
        if (mode == 1 && mZoomStart > 25.0f)
            u *= 0.4f;
        S = std::clamp(S, -u, u);
        // Brakes once 60 more steps at this speed would pass the target. The floor of 0.03 % of
        // the target keeps the end from crawling, and the step never exceeds the distance left.
        if (S > 0.0f && T - Z < 60.0f * S)
        {
            S = std::max((T - Z) * 0.003f, T * 0.0003f);
            if (S > T - Z)
                S = T - Z;
        }
        else if (S < 0.0f && Z + 15.0f * S <= T)
        {
            // If the target has jumped above the zoom while the speed is still negative, this step
            // is positive and simply turns round; only a negative one gets the minimum pace.
            S = (T - Z) * 0.005f;
            if (S < 0.0f)
                S = std::min(T * -0.001f, S);
        }
        Z += S;
        if (std::fabs(T - Z) < T * 0.001f)
        {
            Z = T;
            S = 0.0f;
        }
    }

    if (mode == 0)
    {
        const VectorF size = mViewRect.GetSize();
        const float Z = mZoom;
        float k;
        // k is about 0.62 at zoom 0.3, 1 at 1.28, 0.5 at 4.14 and 0 from 7 on. The pieces meet at
        // their ends, so zooming causes no jump.
        if (Z <= 1.28f)
            k = Z * 0.390625f + 0.5f;
        else if (Z >= 7.0f)
            k = 0.0f;
        else
            k = std::max(0.0f, 1.0f - (Z - 1.28f) * 0.17482518f);
        const VectorF offset(-mRelativeOffset.mX * size.mX * 0.5f * k, -mRelativeOffset.mY * size.mY * 0.5f * k);
        const float c = mOrientationAngle.mCosAngle, s = mOrientationAngle.mSinAngle;
        mLookOffset = VectorF(c * offset.mX - s * offset.mY, c * offset.mY + s * offset.mX);

        const VectorF goal = mPositionTarget + mLookOffset;
        // Closes 0.5 % of the gap per millisecond. Beyond 2.5 units a second pull grows with the
        // target's speed; at 20 or more its factor is (L - 2.5) / L, which cuts the gap to 2.5 and
        // cannot pass the goal.
        mPosition += (goal - mPosition) * 0.005f;
        const float L = (goal - mPosition).GetLength();
        if (L > 2.5f)
        {
            const float catchUp = std::min(mTargetVelocity.GetLength(), 20.0f) * 0.05f * (L - 2.5f) / L;
            mPosition += (goal - mPosition) * catchUp;
        }

        const float d = ShorterTurn(mOrientationTarget - mOrientation);
        if (std::fabs(d) < 0.0001f)
            mOrientation = mOrientationTarget;
        else
            mOrientation = WrapAngle(mOrientation + d * 0.01f);
        mOrientationAngle.SetAngleToRadians(mOrientation);
        return;
    }

    // Progress is read from the zoom, so without a zoom change position and orientation stay as
    // they are; this also avoids dividing by zero below.
    const float Zs = mZoomStart;
    if (T == Zs)
        return;
    // v goes from 0 to 1. Out from 1 to 5, zoom 2 gives sqrt(1 / 4) = 0.5; in from 5 to 1 is the
    // same path played backwards, and zoom 2 gives 1 - 0.5.
    const float v = T > Zs ? std::sqrt(std::fabs(mZoom - Zs)) * (1.0f / std::sqrt(T - Zs))
                           : 1.0f - std::sqrt(std::fabs(mZoom - T)) * (1.0f / std::sqrt(Zs - T));
    const float dA = ShorterTurn(mOrientationTarget - mOrientationStart);
    const VectorF travel = mPositionTarget - mPositionStart;
    if (mode == 1)
    {
        // Mode 1 begins to turn at a tenth of the progress and to travel only at half; the factors
        // stretch what remains to 0..1.
        const float p = v < 0.5f ? 0.0f : (v - 0.5f) * 2.0f;
        const float q = v < 0.1f ? 0.0f : (v - 0.1f) * 1.1111112f;
        mPosition = mPositionStart + travel * EaseInOut(p);
        mOrientation = mOrientationStart + dA * EaseInOut(q);
    }
    else
    {
        const float q = v < 0.3f ? 0.0f : (v - 0.3f) * 1.4285715f;
        mPosition = mPositionStart + travel * EaseInOut(std::min(2.0f * v, 1.0f));
        mOrientation = mOrientationStart + dA * EaseInOut(q);
        if (v > 0.8f && followed)
        {
            // The blend is about 0.19 at v = 0.8 and 1 from 0.95, so the camera ends on the
            // followed one even if that moves. It starts from values just recomputed, so it does
            // not build up over sub-steps.
            const float t = 1.0f - std::cos(std::min((v - 0.7f) * 4.0f, 1.0f) * 90.0f * DegToRad);
            mPosition += (followed->mPosition - mPosition) * t;
            mOrientation += ShorterTurn(followed->mOrientation - mOrientation) * t;
        }
    }
    mOrientationAngle.SetAngleToRadians(mOrientation);
}

void Camera::UpdateControllerZoom(const CameraZoomInput& input, const CameraZoomRules& rules)
{
    // The factors are reciprocal pairs, 1.25 with 0.8 and 1.0204082 with 0.98, so a step out and a
    // step in cancel. Held inputs apply once per call, whatever time has passed.
    bool changed = false;
    if (rules.mKeysAndMouse && rules.mAllowZoom)
    {
        if (input.mResetPressed)
            mZoomTarget = 1.28f;  // not counted as a controller zoom
        if (input.mWheel < 0)
        {
            mZoomTarget *= 1.25f;
            changed = true;
        }
        else if (input.mWheel > 0)
        {
            mZoomTarget *= 0.8f;
            changed = true;
        }
        if (input.mZoomOutHeld)
        {
            mZoomTarget *= 1.0204082f;
            changed = true;
        }
        if (input.mZoomInHeld)
        {
            mZoomTarget *= 0.98f;
            changed = true;
        }
    }
    if (rules.mDeviceId > 0)
    {
        if (input.mPadZoomIn)
        {
            mZoomTarget *= 0.98f;
            changed = true;
        }
        if (input.mPadZoomOut)
        {
            mZoomTarget *= 1.0204082f;
            changed = true;
        }
    }
    // Fine zoom overrides the menu limit. The clamp runs without input too, so it also pulls in
    // targets set elsewhere.
    const float least = rules.mFineZoom ? 0.15f : (rules.mMenuScene ? 1.0f : 0.3f);
    mZoomTarget = mZoomTarget < least ? least : std::min(mZoomTarget, 100.0f);
    if (changed)
        mControllerZoomTimer.mTime = 0.0f;
}

RectF Camera::GetEditorViewRect() const
{
    return ViewRectWithWidth(mViewportSize, mPosition, mZoom, 100.0f);
}

void Camera::SetViewportSize(const VectorF& size)
{
    mViewportSize = size;
    ComputeViewRect();
}

void Camera::JumpTo(const VectorF& point)
{
    mPosition = mPositionStart = mPositionTarget = point;
    ComputeViewRect();
}

void Camera::SetByCamera(const Camera& other)
{
    mPosition = other.mPosition;
    mPositionTarget = other.mPositionTarget;
    mPositionStart = other.mPositionStart;
    mRelativeOffset = other.mRelativeOffset;
    mRelativeOffsetTarget = other.mRelativeOffsetTarget;
    mLookOffset = other.mLookOffset;
    mZoom = other.mZoom;
    mZoomTarget = other.mZoomTarget;
    mZoomStart = other.mZoomStart;
    mOrientation = other.mOrientation;
    mOrientationAngle = other.mOrientationAngle;
    mOrientationStart = other.mOrientationStart;
    mOrientationTarget = other.mOrientationTarget;
    // The other camera's shakes arrive as one summed offset, replaced on each call; this camera's
    // own shakes stay and add to it.
    mCopiedShakeOffset = other.GetShakeOffset();
    ComputeViewRect();
}

void Camera::LerpTo(const Camera& other, float t)
{
    auto lerp = [t](VectorF& v, const VectorF& o) { v += (o - v) * t; };
    lerp(mPosition, other.mPosition);
    lerp(mPositionTarget, other.mPositionTarget);
    lerp(mPositionStart, other.mPositionStart);
    lerp(mRelativeOffset, other.mRelativeOffset);
    lerp(mRelativeOffsetTarget, other.mRelativeOffsetTarget);
    lerp(mLookOffset, other.mLookOffset);
    mZoom += (other.mZoom - mZoom) * t;
    mZoomTarget += (other.mZoomTarget - mZoomTarget) * t;
    mZoomStart += (other.mZoomStart - mZoomStart) * t;
    mOrientation = WrapAngle(mOrientation + ShorterTurn(other.mOrientation - mOrientation) * t);
    mOrientationTarget = WrapAngle(mOrientationTarget + ShorterTurn(other.mOrientationTarget - mOrientationTarget) * t);
    mOrientationStart += ShorterTurn(other.mOrientationStart - mOrientationStart) * t;
    mOrientationAngle.SetAngleToRadians(mOrientation);
    ComputeViewRect();
}

VectorF Camera::GetShakeOffset() const
{
    VectorF offset = mCopiedShakeOffset;
    for (int i = mShakes.count - 1; i >= 0; --i)
    {
        const CameraShake& shake = mShakes.data[i];
        // The view's size grows with the zoom, so this factor keeps the shake equally large on
        // screen.
        offset += shake.mScaleWithZoom ? shake.GetOffset() * mZoom : shake.GetOffset();
    }
    return offset;
}

void Camera::AddShakingEntry(float angle, float amplitude, bool scaleWithZoom, float duration, int32_t kind)
{
    CameraShake shake{angle, amplitude, scaleWithZoom, Timer{.mTimeLimit = duration, .mHasLimit = duration > 0.0f},
                      kind};
    mShakes.Add(shake);
}

void Camera::GetTransitionFades(bool reverse, float& fadeIn, float& fadeOut) const
{
    // A fraction of 0.2 gives fadeOut 0.5, one of 0.8 gives fadeIn 0.5, and between 0.4 and 0.6
    // both are 0.
    float f = TimerFraction(mTransitionTimer);
    if (reverse)
        f = 1.0f - f;
    fadeOut = f <= 0.4f ? 1.0f - 2.5f * f : 0.0f;
    fadeIn = f >= 0.6f ? (f - 0.6f) * 2.5f : 0.0f;
}

void Camera::GetDescription(std::string& text) const
{
    text += "Camera, position: " + FloatToString(mPosition.mX, 8) + ", " + FloatToString(mPosition.mY, 8);
}

void Camera::SetPosition(const VectorF& point, bool orient)
{
    mPosition = mPositionStart = mPositionTarget = point;
    if (orient && mScene && mSceneLinks)
    {
        const VectorF g = mSceneLinks->gravityAtPoint(mScene, point);
        // Puts gravity at the bottom of the view: (0, -1) gives -pi / 2 + pi / 2 = 0.
        mOrientation = WrapAngle(std::atan2(g.mY, g.mX) + Pi * 0.5f);
        mOrientationAngle.SetAngleToRadians(mOrientation);
        mOrientationStart = mOrientationTarget = mOrientation;
    }
    ComputeViewRect();
}

void Camera::SetCurrentPosition(const VectorF& point)
{
    // Start and target stay, so mode 0 eases the view back towards the target.
    mPosition = point;
    ComputeViewRect();
}

void Camera::MoveTo(const VectorF& point)
{
    mPositionTarget = point;
    mPositionStart = mPosition;
}

void Camera::SetZoom(float zoom)
{
    mZoom = mZoomStart = mZoomTarget = zoom;
    ComputeViewRect();
}

void Camera::SetCurrentZoom(float zoom)
{
    mZoom = zoom;
    ComputeViewRect();
}

void Camera::ZoomTo(float zoom)
{
    mZoomStart = mZoom;
    mZoomTarget = zoom;
}

void Camera::SetOrientation(float a)
{
    // Comes first so that start and target copy the wrapped angle. The view rectangle is not
    // rotated and needs no rebuild.
    SetCurrentOrientation(a);
    mOrientationStart = mOrientationTarget = mOrientation;
}

void Camera::SetCurrentOrientation(float a)
{
    mOrientation = WrapAngle(a);
    mOrientationAngle.SetAngleToRadians(mOrientation);
}

void Camera::RotateTo(float a)
{
    mOrientationTarget = WrapAngle(a);
    mOrientationStart = mOrientation;
}

}  // namespace SLV
