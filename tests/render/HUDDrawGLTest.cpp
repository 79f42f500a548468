// The screen-space pieces over the world in a real window (run under Xvfb),
// read back: the players' crosshairs and bars in a whole world frame, and
// screen buttons at their highlight alphas.
#include <cstring>
#include <memory>
#include <vector>

#include "Fixtures.h"
#include "MeshFixtures.h"
#include "WorldFixtures.h"
#include "assembly/Assembly.h"
#include "common/GLDrawFixture.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "render/Texture.h"
#include "render/draw/WorldDraw.h"
#include "world/SceneCameras.h"
#include "world/SceneRuntime.h"
#include "world/ScreenButton.h"

namespace SLV::test {

namespace {

constexpr int Size = 160;
const ColorRGBA Black{0, 0, 0, 255};
const ColorRGBA Red{255, 0, 0, 255};
const ColorRGBA Green{0, 255, 0, 255};
const ColorRGBA Blue{0, 0, 255, 255};
const ColorRGBA Yellow{255, 255, 0, 255};

bool IsWhite(const ColorRGBA& c)
{
    return c.mRed > 200 && c.mGreen > 200 && c.mBlue > 200;
}

// The bar picture is a light grey that the bar's colour tints: full channels
// of the colour are bright, the others dark.
::testing::AssertionResult Tinted(const ColorRGBA& c, const ColorRGBA& tint)
{
    const uint8_t got[3] = {c.mRed, c.mGreen, c.mBlue};
    const uint8_t want[3] = {tint.mRed, tint.mGreen, tint.mBlue};
    for (int i = 0; i < 3; ++i)
        if (want[i] == 255 ? got[i] < 150 : got[i] > 40)
            return ::testing::AssertionFailure() << "got (" << int(c.mRed) << ", " << int(c.mGreen) << ", "
                                                 << int(c.mBlue) << ")";
    return ::testing::AssertionSuccess();
}

class ScreenDrawTest : public GLDrawFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenDrawing("screen draw test", VectorI(Size, Size),
                                {"Shaders", "Textures/UI", "Textures/Fonts/FontWhite32.png"}));
        mRenderer->Frames().SetInstantMode(true);
    }
    void TearDown() override
    {
        StopThreadedFrames();
        // Players unlink from their assemblies as the scene goes.
        mWorld.reset();
        mAssemblies.clear();
        CloseDrawing();
    }

    // The rows and columns of a window-sized picture, y up.
    std::vector<ColorRGBA> ReadFrame()
    {
        std::vector<ColorRGBA> pixels(size_t(Size) * Size);
        glFinish();
        glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static ColorRGBA At(const std::vector<ColorRGBA>& frame, int x, int y)
    {
        ColorRGBA c = frame[size_t(y) * Size + size_t(x)];
        c.mAlpha = 255;
        return c;
    }

    std::vector<std::unique_ptr<Assembly>> mAssemblies;
    std::unique_ptr<WorldFixture> mWorld;
};

// A dark world (a lit layer without lights) seen by a camera whose centre is
// the window's centre, and its players.
class ControllerHUDsTest : public ScreenDrawTest
{
protected:
    void SetUp() override
    {
        ScreenDrawTest::SetUp();
        if (HasFatalFailure())
            return;
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {3});
        mWorld->Frame().mRuntime.mDrawOptions.mLightingEnabled = true;
        mWorld->Frame().mRuntime.mDrawOptions.mDiscoveryEnabled = false;
        Camera& camera = mWorld->Frame().mCameras.mGameCamera;
        camera.SetViewportSize(VectorF(float(Size), float(Size)));
        camera.mZoom = 1.0f;
        camera.ComputeViewRect();
    }

    // A local player with a living assembly and one full bar in the colour,
    // 40 x 6 pixels centred at (120, 143), labelled "HP" above it.
    Controller* AddPlayer(const ColorRGBA& color)
    {
        Controller* c = mWorld->Frame().mRuntime.mControllers->AddController();
        c->mIsPlayer = true;
        c->mIsOnThisComputer = true;
        mAssemblies.push_back(std::make_unique<Assembly>());
        c->mAssemblyLinked = mAssemblies.back().get();
        c->mAssemblyLinked->mController = c;
        c->mAimPoint = mWorld->Frame().mCameras.mGameCamera.mPosition;
        UIBar* bar = c->AddUIBar();
        bar->mUseRelativePosition = false;
        bar->mPosition = VectorF(120.0f, 143.0f);
        bar->mSize = VectorF(40.0f, 6.0f);
        bar->mValue = 1.0f;
        bar->mColorBar = color;
        bar->mLabel = "HP";
        bar->mLabelPosition = VectorF(0.0f, 10.0f);
        return c;
    }
    void DrawFrame(bool cleanView)
    {
        FrameRequest request;
        request.mScene = &mWorld->Frame();
        request.mDrawSceneTexts = true;
        request.mCleanView = cleanView;
        mDraw->DrawFrame(request);
        mRenderer->Frames().SetInstantMode(true);
    }
    // White pixels of the crosshair's ring (radius 9 about the window's
    // centre, shifted by one pixel) and of its middle.
    static int RingPixels(const std::vector<ColorRGBA>& frame)
    {
        int count = 0;
        for (int y = 69; y <= 93; ++y)
            for (int x = 69; x <= 93; ++x)
                count += IsWhite(At(frame, x, y)) ? 1 : 0;
        return count;
    }
    static int MiddlePixels(const std::vector<ColorRGBA>& frame)
    {
        int count = 0;
        for (int y = 78; y <= 84; ++y)
            for (int x = 78; x <= 84; ++x)
                count += IsWhite(At(frame, x, y)) ? 1 : 0;
        return count;
    }
    static int LabelPixels(const std::vector<ColorRGBA>& frame, int shift)
    {
        int count = 0;
        for (int y = 149 - shift; y <= 158 - shift; ++y)
            for (int x = 110; x <= 130; ++x)
                count += IsWhite(At(frame, x, y)) ? 1 : 0;
        return count;
    }
};

// Four players in list order: the first aims with a pad, the second plays on
// another computer, the third with keyboard and mouse, and the fourth's
// assembly is dead, then a fifth local one. Only local living players show
// bars, each next one 30 pixels from the one before; only the pad shows a
// crosshair.
TEST_F(ControllerHUDsTest, LocalPlayersBarsLieThirtyPixelsApartAndOnlyAPadAims)
{
    Controller* pad = AddPlayer(Red);
    pad->mGameControllerID = 1;
    pad->mGameControllerType = 1;
    AddPlayer(Yellow)->mIsOnThisComputer = false;
    Controller* keys = AddPlayer(Green);
    keys->mHasKeyboardMouse = true;
    keys->mGameControllerType = 3;
    AddPlayer(Yellow)->mAssemblyLinked->mDead = true;
    AddPlayer(Blue);

    DrawFrame(false);
    const std::vector<ColorRGBA> frame = ReadFrame();
    for (const auto& [y, color] : {std::pair{143, Red}, std::pair{113, Green}, std::pair{83, Blue}})
    {
        SCOPED_TRACE(y);
        EXPECT_TRUE(Tinted(At(frame, 120, y), color));
        EXPECT_TRUE(ColorNear(At(frame, 120, y + 5), Black, 12));
        EXPECT_GT(LabelPixels(frame, 143 - y), 10);
    }
    EXPECT_TRUE(ColorNear(At(frame, 120, 53), Black, 12));
    EXPECT_GT(RingPixels(frame), 30);
    EXPECT_EQ(MiddlePixels(frame), 0);

    // A clean view keeps the crosshair and leaves the bars out.
    DrawFrame(true);
    const std::vector<ColorRGBA> clean = ReadFrame();
    EXPECT_TRUE(ColorNear(At(clean, 120, 143), Black, 12));
    EXPECT_EQ(LabelPixels(clean, 0), 0);
    EXPECT_GT(RingPixels(clean), 30);
}

TEST_F(ControllerHUDsTest, AHiddenBarShowsOnlyItsLabelAndAnEmptyLabelNothing)
{
    Controller* player = AddPlayer(Red);
    UIBar* bar = player->mUIBars.mBars.data[0];
    bar->mVisible = false;
    DrawFrame(false);
    std::vector<ColorRGBA> frame = ReadFrame();
    EXPECT_TRUE(ColorNear(At(frame, 120, 143), Black, 12));
    EXPECT_GT(LabelPixels(frame, 0), 10);

    bar->mVisible = true;
    bar->mLabel.clear();
    DrawFrame(false);
    frame = ReadFrame();
    EXPECT_TRUE(Tinted(At(frame, 120, 143), Red));
    EXPECT_EQ(LabelPixels(frame, 0), 0);
}

// Buttons drawn over a black window: a white picture whose vertex colour is
// blue, so a drawing with constant colour shows grey at the alpha and one
// without shows blue.
class ScreenButtonsTest : public ScreenDrawTest
{
protected:
    void SetUp() override
    {
        ScreenDrawTest::SetUp();
        if (HasFatalFailure())
            return;
        mWhite = mTextures->CreateTexture(VectorI(8, 8), false, true, 0);
        for (int32_t i = 0; i < mWhite->mRGBAPixels.count; ++i)
            std::memset(&mWhite->mRGBAPixels.data[i], 255, 4);
    }
    void TearDown() override
    {
        mButtons.reset();
        if (mWhite)
            mTextures->ReleaseTexture(mWhite);
        ScreenDrawTest::TearDown();
    }

    ScreenButton* AddButton(const RectF& rect)
    {
        ScreenButton* button = mButtons->AddNew();
        button->mPictureMesh.SetQuad(mWhite, rect, Blue, false, false);
        return button;
    }
    std::vector<ColorRGBA> Draw()
    {
        GLRenderCom& com = *mRenderer->mCurrentCom;
        com.ResetState();
        com.SetRenderTargetDefault();
        com.Clear(Black);
        mRenderer->SetViewport(VectorI(Size, Size));
        mRenderer->SetScreenView();
        mDraw->HUD().DrawScreenButtons(mButtons.get());
        return ReadFrame();
    }

    Texture* mWhite = nullptr;
    std::unique_ptr<ScreenButtonList> mButtons = std::make_unique<ScreenButtonList>();
};

TEST_F(ScreenButtonsTest, TheHighlightFadeSetsTheAlphaFrom195To255)
{
    struct Case
    {
        float fade;
        bool alwaysLit;
        ColorRGBA shown;
    };
    const Case cases[] = {
        {0.0f, false, ColorRGBA(195, 195, 195, 255)},   // constant white at 195 over black
        {0.5f, false, ColorRGBA(225, 225, 225, 255)},
        {0.0f, true, Blue},                              // 255: the vertex colours stay
        {1.0f, false, Blue},
    };
    ScreenButton* button = AddButton(RectF(40, 40, 120, 120));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fade + (c.alwaysLit ? 10.0f : 0.0f));
        button->mHighlightFade = c.fade;
        button->mAlwaysLit = c.alwaysLit;
        const std::vector<ColorRGBA> frame = Draw();
        EXPECT_TRUE(ColorNear(At(frame, 80, 80), c.shown, 3));
        EXPECT_TRUE(ColorNear(At(frame, 20, 80), Black, 3));
    }
}

TEST_F(ScreenButtonsTest, HiddenButtonsSliderFillsAndLabelsFollowTheirFlags)
{
    ScreenButton* hidden = AddButton(RectF(10, 10, 50, 50));
    hidden->mVisible = false;
    ScreenButton* slider = AddButton(RectF(60, 10, 150, 50));
    slider->mAlwaysLit = true;
    slider->mFillMesh.SetQuad(mWhite, RectF(60, 60, 100, 100), Green, false, false);
    ScreenButton* labelled = AddButton(RectF(10, 110, 50, 150));
    labelled->mAlwaysLit = true;
    ASSERT_TRUE(labelled->mLabelMesh.SetOutlinedText("", {}, ColorRGBA(), ColorRGBA()));
    labelled->mLabelMesh.AddOutlinedTextAt("OK", {60, 120}, 16, ColorRGBA(255, 255, 255, 255), Black);

    auto labelWhite = [&](const std::vector<ColorRGBA>& frame) {
        int count = 0;
        for (int y = 120; y < 136; ++y)
            for (int x = 60; x < 92; ++x)
                count += IsWhite(At(frame, x, y)) ? 1 : 0;
        return count;
    };

    std::vector<ColorRGBA> frame = Draw();
    EXPECT_TRUE(ColorNear(At(frame, 30, 30), Black, 3));
    EXPECT_TRUE(ColorNear(At(frame, 100, 30), Blue, 3));
    EXPECT_TRUE(ColorNear(At(frame, 80, 80), Black, 3));   // not a slider yet
    EXPECT_EQ(labelWhite(frame), 0);                       // not hovered

    slider->mSlider = true;
    labelled->mHovered = true;
    frame = Draw();
    EXPECT_TRUE(ColorNear(At(frame, 80, 80), Green, 3));
    EXPECT_GT(labelWhite(frame), 15);
}

}  // namespace

}  // namespace SLV::test
