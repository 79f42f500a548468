/*
 * Sets a camera's targets or input by hand, advances it with Update and reads back the eased
 * values, the view rectangle and the point conversions. Each test builds its own cameras, so
 * nothing carries over between tests, but several expectations rest on the starting zoom of 1.28.
 * Targets and shakes go in before Update, which moves the live values towards them and refreshes
 * the look offset. JumpTo, SetOrientation and SetViewportSize take effect without an Update.
 */
#include "world/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace SLV;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

}  // namespace

TEST(CameraTest, UpdatesRunWholeMillisecondSubSteps)
{
    Camera camera;
    camera.mRelativeOffsetTarget = VectorF(1.0f, 0.0f);
    // 3.5 ms holds three whole sub-steps, which move the offset to 3 * 0.0005 = 0.0015. The
    // remaining half millisecond waits in mStepTime for the next call.
    camera.Update(0.0035f, 0.05f, 0, nullptr);
    EXPECT_NEAR(camera.mRelativeOffset.mX, 0.0015f, 1e-6f) << "three sub-steps of 0.0005";
    EXPECT_NEAR(camera.mStepTime, 0.0005f, 1e-6f);

    Camera still;
    still.mRelativeOffsetTarget = VectorF(1.0f, 0.0f);
    still.mZoomTarget = 3.0f;
    still.mOrientationTarget = 1.0f;
    // 0.9 ms is less than one sub-step, so each value keeps its start whatever its target.
    still.Update(0.0009f, 0.05f, 0, nullptr);
    EXPECT_EQ(still.mRelativeOffset, VectorF());
    EXPECT_EQ(still.mZoom, 1.28f);
    EXPECT_EQ(still.mOrientation, 0.0f);
    EXPECT_EQ(still.mPosition, VectorF());
}

TEST(CameraTest, ZoomTargetIsCappedOnlyWhileFollowing)
{
    for (int mode : {0, 1, 2})
    {
        Camera camera;
        camera.mZoomTarget = 150.0f;
        // One sub-step is enough for the cap. It changes the target itself, and only in mode 0;
        // the other two modes keep 150.
        camera.Update(0.001f, 0.05f, mode, nullptr);
        EXPECT_EQ(camera.mZoomTarget, mode == 0 ? 100.0f : 150.0f) << mode;
    }
}

TEST(CameraTest, OrientationTurnsTheShorterWayAndSnaps)
{
    Camera camera;
    camera.SetOrientation(6.2f);
    // Going up from 6.2 to 0.1 is about 0.18 through 2 pi, going down is 6.1.
    camera.mOrientationTarget = 0.1f;
    camera.Update(0.001f, 0.05f, 0, nullptr);
    EXPECT_GT(camera.mOrientation, 6.2f) << "upwards through 2 pi";
    // Two seconds in all. Easing alone would only come close to the target, so the exact
    // comparison below needs the final snap.
    for (int i = 0; i < 40; ++i)
        camera.Update(0.05f, 0.05f, 0, nullptr);
    EXPECT_EQ(camera.mOrientation, 0.1f) << "snaps once within 0.0001";

    // Current and target angle are both brought into 0 to 2 pi, so setting an angle starts no
    // turn. The start angle further down is kept as given.
    camera.SetOrientation(-Pi / 2);
    EXPECT_FLOAT_EQ(camera.mOrientation, 3 * Pi / 2);
    EXPECT_FLOAT_EQ(camera.mOrientationTarget, 3 * Pi / 2);
    camera.SetOrientationStart(-1.0f);
    EXPECT_EQ(camera.mOrientationStart, -1.0f);
}

TEST(CameraTest, LookOffsetShrinksWithZoom)
{
    struct Case
    {
        float zoom;
        float factor;
    };
    // The factor is 1 at the starting zoom, half at 0 and gone at 7. The row with 9 shows that it
    // stays at 0 and does not turn negative.
    for (const Case& c : {Case{1.28f, 1.0f}, Case{0.0f, 0.5f}, Case{7.0f, 0.0f}, Case{9.0f, 0.0f}})
    {
        Camera camera;
        camera.mViewRect = RectF(0.0f, 0.0f, 40.0f, 20.0f);
        // Live values equal their targets, so the sub-step eases nothing. Half the 40 wide view
        // times an offset of 1 gives the 20 below.
        camera.mZoom = camera.mZoomTarget = c.zoom;
        camera.mRelativeOffset = camera.mRelativeOffsetTarget = VectorF(1.0f, 0.0f);
        camera.Update(0.001f, 0.05f, 0, nullptr);
        EXPECT_NEAR(camera.mLookOffset.mX, -20.0f * c.factor, 1e-4f) << c.zoom;
    }
}

TEST(CameraTest, ShakesAddTheirOffsetUntilTheyRunOut)
{
    Camera camera;
    camera.AddShakingEntry(0.0f, 2.0f, false, 0.0f, 0);
    EXPECT_EQ(camera.GetShakeOffset(), VectorF(2.0f, 0.0f)) << "full amplitude until the next update";
    camera.AddShakingEntry(Pi / 2, 1.0f, true, 1.0f, 0);
    camera.Update(0.001f, 0.05f, 0, nullptr);
    ASSERT_EQ(camera.mShakes.count, 1) << "the shake of duration 0 is gone";
    EXPECT_EQ(camera.mShakes.data[0].mAmplitude, 1.0f);
    // One millisecond of a one second shake leaves 0.999 of it: 0.999 * 1.28 * cos(0.04) is about
    // 1.2777. The fade is applied on reading, as mAmplitude itself stays 1.
    EXPECT_NEAR(camera.GetShakeOffset().mY, (1.0f - 0.001f) * 1.28f * std::cos(0.04f), 1e-4f) << "scaled with zoom";
}

TEST(CameraTest, ControllerZoomIsClampedAndTimed)
{
    Camera camera;
    camera.mZoomTarget = 0.35f;
    CameraZoomInput wheelUp;
    wheelUp.mWheel = 1;
    // A time well past the limits asked about below, so the zoom has to reset it to pass.
    camera.mControllerZoomTimer.mTime = 5.0f;
    camera.UpdateControllerZoom(wheelUp, {.mKeysAndMouse = true, .mDeviceId = 0, .mAllowZoom = true});
    EXPECT_EQ(camera.mZoomTarget, 0.3f) << "the minimum, not 0.28";
    EXPECT_TRUE(camera.GetControllerZoomed_Now());
    // 0.4 s after the zoom is inside the half second; the next 0.2 s make it 0.6 and end it.
    camera.Update(0.4f, 0.05f, 0, nullptr);
    EXPECT_TRUE(camera.GetControllerZoomed_Within(0.5f));
    camera.Update(0.2f, 0.05f, 0, nullptr);
    EXPECT_FALSE(camera.GetControllerZoomed_Within(0.5f));

    camera.mZoomTarget = 0.35f;
    camera.UpdateControllerZoom(wheelUp,
                                {.mKeysAndMouse = true, .mDeviceId = 0, .mAllowZoom = true, .mFineZoom = true});
    EXPECT_FLOAT_EQ(camera.mZoomTarget, 0.28f) << "fine zoom goes down to 0.15";
    // The same wheel step would take 1.1 to 0.88, below the menu's limit.
    camera.mZoomTarget = 1.1f;
    camera.UpdateControllerZoom(wheelUp,
                                {.mKeysAndMouse = true, .mDeviceId = 0, .mAllowZoom = true, .mMenuScene = true});
    EXPECT_EQ(camera.mZoomTarget, 1.0f) << "menus stop at 1";
}

TEST(CameraTest, ViewRectAndConversions)
{
    Camera camera;
    camera.JumpTo(VectorF(10.0f, 5.0f));
    const VectorF size = camera.mViewRect.GetSize();
    EXPECT_NEAR(size.mX, 42.67f, 0.01f);
    EXPECT_NEAR(size.mY, 24.0f, 0.01f);
    EXPECT_NEAR(camera.GetEditorViewRect().GetSize().mX, 4 * size.mX, 0.01f);

    // With a turned camera the round trip also tests the rotation. The camera's own position stays
    // in the middle at any angle.
    camera.SetOrientation(0.7f);
    const VectorF middle = camera.GetRelativePointFromWorldPoint(VectorF(10.0f, 5.0f));
    EXPECT_NEAR(middle.mX, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.mY, 0.5f, 1e-5f);
    const VectorF world(13.0f, 2.0f);
    const VectorF back = camera.GetWorldPointFromRelativePoint(camera.GetRelativePointFromWorldPoint(world));
    EXPECT_NEAR(back.mX, world.mX, 1e-4f);
    EXPECT_NEAR(back.mY, world.mY, 1e-4f);
    // The vector call therefore includes the camera's position: (0.5, 0.5) comes back near (10, 5)
    // and not as zero.
    EXPECT_EQ(camera.GetWorldVectorFromRelativeVector(VectorF(0.5f, 0.5f)),
              camera.GetWorldPointFromRelativePoint(VectorF(0.5f, 0.5f)))
        << "scripts rely on the point conversion";

    // A viewport without area: an empty rectangle, no NaN, conversions pass points through.
    camera.SetViewportSize(VectorF(0.0f, 1080.0f));
    EXPECT_EQ(camera.mViewRect, RectF(VectorF(10.0f, 5.0f), VectorF(10.0f, 5.0f)));
    EXPECT_EQ(camera.GetRelativePointFromWorldPoint(world), world);
    // Runs a normal step on the empty view, to show that no division by its size gets into the
    // position or the look offset.
    camera.Update(0.01f, 0.05f, 0, nullptr);
    EXPECT_FALSE(std::isnan(camera.mPosition.mX) || std::isnan(camera.mLookOffset.mX));
}

TEST(CameraTest, EaseInOutAndTransitionFades)
{
    EXPECT_EQ(EaseInOut(0.0f), 0.0f);
    EXPECT_NEAR(EaseInOut(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseInOut(1.0f), 1.0f, 1e-6f);
    // At a quarter of the way the eased value is about 0.146, behind the linear 0.25.
    EXPECT_NEAR(EaseInOut(0.25f), (1.0f - std::cos(Pi * 0.25f)) / 2, 1e-6f);

    Camera camera;
    // Neither fade can be -1, so a result that was not written would show.
    float fadeIn = -1.0f, fadeOut = -1.0f;
    camera.GetTransitionFades(false, fadeIn, fadeOut);
    EXPECT_EQ(fadeOut, 1.0f);
    EXPECT_EQ(fadeIn, 0.0f);
    camera.mTransitionTimer.mTime = 0.8f;
    camera.GetTransitionFades(false, fadeIn, fadeOut);
    EXPECT_EQ(fadeOut, 0.0f);
    EXPECT_NEAR(fadeIn, 0.5f, 1e-5f);
    // With the timer unchanged the flag decides which fade carries the half: the fade in for
    // false, the fade out for true.
    camera.GetTransitionFades(true, fadeIn, fadeOut);
    EXPECT_NEAR(fadeOut, 0.5f, 1e-5f);
    EXPECT_EQ(fadeIn, 0.0f);
}
