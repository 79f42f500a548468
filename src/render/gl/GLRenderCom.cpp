/*
 * Turns drawing calls into typed commands appended to one byte buffer and keeps a record-time
 * picture of the state those commands will leave. Most operations fill a payload struct and pass
 * it through Record and RecordPayload to AddCommand; in instant mode the command's handler then
 * runs straight from the bytes just stored. ResetState, SetGamma and SetBlendMode call AddCommand
 * themselves, because their cached fields must change at a set point relative to the handler. The
 * cached fields outlive Empty, so a new stream has to start with ResetState before repeated views
 * and modes may be skipped.
 */
#include "render/gl/GLRenderCom.h"

#include <cstring>

#include <GL/gl.h>

#include "render/gl/ContentSerial.h"
#include "render/gl/FramePasses.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLTexture.h"
#include "render/gl/VertexBuffer.h"

namespace SLV {

namespace {

// The row is the blend mode, the columns are the source and destination factors. Row 0 with a
// source alpha of 0.25 gives 0.25 of the source plus 0.75 of the target. Callers pass the row
// number to SetBlendMode, so moving a row changes what existing modes draw.
constexpr uint32_t BlendTable[BlendModeCount][2] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_ONE, GL_ONE},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR},
    {GL_SRC_ALPHA, GL_SRC_ALPHA},
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR},
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE_MINUS_DST_COLOR, GL_ONE},
    {GL_ONE, GL_ONE},
    {GL_DST_COLOR, GL_ONE},
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR},
    {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR},
    {GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA},
    {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE_MINUS_DST_COLOR, GL_ZERO},
    {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_COLOR},
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE},
    {GL_SRC_ALPHA, GL_ZERO},
    {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
    {GL_SRC_COLOR, GL_ZERO},
};

}  // namespace

// Reserves one grow step of buffer up front, so recording allocates again only when a frame passes
// that size.
GLRenderCom::GLRenderCom()
{
    for (int i = 0; i < BlendModeCount; ++i)
    {
        mBlendTable[i][0] = BlendTable[i][0];
        mBlendTable[i][1] = BlendTable[i][1];
    }
    // The position in this list is the primitive index that mPrimitiveTable translates to GL, so
    // the order must stay.
    const uint32_t primitives[6] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                    GL_TRIANGLE_FAN};
    for (int i = 0; i < 6; ++i)
        mPrimitiveTable[i] = primitives[i];
    mProjection.SetIdentity();
    mModelview.SetIdentity();
    mBuffer.SetSize(0, CommandBufferGrowStep);
}

// Returns null, with the write position and command count unchanged, for a negative size, a total
// above INT32_MAX or a failed allocation. The pointer is good only until the next AddCommand,
// since growing may move the buffer.
uint8_t* GLRenderCom::AddCommand(RenderCommandType type, int32_t payloadSize)
{
    if (payloadSize < 0)
        return nullptr;
    // Summed in 64 bits so that a large payload cannot wrap around before the check against
    // INT32_MAX.
    int64_t needed = int64_t(mWritePosition) + payloadSize + RenderCommandHeaderSize;
    if (needed > INT32_MAX)
        return nullptr;
    if (mBuffer.capacity < needed && mBuffer.capacity >= 0)
    {
        // Grow by whole steps until the command fits: one step may be smaller
        // than a large texture upload.
        int64_t capacity = mBuffer.capacity;
        // With capacity and step both 20971520 and 50000000 bytes needed, two steps are added,
        // giving 62914560. Without a positive step the capacity doubles, starting from 1 if it was
        // 0, so the loop still ends.
        while (capacity < needed)
            capacity = mGrowStep > 0 ? capacity + mGrowStep : (capacity > 0 ? 2 * capacity : 1);
        // Rounding up can pass INT32_MAX although the command itself fits; the exact size is used
        // then.
        if (capacity > INT32_MAX)
            capacity = needed;
        if (!mBuffer.SetSize(mBuffer.count, int(capacity)))
            return nullptr;
    }
    mBuffer.count = int32_t(needed);
    mBuffer.data[mWritePosition] = uint8_t(type);
    ++mCommandCount;
    mWritePosition = int32_t(needed);
    // The payload is the last part of the command, so its start is the new end less its size, just
    // behind the header.
    return mBuffer.data + needed - payloadSize;
}

// Leaves the last view, blend pair and mode flags alone: without a ResetState, SetView would still
// drop a view equal to the last one recorded before.
void GLRenderCom::Empty()
{
    mBuffer.count = 0;
    mFrameMeshes.count = 0;
    mTarget = nullptr;
    mCommandCount = 0;
    mWritePosition = 0;
}

// The handler gets the copy in the buffer, not the caller's payload, so instant and deferred runs
// read the same bytes.
uint8_t* GLRenderCom::RecordPayload(RenderCommandType type, const void* payload, int32_t size)
{
    uint8_t* p = AddCommand(type, size);
    if (!p)
        return nullptr;
    std::memcpy(p, payload, size_t(size));
    if (mInstant)
        ExecuteCommand(uint8_t(type), p);
    return p;
}

// Copies the raw bytes of P, so P must be trivially copyable. Pointers inside it are stored as
// they are, and what they point to must live until the command has run.
template <typename P>
void GLRenderCom::Record(RenderCommandType type, const P& payload)
{
    RecordPayload(type, &payload, int32_t(sizeof(P)));
}

// Zeroing the last view makes the next SetView with any nonzero value record again, and -1 marks
// no current program and no pending blend mode.
void GLRenderCom::ResetCache()
{
    std::memset(mLastView, 0, sizeof(mLastView));
    mBlendSource = GL_ONE_MINUS_SRC_ALPHA;
    mBlendDestination = GL_SRC_ALPHA;
    std::memset(mAttribEnabled, 0, sizeof(mAttribEnabled));
    mBoundTexture = 0;
    mBoundBuffer = 0;
    mConstantColorSet = 0;
    mPendingBlendMode = -1;
    mLodBias = -1.0f;
    mCurrentProgram = -1;
    mCurrentGammaOne = 0;
    mLightMapMode = 0;
    mLightMapBound = 0;
    mColorFogMode = 0;
    mDiscoveryLightMode = 0;
    mTintEnabled = 0;
    mTintColor = ColorRGBA(255, 255, 255, 255);
    ClearMatrixFlags(true, true);
}

// Uniforms belong to each GL program, and the gamma-1 builds are programs of their own, so both
// tables have to be cleared.
void GLRenderCom::ClearMatrixFlags(bool projection, bool modelview)
{
    for (BasicArray<ShaderProgram>* list : {&mPrograms, &mGammaOnePrograms})
        for (int i = 0; i < list->count; ++i)
        {
            if (projection)
                list->data[i].mProjectionUploaded = 0;
            if (modelview)
                list->data[i].mModelviewUploaded = 0;
        }
}

// If the command can't be stored, the cache stays as it was, matching a stream without the reset.
// Otherwise the cache is cleared before the instant handler runs.
void GLRenderCom::ResetState()
{
    uint8_t* p = AddCommand(RenderCommandType::ResetState, sizeof(ResetStatePayload));
    if (!p)
        return;
    p[0] = 1;
    ResetCache();
    if (mInstant)
        DoResetState(p);
}

// Stores the inverse along with the value, for example 2.0 with 0.5. The fields change only once
// the command has its place, and before the instant handler runs.
void GLRenderCom::SetGamma(float gamma)
{
    SetGammaPayload payload{gamma, 1.0f / gamma};
    uint8_t* p = AddCommand(RenderCommandType::SetGamma, sizeof(payload));
    if (!p)
        return;
    std::memcpy(p, &payload, sizeof(payload));
    mGamma = payload.mGamma;
    mGammaInv = payload.mGammaInv;
    if (mInstant)
        DoSetGamma(p);
}

void GLRenderCom::SetView(const RectF& rect, float rotation, float tilt, float turn)
{
    // Compared bit for bit with the last recorded view, so 0.0 and -0.0 count as different and
    // merely cost one more command. The order here differs from the payload's, where rotation
    // comes before tilt and turn.
    const float view[7] = {rect.mP1.mX, rect.mP1.mY, rect.mP2.mX, rect.mP2.mY, tilt, turn, rotation};
    if (std::memcmp(view, mLastView, sizeof(view)) == 0)
        return;
    std::memcpy(mLastView, view, sizeof(view));
    Record(RenderCommandType::SetView,
           SetViewPayload{rect.mP1.mX, rect.mP1.mY, rect.mP2.mX, rect.mP2.mY, rotation, tilt, turn});
}

void GLRenderCom::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(RenderCommandType::Viewport, RectIPayload{x, y, width, height});
}

void GLRenderCom::SetTransform(const VectorF& pivot, float angle, const VectorF& offset)
{
    Record(RenderCommandType::SetTransform,
           SetTransformPayload{pivot.mX, pivot.mY, angle, offset.mX, offset.mY});
}

void GLRenderCom::SetRenderTarget(int32_t mode, RenderTexture* target)
{
    SetRenderTargetPayload payload{};
    payload.mMode = mode;
    payload.mTarget = target;
    // The new serial is taken when the target is recorded, not when it is drawn to, so a later
    // comparison of serials sees the texture as changed.
    if (mode == 1 && target)
        target->mContentSerial = NextContentSerial();
    Record(RenderCommandType::SetRenderTarget, payload);
}

void GLRenderCom::SetRenderTargetDefault()
{
    SetRenderTarget(0, nullptr);
}

void GLRenderCom::Clear(const ColorRGBA& color)
{
    Record(RenderCommandType::Clear, color);
}

void GLRenderCom::DrawMesh(GLMesh* mesh, bool wireframe)
{
    DrawMeshPayload payload{};
    payload.mMesh = mesh;
    payload.mWireframe = wireframe ? 1 : 0;
    Record(RenderCommandType::DrawMesh, payload);
}

void GLRenderCom::DrawMeshUnlessDiscovered(GLMesh* mesh, RenderTexture* map, const RectF& uvs)
{
    DrawMeshUnlessDiscoveredPayload payload{};
    payload.mMesh = mesh;
    payload.mMap = map;
    payload.mU0 = uvs.mP1.mX;
    payload.mV0 = uvs.mP1.mY;
    payload.mU1 = uvs.mP2.mX;
    payload.mV1 = uvs.mP2.mY;
    Record(RenderCommandType::DrawMeshUnlessDiscovered, payload);
}

// Stores only the callback and its view; both must still be valid when the command runs, which in
// deferred mode is after this returns.
void GLRenderCom::DrawMeshOverPainted(GLMesh* mesh, const RectF& screen, PaintedRectsCall painted, void* view)
{
    DrawMeshOverPaintedPayload payload{};
    payload.mMesh = mesh;
    payload.mPainted = painted;
    payload.mView = view;
    payload.mX0 = screen.mP1.mX;
    payload.mY0 = screen.mP1.mY;
    payload.mX1 = screen.mP2.mX;
    payload.mY1 = screen.mP2.mY;
    Record(RenderCommandType::DrawMeshOverPainted, payload);
}

void GLRenderCom::SetVertexColor(const ColorRGBA& color)
{
    Record(RenderCommandType::SetVertexColor, color);
}

// A mode outside 0 to 20 records nothing and keeps the current blend. The command carries the GL
// factors rather than the mode: mode 1 is stored as GL_SRC_ALPHA with GL_ONE.
void GLRenderCom::SetBlendMode(int mode)
{
    if (mode < 0 || mode >= BlendModeCount)
        return;
    BlendPayload payload{mBlendTable[mode][0], mBlendTable[mode][1]};
    uint8_t* p = AddCommand(RenderCommandType::SetBlendMode, sizeof(payload));
    if (!p)
        return;
    std::memcpy(p, &payload, sizeof(payload));
    // The handler compares with the pair in force, so it must see the old pair.
    if (mInstant)
        DoSetBlendMode(p);
    mBlendSource = payload.mSource;
    mBlendDestination = payload.mDestination;
}

void GLRenderCom::SetScissor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record(RenderCommandType::SetScissor, RectIPayload{x, y, width, height});
}

// Recorded even when the value is unchanged, unlike the light map and fog modes. The field is set
// first, so an instant handler already sees the new value.
void GLRenderCom::SetTintEnabled(bool on)
{
    mTintEnabled = on ? 1 : 0;
    Record(RenderCommandType::SetTintEnabled, FlagPayload{mTintEnabled, {}});
}

void GLRenderCom::SetTintColor(const ColorRGBA& color)
{
    mTintColor = color;
    Record(RenderCommandType::SetTintColor, color);
}

// Skips a repeat of the recorded mode. ResetState sets the mode to 0, so switching it off right
// after a reset adds no command.
void GLRenderCom::SetLightMapMode(bool on)
{
    if (uint8_t(on) == mLightMapMode)
        return;
    mLightMapMode = on ? 1 : 0;
    Record(RenderCommandType::SetLightMapMode, FlagPayload{mLightMapMode, {}});
}

void GLRenderCom::SetColorFogMode(bool on)
{
    if (uint8_t(on) == mColorFogMode)
        return;
    mColorFogMode = on ? 1 : 0;
    Record(RenderCommandType::SetColorFogMode, FlagPayload{mColorFogMode, {}});
}

void GLRenderCom::SetDiscoveryLightMode(bool on)
{
    if (uint8_t(on) == mDiscoveryLightMode)
        return;
    mDiscoveryLightMode = on ? 1 : 0;
    Record(RenderCommandType::SetDiscoveryLightMode, FlagPayload{mDiscoveryLightMode, {}});
}

void GLRenderCom::DeleteTexture(uint32_t name)
{
    Record(RenderCommandType::DeleteTexture, DeleteTexturePayload{name});
}

// Takes the GL names out of the record now, so running the command does not need the RenderTexture
// itself.
void GLRenderCom::DeleteRenderTexture(RenderTexture* target)
{
    if (!target)
        return;
    Record(RenderCommandType::DeleteRenderTexture, DeleteRenderTexturePayload{target->mTexture, target->mFramebuffer});
}

void GLRenderCom::DeleteMeshBuffers(GLMesh* mesh)
{
    if (!mesh)
        return;
    // The slots are taken from the mesh at record time, so the command holds no pointer to the
    // mesh.
    DeleteMeshBuffersPayload payload{
        {mesh->mPositionSlot, mesh->mColorSlot, mesh->mColor2Slot, mesh->mUVSlot, mesh->mIndexSlot}};
    Record(RenderCommandType::DeleteMeshBuffers, payload);
}

void GLRenderCom::BindMesh(GLMesh* mesh)
{
    if (!mesh)
        return;
    // Only a deferred buffer needs the list for its uploads ahead of the first draw; in instant
    // mode the bind runs right here.
    if (!mInstant)
        mFrameMeshes.Add(mesh);
    Record(RenderCommandType::BindMesh, BindMeshPayload{mesh});
}

void GLRenderCom::BindMeshWithProgram(GLMesh* mesh, int32_t program, RenderTexture* texture)
{
    if (!mesh)
        return;
    if (!mInstant)
        mFrameMeshes.Add(mesh);
    BindMeshWithProgramPayload payload{};
    payload.mMesh = mesh;
    payload.mProgram = program;
    payload.mTexture = texture;
    Record(RenderCommandType::BindMeshWithProgram, payload);
}

void GLRenderCom::PaintUIView(void (*paint)(void* view, uint64_t laid), void* view, uint64_t laid)
{
    Record(RenderCommandType::PaintUIView, PaintUIViewPayload{paint, view, laid});
}

// A null window records nothing, while a null context is passed on as given.
void GLRenderCom::MakeCurrent(SDL_Window* window, void* context)
{
    if (!window)
        return;
    Record(RenderCommandType::MakeCurrent, MakeCurrentPayload{window, context});
}

void GLRenderCom::BeginPass(FramePass pass)
{
    Record(RenderCommandType::BeginPass, BeginPassPayload{int32_t(pass)});
}

// Reuses the BeginPass command with -1, the value mPass has before any pass, instead of a command
// type of its own.
void GLRenderCom::EndPasses()
{
    Record(RenderCommandType::BeginPass, BeginPassPayload{-1});
}

void GLRenderCom::SwapBuffers(SDL_Window* window)
{
    if (!window)
        return;
    Record(RenderCommandType::SwapBuffers, SwapBuffersPayload{window});
}

// Both program tables share one index, so they are replaced together; replacing one alone would
// pair a program with the gamma-1 build of another.
void GLRenderCom::CopyPrograms(const BasicArray<ShaderProgram>& programs,
                               const BasicArray<ShaderProgram>& gammaOnePrograms,
                               const BasicArray<uint32_t>& vertexShaders, const BasicArray<uint32_t>& fragmentShaders)
{
    mPrograms.Assign(programs);
    mGammaOnePrograms.Assign(gammaOnePrograms);
    // The cached index named a program of the old table.
    mCurrentProgram = -1;
    mVertexShaders.Assign(vertexShaders);
    mFragmentShaders.Assign(fragmentShaders);
}

void GLRenderCom::TakeBufferStats()
{
    const int32_t* count = VertexBufferStats::sCount;
    const int32_t* bytes = VertexBufferStats::sBytes;
    // Kinds 0 and 1 come first as a block, then kinds 2 to 4: the count of kind 2 lands in entry 4
    // and its bytes in entry 7. Readers of mBufferStats depend on these positions.
    const int32_t snapshot[10] = {count[0], count[1], bytes[0], bytes[1], count[2],
                                  count[3], count[4], bytes[2], bytes[3], bytes[4]};
    std::memcpy(mBufferStats, snapshot, sizeof(snapshot));
}

}  // namespace SLV
