// The pass measure: each pass of a frame gets the fragments, clears and draw
// calls between its mark and the next, on either way the commands run; a
// frame without a record to fill measures nothing.
#include "Fixtures.h"

#include <cstring>

#include "render/Texture.h"
#include "render/gl/FramePasses.h"

namespace SLV::test {

namespace {

class FramePassesTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mCom = mRenderer->mCurrentCom;
        mTexture.Create(VectorI(4, 4), false, 0);
        for (int32_t i = 0; i < mTexture.mRGBAPixels.count; ++i)
            std::memset(&mTexture.mRGBAPixels.data[i], 255, 4);
        mTexture.mGPUStale = 1;
        mRecord = mRenderer->Records().mGLTextures.AddNew();
        mRecord->mTexture = &mTexture;
        mQuad = mRenderer->Records().CreateGLMesh()->mMesh;
        mOffView = mRenderer->Records().CreateGLMesh()->mMesh;
        // A quarter of the 64 x 64 window, and a quad wholly beside it.
        FillQuad(mQuad->mRecorded, RectF(0.0f, 0.0f, 32.0f, 32.0f), mRecord);
        FillQuad(mOffView->mRecorded, RectF(100.0f, 0.0f, 132.0f, 32.0f), mRecord);
    }

    void Draw(GLMesh* mesh)
    {
        mCom->BindMesh(mesh);
        mCom->DrawMesh(mesh, false);
    }

    // Light map: one clear and one quad; layers: the quad twice and one off the view; nothing after the end.
    void RecordFrame()
    {
        mCom->UploadTexture(mRecord, false);
        mCom->ResetState();
        mCom->SetViewport(0, 0, WindowSize, WindowSize);
        mCom->SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
        mCom->BeginPass(FramePass::LightMap);
        mCom->Clear(ClearColor);
        Draw(mQuad);
        mCom->BeginPass(FramePass::Layers);
        Draw(mQuad);
        Draw(mQuad);
        Draw(mOffView);
        mCom->EndPasses();
        Draw(mQuad);
    }

    GLRenderCom* mCom = nullptr;
    Texture mTexture;
    GLTexture* mRecord = nullptr;
    GLMesh* mQuad = nullptr;
    GLMesh* mOffView = nullptr;
};

TEST_F(FramePassesTest, EachPassCountsItsOwnFragmentsClearsAndDraws)
{
    constexpr int64_t Window = int64_t(WindowSize) * WindowSize;
    constexpr int64_t Quad = 32 * 32;
    for (bool instant : {true, false})
    {
        mRenderer->Frames().SetInstantMode(instant);
        FramePassStats stats;
        stats.mTimed = instant;
        mCom->mPassStats = &stats;
        mCom->Empty();
        RecordFrame();
        if (!instant)
        {
            ASSERT_TRUE(mCom->ProcessBuffer());
        }
        mCom->mPassStats = nullptr;
        const char* way = instant ? "instant" : "recorded";
        const int light = int(FramePass::LightMap);
        const int layers = int(FramePass::Layers);
        EXPECT_EQ(stats.mClearedPixels[light], Window) << way;
        EXPECT_EQ(stats.mPixels[light], Quad) << way;
        EXPECT_EQ(stats.mDrawCalls[light], 1) << way;
        // The quad beside the view is a draw call that writes nothing.
        EXPECT_EQ(stats.mClearedPixels[layers], 0) << way;
        EXPECT_EQ(stats.mPixels[layers], 2 * Quad) << way;
        EXPECT_EQ(stats.mDrawCalls[layers], 3) << way;
        for (int i = 0; i < FramePassCount; ++i)
        {
            if (i == light || i == layers)
                continue;
            EXPECT_EQ(stats.mDrawCalls[i] + stats.mPixels[i], 0) << FramePassName(FramePass(i)) << ", " << way;
        }
        EXPECT_GE(stats.mMilliseconds[layers], 0.0) << way;
    }
}

TEST_F(FramePassesTest, WithoutARecordTheMarksChangeNothing)
{
    mRenderer->Frames().SetInstantMode(true);
    RecordFrame();
    EXPECT_EQ(mCom->mPass, -1);
    EXPECT_EQ(mCom->mPassQuery, 0u);
    EXPECT_TRUE(ColorNear(ReadPixel(16, 16), ColorRGBA(255, 255, 255, 255)));
    EXPECT_TRUE(ColorNear(ReadPixel(48, 48), ClearColor));
}

}  // namespace

}  // namespace SLV::test
