// Draws that cover with alpha 1 under a blend that keeps the source run with
// the blend off; anything that can let the background through keeps it on.
#include "Fixtures.h"

#include <cstring>

#include "render/Texture.h"

namespace SLV::test {

namespace {

class OpaqueDrawTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mRenderer->Frames().SetInstantMode(true);
        mCom = mRenderer->mCurrentCom;
        mTexture.Create(VectorI(4, 4), false, 0);
        mRecord = mRenderer->Records().mGLTextures.AddNew();
        mRecord->mTexture = &mTexture;
        mQuad = mRenderer->Records().CreateGLMesh()->mMesh;
        FillQuad(mQuad->mRecorded, RectF(0.0f, 0.0f, 64.0f, 64.0f), mRecord);
    }

    // A red texture whose every texel has this alpha.
    void UploadRed(uint8_t alpha)
    {
        const uint8_t texel[4] = {255, 0, 0, alpha};
        for (int32_t i = 0; i < mTexture.mRGBAPixels.count; ++i)
            std::memcpy(&mTexture.mRGBAPixels.data[i], texel, 4);
        mTexture.mGPUStale = 1;
        mCom->UploadTexture(mRecord, false);
    }

    void Draw()
    {
        mCom->ResetState();
        mCom->SetViewport(0, 0, WindowSize, WindowSize);
        mCom->SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
        mCom->Clear(ClearColor);
        mCom->BindMesh(mQuad);
        mCom->DrawMesh(mQuad, false);
    }

    GLRenderCom* mCom = nullptr;
    Texture mTexture;
    GLTexture* mRecord = nullptr;
    GLMesh* mQuad = nullptr;
};

TEST_F(OpaqueDrawTest, OnlyFullyOpaqueDrawsSkipTheBlend)
{
    struct Case
    {
        const char* mName;
        uint8_t mTexelAlpha;
        uint8_t mColorAlpha;
        bool mColorArray;
        int32_t mWrap;
        int mX;   // read at (mX, 32)
        ColorRGBA mExpected;
        bool mBlendOff;
    };
    // Red over the clear colour (0, 0, 64, 1) at alpha a gives (255 a, 0, 64 (1 - a), a a + 1 - a).
    const Case cases[] = {
        {"opaque", 255, 255, false, WrapClampToEdge, 32, ColorRGBA(255, 0, 0, 255), true},
        {"opaque colour array", 255, 255, true, WrapClampToEdge, 32, ColorRGBA(255, 0, 0, 255), true},
        {"translucent texels", 128, 255, false, WrapClampToEdge, 32, ColorRGBA(128, 0, 32, 191), false},
        {"translucent colour", 255, 128, false, WrapClampToEdge, 32, ColorRGBA(128, 0, 32, 191), false},
        {"translucent colour array", 255, 128, true, WrapClampToEdge, 32, ColorRGBA(128, 0, 32, 191), false},
        // The transparent border weighs 15/32 in the first column: alpha 17/32.
        {"border", 255, 255, false, WrapClampToBorder, 0, ColorRGBA(72, 0, 30, 191), false},
    };
    for (const Case& c : cases)
    {
        UploadRed(c.mTexelAlpha);
        GLMeshState& s = mQuad->mRecorded;
        s.mWrapS = c.mWrap;
        s.mColor = ColorRGBA(255, 255, 255, c.mColorArray ? 255 : c.mColorAlpha);
        s.mColors.SetSize(c.mColorArray ? 4 : 0, 4);
        for (int32_t i = 0; i < s.mColors.count; ++i)
            s.mColors.data[i] = ColorRGBA(255, 255, 255, c.mColorAlpha);
        s.mChanged[StreamColors] = 1;
        Draw();
        EXPECT_TRUE(ColorNear(ReadPixel(c.mX, 32), c.mExpected)) << c.mName;
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_FALSE, c.mBlendOff) << c.mName;
    }
}

// An opaque texture that gets a transparent texel in place blends again.
TEST_F(OpaqueDrawTest, TransparentTexelsUploadedInPlaceBlendAgain)
{
    UploadRed(255);
    Draw();
    ASSERT_FALSE(glIsEnabled(GL_BLEND));
    const uint8_t clearTexel[4] = {0, 0, 0, 0};
    ASSERT_TRUE(mCom->UploadTexturePixels(mRecord, 4, 4, RectI(0, 0, 1, 1), 4, clearTexel, false, false));
    Draw();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // The corner texel lets the clear colour through.
    EXPECT_TRUE(ColorNear(ReadPixel(0, 0), ClearColor));
    EXPECT_TRUE(ColorNear(ReadPixel(32, 32), ColorRGBA(255, 0, 0, 255)));
}

}  // namespace

}  // namespace SLV::test
