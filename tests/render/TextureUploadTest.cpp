/*
 * Checks how a texture's pixels get from memory into the command buffer and on to GL. The first
 * three tests switch instant mode off, so UploadTexture only writes a command, and LastUpload
 * takes the payload and pixels back out of the buffer. The GL tests switch instant mode on through
 * the renderer, so the calls reach GL at once and the result is read from the screen or from the
 * texture itself. The GLTexture record joins the two sides: it points at the Texture and holds the
 * GL name.
 */
#include "Fixtures.h"

#include <cstring>

#include "render/Texture.h"

namespace SLV::test {

namespace {

// Skips the 4 bytes that stand before the payload and copies the payload out of the raw bytes. The
// pixel pointer leads into the buffer itself and is no copy, so it must be used before com is
// emptied or written again.
UploadTexturePayload LastUpload(const GLRenderCom& com, const uint8_t** pixels = nullptr)
{
    // The test buffers hold just this one command.
    UploadTexturePayload payload;
    std::memcpy(&payload, com.mBuffer.data + 4, sizeof(payload));
    if (pixels)
        *pixels = com.mBuffer.data + 4 + sizeof(payload);
    return payload;
}

TEST(TextureUpload, RowsArePaddedToFourBytes)
{
    GLRenderCom com;
    com.mInstant = 0;
    Texture texture;
    // Five one-byte pixels a row are padded to 8, so three rows take 24 bytes and the whole
    // command 4 + 48 + 24 = 76. The values 1 to 15 let each byte tell which pixel it came from.
    texture.Create(VectorI(5, 3), true, 0);
    for (int i = 0; i < 15; ++i)
        texture.mBytePixels.data[i] = uint8_t(i + 1);
    GLTexture record;
    record.mTexture = &texture;
    com.UploadTexture(&record, false);

    ASSERT_EQ(com.mCommandCount, 1);
    const uint8_t* pixels = nullptr;
    UploadTexturePayload u = LastUpload(com, &pixels);
    EXPECT_EQ(u.mTexture, &record);
    EXPECT_EQ(u.mChannels, 1);
    EXPECT_EQ(u.mByteCount, 8 * 3);
    EXPECT_EQ(com.mWritePosition, 4 + 48 + 24);
    EXPECT_EQ(u.mCompress, 0);
    // Each row of five starts on its 8-byte boundary.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixels[y * 8 + x], uint8_t(y * 5 + x + 1)) << x << "," << y;
}

TEST(TextureUpload, EmptyDirtyRectangleUploadsTheWholeTexture)
{
    GLRenderCom com;
    com.mInstant = 0;
    Texture texture;
    texture.Create(VectorI(4, 4), false, 0);
    texture.mPaintable = 1;
    // Left and right are both 2, so the rectangle has no width although it is 4 high: it is empty
    // without being all zeros.
    texture.mDirtyRect = RectI(2, 0, 2, 4);
    GLTexture record;
    record.mTexture = &texture;
    com.UploadTexture(&record, true);
    UploadTexturePayload u = LastUpload(com);
    EXPECT_EQ(u.mX0, 0);
    EXPECT_EQ(u.mY0, 0);
    EXPECT_EQ(u.mX1, 4);
    EXPECT_EQ(u.mY1, 4);
    EXPECT_EQ(u.mMipmaps, 1);
    EXPECT_EQ(u.mByteCount, 64);
    EXPECT_EQ(texture.mDirtyRect, RectI());
}

TEST(TextureUpload, NothingIsRecordedWithoutPixels)
{
    GLRenderCom com;
    com.mInstant = 0;
    GLTexture orphan;
    com.UploadTexture(&orphan, false);
    com.UploadTexture(nullptr, false);
    Texture empty;   // neither dynamic nor loaded: no pixels to give
    empty.mGPUSize = VectorI(4, 4);
    GLTexture record;
    record.mTexture = &empty;
    com.UploadTexture(&record, false);
    EXPECT_EQ(com.mCommandCount, 0);
    EXPECT_EQ(com.mWritePosition, 0);
}

using TextureUploadGLTest = RendererTest;

TEST_F(TextureUploadGLTest, DynamicTextureDrawsInInstantMode)
{
    mRenderer->Frames().SetInstantMode(true);
    Texture texture;
    texture.Create(VectorI(4, 4), false, 0);
    std::vector<uint8_t> pixels = QuarterPixels();
    std::memcpy(texture.mRGBAPixels.data, pixels.data(), pixels.size());
    GLTexture* record = mRenderer->Records().mGLTextures.AddNew();
    record->mTexture = &texture;

    GLMesh* quad = mRenderer->Records().CreateGLMesh()->mMesh;
    FillQuad(quad->mRecorded, RectF(0.0f, 0.0f, 64.0f, 64.0f), record);
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.ResetState();
    com.SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
    com.UploadTexture(record, false);
    com.BindMesh(quad);
    com.DrawMesh(quad, false);
    EXPECT_EQ(texture.mGPUStale, 0);
    EXPECT_NE(record->mName, 0u);
    EXPECT_TRUE(ColorNear(ReadPixel(10, 10), ColorRGBA(0, 255, 0, 255)));
    EXPECT_TRUE(ColorNear(ReadPixel(54, 54), ColorRGBA(255, 255, 0, 255)));
}

TEST_F(TextureUploadGLTest, PartialUploadIntoANewTextureClearsTheRest)
{
    mRenderer->Frames().SetInstantMode(true);
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.ResetState();
    GLTexture record;
    const uint8_t patch[4] = {9, 8, 7, 6};   // one RGBA pixel
    ASSERT_TRUE(com.UploadTexturePixels(&record, 2, 2, RectI(1, 1, 2, 2), 4, patch, false, false));
    uint8_t read[16];
    // 0xEE occurs nowhere in the expected bytes, so the zeros found later must have come from GL
    // and not from this buffer.
    std::memset(read, 0xEE, sizeof(read));
    glBindTexture(GL_TEXTURE_2D, record.mName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
    const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6};
    EXPECT_EQ(std::memcmp(read, expected, 16), 0);
    EXPECT_EQ(record.mWrapS, 0);
    // Two channels are refused, even with a rectangle that covers the whole texture.
    EXPECT_FALSE(com.UploadTexturePixels(&record, 2, 2, RectI(0, 0, 2, 2), 2, patch, false, false));
    glDeleteTextures(1, &record.mName);
}

}  // namespace

}  // namespace SLV::test
