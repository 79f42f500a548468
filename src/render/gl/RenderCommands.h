// The byte format of the render command buffer. A command is a 4-byte header
// whose first byte is the type, followed at once by its payload; payloads are
// fixed in size except the texture upload, which carries its pixels. Payloads
// start on 4-byte boundaries only, so they are read and written with memcpy.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/Color.h"
#include "render/gl/MegaVertexBuffer.h"

struct SDL_Window;

namespace SLV {

class RectI;
struct GLMesh;
struct GLTexture;
struct RenderTexture;

enum class RenderCommandType : uint8_t
{
    ResetState = 0,
    SetGamma = 1,
    SetView = 2,
    Viewport = 3,
    SetTransform = 4,
    SetRenderTarget = 5,
    Clear = 6,
    DrawMesh = 7,
    DrawMeshRange = 8,
    DrawArrays = 9,
    DrawArraysWireframe = 10,
    SetVertexColor = 11,
    SetBlendMode = 12,
    SetScissor = 13,
    SetTintEnabled = 14,
    SetTintColor = 15,
    SetLightMapMode = 16,
    SetColorFogMode = 17,
    SetDiscoveryLightMode = 18,
    UploadTexture = 19,
    DeleteTexture = 20,
    CreateRenderTexture = 21,
    DeleteRenderTexture = 22,
    RecreateRenderTexture = 23,
    DeleteMeshBuffers = 24,
    BindMesh = 25,
    BindMeshWithProgram = 26,
    PaintUIView = 27,
    MakeCurrent = 28,
    SwapBuffers = 29,
    BeginPass = 30,
    DrawMeshUnlessDiscovered = 31,
    DrawMeshOverPainted = 32,
    CopyPicture = 33,
};

constexpr int RenderCommandHeaderSize = 4;
constexpr uint8_t RenderCommandTypeLast = 33;

struct ResetStatePayload { uint8_t mOne; uint8_t mPad[3]; };
struct SetGammaPayload { float mGamma; float mGammaInv; };
struct SetViewPayload { float mX0, mY0, mX1, mY1, mRotation, mTilt, mTurn; };
struct RectIPayload { int32_t mX, mY, mWidth, mHeight; };   // viewport and scissor
struct SetTransformPayload { float mPivotX, mPivotY, mAngle, mOffsetX, mOffsetY; };
struct SetRenderTargetPayload { int32_t mMode; uint8_t mPad[4]; RenderTexture* mTarget; };
struct DrawMeshPayload { GLMesh* mMesh; uint8_t mWireframe; uint8_t mPad[7]; };
struct DrawMeshRangePayload
{
    int32_t mPrimitive, mVertexCount, mFirstIndex, mIndexCount;
    uint8_t mWireframe;
    uint8_t mPad[7];
    GLMesh* mMesh;
};
struct DrawArraysPayload { int32_t mPrimitive, mFirst, mCount; };
struct DrawArraysWireframePayload { int32_t mPrimitive, mFirst, mCount, mColor; uint8_t mOne; uint8_t mPad[3]; };
struct BlendPayload { uint32_t mSource, mDestination; };
struct FlagPayload { uint8_t mOn; uint8_t mPad[3]; };
struct UploadTexturePayload
{
    GLTexture* mTexture;
    uint8_t mMipmaps;
    uint8_t mPad[3];
    int32_t mWidth, mHeight;
    int32_t mX0, mY0, mX1, mY1;
    int32_t mChannels;
    int32_t mCompress;
    int32_t mByteCount;   // pixel bytes that follow
};
struct DeleteTexturePayload { uint32_t mName; };
struct RenderTexturePayload { RenderTexture* mTarget; int32_t mWidth, mHeight, mChannels; uint8_t mPad[4]; };
struct DeleteRenderTexturePayload { uint32_t mTexture, mFramebuffer; };
struct DeleteMeshBuffersPayload { GLBufferSlot mSlots[5]; };   // positions, colours, colours 2, UVs, indices
struct BindMeshPayload { GLMesh* mMesh; };
struct BindMeshWithProgramPayload { GLMesh* mMesh; int32_t mProgram; uint8_t mPad[4]; RenderTexture* mTexture; };
// The GL layer cannot include the views above it: the recorder hands the painting in.
// mLaid: the view's frame count when its window laid pixels of its own into the
// texture just before, or ~0 when it laid none.
struct PaintUIViewPayload { void (*mPaint)(void* view, uint64_t laid); void* mView; uint64_t mLaid; };
struct MakeCurrentPayload { SDL_Window* mWindow; void* mContext; };
struct SwapBuffersPayload { SDL_Window* mWindow; };
struct BeginPassPayload { int32_t mPass; };   // a FramePass, or -1 for none
// The mesh's texture coordinates span mU0..mU1, mV0..mV1 of the one-channel map.
struct DrawMeshUnlessDiscoveredPayload { GLMesh* mMesh; RenderTexture* mMap; float mU0, mV0, mU1, mV1; };

// Where the texture a mesh shows holds painted texels (y up), asked where the
// commands run: the count, or -1 when all of it counts. The recorder hands it in.
using PaintedRectsCall = int32_t (*)(void* view, const RectI** rects, int32_t* textureWidth, int32_t* textureHeight);
// The mesh shows its whole texture over mX0..mX1, mY0..mY1 (framebuffer pixels, y up).
struct DrawMeshOverPaintedPayload
{
    GLMesh* mMesh;
    PaintedRectsCall mPainted;
    void* mView;
    float mX0, mY0, mX1, mY1;
};

// The bound target's pixels from the origin, mWidth x mHeight, copied into
// mKept (mToKept 1) or back from it, each pixel as it stands.
struct CopyPicturePayload
{
    RenderTexture* mKept;
    int32_t mWidth, mHeight;
    uint8_t mToKept;
    uint8_t mPad[7];
};

// A mesh a keyed stretch of commands binds, with the texture it had then.
struct StretchMesh
{
    const GLMesh* mMesh;
    const GLTexture* mTexture;
};

static_assert(sizeof(ResetStatePayload) == 4);
static_assert(sizeof(SetGammaPayload) == 8);
static_assert(sizeof(SetViewPayload) == 28);
static_assert(sizeof(RectIPayload) == 16);
static_assert(sizeof(SetTransformPayload) == 20);
static_assert(sizeof(SetRenderTargetPayload) == 16);
static_assert(sizeof(ColorRGBA) == 4);
static_assert(sizeof(DrawMeshPayload) == 16);
static_assert(sizeof(DrawMeshRangePayload) == 32);
static_assert(sizeof(DrawArraysPayload) == 12);
static_assert(sizeof(DrawArraysWireframePayload) == 20);
static_assert(sizeof(BlendPayload) == 8);
static_assert(sizeof(FlagPayload) == 4);
static_assert(sizeof(UploadTexturePayload) == 48);
static_assert(sizeof(DeleteTexturePayload) == 4);
static_assert(sizeof(RenderTexturePayload) == 24);
static_assert(sizeof(DeleteRenderTexturePayload) == 8);
static_assert(sizeof(GLBufferSlot) == 40);
static_assert(sizeof(DeleteMeshBuffersPayload) == 200);
static_assert(sizeof(BindMeshPayload) == 8);
static_assert(sizeof(BindMeshWithProgramPayload) == 24);
static_assert(sizeof(DrawMeshUnlessDiscoveredPayload) == 32);
static_assert(sizeof(DrawMeshOverPaintedPayload) == 40);
static_assert(sizeof(CopyPicturePayload) == 24);
static_assert(sizeof(PaintUIViewPayload) == 24);
static_assert(sizeof(MakeCurrentPayload) == 16);
static_assert(sizeof(SwapBuffersPayload) == 8);

// A payload copied out of the buffer, which may not be aligned for it.
template <typename P>
P ReadPayload(const uint8_t* p)
{
    P payload;
    std::memcpy(&payload, p, sizeof(P));
    return payload;
}

}  // namespace SLV
