// The command handlers against a real context, in instant mode.
#include "Fixtures.h"

#include <cstring>

namespace SLV::test {

namespace {

// In instant mode a command has run by the time its recording call returns, so these tests can
// query GL or read a pixel straight after it, with no ProcessBuffer in between.
class GLHandlersTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mRenderer->Frames().SetInstantMode(true);
        mCom = mRenderer->mCurrentCom;
        // Comes after the switch to instant mode so that the reset is carried out in GL as well,
        // giving each test the same starting state.
        mCom->ResetState();
    }

    // The first value of a state; room for four, since the viewport and the
    // scissor box answer four.
    GLint Get(GLenum name)
    {
        GLint value[4] = {};
        glGetIntegerv(name, value);
        return value[0];
    }

    GLRenderCom* mCom = nullptr;
};

TEST_F(GLHandlersTest, BlendModeAfterResetReachesGL)
{
    // The reset pair is the reverse of mode 0, so the switch to mode 0 below is a real change that
    // the cache cannot swallow.
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_SRC_ALPHA);
    mCom->SetBlendMode(0);
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    // The cache skips the same pair: a change behind its back stays.
    glBlendFunc(GL_ONE, GL_ZERO);
    mCom->SetBlendMode(0);
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_ONE);
}

// A blend command between a bind and its draw wins; the mesh's own mode
// comes back at its next bind and draw.
TEST_F(GLHandlersTest, BlendCommandAfterTheBindWinsUntilTheNextBind)
{
    mCom->SetViewport(0, 0, WindowSize, WindowSize);
    mCom->SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
    GLMesh* mesh = mRenderer->Records().CreateGLMesh()->mMesh;
    // The triangle covers the half of the window where x + y is below 64, so the pixel at (5, 5)
    // lies well inside it.
    FillTriangle(mesh->mRecorded, {0.0f, 0.0f}, {64.0f, 0.0f}, {0.0f, 64.0f}, ColorRGBA(255, 0, 0, 255));
    mesh->mRecorded.mBlendMode = 0;

    mCom->Clear(ClearColor);
    mCom->BindMesh(mesh);
    mCom->SetBlendMode(2);   // one + one: the clear colour shows through
    mCom->DrawMesh(mesh, false);
    // Red (255, 0, 0) added to the clear colour (0, 0, 64) gives (255, 0, 64); the alpha sum is
    // clamped to 255.
    EXPECT_TRUE(ColorNear(ReadPixel(5, 5), ColorRGBA(255, 0, 64, 255)));
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_ONE);

    mCom->Clear(ClearColor);
    mCom->BindMesh(mesh);
    mCom->DrawMesh(mesh, false);
    // With the mesh's mode 0 and an alpha of 255, the source counts fully and the clear colour not
    // at all, so the blue is gone.
    EXPECT_TRUE(ColorNear(ReadPixel(5, 5), ColorRGBA(255, 0, 0, 255)));
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLHandlersTest, ViewRectangleIsOrderedFirst)
{
    mCom->SetView(RectF(10.0f, 20.0f, 110.0f, 70.0f), 0.3f, 0.0f, 0.0f);
    Matrix4x4 modelview = mCom->mModelview;
    Matrix4x4 projection = mCom->mProjection;
    // Without the reset, the second call could be dropped as a repeat of the same view, and the
    // matrices and payload checked below would be those of the first call.
    mCom->ResetState();
    mCom->SetView(RectF(110.0f, 70.0f, 10.0f, 20.0f), 0.3f, 0.0f, 0.0f);
    EXPECT_EQ(std::memcmp(modelview.m, mCom->mModelview.m, sizeof(modelview.m)), 0);
    EXPECT_EQ(std::memcmp(projection.m, mCom->mProjection.m, sizeof(projection.m)), 0);
    SetViewPayload stored;
    // The view was the last command recorded, so its payload ends at the write position. Instant
    // mode keeps commands in the buffer too, which is why it can be read back.
    std::memcpy(&stored, mCom->mBuffer.data + mCom->mWritePosition - sizeof(stored), sizeof(stored));
    EXPECT_EQ(stored.mX0, 10.0f);
    EXPECT_EQ(stored.mY1, 70.0f);
    // The ordered rectangle is 110 - 10 = 100 wide and 70 - 20 = 50 high, hence 2.
    EXPECT_FLOAT_EQ(mCom->mAspect, 2.0f);
}

TEST_F(GLHandlersTest, NearlyEqualAspectKeepsTheProjection)
{
    mCom->SetView(RectF(0.0f, 0.0f, 200.0f, 100.0f), 0.0f, 0.0f, 0.0f);
    mCom->UseProgram(ProgramStandardNoTexture);
    mCom->UploadMatrices();
    // Held by reference, so the checks below see the flags as each later SetView leaves them.
    const ShaderProgram& program = mCom->mPrograms.data[ProgramStandardNoTexture];
    EXPECT_TRUE(program.mProjectionUploaded);
    // The aspect moves from 2 to about 2.000001, which is too little to make the projection stale.
    // The rectangle itself is different, so the modelview has to be uploaded again.
    mCom->SetView(RectF(0.0f, 0.0f, 200.0001f, 100.0f), 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(program.mProjectionUploaded);
    EXPECT_FALSE(program.mModelviewUploaded);
    // An aspect of 3 is a real change and drops the uploaded projection.
    mCom->SetView(RectF(0.0f, 0.0f, 300.0f, 100.0f), 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(program.mProjectionUploaded);
}

TEST_F(GLHandlersTest, TransformAboutTheOriginIgnoresItsOffset)
{
    mCom->SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
    mCom->SetTransform(VectorF(0.0f, 0.0f), 0.5f, VectorF(7.0f, -3.0f));
    Matrix4x4 withOffset = mCom->mModelview;
    mCom->SetTransform(VectorF(0.0f, 0.0f), 0.5f, VectorF(0.0f, 0.0f));
    EXPECT_EQ(std::memcmp(withOffset.m, mCom->mModelview.m, sizeof(withOffset.m)), 0);
    // Element 10 is the third one on the diagonal, so the transform leaves z mirrored.
    EXPECT_EQ(mCom->mModelview.m[10], -1.0f);
    // The counter-check: a position off the origin has to change the matrix, which shows that the
    // equality above does not come from SetTransform doing nothing.
    mCom->SetTransform(VectorF(1.0f, 0.0f), 0.5f, VectorF(7.0f, -3.0f));
    EXPECT_NE(std::memcmp(withOffset.m, mCom->mModelview.m, sizeof(withOffset.m)), 0);
}

TEST_F(GLHandlersTest, MeshWithoutBuffersDrawsNothingButRangesUploadIndices)
{
    mCom->SetViewport(0, 0, WindowSize, WindowSize);
    mCom->SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
    mCom->Clear(ClearColor);
    GLMesh* mesh = mRenderer->Records().CreateGLMesh()->mMesh;
    FillTriangle(mesh->mRecorded, {0.0f, 0.0f}, {64.0f, 0.0f}, {0.0f, 64.0f}, ColorRGBA(255, 0, 0, 255));
    // With this usage a plain DrawMesh leaves the pixel at the clear colour and gives the mesh no
    // index buffer.
    mesh->mRecorded.mUsage = 3;
    mCom->BindMesh(mesh);
    mCom->DrawMesh(mesh, false);
    EXPECT_TRUE(ColorNear(ReadPixel(5, 5), ClearColor));
    EXPECT_EQ(mesh->mIndexSlot.mBuffer, nullptr);

    // Zeroed first, so the range starts at index 0 and takes in the 3 indices of the single
    // triangle.
    DrawMeshRangePayload range{};
    range.mPrimitive = 3;
    range.mIndexCount = 3;
    range.mMesh = mesh;
    mCom->RecordPayload(RenderCommandType::DrawMeshRange, &range, sizeof(range));
    // The range command makes the index buffer that DrawMesh did not, and counts indices rather
    // than triangles.
    EXPECT_NE(mesh->mIndexSlot.mBuffer, nullptr);
    EXPECT_EQ(mesh->mIndexCount, 3);
    // A range past the mesh's indices is not drawn.
    range.mFirstIndex = 3;
    mCom->RecordPayload(RenderCommandType::DrawMeshRange, &range, sizeof(range));
}

TEST_F(GLHandlersTest, ScissorAllZeroTurnsItOff)
{
    mCom->SetScissor(1, 2, 3, 4);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // GL answers x, y, width and height, so element 2 is the width.
    EXPECT_EQ(box[2], 3);
    mCom->SetScissor(0, 0, 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(GLHandlersTest, RenderTargetsFollowTheWindowSize)
{
    RenderTexture* main = mRenderer->Records().mMainRenderTexture;
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->mFramebuffer, 0u);
    EXPECT_EQ(main->mWidth, WindowSize);
    // Made with a size of its own, to be compared with the main render texture, which has to
    // follow the window.
    RenderTexture* fixed = mRenderer->Records().CreateRenderTexture(VectorI(16, 16), 1, false);

    // Drawing into a render texture and back.
    mCom->SetRenderTarget(1, fixed);
    EXPECT_EQ(Get(GL_FRAMEBUFFER_BINDING), GLint(fixed->mFramebuffer));
    mCom->SetRenderTargetDefault();
    // Compared with the stored default framebuffer, not with 0, since the default target need not
    // be framebuffer 0.
    EXPECT_EQ(Get(GL_FRAMEBUFFER_BINDING), GLint(mCom->mDefaultFramebuffer));

    mRenderer->Frames().mThreaded = 1;   // as if the main loop had started threaded mode
    EXPECT_TRUE(mRenderer->Context().Resize(VectorI(WindowSize, WindowSize)));
    EXPECT_TRUE(mRenderer->Frames().mInstant);
    // Asking for the size already in use succeeds without counting as a resize.
    EXPECT_FALSE(mRenderer->Context().mResized);

    // Width and height differ, so swapping them anywhere would show in the checks below.
    EXPECT_TRUE(mRenderer->Context().Resize(VectorI(32, 48)));
    EXPECT_TRUE(mRenderer->Context().mResized);
    EXPECT_EQ(main->mWidth, 32);
    EXPECT_EQ(main->mHeight, 48);
    EXPECT_EQ(fixed->mWidth, 16);
    // The second command buffer must learn the new size too, not just the one in use.
    EXPECT_EQ(mRenderer->mComs[1].mWidth, 32);
    // The resize must neither lose shader programs nor add them a second time.
    EXPECT_EQ(mRenderer->Shaders().mPrograms.count, ProgramCount);
    EXPECT_EQ(Get(GL_VIEWPORT), 0);
}

TEST_F(GLHandlersTest, StatisticsTextCountsTheRecords)
{
    TestScene scene;
    scene.Create(*mRenderer);
    // Recorded in instant mode, so the texture and the mesh buffers have been uploaded before the
    // text is made.
    scene.Record(*mRenderer, ColorRGBA(255, 0, 0, 255));
    std::string text;
    mRenderer->Records().GetStatsText(text);
    // A 4 x 4 RGBA texture without mipmaps.
    EXPECT_NE(text.find(" Textures:\r\n  count: 1\r\n  pixels: (gpu mem) 64\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Textures with draw buffer:\r\n  count: 1\r\n"), std::string::npos);
    // Triangle: 3 vertices with colours, 1 triangle; quad: 4 vertices with UVs, 2 triangles.
    EXPECT_NE(text.find("  count: 2\r\n"), std::string::npos);
    // A triangle vertex takes 12 bytes (position 8, colour 4) and a quad vertex 16 (position 8, UV
    // 8). Indices take 4 bytes each: 3 make 12 and 6 make 24. The sum is 36 + 12 + 64 + 24 = 136.
    EXPECT_NE(text.find("  buffers VBO (gpu mem): " + std::to_string(3 * 12 + 12 + 4 * 16 + 24) + "\r\n"),
              std::string::npos)
        << text;
}

}  // namespace

}  // namespace SLV::test
