#include "Fixtures.h"

#include <cstring>

#include "render/Mesh.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/VertexBuffer.h"

namespace SLV::test {

namespace {

enum class Mode
{
    Instant,
    Deferred,
    Threaded,
};

const ColorRGBA Red(255, 0, 0, 255);
const ColorRGBA Green(0, 255, 0, 255);
const ColorRGBA White(255, 255, 255, 255);
const ColorRGBA Blue(0, 0, 255, 255);
const ColorRGBA Yellow(255, 255, 0, 255);

class SceneTest : public RendererTest
{
protected:
    void ExpectScene(ColorRGBA triangle)
    {
        EXPECT_TRUE(ColorNear(ReadPixel(8, 8), triangle));
        EXPECT_TRUE(ColorNear(ReadPixel(20, 50), ClearColor));
        EXPECT_TRUE(ColorNear(ReadPixel(62, 62), ClearColor));
        // Quarters of the quad (36..60 x 4..60), bottom row first.
        EXPECT_TRUE(ColorNear(ReadPixel(41, 14), Green));
        EXPECT_TRUE(ColorNear(ReadPixel(54, 14), White));
        EXPECT_TRUE(ColorNear(ReadPixel(41, 50), Blue));
        EXPECT_TRUE(ColorNear(ReadPixel(54, 50), Yellow));
    }
};

class RendererModeTest : public SceneTest, public ::testing::WithParamInterface<Mode>
{
protected:
    void EnterMode(Mode mode)
    {
        switch (mode)
        {
        case Mode::Instant: mRenderer->Frames().SetInstantMode(true); break;
        case Mode::Deferred: mRenderer->Frames().SetInstantMode(false); break;
        case Mode::Threaded: mRenderer->Frames().StartThreadedMode(); break;
        }
    }
};

TEST_P(RendererModeTest, FrameDrawsColouredTriangleAndTexturedQuad)
{
    // Small buffers that must grow: the texture upload is bigger than one step.
    for (GLRenderCom& com : mRenderer->mComs)
    {
        com.mBuffer.SetSize(0, 32);
        com.mGrowStep = 32;
    }
    TestScene scene;
    scene.Create(*mRenderer);
    EnterMode(GetParam());
    const ColorRGBA colors[3] = {Red, {255, 128, 0, 255}, {200, 0, 200, 255}};
    for (const ColorRGBA& color : colors)
    {
        scene.Record(*mRenderer, color);
        mRenderer->Frames().EndFrame();
    }
    if (GetParam() == Mode::Threaded)
        TakeContext();
    ExpectScene(colors[2]);
}

std::string ModeName(const ::testing::TestParamInfo<Mode>& info)
{
    static const char* const names[] = {"Instant", "Deferred", "Threaded"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Modes, RendererModeTest, ::testing::Values(Mode::Instant, Mode::Deferred, Mode::Threaded),
                         ModeName);

// A long threaded run: every frame hands new mesh data over, uploads into the
// texture, and releases and replaces a mesh, while the render thread executes
// the frame before. Listed for ThreadSanitizer in tests/tsan.txt.
TEST_F(SceneTest, ThreadedFramesRunAlongsideRecording)
{
    TestScene scene;
    scene.Create(*mRenderer);
    mRenderer->Frames().StartThreadedMode();
    GLMeshHandle* extra = nullptr;
    for (int frame = 0; frame < 300; ++frame)
    {
        ColorRGBA color(uint8_t(frame), uint8_t(255 - frame % 256), 40, 255);
        scene.Record(*mRenderer, color);
        if (frame % 10 == 0)
            RecordUpload(*mRenderer->mCurrentCom, scene.mTexture, 4, 4, 4, QuarterPixels());
        // A short-lived mesh, drawn and then released in the same frame.
        if (extra)
            extra->mReleased = 1;
        extra = mRenderer->Records().CreateGLMesh();
        FillTriangle(extra->mMesh->mRecorded, {40.0f, 30.0f}, {44.0f, 30.0f}, {40.0f, 34.0f}, Green);
        mRenderer->Records().TouchMesh(extra->mMesh);
        mRenderer->mCurrentCom->BindMesh(extra->mMesh);
        mRenderer->mCurrentCom->DrawMesh(extra->mMesh, false);
        mRenderer->Frames().EndFrame();
    }
    TakeContext();
    ExpectScene(ColorRGBA(43, 212, 40, 255));
    // Two meshes of the scene, the last extra one, and the one released in
    // the last frame, which waits for the next frame end.
    EXPECT_EQ(mRenderer->Records().mGLMeshes.count, 4);
}

// Real meshes drawn through the renderer in threaded mode while their texture
// changes every frame (one texture, none, another): the render thread draws
// frame N from what frame N handed over while the main thread records frame
// N + 1 into the same meshes. Listed for ThreadSanitizer in tests/tsan.txt.
TEST_F(SceneTest, ThreadedMeshesWhoseTextureChangesDrawWhatWasHandedOver)
{
    PictureMan pictures;
    TextureMan textures;
    Texture* choices[3] = {textures.CreateTexture({4, 4}, false, true, 0), nullptr,
                           textures.CreateTexture({8, 8}, false, true, 0)};
    const int frames = 91;
    {
        Mesh meshes[3];
        mRenderer->Frames().StartThreadedMode();
        for (int frame = 0; frame < frames; ++frame)
        {
            GLRenderCom& com = *mRenderer->mCurrentCom;
            com.ResetState();
            com.SetViewport(0, 0, WindowSize, WindowSize);
            com.Clear(ClearColor);
            mRenderer->SetViewRect(RectF(0.0f, 0.0f, float(WindowSize), float(WindowSize)));
            for (int i = 0; i < 3; ++i)
            {
                Texture* texture = choices[(frame + i) % 3];
                if (texture)
                    mRenderer->UpdateTexture(texture);
                Mesh& mesh = meshes[i];
                mesh.BeginQuads(texture, 1);
                const RectF rect(20.0f * float(i), 0.0f, 20.0f * float(i) + 16.0f, 16.0f);
                mesh.AddQuad(rect, Green);
                mesh.mRanges.Add({rect, 0, 2, 0});
                mesh.ComputeBounds();
                EXPECT_TRUE(mRenderer->DrawMesh(&mesh)) << "frame " << frame << ", mesh " << i;
            }
            mRenderer->Frames().EndFrame();
        }
        TakeContext();
        for (int i = 0; i < 3; ++i)
        {
            Texture* last = choices[(frames - 1 + i) % 3];
            EXPECT_EQ(meshes[i].mGLMeshHandle->mMesh->mRecorded.mTexture, last ? last->mGLTexture : nullptr);
        }
        mRenderer->Frames().SetInstantMode(true);
    }
    for (Texture* texture : choices)
        if (texture)
            textures.ReleaseTexture(texture);
}

// A static or write-once mesh that grows moves to a range that holds it: the
// counts GL draws with never exceed what its ranges hold.
TEST_F(SceneTest, GrowingStaticAndWriteOnceMeshesGetRangesThatHoldThem)
{
    mRenderer->Frames().SetInstantMode(true);
    for (int32_t usage : {0, 2})
    {
        GLMeshHandle* handle = mRenderer->Records().CreateGLMesh();
        GLMesh* mesh = handle->mMesh;
        GLMeshState& state = mesh->mRecorded;
        for (int quads : {1, 50, 2000})
        {
            FillTriangle(state, {0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 4.0f}, Green);
            state.mUsage = usage;
            state.mPositions2D.SetSizeAligned(4 * quads, 4 * quads);
            state.mColors.SetSize(4 * quads, 4 * quads);
            for (int i = 0; i < 4 * quads; ++i)
            {
                state.mPositions2D.data[i] = VectorF(float(i % 4 == 1 || i % 4 == 2) * 4.0f, float(i % 4 >= 2) * 4.0f);
                state.mColors.data[i] = Green;
            }
            state.mQuadPatternCount = -1;
            state.SetQuadIndices(quads);
            mRenderer->mCurrentCom->BindMesh(mesh);
            mRenderer->mCurrentCom->DrawMesh(mesh, false);
            SCOPED_TRACE("usage " + std::to_string(usage) + ", quads " + std::to_string(quads));
            EXPECT_EQ(mesh->mVertexCount, 4 * quads);
            EXPECT_EQ(mesh->mIndexCount, 6 * quads);
            EXPECT_GE(mesh->mPositionSlot.mSize, mesh->mVertexCount * int32_t(sizeof(VectorF)));
            EXPECT_GE(mesh->mColorSlot.mSize, mesh->mVertexCount * int32_t(sizeof(ColorRGBA)));
            EXPECT_GE(mesh->mIndexSlot.mSize, mesh->mIndexCount * int32_t(sizeof(int32_t)));
        }
        handle->mReleased = 1;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A released texture made with its own depth-stencil texture: both GL
// textures go at the frame ends that delete it, and the records return to
// where they were.
TEST_F(SceneTest, ReleasedDepthTextureDeletesItsDepthStencilTexture)
{
    PictureMan pictures;
    TextureMan textures;
    mRenderer->Frames().SetInstantMode(false);
    const int32_t records = mRenderer->Records().mGLTextures.count;
    Texture* texture = textures.CreateTexture({16, 16}, false, true, 1);
    ASSERT_TRUE(mRenderer->UpdateTexture(texture));
    mRenderer->Frames().EndFrame();
    ASSERT_NE(texture->mGLTexture, nullptr);
    const GLuint names[2] = {texture->mGLTexture->mName, texture->mGLTexture->mDepthName};
    ASSERT_NE(names[1], 0u);
    EXPECT_TRUE(glIsTexture(names[0]));
    EXPECT_TRUE(glIsTexture(names[1]));

    textures.ReleaseTexture(texture);
    for (int frame = 0; frame < 3; ++frame)
        mRenderer->Frames().EndFrame();
    EXPECT_EQ(mRenderer->Records().mGLTextures.count, records);
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
}

// The texture and picture byte totals reach the statistics table at every frame end.
TEST_F(SceneTest, FrameEndWritesTheTextureAndPictureDataSizes)
{
    PictureMan pictures;
    TextureMan textures;
    StatItem* items = gSLVLogger->items;
    for (Mode mode : {Mode::Deferred, Mode::Threaded})
    {
        if (mode == Mode::Threaded)
            mRenderer->Frames().StartThreadedMode();
        else
            mRenderer->Frames().SetInstantMode(false);
        for (int32_t bytes : {4096, 0, 77})
        {
            textures.mMemoryTotal = bytes;
            pictures.mByteTotal = 2 * bytes + 1;
            mRenderer->Frames().EndFrame();
            EXPECT_EQ(items[172].Int(), bytes) << int(mode);
            EXPECT_EQ(items[173].Int(), 2 * bytes + 1) << int(mode);
        }
    }
    TakeContext();
}

// Vertical sync is asked of SDL when on and switched off for tests and benchmarks.
TEST_F(SceneTest, VerticalSyncFollowsTheSetting)
{
    TakeContext();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    // A display without swap control (the virtual one of the test runs) refuses both.
    mRenderer->Context().mVerticalSync = 1;
    if (mRenderer->Context().ApplyVerticalSync())
    {
        EXPECT_NE(SDL_GL_GetSwapInterval(), 0);
        mRenderer->Context().mVerticalSync = 0;
        EXPECT_TRUE(mRenderer->Context().ApplyVerticalSync());
        EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    }

    unsetenv("SLV_NO_VSYNC");
    EXPECT_EQ(Renderer().Context().mVerticalSync, 1);
    setenv("SLV_NO_VSYNC", "1", 1);
    EXPECT_EQ(Renderer().Context().mVerticalSync, 0);
    gRenderer = mRenderer.get();
}

TEST_F(SceneTest, ReleasedMeshIsDeletedAtTheFollowingFrameEnd)
{
    const int32_t vertexBuffers = VertexBufferStats::sCount[VertexBufferKind];
    TestScene scene;
    scene.Create(*mRenderer);
    GLMeshHandle* handle = mRenderer->Records().CreateGLMesh();
    GLMesh* mesh = handle->mMesh;
    mRenderer->Frames().StartThreadedMode();

    // Frame N draws the mesh and releases it.
    scene.Record(*mRenderer, Red);
    FillTriangle(mesh->mRecorded, {40.0f, 30.0f}, {50.0f, 30.0f}, {40.0f, 40.0f}, Green);
    mRenderer->Records().TouchMesh(mesh);
    mRenderer->mCurrentCom->BindMesh(mesh);
    mRenderer->mCurrentCom->DrawMesh(mesh, false);
    handle->mReleased = 1;
    mRenderer->Frames().EndFrame();

    // Frame N's buffer runs now and still points at the mesh: it must be alive.
    ASSERT_EQ(mRenderer->Records().mGLMeshes.count, 3);
    EXPECT_EQ(mRenderer->Records().mGLMeshes.data[2], mesh);
    EXPECT_EQ(mRenderer->Records().mMeshHandles.data[2], handle);

    // Frame N + 1: deleted at its end, its buffers freed by that frame's buffer.
    scene.Record(*mRenderer, Red);
    mRenderer->Frames().EndFrame();
    EXPECT_EQ(mRenderer->Records().mGLMeshes.count, 2);
    EXPECT_EQ(mRenderer->Records().mMeshHandles.count, 2);
    float job = 0.0f;
    int32_t stats[10] = {};
    EXPECT_TRUE(mRenderer->Frames().WaitForRenderJob(&job, nullptr, stats));
    EXPECT_GE(job, 0.0f);
    EXPECT_EQ(stats[0], VertexBufferStats::sCount[VertexBufferKind]);
    EXPECT_GT(stats[0], vertexBuffers);   // the scene keeps its buffers

    TakeContext();
    ExpectScene(Red);
    mRenderer.reset();
    EXPECT_EQ(VertexBufferStats::sCount[VertexBufferKind], vertexBuffers);
    EXPECT_EQ(VertexBufferStats::sCount[IndexBufferKind], 0);
}

}  // namespace

}  // namespace SLV::test
