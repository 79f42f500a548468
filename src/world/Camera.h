// A view of the world: centre, zoom and orientation, each with a current, a
// start and a target value. Updates move the current values towards the
// targets in fixed 1 ms sub-steps, so the motion is the same at any update
// rate; the time left over is carried to the next update.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/BasicArray.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Rect.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"

namespace SLV {

class Scene;
struct SceneLinks;

// The smooth 0..1 curve (1 - cos(pi t)) / 2.
float EaseInOut(float t);

// The world rectangle in view: 25 units across the geometric mean of the
// viewport's sides at zoom 1. A viewport of zero area gives an empty
// rectangle at position.
RectF ComputeViewRect(const VectorF& viewportSize, const VectorF& position, float zoom);
// Conversions between world points and 0..1 across a view (y upwards).
VectorF WorldToRelativePoint(const VectorF& point, const RectF& viewRect, const VectorF& position, const Angle& angle);
VectorF RelativeToWorldPoint(const VectorF& relative, const RectF& viewRect, const VectorF& position,
                             const Angle& angle);
VectorF RelativeToWorldVector(const VectorF& relative, const RectF& viewRect, const Angle& angle);
// Wraps into [0, 2 pi).
float WrapAngle(float a);

struct CameraShake
{
    // Oscillates along mAngle at 40 rad/s while the amplitude falls to 0 over the duration.
    VectorF GetOffset() const;

    float mAngle;
    float mAmplitude;
    bool mScaleWithZoom;
    Timer mTimer;  // limit = duration
    int32_t mKind;  // 0 for shakes added by scripts
};

// The zoom inputs of one player for UpdateControllerZoom, read by its caller.
struct CameraZoomInput
{
    bool mResetPressed = false;  // the chord "z" or keypad multiply alone, this frame
    int32_t mWheel = 0;          // the first mouse's wheel
    bool mZoomOutHeld = false;   // "-" or keypad minus
    bool mZoomInHeld = false;    // "=" or keypad plus
    bool mPadZoomIn = false;     // the game controller's "ZoomIn" action
    bool mPadZoomOut = false;    // its "ZoomOut" action
};

// Whose input a zoom reads and how near it may go.
struct CameraZoomRules
{
    // The keyboard and the first mouse are this player's.
    bool mKeysAndMouse = false;
    // The player's game controller, when above 0.
    int32_t mDeviceId = -1;
    bool mAllowZoom = false;
    // Down to 0.15 instead of 0.3 (1 in a menu scene).
    bool mFineZoom = false;
    bool mMenuScene = false;
};

class Camera
{
public:
    Camera();

    void Reset();
    // mode 0 follows the targets; 1 and 2 are the scene-transition modes
    // (2 blends into followed near the end).
    void Update(float dt, float zoomResponse, int32_t mode, const Camera* followed);
    // Zoom by player input: changes mZoomTarget only.
    void UpdateControllerZoom(const CameraZoomInput& input, const CameraZoomRules& rules);
    void ComputeViewRect() { mViewRect = SLV::ComputeViewRect(mViewportSize, mPosition, mZoom); }
    // The editor windows' rule: 100 units instead of 25.
    RectF GetEditorViewRect() const;
    void SetViewportSize(const VectorF& size);

    void JumpTo(const VectorF& point);
    void SetByCamera(const Camera& other);
    void LerpTo(const Camera& other, float t);
    VectorF GetShakeOffset() const;
    VectorF GetShakenPosition() const { return mPosition + GetShakeOffset(); }
    VectorF GetLookTarget() const { return mPositionTarget + mLookOffset; }
    void AddShakingEntry(float angle, float amplitude, bool scaleWithZoom, float duration, int32_t kind);
    void GetTransitionFades(bool reverse, float& fadeIn, float& fadeOut) const;
    // Appends "Camera, position: x, y".
    void GetDescription(std::string& text) const;

    // The script-facing setters and moves.
    void SetPosition(const VectorF& point, bool orient = true);
    void SetCurrentPosition(const VectorF& point);
    void MoveTo(const VectorF& point);
    void SetZoom(float zoom);
    void SetCurrentZoom(float zoom);
    void ZoomTo(float zoom);
    void SetOrientation(float a);
    void SetCurrentOrientation(float a);
    void SetOrientationTarget(float a) { mOrientationTarget = WrapAngle(a); }
    void SetOrientationStart(float a) { mOrientationStart = a; }
    void RotateTo(float a);
    VectorF GetRelativePointFromWorldPoint(const VectorF& p) const
    {
        return WorldToRelativePoint(p, mViewRect, mPosition, mOrientationAngle);
    }
    VectorF GetWorldPointFromRelativePoint(const VectorF& r) const
    {
        return RelativeToWorldPoint(r, mViewRect, mPosition, mOrientationAngle);
    }
    // Scripts rely on this being the point conversion.
    VectorF GetWorldVectorFromRelativeVector(const VectorF& r) const { return GetWorldPointFromRelativePoint(r); }
    RectF GetFocusArea() const { return SLV::ComputeViewRect(mViewportSize, mPosition, mZoom); }
    float GetTimeSinceControllerZoom() const { return mControllerZoomTimer.mTime; }
    bool GetControllerZoomed_Now() const { return mControllerZoomTimer.mTime <= 0.0f; }
    bool GetControllerZoomed_Within(float t) const { return t >= mControllerZoomTimer.mTime; }

    VectorF mPosition;
    float mZoom = 1.28f;
    float mOrientation = 0.0f;  // [0, 2 pi)
    Angle mOrientationAngle;
    Scene* mScene = nullptr;  // gives the gravity at a point; null for a player's camera
    const SceneLinks* mSceneLinks = nullptr;  // the scene's table it asks the gravity through
    VectorF mViewportSize{1920.0f, 1080.0f};
    RectF mViewRect;
    VectorF mTargetVelocity;
    VectorF mPositionTarget;
    VectorF mRelativeOffset;  // in half-view units
    VectorF mRelativeOffsetTarget;
    VectorF mLookOffset;
    float mZoomTarget = 1.28f;
    float mZoomSpeed = 0.0f;  // per sub-step
    float mOrientationTarget = 0.0f;
    Timer mControllerZoomTimer{.mTimeLimit = 100.0f, .mHasLimit = true};
    VectorF mPositionStart;
    float mZoomStart = 1.28f;
    float mOrientationStart = 0.0f;
    float mInfluence = 0.0f;
    float mInfluenceStart = 0.0f;
    float mInfluenceTarget = 1.0f;
    Timer mInfluenceTimer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    float mStepTime = 0.0f;  // update time not yet used by sub-steps
    Timer mTransitionTimer{.mTimeLimit = 1.0f, .mHasLimit = true};
    BasicArray<CameraShake> mShakes;
    VectorF mCopiedShakeOffset;
    // What scripts' references check: a player's camera dies with its player.
    ObjectSerial mSerial;

private:
    void SubStep(float zoomResponse, int32_t mode, const Camera* followed);
};

}  // namespace SLV
