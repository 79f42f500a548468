/*
 * Decides where the scene's cameras look. The game camera is placed from the cameras of the local
 * players, then pulled towards the world's centre at far zoom, and last blended with the script
 * camera, whose influence SetUseCamera sets up. The transition camera follows the game camera's
 * targets while a transition runs in. A separate query works out position, angle and zoom that fit
 * a set of assemblies on the screen without moving a camera. The working lists are members emptied
 * at each use, so their memory is kept between calls.
 */
#include "gameplay/SceneCameraFraming.h"

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/Pi.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "physics/MO.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

void AddUnique(BasicArray<Assembly*>& list, Assembly* a)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == a)
            return;
    list.Add(a);
}

}  // namespace

SceneCameraFraming::SceneCameraFraming(SceneCore& core, SceneCameras& cameras, SceneFields& fields)
    : mStep(StepOf(core)),
      mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mLists(ListsOf(core)),
      mCameras(cameras),
      mFields(fields)
{
}

Camera& SceneCameraFraming::CameraInUse() { return mCameras.GetFinalCamera(); }

void SceneCameraFraming::UpdateCameraFromControllers()
{
    Camera& g = mCameras.mGameCamera;
    const Camera& script = mCameras.mCamera;
    // At full influence the script camera replaces the players' view outright, and nothing below
    // is worked out.
    if (mCameras.mUseCamera && script.mInfluence == 1.0f)
    {
        g.SetByCamera(script);
        return;
    }
    mCameraWork.SetSize(0, mCameraWork.capacity);
    const ControllerList& list = *mRuntime.mControllers;
    const Controller* first = nullptr;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        const Controller* c = list.At(i);
        if (!c || !c->mIsPlayer || !c->mIsOnThisComputer)
            continue;
        if (c->mAssemblyLinked && c->mAssemblyLinked->mBeingConstructed)
            continue;
        // A player dead for 3 seconds or longer no longer holds the view, unless it is a menu
        // controller.
        if (!(c->mHowLongIsDead < 3.0f) && !c->mIsMenuController)
            continue;
        // The first player that qualifies counts even before its camera is placed; further ones
        // join only once theirs is, so an unplaced camera cannot drag the mean away. With no
        // player at all the game camera keeps its last place.
        if (!first)
            first = c;
        else if (!c->mCameraPlaced)
            continue;
        mCameraWork.Add(c->mCamera.mPosition);
    }
    if (mCameraWork.count == 1)
        g.SetByCamera(first->mCamera);
    else if (mCameraWork.count > 1)
    {
        VectorF m;
        for (int32_t i = 0; i < mCameraWork.count; ++i)
            m += mCameraWork.data[i];
        m = m * (1.0f / float(mCameraWork.count));
        // Start and target are set along with the position, so no earlier glide continues from the
        // old place.
        g.mPosition = g.mPositionStart = g.mPositionTarget = m;
        g.ComputeViewRect();
        float e = 1.0f;
        for (int32_t i = 0; i < mCameraWork.count; ++i)
            e = std::max(e, (mCameraWork.data[i] - m).GetLength());
        // Twice the largest distance from the mean, at least 1, is the span to show. Up to 25 the
        // zoom is 0.8, then it grows without a jump: a distance of 20 gives a span of 40 and 0.8 +
        // 15 * 0.06 = 1.7.
        const float z = 2.0f * e < 25.0f ? 0.8f : 0.8f + (2.0f * e - 25.0f) * 0.06f;
        // The zoom is only raised here, never lowered. A current zoom that is wide enough stays,
        // but a target below the need is lifted, so that the camera does not close in too far.
        if (z > g.mZoom)
        {
            g.mZoomStart = g.mZoom = g.mZoomTarget = z;
            g.ComputeViewRect();
        }
        if (z > g.mZoomTarget)
            g.mZoomTarget = z;
        const VectorF gravity = mLists.mWorldGrid.GetGravityAt(g.mPosition);
        // Turns the view so that gravity points down the screen: gravity along (0, -1) gives -90 +
        // 90 = 0 degrees.
        g.SetOrientation(std::atan2(gravity.mY, gravity.mX) + HalfPi);
    }
    if (mFields.mRadialGravity && g.mZoom > 10.0f && !mStep.mTransitionIn && !mStep.mTransitionOut)
    {
        // A far zoom slides the view onto the centre of a round world.
        const float x = (g.mZoom - 10.0f) * 0.011111111f * 1.2f;
        const float t = x > 1.0f ? 1.0f : EaseInOut(x);
        g.mPosition = g.mPositionStart = g.mPositionTarget = g.mPosition + (mFields.mGravityCenter - g.mPosition) * t;
        g.ComputeViewRect();
    }
    // The blend comes last, so that it starts from the finished player view. It needs a running
    // timer and some influence.
    if (script.mInfluenceTimer.mTimeLimit > script.mInfluenceTimer.mTime && script.mInfluence != 0.0f)
        g.LerpTo(script, script.mInfluence);
}

void SceneCameraFraming::SetUseCamera(bool use, bool smoothly)
{
    Camera& script = mCameras.mCamera;
    if (smoothly)
    {
        // Asking for the state already set does not restart the timer. A change made halfway
        // starts from the influence reached so far, so the view does not jump.
        if (mCameras.mUseCamera != use)
        {
            script.mInfluenceStart = script.mInfluence;
            script.mInfluenceTarget = use ? 1.0f : 0.0f;
            script.mInfluenceTimer = Timer{.mTime = 0.0f, .mTimeLimit = 0.5f, .mHasLimit = true};
        }
    }
    else
    {
        // The timer is set as already run out, so UpdateCameraFromControllers does not blend. The
        // influence of 1 then takes effect only if the camera is in use; when it is switched off,
        // the flag alone keeps it out.
        script.mInfluence = 1.0f;
        script.mInfluenceStart = 0.0f;
        script.mInfluenceTarget = 1.0f;
        script.mInfluenceTimer = Timer{.mTime = 0.5f, .mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    }
    mCameras.mUseCamera = use;
}

void SceneCameraFraming::UpdateEditCamera(float seconds)
{
    if (mMode.mEditMode)
        mCameras.mEditCamera.Update(seconds, 1.0f, 0, nullptr);
}

void SceneCameraFraming::UpdateTransitionCamera(int32_t steps)
{
    if (!mStep.mTransitionOut && !mStep.mTransitionIn)
        return;
    Camera& t = mCameras.mTransitionCamera;
    const Camera& g = mCameras.mGameCamera;
    // Each step advances by the fixed mDt, and on the way in the targets are taken from the game
    // camera. On the way out the camera keeps its own targets.
    for (int32_t i = 0; i < steps; ++i)
    {
        int32_t mode = 1;
        if (mStep.mTransitionIn)
        {
            t.mZoomTarget = g.mZoomTarget;
            t.mPositionTarget = g.mPositionTarget;
            t.SetOrientationTarget(g.mOrientationTarget);
            mode = 2;
        }
        t.Update(mStep.mDt, 1.0f, mode, &g);
    }
}

void SceneCameraFraming::GetCameraPositionByAssemblies(VectorF& position, VectorF& angleZoom,
                                                       const int32_t (&handles)[8])
{
    const Camera& k = CameraInUse();
    mAssemblies.SetSize(0, mAssemblies.capacity);
    // Negative and unknown handles are skipped and repeated ones count once. If none is left, the
    // answer is the view of the camera in use. The second result holds the angle in x and the zoom
    // in y.
    for (int32_t id : handles)
        if (Assembly* a = id >= 0 ? mLists.mAssemblies.GetByID(id) : nullptr)
            AddUnique(mAssemblies, a);
    if (mAssemblies.count == 0)
    {
        position = k.mPosition;
        angleZoom = VectorF(k.mOrientation, k.mZoom);
        return;
    }
    VectorF m;
    for (int32_t i = 0; i < mAssemblies.count; ++i)
        m += mAssemblies.data[i]->GetApproxPos();
    m = m * (1.0f / float(mAssemblies.count));
    const VectorF gravity = mLists.mWorldGrid.GetGravityAt(m);
    const float a = std::atan2(gravity.mY, gravity.mX) + HalfPi;
    const float u = std::sin(a), v = std::cos(a);

    // Only the assemblies asked for are expanded by their mount piles, so the count is fixed
    // before the list grows. The centre was taken earlier: piled-on assemblies widen the frame but
    // do not shift it.
    const int32_t listed = mAssemblies.count;
    for (int32_t i = 0; i < listed; ++i)
    {
        mAssemblies.data[i]->CollectMountPile(mGroup);
        for (int32_t g = 0; g < mGroup.count; ++g)
            AddUnique(mAssemblies, mGroup.data[g]);
    }

    // In the frame turned by a: along runs across the screen, across up it.
    float alongMin = 0.0f, alongMax = 0.0f, acrossMin = 0.0f, acrossMax = 0.0f;
    auto grow = [&](const VectorF& q) {
        const VectorF d = q - m;
        const float across = d.mY * v - d.mX * u;
        const float along = d.mX * v + d.mY * u;
        alongMin = std::min(alongMin, along);
        alongMax = std::max(alongMax, along);
        acrossMin = std::min(acrossMin, across);
        acrossMax = std::max(acrossMax, across);
    };
    for (int32_t i = 0; i < mAssemblies.count; ++i)
    {
        Assembly* assembly = mAssemblies.data[i];
        grow(assembly->GetApproxPos());
        for (int32_t j = 0; j < assembly->mMOs.count; ++j)
        {
            const BasicArray<VectorF>& outline = assembly->mMOs.data[j]->mOutline;
            for (int32_t p = 0; p < outline.count; ++p)
                grow(outline.data[p]);
        }
    }
    // The view is centred on m, so the farther side counts twice: an extent from -3 to 5 needs 10,
    // plus 0.2 of margin. The margin also keeps the division by h below from meeting zero.
    const float w = 2.0f * std::max(-alongMin, alongMax) + 0.2f;
    const float h = 2.0f * std::max(-acrossMin, acrossMax) + 0.2f;
    const float W = k.mViewportSize.mX, H = k.mViewportSize.mY;
    // Whichever side is tighter for the viewport's shape sets the zoom. At 1600 by 900, a frame of
    // 20.2 by 5.2 is wider than the screen's ratio, so the zoom is 0.04 * 20.2 * 0.75, about 0.61.
    // At equal ratios both formulas agree.
    const float zoom = std::fabs(w) / std::fabs(h) >= W / H ? 0.04f * std::fabs(w) * std::sqrt(H / W)
                                                             : 0.04f * std::fabs(h) * std::sqrt(W / H);
    position = m;
    // The floor of 0.3 keeps a tiny assembly from filling the screen.
    angleZoom = VectorF(a, std::max(zoom, 0.3f));
}

}  // namespace SLV
