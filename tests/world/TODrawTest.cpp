// A terrain object's main mesh drawn by the renderer in a real window (run
// under Xvfb): where its picture is transparent the clear colour shows, where
// it is opaque the picture's colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "TOFixtures.h"
#include "common/HiddenGLWindow.h"
#include "common/ShippedData.h"
#include "foundation/ThreadPool.h"
#include "render/Renderer.h"
#include "render/gl/GLFunctions.h"
#include "world/TO.h"

namespace SLV::test {
namespace {

// Used for the window, the viewport and the frame read back, so a pixel read is a pixel drawn.
constexpr int Size = 64;
const ColorRGBA Clear{0, 0, 64, 255};

// Lets each colour channel differ by up to 8, so that rounding while drawing does not fail the
// test. Alpha is not compared.
bool Near(const ColorRGBA& a, const ColorRGBA& b)
{
    return std::abs(a.mRed - b.mRed) <= 8 && std::abs(a.mGreen - b.mGreen) <= 8 && std::abs(a.mBlue - b.mBlue) <= 8;
}

class TODrawTest : public TOTest
{
protected:
    // The order matters: the base class makes the logger and the texture managers first, and the
    // window must be open before the renderer can create its context on it.
    void SetUp() override
    {
        TOTest::SetUp();
        mPools = std::make_unique<ThreadPoolPair>();
        InstallShippedData({"Shaders"});
        ASSERT_TRUE(mGLWindow.Open("terrain object", Size, Size));
        mRenderer = std::make_unique<Renderer>();
        ASSERT_TRUE(mRenderer->Context().Create(mGLWindow.Window(), VectorI(Size, Size)));
        mRenderer->Frames().SetInstantMode(true);
    }

    void TearDown() override
    {
        // The object and the renderer go while the window still exists, since the renderer's
        // context was created on it. The managers of the base class outlive them both.
        mObject.reset();
        mRenderer.reset();
        mGLWindow.Close();
        mPools.reset();
        TOTest::TearDown();
    }

    std::unique_ptr<ThreadPoolPair> mPools;
    HiddenGLWindow mGLWindow;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<TO> mObject;
};

TEST_F(TODrawTest, TransparentPartsShowTheClearColourAndOpaquePartsThePicture)
{
    // 90 x 90: the left half opaque red, the right half clear but for one
    // corner pixel that keeps the picture's size.
    std::vector<uint8_t> pixels(size_t(90) * 90 * 4, 0);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            if (x < 45 || (x == 89 && y == 89))
            {
                // Four bytes per pixel, 90 pixels per row. Only red and alpha are written; green
                // and blue keep the 0 of the fill.
                uint8_t* p = &pixels[(size_t(y) * 90 + size_t(x)) * 4];
                p[0] = 220;
                p[3] = 255;
            }
    Write("half.png", WorldPng(90, 90, pixels));
    mObject = std::make_unique<TO>();
    mObject->mTextureFileName = Name("half.png");
    ASSERT_TRUE(mObject->SetTexture(mObject->ResolveTexturePath(), true));
    ASSERT_NE(mObject->mMainMesh.mTexture, nullptr);
    mRenderer->UpdateTexture(mObject->mMainMesh.mTexture);

    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.ResetState();
    com.SetRenderTargetDefault();
    com.SetViewport(0, 0, Size, Size);
    mRenderer->SetViewRect(RectF(0, 0, 2, 2));
    com.Clear(Clear);
    ASSERT_TRUE(mRenderer->DrawMesh(&mObject->mMainMesh));
    std::vector<ColorRGBA> frame(size_t(Size) * Size);
    // Waits until the drawing is done before the pixels are read.
    glFinish();
    glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // glReadPixels stores rows one after another from the bottom up, hence y * 64 + x. The checks
    // use the middle row, far from the opaque corner pixel.
    auto at = [&](int x, int y) { return frame[size_t(y) * Size + size_t(x)]; };
    // Columns 16 and 48 are a quarter and three quarters of the way across, so one falls in the
    // red half and the other in the transparent half.
    EXPECT_TRUE(Near(at(16, 32), ColorRGBA(220, 0, 0, 255))) << int(at(16, 32).mRed) << " " << int(at(16, 32).mBlue);
    EXPECT_TRUE(Near(at(48, 32), Clear)) << int(at(48, 32).mRed) << " " << int(at(48, 32).mBlue);
}

}  // namespace
}  // namespace SLV::test
