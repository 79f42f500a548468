// A stretch of the command buffer keyed by what it draws from, and rewritten
// to put a kept picture back instead of drawing it again.
#include <cstring>

#include <GL/gl.h>

#include "render/detail/Fold64.h"
#include "render/gl/GLFunctions.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"

namespace SLV {

namespace {

// The payload size of a command, -1 for one that carries its own length.
int32_t PayloadSize(RenderCommandType type)
{
    // The sizes have to match what was written into the buffer exactly, since KeyStretch and
    // RewriteStretch find the next command only by adding the header and this size. A type that
    // matches no case falls through to -1, which both treat as a command they can't step over.
    switch (type)
    {
    case RenderCommandType::ResetState: return sizeof(ResetStatePayload);
    case RenderCommandType::SetGamma: return sizeof(SetGammaPayload);
    case RenderCommandType::SetView: return sizeof(SetViewPayload);
    case RenderCommandType::Viewport: return sizeof(RectIPayload);
    case RenderCommandType::SetTransform: return sizeof(SetTransformPayload);
    case RenderCommandType::SetRenderTarget: return sizeof(SetRenderTargetPayload);
    case RenderCommandType::Clear: return sizeof(ColorRGBA);
    case RenderCommandType::DrawMesh: return sizeof(DrawMeshPayload);
    case RenderCommandType::DrawMeshRange: return sizeof(DrawMeshRangePayload);
    case RenderCommandType::DrawArrays: return sizeof(DrawArraysPayload);
    case RenderCommandType::DrawArraysWireframe: return sizeof(DrawArraysWireframePayload);
    case RenderCommandType::SetVertexColor: return sizeof(ColorRGBA);
    case RenderCommandType::SetBlendMode: return sizeof(BlendPayload);
    case RenderCommandType::SetScissor: return sizeof(RectIPayload);
    case RenderCommandType::SetTintEnabled: return sizeof(FlagPayload);
    case RenderCommandType::SetTintColor: return sizeof(ColorRGBA);
    case RenderCommandType::SetLightMapMode: return sizeof(FlagPayload);
    case RenderCommandType::SetColorFogMode: return sizeof(FlagPayload);
    case RenderCommandType::SetDiscoveryLightMode: return sizeof(FlagPayload);
    case RenderCommandType::UploadTexture: return -1;
    case RenderCommandType::DeleteTexture: return sizeof(DeleteTexturePayload);
    case RenderCommandType::CreateRenderTexture: return sizeof(RenderTexturePayload);
    case RenderCommandType::DeleteRenderTexture: return sizeof(DeleteRenderTexturePayload);
    case RenderCommandType::RecreateRenderTexture: return sizeof(RenderTexturePayload);
    case RenderCommandType::DeleteMeshBuffers: return sizeof(DeleteMeshBuffersPayload);
    case RenderCommandType::BindMesh: return sizeof(BindMeshPayload);
    case RenderCommandType::BindMeshWithProgram: return sizeof(BindMeshWithProgramPayload);
    case RenderCommandType::PaintUIView: return sizeof(PaintUIViewPayload);
    case RenderCommandType::MakeCurrent: return sizeof(MakeCurrentPayload);
    case RenderCommandType::SwapBuffers: return sizeof(SwapBuffersPayload);
    case RenderCommandType::BeginPass: return sizeof(BeginPassPayload);
    case RenderCommandType::DrawMeshUnlessDiscovered: return sizeof(DrawMeshUnlessDiscoveredPayload);
    case RenderCommandType::DrawMeshOverPainted: return sizeof(DrawMeshOverPaintedPayload);
    case RenderCommandType::CopyPicture: return sizeof(CopyPicturePayload);
    }
    return -1;
}

// RewriteStretch drops these commands and takes them off the command count. State commands are
// kept, so whatever follows the stretch still finds the state it would have left.
bool WritesPixels(RenderCommandType type)
{
    switch (type)
    {
    case RenderCommandType::Clear:
    case RenderCommandType::DrawMesh:
    case RenderCommandType::DrawMeshRange:
    case RenderCommandType::DrawArrays:
    case RenderCommandType::DrawArraysWireframe: return true;
    default: return false;
    }
}

}  // namespace

// Walks the commands from `from` to the write position and folds what they say, plus the serials
// of the textures they use, into one key. False means the stretch can't be keyed; `key` is then
// untouched, but `meshes` may be partly filled. Mesh contents are left to KeyStretchMeshes, which
// takes the list collected here and continues the key.
bool GLRenderCom::KeyStretch(int32_t from, uint64_t& key, BasicArray<StretchMesh>& meshes) const
{
    meshes.count = 0;
    if (mInstant || from < 0 || from > mWritePosition || !FramebuffersReady() || !mGL->glBlitFramebuffer)
        return false;
    detail::Fold64 fold;
    fold.Add(mProgramsSerial);
    // Draws count only onto a whole window cleared after the reset.
    bool reset = false;
    // Both `cleared` and `lightMap` stay set once they turn true, while `scissored` follows the
    // latest command.
    bool scissored = false;
    bool cleared = false;
    bool lightMap = false;
    int32_t draws = 0;
    for (int32_t at = from; at < mWritePosition;)
    {
        const auto type = RenderCommandType(mBuffer.data[at]);
        const uint8_t* p = mBuffer.data + at + RenderCommandHeaderSize;
        const int32_t size = PayloadSize(type);
        // Without a size the next command can't be found, so an upload in the stretch ends the
        // attempt.
        if (size < 0)
            return false;
        at += RenderCommandHeaderSize + size;
        fold.Add(type);
        switch (type)
        {
        case RenderCommandType::ResetState:
            // Its padding is left unwritten.
            reset = true;
            scissored = false;
            continue;
        // The type is already folded, but the payload is skipped, so stretches that differ only in
        // that payload get the same key.
        case RenderCommandType::BeginPass: continue;
        case RenderCommandType::SetRenderTarget:
            // Only mode 0 is accepted; a stretch that switches to any other target is not keyed.
            if (ReadPayload<SetRenderTargetPayload>(p).mMode != 0)
                return false;
            break;
        case RenderCommandType::SetScissor:
        {
            const auto s = ReadPayload<RectIPayload>(p);
            // A rectangle of all zeros counts as no scissor. With 0, 0, 10, 10 a following Clear
            // leaves `cleared` false, and the next draw makes the whole stretch fail.
            scissored = s.mX || s.mY || s.mWidth || s.mHeight;
            break;
        }
        case RenderCommandType::SetLightMapMode: lightMap = lightMap || p[0] != 0; break;
        case RenderCommandType::Clear:
            // Before a reset the clear would depend on state set ahead of the stretch, which the
            // key knows nothing about.
            if (!reset)
                return false;
            cleared = cleared || !scissored;
            break;
        case RenderCommandType::BindMesh:
        {
            const GLMesh* mesh = ReadPayload<BindMeshPayload>(p).mMesh;
            const GLTexture* texture = mesh ? mesh->mRecorded.mTexture : nullptr;
            // A texture drawn into has no upload to mark its changes.
            if (!mesh || (texture && texture->mDepth))
                return false;
            // The texture is remembered beside the mesh because its serial goes into the key now,
            // and KeyStretchMeshes has to confirm the mesh still uses that same texture. A mesh
            // bound twice is listed twice.
            meshes.Add({mesh, texture});
            fold.Add(texture);
            if (texture)
                fold.Add(texture->mContentSerial);
            break;
        }
        case RenderCommandType::DrawMesh:
        case RenderCommandType::DrawMeshRange:
        case RenderCommandType::DrawArrays:
        case RenderCommandType::DrawArraysWireframe:
            if (!cleared)
                return false;
            ++draws;
            break;
        case RenderCommandType::Viewport:
        case RenderCommandType::SetGamma:
        case RenderCommandType::SetView:
        case RenderCommandType::SetTransform:
        case RenderCommandType::SetVertexColor:
        case RenderCommandType::SetBlendMode:
        case RenderCommandType::SetTintEnabled:
        case RenderCommandType::SetTintColor:
        case RenderCommandType::SetColorFogMode:
        case RenderCommandType::SetDiscoveryLightMode: break;
        default: return false;
        }
        // For BindMesh these bytes include the mesh pointer, so the key tells meshes apart by
        // address as well as by content.
        fold.Bytes(p, size_t(size));
    }
    // A clear alone costs less than the copy.
    if (draws == 0)
        return false;
    fold.Add(lightMap);
    // With the mode never turned on, a change to the light map leaves the key as it was.
    if (lightMap)
    {
        fold.Add(mLightMap);
        if (mLightMap)
            fold.Add(mLightMap->mContentSerial);
    }
    key = fold.Value();
    return true;
}

// Takes the key from KeyStretch in `key` and replaces it with one that also covers each mesh's
// content serial and recorded state. The meshes are dereferenced unchecked: KeyStretch lists no
// null ones, but they must still be alive. On false `key` keeps its old value.
bool GLRenderCom::KeyStretchMeshes(const BasicArray<StretchMesh>& meshes, uint64_t& key)
{
    detail::Fold64 fold;
    fold.Add(key);
    for (int32_t i = 0; i < meshes.count; ++i)
    {
        const GLMesh& mesh = *meshes.data[i].mMesh;
        const GLMeshState& s = mesh.mRecorded;
        if (s.mTexture != meshes.data[i].mTexture)
            return false;
        fold.Add(mesh.mContentSerial);
        fold.Add(s.mIs3D);
        fold.Add(s.mPrimitive);
        fold.Add(s.mBlendMode);
        fold.Add(s.mColor);
        fold.Add(s.mColorMultiplier);
        fold.Add(s.mParallax);
        fold.Add(s.mParallaxShift);
        fold.Add(s.mParallaxScale);
        fold.Add(s.mWrapS);
        fold.Add(s.mWrapT);
        fold.Add(s.mLodBias);
        fold.Add(s.mUsage);
    }
    key = fold.Value();
    return true;
}

// Inserts a CopyPicture command at `at` and, with `drop`, first removes the pixel-writing commands
// between `from` and `dropTo`. All three offsets must fall on command boundaries, as the walk
// reads a type byte wherever it lands.
bool GLRenderCom::RewriteStretch(int32_t from, int32_t dropTo, int32_t at, bool drop, const CopyPicturePayload& copy)
{
    if (from < 0 || from > dropTo || dropTo > at || at > mWritePosition)
        return false;
    constexpr int32_t inserted = RenderCommandHeaderSize + int32_t(sizeof(CopyPicturePayload));
    // Checked by subtraction so that the sum below can't overflow.
    if (mWritePosition > INT32_MAX - inserted)
        return false;
    if (mBuffer.capacity < mWritePosition + inserted &&
        !mBuffer.SetSize(mBuffer.count, mWritePosition + inserted + (mGrowStep > 0 ? mGrowStep : 0)))
        return false;
    // Fetched only after the growth above, which may move the buffer.
    uint8_t* data = mBuffer.data;
    // Without `drop` both positions start at `dropTo`, so the loop does nothing and no bytes are
    // removed.
    int32_t read = drop ? from : dropTo;
    int32_t write = read;
    int32_t commands = mCommandCount;
    while (read < dropTo)
    {
        const auto type = RenderCommandType(data[read]);
        const int32_t size = PayloadSize(type);
        if (size < 0)
            return false;
        const int32_t length = RenderCommandHeaderSize + size;
        if (WritesPixels(type))
            --commands;
        else
        {
            std::memmove(data + write, data + read, size_t(length));
            write += length;
        }
        read += length;
    }
    const int32_t removed = read - write;
    // This move has to come first: it writes only below `at`, leaving the tail intact for the next
    // one. With `dropTo` 100, `at` 120, write position 200, 40 bytes removed and 30 inserted, the
    // new command lands at 80, the tail moves from 120 to 110, and the write position becomes 190.
    std::memmove(data + write, data + read, size_t(at - read));
    const int32_t put = at - removed;
    std::memmove(data + put + inserted, data + at, size_t(mWritePosition - at));
    data[put] = uint8_t(RenderCommandType::CopyPicture);
    std::memcpy(data + put + RenderCommandHeaderSize, &copy, sizeof(copy));
    mWritePosition += inserted - removed;
    mBuffer.count = mWritePosition;
    mCommandCount = commands + 1;
    return true;
}

// Copies colour between the current target and the kept picture, in the direction `mToKept` gives.
// The payload size is returned even when nothing can be copied, so the reader still advances to
// the next command.
int32_t GLRenderCom::DoCopyPicture(uint8_t* p)
{
    const auto c = ReadPayload<CopyPicturePayload>(p);
    if (!c.mKept || !c.mKept->mFramebuffer || !FramebuffersReady() || !mGL->glBlitFramebuffer)
        return sizeof(CopyPicturePayload);
    const uint32_t target = mTarget ? mTargetFramebuffer : mDefaultFramebuffer;
    const uint32_t kept = c.mKept->mFramebuffer;
    // The scissor would cut the copy.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    mGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, c.mToKept ? target : kept);
    mGL->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.mToKept ? kept : target);
    // Equal rectangles mean no scaling, and only colour is copied, not depth.
    mGL->glBlitFramebuffer(0, 0, c.mWidth, c.mHeight, 0, 0, c.mWidth, c.mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and draw bindings together, so later draws go to the target
    // again.
    mGL->glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    if (!c.mToKept)
    {
        if (mTarget)
            mTarget->mFullCellsKnown = 0;
        // Putting a picture back is counted like a clear of its area: 800 by 600 adds 480000. The
        // cast comes before the product to keep it in 64 bits.
        if (mPassStats)
            mClearedPixels += int64_t(c.mWidth) * c.mHeight;
    }
    return sizeof(CopyPicturePayload);
}

}  // namespace SLV
