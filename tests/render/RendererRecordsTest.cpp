// Bookkeeping of the GPU records on a renderer without a context: its
// buffers start in instant mode, and deleting records without GL objects
// calls no GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/Renderer.h"
#include "render/TextureMan.h"

namespace SLV::test {

namespace {

class RendererRecordsTest : public ::testing::Test
{
protected:
    std::vector<GLMesh*> Meshes() const
    {
        return std::vector<GLMesh*>(mRenderer.Records().mGLMeshes.data, mRenderer.Records().mGLMeshes.data + mRenderer.Records().mGLMeshes.count);
    }

    Renderer mRenderer;
};

TEST_F(RendererRecordsTest, ReleasedHandlesGoOneFrameEndAfterTheirCollection)
{
    std::vector<GLMeshHandle*> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(mRenderer.Records().CreateGLMesh());
    std::vector<GLMesh*> meshes = Meshes();

    for (int i : {0, 2, 5})
        handles[i]->mReleased = 1;
    mRenderer.Frames().EndFrame();
    EXPECT_EQ(Meshes(), meshes);

    // Released one frame later; the first three go now and shift its index.
    handles[4]->mReleased = 1;
    mRenderer.Frames().EndFrame();
    EXPECT_EQ(Meshes(), (std::vector<GLMesh*>{meshes[1], meshes[3], meshes[4]}));
    EXPECT_EQ(mRenderer.Records().mMeshHandles.count, 3);

    mRenderer.Frames().EndFrame();
    EXPECT_EQ(Meshes(), (std::vector<GLMesh*>{meshes[1], meshes[3]}));
    EXPECT_EQ(mRenderer.Records().mMeshHandles.data[0], handles[1]);
    EXPECT_EQ(mRenderer.Records().mMeshHandles.data[1], handles[3]);

    mRenderer.Frames().EndFrame();
    EXPECT_EQ(Meshes().size(), 2u);
}

TEST_F(RendererRecordsTest, ReleasedRenderTexturesGoOneFrameEndLater)
{
    RenderTexture* a = mRenderer.Records().CreateRenderTexture(VectorI(8, 8), 3, false);
    RenderTexture* b = mRenderer.Records().CreateRenderTexture(VectorI(8, 8), 1, true);
    EXPECT_EQ(a->mId, 1);
    EXPECT_EQ(b->mId, 2);
    a->mReleased = 1;
    mRenderer.Frames().EndFrame();
    EXPECT_EQ(mRenderer.Records().mRenderTextures.count, 2);
    mRenderer.Frames().EndFrame();
    ASSERT_EQ(mRenderer.Records().mRenderTextures.count, 1);
    EXPECT_EQ(mRenderer.Records().mRenderTextures.data[0], b);
    // Deleting at once keeps the record; one not in the list is ignored.
    RenderTexture stranger;
    mRenderer.Records().DeleteRenderTexture(&stranger);
    mRenderer.Records().DeleteRenderTexture(b);
    EXPECT_EQ(mRenderer.Records().mRenderTextures.count, 1);
}

TEST_F(RendererRecordsTest, TexturesLetGoOfGoOneFrameEndAfterTheirCollection)
{
    TextureMan textures;
    GLTexture* kept = mRenderer.Records().mGLTextures.AddNew();
    GLTexture* dropped = mRenderer.Records().mGLTextures.AddNew();
    textures.QueueGpuDeletion(dropped);
    mRenderer.Frames().EndFrame();
    EXPECT_EQ(mRenderer.Records().mGLTextures.count, 2);
    mRenderer.Frames().EndFrame();
    ASSERT_EQ(mRenderer.Records().mGLTextures.count, 1);
    EXPECT_EQ(mRenderer.Records().mGLTextures.data[0], kept);

    // Two takes before one deletion (as at teardown) keep both lots.
    GLTexture* first = mRenderer.Records().mGLTextures.AddNew();
    GLTexture* second = mRenderer.Records().mGLTextures.AddNew();
    textures.QueueGpuDeletion(first);
    mRenderer.Records().ReleaseAll();
    textures.QueueGpuDeletion(second);
    mRenderer.Records().CollectReleased();
    mRenderer.Records().DeleteCollected();
    mRenderer.Records().CollectReleased();
    mRenderer.Records().DeleteCollected();
    ASSERT_EQ(mRenderer.Records().mGLTextures.count, 1);
    EXPECT_EQ(mRenderer.Records().mGLTextures.data[0], kept);
}

TEST_F(RendererRecordsTest, TouchedMeshesHandOverOncePerFrame)
{
    GLMesh* mesh = mRenderer.Records().CreateGLMesh()->mMesh;
    GLMesh* idle = mRenderer.Records().CreateGLMesh()->mMesh;
    idle->mRecorded.mBlendMode = 4;
    mesh->mRecorded.mBlendMode = 5;
    mRenderer.Records().TouchMesh(mesh);
    mRenderer.Records().TouchMesh(mesh);
    EXPECT_EQ(mRenderer.Records().mTouchedMeshes.count, 1);
    mRenderer.Frames().EndFrame();
    EXPECT_EQ(mesh->mRender.mBlendMode, 5);
    EXPECT_EQ(idle->mRender.mBlendMode, 0);   // not drawn: not handed over
    EXPECT_EQ(mRenderer.Records().mTouchedMeshes.count, 0);
    EXPECT_EQ(mRenderer.Records().mFrameCounter, 1);

    mRenderer.Frames().SetInstantMode(true);
    mRenderer.Records().TouchMesh(idle);
    EXPECT_EQ(mRenderer.Records().mTouchedMeshes.count, 0);
}

TEST_F(RendererRecordsTest, ModeSwitches)
{
    EXPECT_FALSE(mRenderer.Frames().WaitForRenderJob(nullptr, nullptr, nullptr));   // nothing submitted yet
    mRenderer.Frames().StartThreadedMode();
    EXPECT_TRUE(mRenderer.Frames().mThreaded);
    EXPECT_FALSE(mRenderer.mComs[0].mInstant);
    mRenderer.Frames().SetInstantMode(true);
    EXPECT_TRUE(mRenderer.Frames().mInstant);
    EXPECT_FALSE(mRenderer.Frames().mThreaded);
    EXPECT_TRUE(mRenderer.mComs[1].mInstant);
    mRenderer.Frames().mPreferredThreaded = 0;
    mRenderer.Frames().mPreferredInstant = 0;
    mRenderer.Frames().ApplyPreferredMode();
    EXPECT_FALSE(mRenderer.Frames().mInstant);
    EXPECT_FALSE(mRenderer.mComs[0].mInstant);

    std::string text;
    mRenderer.Records().GetStatsText(text);
    EXPECT_TRUE(mRenderer.Frames().mInstant);   // the statistics leave it in instant mode
    EXPECT_EQ(text.rfind("RENDERER: \r\n\r\n command buffer 1: 20971520\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(" Meshes:\r\n  count: 0\r\n"), std::string::npos);
}

}  // namespace

}  // namespace SLV::test
