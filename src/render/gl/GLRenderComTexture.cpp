// Texture uploads and render textures.
#include <climits>
#include <cstring>
#include <vector>

#include "foundation/SLVLogger.h"
#include "render/gl/ContentSerial.h"
#include "render/gl/GLFunctions.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// Bytes of a block of rows as GL reads them with the default 4-byte row alignment.
int64_t PaddedBytes(int32_t width, int32_t height, int32_t channels)
{
    // Rounds the row up to a multiple of 4: 5 texels of 3 channels are 15 bytes, (15 + 3) / 4 * 4
    // = 16. The 64-bit cast comes before the multiplication, so big sizes do not overflow.
    int64_t row = (int64_t(width) * channels + 3) / 4 * 4;
    return row * height;
}

// Whether every texel of the rectangle's rows (4-byte aligned) has alpha 255;
// GL gives three-channel texels alpha 1 and one-channel ones are alpha only.
bool TexelsOpaque(const uint8_t* pixels, const RectI& rect, int32_t channels)
{
    if (channels == 3)
        return true;
    if (channels != 4 || !pixels)
        return false;
    // Four-channel rows are multiples of 4 bytes already, so there is no padding and the texels
    // can be walked as one run.
    const int64_t count = int64_t(rect.mP2.mX - rect.mP1.mX) * (rect.mP2.mY - rect.mP1.mY);
    for (int64_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255)
            return false;
    return true;
}

}  // namespace

// Records an upload as one command: the payload struct, then the pixels of the rectangle in padded
// rows. DoUploadTexture carries it out, at once in instant mode. A null record or a record without
// a texture is ignored.
void GLRenderCom::UploadTexture(GLTexture* record, bool mipmaps)
{
    Texture* texture = record ? record->mTexture : nullptr;
    if (!texture)
        return;
    record->mContentSerial = NextContentSerial();
    const int32_t width = texture->mGPUSize.mX;
    const int32_t height = texture->mGPUSize.mY;
    RectI rect(0, 0, width, height);
    if (texture->mPaintable)
    {
        // A paintable texture sends just its dirty rectangle; an empty one means the whole
        // texture. Clearing it makes the next upload start from newer changes.
        const RectI& dirty = texture->mDirtyRect;
        if (dirty.mP1.mX < dirty.mP2.mX && dirty.mP1.mY < dirty.mP2.mY)
            rect = dirty;
        texture->mDirtyRect.SetZero();
    }
    const int32_t channels = texture->GetBytesPerPixel();
    const int64_t n = PaddedBytes(rect.mP2.mX - rect.mP1.mX, rect.mP2.mY - rect.mP1.mY, channels);
    // The width is tested by itself because two negative sides give a positive product: -2 by -2
    // with 4 channels gives rows of -4 and n = 8. The upper limit keeps struct plus pixels within
    // an int32_t.
    if (n <= 0 || rect.mP2.mX - rect.mP1.mX <= 0 || n > INT32_MAX - int64_t(sizeof(UploadTexturePayload)))
        return;

    const int32_t size = int32_t(sizeof(UploadTexturePayload) + n);
    uint8_t* p = AddCommand(RenderCommandType::UploadTexture, size);
    if (!p)
        return;
    // DXT5 stores blocks of 4 x 4 texels, so both sides must be multiples of 4: 64 x 32 qualifies,
    // 64 x 30 does not. Textures whose texels change (dynamic or paintable) stay uncompressed.
    const bool compress = !texture->mDynamic && !texture->mPaintable && !texture->mOneChannel && channels != 1 &&
                          width >= 4 && height >= 4 && width % 4 == 0 && height % 4 == 0 &&
                          texture->mUploadOption != 0;
    record->mCompressed = compress ? 1 : 0;
    UploadTexturePayload payload{};
    payload.mTexture = record;
    payload.mMipmaps = mipmaps ? 1 : 0;
    payload.mWidth = width;
    payload.mHeight = height;
    payload.mX0 = rect.mP1.mX;
    payload.mY0 = rect.mP1.mY;
    payload.mX1 = rect.mP2.mX;
    payload.mY1 = rect.mP2.mY;
    payload.mChannels = channels;
    payload.mCompress = compress ? 1 : 0;
    payload.mByteCount = int32_t(n);
    std::memcpy(p, &payload, sizeof(payload));
    if (!texture->GetPixels(p + sizeof(payload), rect))
    {
        // Without its pixels the upload would show whatever the buffer held: drop it.
        mBuffer.count -= RenderCommandHeaderSize + size;
        // Takes back header and payload. The three counters must step back together, or they would
        // disagree about where the next command starts.
        mWritePosition -= RenderCommandHeaderSize + size;
        --mCommandCount;
        return;
    }
    // A dynamic texture hands its rows over tightly packed; GL reads them 4-byte aligned.
    const int32_t tightRow = (rect.mP2.mX - rect.mP1.mX) * channels;
    // With 5 texels of 3 channels a tight row is 15 bytes and a padded one 16, so row 1 moves from
    // offset 15 to 16 and row 2 from 30 to 32. The space is there because n was counted with
    // padding.
    const int32_t paddedRow = (tightRow + 3) / 4 * 4;
    if (texture->mDynamic && tightRow != paddedRow)
    {
        uint8_t* pixels = p + sizeof(payload);
        // Runs from the last row up, since a moved row may cover the start of the one after it.
        // Row 0 is in place already, and memmove is needed because source and destination overlap.
        for (int32_t y = rect.mP2.mY - rect.mP1.mY - 1; y > 0; --y)
            std::memmove(pixels + y * paddedRow, pixels + y * tightRow, size_t(tightRow));
    }
    if (mInstant)
        DoUploadTexture(p);
}

// Makes new storage when the texture has no name yet or its size or channel count changed;
// otherwise it replaces just the rectangle. The texture is left bound, which DoUploadTexture needs
// for its mipmaps. The compress flag matters only when storage is made.
bool GLRenderCom::UploadTexturePixels(GLTexture* texture, int32_t width, int32_t height, const RectI& rect,
                                      int32_t channels, const uint8_t* pixels, bool mipmaps, bool compress)
{
    if (width <= 0 || height <= 0 || !texture)
        return false;
    GLenum format;
    switch (channels)
    {
    case 4: format = GL_RGBA; break;
    case 3: format = GL_RGB; break;
    case 1: format = GL_ALPHA; break;
    default: return false;
    }

    const bool whole = rect.mP1.mX == 0 && rect.mP1.mY == 0 && rect.mP2.mX == width && rect.mP2.mY == height;
    // Set when glTexImage2D has already done all there is to do; otherwise the rectangle still has
    // to go through glTexSubImage2D below.
    bool uploaded = false;
    // The name may stay bound while its texels change.
    mOpaqueTexture = 0;
    // What stays outside the rectangle: a new texture's zeros are transparent.
    bool kept = texture->mOpaque != 0;
    if (texture->mName == 0 || texture->mWidth != width || texture->mHeight != height ||
        texture->mChannels != channels)
    {
        kept = false;
        if (texture->mName == 0)
            glGenTextures(1, &texture->mName);
        texture->mWidth = width;
        texture->mHeight = height;
        texture->mChannels = channels;
        BindTextureWithBias(texture->mName, 0.0f);
        GLint internal = compress ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GLint(format);
        if (texture->mDepth)
        {
            glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
            if (texture->mDepthName == 0)
                glGenTextures(1, &texture->mDepthName);
            glBindTexture(GL_TEXTURE_2D, texture->mDepthName);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                         GL_UNSIGNED_INT_24_8, nullptr);
            // The depth texture took over the binding, so the colour texture is bound again for
            // the parameters set below.
            glBindTexture(GL_TEXTURE_2D, texture->mName);
            uploaded = true;
        }
        else if (!whole)
        {
            // Only a part was sent for new storage: the rest is defined as zeros first, then the
            // rectangle is written over them.
            std::vector<uint8_t> zeros(size_t(PaddedBytes(width, height, channels)), 0);
            glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, zeros.data());
        }
        else
        {
            glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
            uploaded = true;
        }
    }
    else
    {
        BindTextureWithBias(texture->mName, 0.0f);
    }
    if (!uploaded)
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.mP1.mX, rect.mP1.mY, rect.mP2.mX - rect.mP1.mX,
                        rect.mP2.mY - rect.mP1.mY, format, GL_UNSIGNED_BYTE, pixels);

    // A partial upload keeps the flag only if the texture was opaque before and the new texels are
    // too. Painting over the last transparent texel leaves it 0, because the texels outside the
    // rectangle are not looked at again.
    texture->mOpaque = !texture->mDepth && (whole || kept) && TexelsOpaque(pixels, rect, channels) ? 1 : 0;
    texture->mMipmapped = mipmaps ? 1 : 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    texture->mWrapS = 0;
    texture->mWrapT = 0;
    return true;
}

// Returns the payload's length with its pixels, also when the upload is skipped, so the length
// does not depend on the outcome. A negative byte count counts as 0.
int32_t GLRenderCom::DoUploadTexture(uint8_t* p)
{
    auto u = ReadPayload<UploadTexturePayload>(p);
    const int32_t size = int32_t(sizeof(UploadTexturePayload)) + (u.mByteCount > 0 ? u.mByteCount : 0);
    // GL reads exactly the rectangle's padded rows: never let it read past the payload.
    const bool inside = u.mX0 >= 0 && u.mY0 >= 0 && u.mX0 < u.mX1 && u.mY0 < u.mY1 && u.mX1 <= u.mWidth &&
                        u.mY1 <= u.mHeight;
    if (!inside || PaddedBytes(u.mX1 - u.mX0, u.mY1 - u.mY0, u.mChannels) > u.mByteCount)
        return size;
    RectI rect(u.mX0, u.mY0, u.mX1, u.mY1);
    UploadTexturePixels(u.mTexture, u.mWidth, u.mHeight, rect, u.mChannels, p + sizeof(UploadTexturePayload),
                        u.mMipmaps != 0, u.mCompress != 0);
    // Comes after the upload because the smaller levels are computed from level 0 of the bound
    // texture.
    if (u.mMipmaps && mGL->glGenerateMipmap)
        mGL->glGenerateMipmap(GL_TEXTURE_2D);
    return size;
}

// Makes the texture and, where frame buffers are available, a frame buffer around it, overwriting
// the names in the target without deleting them. DoRecreateRenderTexture therefore deletes the old
// ones first. An incomplete frame buffer is logged, and the target keeps it.
int32_t GLRenderCom::CreateRenderTexture(uint8_t* p)
{
    auto c = ReadPayload<RenderTexturePayload>(p);
    RenderTexture* target = c.mTarget;
    if (!target)
        return sizeof(RenderTexturePayload);
    // GL may hand out a freed name again, so a remembered opaque name must not carry over to the
    // new texture.
    mOpaqueTexture = 0;
    target->mFullCellsKnown = 0;
    glGenTextures(1, &target->mTexture);
    BindTextureWithBias(target->mTexture, 0.0f);
    if (c.mChannels == 1)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, c.mWidth, c.mHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    else if (c.mChannels == 4)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.mWidth, c.mHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, c.mWidth, c.mHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (FramebuffersReady())
    {
        mGL->glGenFramebuffers(1, &target->mFramebuffer);
        mGL->glBindFramebuffer(GL_FRAMEBUFFER, target->mFramebuffer);
        mGL->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->mTexture, 0);
        if (mGL->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            SLVLogger::Error("GLRenderCom::CreateRenderTexture frame buffer not created successfully");
        mGL->glBindFramebuffer(GL_FRAMEBUFFER, mDefaultFramebuffer);
    }
    target->mWidth = c.mWidth;
    target->mHeight = c.mHeight;
    target->mChannels = c.mChannels;
    return sizeof(RenderTexturePayload);
}

int32_t GLRenderCom::DoDeleteRenderTexture(uint8_t* p)
{
    auto d = ReadPayload<DeleteRenderTexturePayload>(p);
    // The names are forgotten before they are freed: GL can give the same number to a later
    // texture or frame buffer, which would then pass for the old one.
    if (mTarget && d.mFramebuffer == mTargetFramebuffer)
        mTarget = nullptr;
    if (FramebuffersReady())
        mGL->glDeleteFramebuffers(1, &d.mFramebuffer);
    if (d.mTexture == mBoundTexture)
        mBoundTexture = 0;
    if (d.mTexture == mOpaqueTexture)
        mOpaqueTexture = 0;
    glDeleteTextures(1, &d.mTexture);
    return sizeof(DeleteRenderTexturePayload);
}

int32_t GLRenderCom::DoRecreateRenderTexture(uint8_t* p)
{
    auto c = ReadPayload<RenderTexturePayload>(p);
    if (RenderTexture* target = c.mTarget)
    {
        // Runs the delete command on a payload built here from the target's current names, then
        // the create command on the original payload.
        DeleteRenderTexturePayload d{target->mTexture, target->mFramebuffer};
        DoDeleteRenderTexture(reinterpret_cast<uint8_t*>(&d));
        target->mTexture = 0;
        // Without frame buffer support CreateRenderTexture leaves this field alone, so the deleted
        // name has to be cleared here.
        target->mFramebuffer = 0;
        target->mReleased = 0;
    }
    CreateRenderTexture(p);
    return sizeof(RenderTexturePayload);
}

// Replaces the texels and the size of an existing target, keeping its texture name. Fails without
// touching GL on an empty size or a target that has no texture.
bool GLRenderCom::UploadOneChannel(RenderTexture* target, const VectorI& size, const uint8_t* bytes)
{
    if (size.mX <= 0 || size.mY <= 0 || !target || target->mTexture == 0)
        return false;
    BindTextureWithBias(target->mTexture, 0.0f);
    // The bytes come tightly packed, one per pixel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.mX, size.mY, 0, GL_RED, GL_UNSIGNED_BYTE, bytes);
    // The other uploads count on 4-byte rows (see PaddedBytes), so the default is put back: a row
    // of 5 bytes takes 5 here but 8 there.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    target->mContentSerial = NextContentSerial();
    target->mFullCellsKnown = 0;
    target->mWidth = size.mX;
    target->mHeight = size.mY;
    target->mChannels = 1;
    return true;
}

}  // namespace SLV
