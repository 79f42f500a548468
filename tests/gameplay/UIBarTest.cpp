// A player's HUD bars: geometry of the bar, background and label, blinking,
// world positioning and ids, with the shipped pictures and font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/ShippedData.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/Camera.h"

namespace SLV {
namespace {

struct Span
{
    float left, right, bottom, top;
};

// Gives the bounds of a mesh's vertices, or only of those with the given colour. A vertex without
// a colour entry is then left out.
Span SpanOf(const Mesh& mesh, const ColorRGBA* only = nullptr)
{
    // Starts inside out so that the first vertex sets all four sides. If no vertex matches it
    // stays so, with left at 1e9 and right at -1e9, and fails any comparison with real pixels.
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (int32_t i = 0; i < mesh.mVertices.count; ++i)
    {
        if (only && !(i < mesh.mColors.count && mesh.mColors.data[i] == *only))
            continue;
        const VectorF& v = mesh.mVertices.data[i];
        s.left = std::min(s.left, v.mX);
        s.right = std::max(s.right, v.mX);
        s.bottom = std::min(s.bottom, v.mY);
        s.top = std::max(s.top, v.mY);
    }
    return s;
}

class UIBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::InstallShippedData({"Textures/UI", "Textures/Fonts/FontWhite32.png"});
        mCamera.mViewportSize = VectorF(1920.0f, 1080.0f);
        // The view is worked out from the viewport size, so this comes after the size is set.
        mCamera.ComputeViewRect();
    }

    SLVLogger mLogger;
    PictureMan mPictures;
    TextureMan mTextures;
    Camera mCamera;
    Controller mPlayer;
};

TEST_F(UIBarTest, TheBarFillsItsBackgroundInProportion)
{
    UIBar* bar = mPlayer.AddUIBar();
    ASSERT_NE(bar, nullptr);
    // The anchor is the middle of the viewport, (960, 540), and the background spans 50 by 10
    // pixels around it. A value of 0.5 fills 25 of the 50, up to 935 + 25 = 960; 2 is held to 1
    // and -1 to 0, which leaves no width.
    struct Case
    {
        float value;
        float right;
    } cases[] = {{0.5f, 960.0f}, {2.0f, 985.0f}, {-1.0f, 935.0f}, {1.0f, 985.0f}};
    for (const Case& c : cases)
    {
        bar->mValue = c.value;
        // The same bar is drawn for each value, so Draw has to replace its quads: if it added to
        // them, the fill for -1 would still reach the 985 of the case before.
        bar->Draw(&mCamera);
        ASSERT_NE(bar->mBGMesh.mTexture, nullptr);
        const Span bg = SpanOf(bar->mBGMesh);
        EXPECT_EQ(bg.left, 935.0f) << c.value;
        EXPECT_EQ(bg.right, 985.0f) << c.value;
        EXPECT_EQ(bg.bottom, 535.0f) << c.value;
        EXPECT_EQ(bg.top, 545.0f) << c.value;
        const Span fill = SpanOf(bar->mBarMesh);
        EXPECT_EQ(fill.left, 935.0f) << c.value;
        EXPECT_EQ(fill.right, c.right) << c.value;
    }
    bar->Draw(nullptr);  // no camera: nothing happens
}

TEST_F(UIBarTest, ACentredLabelStartsHalfItsWidthLeftOfTheAnchor)
{
    UIBar* bar = mPlayer.AddUIBar();
    bar->mLabel = "HP";
    // A colour of its own lets SpanOf measure the label's vertices apart from any others in the
    // mesh.
    bar->mLabelColor = ColorRGBA(10, 20, 30, 255);
    bar->mVisible = false;
    bar->Draw(&mCamera);
    EXPECT_EQ(bar->mBarMesh.mVertices.count, 0) << "a hidden bar builds no quads";
    const Span label = SpanOf(bar->mLabelMesh, &bar->mLabelColor);
    // The label starts 8 pixels left of the anchor at 960, so its text counts as 16 wide. It is
    // drawn even though the bar itself is hidden.
    EXPECT_EQ(label.left, 952.0f);
    EXPECT_EQ(label.bottom, 536.0f);
}

// The default period is 0.3 with the first 0.1 lit. Ninety steps of 0.01 cover three periods, so
// about 30 steps are lit; the margin of 3 allows one step of rounding in each period.
TEST_F(UIBarTest, ABlinkingBarIsLitForTheFirstPartOfEachPeriod)
{
    UIBar* bar = mPlayer.AddUIBar();
    bar->mBlinking = true;
    const float dt = 0.01f;
    int lit = 0;
    for (int step = 1; step <= 90; ++step)
    {
        mPlayer.mUIBars.UpdateBlinks(dt);
        const float t = std::fmod(float(step) * dt, 0.3f);
        // The checks keep 0.02 away from each switch, because summed float time may change the
        // light a step early or late.
        if (t > 0.02f && t < 0.08f)
        {
            EXPECT_TRUE(bar->mBlinkLighted) << step;
        }
        if (t > 0.12f && t < 0.28f)
        {
            EXPECT_FALSE(bar->mBlinkLighted) << step;
        }
        lit += bar->mBlinkLighted;
    }
    EXPECT_NEAR(lit, 30, 3);
    bar->SetBlinkingTimeLighted(0.5f);
    // The dark part keeps its length: 0.3 - 0.1 = 0.2 before, and 0.5 + 0.2 = 0.7 now.
    EXPECT_FLOAT_EQ(bar->mBlinkPeriod, 0.7f);
    bar->mBlinking = false;
    // Switching the blinking off takes effect at the next update, which puts out the light and
    // sets the timing back to 0.
    mPlayer.mUIBars.UpdateBlinks(dt);
    EXPECT_FALSE(bar->mBlinkLighted);
    EXPECT_EQ(bar->mBlinkingTiming, 0.0f);
}

TEST_F(UIBarTest, ABarInTheWorldFollowsTheCamera)
{
    UIBar* bar = mPlayer.AddUIBar();
    bar->mScreenPositioning = false;
    bar->mUseRelativePosition = false;
    bar->mPosition = VectorF(100.0f, 50.0f);
    mCamera.JumpTo(VectorF(100.0f, 50.0f));
    // Worked out again after each jump, so that the anchor is taken from the new view.
    mCamera.ComputeViewRect();
    const VectorF centred = bar->GetAnchor(mCamera);
    EXPECT_NEAR(centred.mX, 960.0f, 0.01f);
    EXPECT_NEAR(centred.mY, 540.0f, 0.01f);
    // The camera moves 10 to the right, so the bar, which stays in the world, appears left of the
    // centre.
    mCamera.JumpTo(VectorF(110.0f, 50.0f));
    mCamera.ComputeViewRect();
    EXPECT_LT(bar->GetAnchor(mCamera).mX, 960.0f);
    bar->mUseRelativePosition = true;
    bar->mRelativePos = VectorF(3.0f, 4.0f);
    const VectorF moved = bar->GetAnchor(mCamera);
    bar->mUseRelativePosition = false;
    EXPECT_EQ(moved, bar->GetAnchor(mCamera) + VectorF(3.0f, 4.0f)) << "a pixel offset";
}

TEST_F(UIBarTest, IdsAreNeverReused)
{
    UIBar* first = mPlayer.AddUIBar();
    UIBar* second = mPlayer.AddUIBar();
    EXPECT_EQ(second->mID, 1);
    EXPECT_TRUE(mPlayer.DeleteUIBar(first));
    EXPECT_FALSE(mPlayer.DeleteUIBar(first));
    EXPECT_FALSE(mPlayer.DeleteUIBar(nullptr));
    EXPECT_FALSE(mPlayer.DeleteUIBarByID(0));
    EXPECT_FALSE(mPlayer.DeleteUIBarByID(-3));
    EXPECT_EQ(mPlayer.GetUIBarByID(0), nullptr);
    UIBar* third = mPlayer.AddUIBar();
    // One bar is left at this point, so an ID taken from the count would be 1 and clash with
    // second; the ID comes from a number that only grows.
    EXPECT_EQ(third->mID, 2);
    EXPECT_EQ(mPlayer.GetUIBarByID(2), third);
    mPlayer.DeleteAllUIBars();
    EXPECT_EQ(mPlayer.GetUIBarByID(1), nullptr);
    EXPECT_EQ(mPlayer.mUIBars.mBars.count, 0);
}

}  // namespace
}  // namespace SLV
