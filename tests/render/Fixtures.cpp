/*
 * Builds the data and surroundings of the renderer tests. Mesh streams are written straight into a
 * mesh's recorded state, texture bytes are packed by hand into an upload command, and a test
 * fixture owns the logger, thread pools, window and renderer. A TestScene needs Create before
 * Record: Create makes the meshes and fills the quad, while Record refills the triangle for each
 * frame and sends the texture with the first frame only. RendererTest brings its parts up in order
 * and releases them in reverse.
 */
#include "Fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

// Searches the stored entries by substring in no regard to age, so a message left by an earlier
// step of the same test also matches. Without a logger the answer is false.
bool ErrorLogged(const std::string& text)
{
    if (!gSLVLogger)
        return false;
    for (const std::string& entry : gSLVLogger->errors.entries)
        if (entry.find(text) != std::string::npos)
            return true;
    return false;
}

void FillTriangle(GLMeshState& state, VectorF a, VectorF b, VectorF c, ColorRGBA color)
{
    state.mIs3D = 0;
    state.mPrimitive = 3;
    state.mPositions2D.SetSizeAligned(3, 3);
    state.mPositions2D.data[0] = a;
    state.mPositions2D.data[1] = b;
    state.mPositions2D.data[2] = c;
    state.mColors.SetSize(3, 3);
    for (int i = 0; i < 3; ++i)
        state.mColors.data[i] = color;
    state.mUVs.SetSizeAligned(0, 0);
    state.mTriangles.SetSize(1, 1);
    state.mTriangles.data[0] = {0, 1, 2};
    // A hand-over moves only the streams marked here. The emptied UVs are marked as well, or the
    // render side would keep the UVs of an earlier fill.
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamColors] = 1;
    state.mChanged[StreamUVs] = 1;
    state.mChanged[StreamTriangles] = 1;
}

void FillQuad(GLMeshState& state, const RectF& rect, GLTexture* texture)
{
    state.mIs3D = 0;
    state.mPrimitive = 3;
    state.mTexture = texture;
    state.mPositions2D.SetSizeAligned(4, 4);
    // The corners run round the rectangle, as the index pattern {0, 2, 3}, {0, 1, 2} needs to
    // cover it with two triangles. The scene's quad gives (36, 4), (60, 4), (60, 60), (36, 60).
    state.mPositions2D.data[0] = rect.mP1;
    state.mPositions2D.data[1] = {rect.mP2.mX, rect.mP1.mY};
    state.mPositions2D.data[2] = rect.mP2;
    state.mPositions2D.data[3] = {rect.mP1.mX, rect.mP2.mY};
    state.mUVs.SetSizeAligned(4, 4);
    state.mUVs.data[0] = {0.0f, 0.0f};
    state.mUVs.data[1] = {1.0f, 0.0f};
    state.mUVs.data[2] = {1.0f, 1.0f};
    state.mUVs.data[3] = {0.0f, 1.0f};
    state.mColors.SetSize(0, 0);
    // SetQuadIndices skips its work when the count is the one it made last; -1 matches no count,
    // so the indices are made anew and their stream is marked by that call.
    state.mQuadPatternCount = -1;
    state.SetQuadIndices(1);
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamUVs] = 1;
}

void RecordUpload(GLRenderCom& com, GLTexture* texture, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels)
{
    // Rounds a row up to a multiple of 4 bytes: 3 pixels of 3 channels take 9 bytes and become 12,
    // while 4 pixels of 4 channels stay at 16.
    const int row = (width * channels + 3) / 4 * 4;
    const int n = row * height;
    uint8_t* p = com.AddCommand(RenderCommandType::UploadTexture, int32_t(sizeof(UploadTexturePayload)) + n);
    ASSERT_NE(p, nullptr);
    UploadTexturePayload payload{};
    payload.mTexture = texture;
    payload.mWidth = width;
    payload.mHeight = height;
    payload.mX1 = width;
    payload.mY1 = height;
    payload.mChannels = channels;
    payload.mByteCount = n;
    std::memcpy(p, &payload, sizeof(payload));
    // The source rows are tightly packed and the recorded rows are padded, so the two sides
    // advance by different amounts. The pixel vector must hold width * height * channels bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(p + sizeof(payload) + y * row, pixels.data() + y * width * channels, size_t(width * channels));
    // AddCommand only reserves space, so in instant mode the command is run here, once its payload
    // is complete.
    if (com.mInstant)
        com.ExecuteCommand(uint8_t(RenderCommandType::UploadTexture), p);
}

std::vector<uint8_t> QuarterPixels()
{
    const ColorRGBA quarters[2][2] = {{{0, 255, 0, 255}, {255, 255, 255, 255}},
                                      {{0, 0, 255, 255}, {255, 255, 0, 255}}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Halving the coordinates picks the quarter: pixel (3, 0) reads quarters[0][1], which
            // is white.
            const ColorRGBA& c = quarters[y / 2][x / 2];
            pixels.insert(pixels.end(), {c.mRed, c.mGreen, c.mBlue, c.mAlpha});
        }
    return pixels;
}

void TestScene::Create(Renderer& renderer)
{
    mTriangle = renderer.Records().CreateGLMesh();
    mQuad = renderer.Records().CreateGLMesh();
    mTexture = renderer.Records().mGLTextures.AddNew();
    FillQuad(mQuad->mMesh->mRecorded, RectF(36.0f, 4.0f, 60.0f, 60.0f), mTexture);
}

void TestScene::Record(Renderer& renderer, ColorRGBA triangleColor)
{
    GLRenderCom& com = *renderer.mCurrentCom;
    // The reset also forgets the last view. Without it, the same view as in the previous frame
    // would be left out of this frame's commands.
    com.ResetState();
    com.SetViewport(0, 0, WindowSize, WindowSize);
    com.SetView(RectF(0.0f, 0.0f, float(WindowSize), float(WindowSize)), 0.0f, 0.0f, 0.0f);
    com.Clear(ClearColor);

    GLMesh* triangle = mTriangle->mMesh;
    FillTriangle(triangle->mRecorded, {4.0f, 4.0f}, {28.0f, 4.0f}, {4.0f, 28.0f}, triangleColor);
    renderer.Records().TouchMesh(triangle);
    com.BindMesh(triangle);
    com.DrawMesh(triangle, false);

    // The upload comes before the quad's draw because commands run in the order they were
    // recorded.
    if (!mUploaded)
    {
        RecordUpload(com, mTexture, 4, 4, 4, QuarterPixels());
        mUploaded = true;
    }
    GLMesh* quad = mQuad->mMesh;
    renderer.Records().TouchMesh(quad);
    com.BindMesh(quad);
    com.DrawMesh(quad, false);
}

void RendererTest::SetUp()
{
    mLogger = std::make_unique<SLVLogger>();
    mPools = std::make_unique<ThreadPoolPair>();
    InstallShippedData({"Shaders"});
    // A failed assertion here skips the test body, but TearDown still runs, with mRenderer empty.
    ASSERT_TRUE(mGLWindow.Open("renderer test", WindowSize, WindowSize));
    mWindow = mGLWindow.Window();
    mRenderer = std::make_unique<Renderer>();
    mRenderer->Context().mVerticalSync = 0;
    ASSERT_TRUE(mRenderer->Context().Create(mWindow, VectorI(WindowSize, WindowSize)));
}

void RendererTest::TearDown()
{
    // The renderer goes while its window still exists, and the logger goes last so that it
    // outlives everything that may report to it.
    mRenderer.reset();
    mGLWindow.Close();
    mWindow = nullptr;
    mPools.reset();
    mLogger.reset();
}

ColorRGBA RendererTest::ReadPixel(int x, int y)
{
    // Starts at zero, so a read that fails yields transparent black. The context must be current
    // on the calling thread.
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return ColorRGBA(p[0], p[1], p[2], p[3]);
}

void RendererTest::TakeContext()
{
    mRenderer->Frames().SetInstantMode(true);
}

::testing::AssertionResult ColorNear(const ColorRGBA& actual, const ColorRGBA& expected, int tolerance)
{
    const int a[4] = {actual.mRed, actual.mGreen, actual.mBlue, actual.mAlpha};
    const int e[4] = {expected.mRed, expected.mGreen, expected.mBlue, expected.mAlpha};
    // A difference equal to the tolerance still passes: with 8, a channel of 247 matches 255 and
    // 246 does not.
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - e[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << "), expected (" << e[0]
                   << ", " << e[1] << ", " << e[2] << ", " << e[3] << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace SLV::test
