// Execution of recorded commands: the dispatch loop and the state handlers.
// Every GL state change goes through the cache in GLRenderCom.
#include <chrono>
#include <cmath>
#include <cstring>

#include <SDL2/SDL_video.h>

#include "foundation/SLVLogger.h"
#include "render/gl/FramePasses.h"
#include "render/gl/GLFunctions.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"

namespace SLV {

namespace {

// The steady clock is not moved when the system time is set, so the difference of two readings is
// a duration. One reading alone has no meaning; DoBeginPass only subtracts them.
int64_t MonotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const char* FramePassName(FramePass pass)
{
    // A name is found by the pass's number, so this list must keep the order of the FramePass
    // values.
    static const char* const names[FramePassCount] = {"uploads", "prepare", "lightmap", "discovery", "layers",
                                                      "lightview", "overlays", "editor", "pages", "texts", "hud",
                                                      "editwindows", "present"};
    const int i = int(pass);
    // The range check also covers the -1 that DoBeginPass keeps in mPass while no pass runs.
    return i >= 0 && i < FramePassCount ? names[i] : "none";
}

// Walks the recorded bytes from the front: one type byte at the start of a header, then a payload
// whose length only its handler knows. The handler's return value moves the position on, so one
// wrong size would make the next type byte come from the middle of a payload. In instant mode
// nothing is run and the result is false.
bool GLRenderCom::ProcessBuffer()
{
    if (mInstant)
        return false;
    mTarget = nullptr;
    // With -1 here the first UseProgram of the frame cannot match the remembered index, so it
    // reaches GL.
    mCurrentProgram = -1;
    mCurrentGammaOne = 0;
    // This must come before the first command, so that the buffer writes do not fall between
    // draws.
    UploadFrameMeshes();
    int32_t position = 0;
    for (int32_t i = 0; i < mCommandCount; ++i)
    {
        uint8_t type = mBuffer.data[position];
        int32_t size = ExecuteCommand(type, mBuffer.data + position + RenderCommandHeaderSize);
        // An unknown type gives no length, so there is no way to find the next command and the
        // rest of the buffer is dropped.
        if (size < 0)
        {
            SLVLogger::Error("process render buffer error!");
            return false;
        }
        position += RenderCommandHeaderSize + size;
    }
    mTarget = nullptr;
    return true;
}

// Runs one command and returns the size of its payload without the header. A handler has to return
// that size even when it draws nothing, for example on a null mesh; only a type outside the switch
// gives -1.
int32_t GLRenderCom::ExecuteCommand(uint8_t type, uint8_t* p)
{
    switch (RenderCommandType(type))
    {
    case RenderCommandType::ResetState: return DoResetState(p);
    case RenderCommandType::SetGamma: return DoSetGamma(p);
    case RenderCommandType::SetView: return DoSetView(p);
    case RenderCommandType::Viewport:
    {
        auto v = ReadPayload<RectIPayload>(p);
        glViewport(v.mX, v.mY, v.mWidth, v.mHeight);
        return sizeof(RectIPayload);
    }
    case RenderCommandType::SetTransform: return DoSetTransform(p);
    case RenderCommandType::SetRenderTarget: return DoSetRenderTarget(p);
    case RenderCommandType::Clear: return DoClear(p);
    case RenderCommandType::DrawMesh: return DoDrawMesh(p);
    case RenderCommandType::DrawMeshRange: return DoDrawMeshRange(p);
    case RenderCommandType::DrawArrays:
    {
        auto d = ReadPayload<DrawArraysPayload>(p);
        // SetView and SetTransform only store matrices; they reach the program in use here, just
        // before the draw.
        UploadMatrices();
        ApplyPendingBlendMode();
        // Only DrawIndexed checks whether a draw could go without the blend, and it may have
        // switched it off for the draw before this one.
        SetBlendEnabled(true);
        // mPrimitiveTable is read for 0 to 5 only; another value skips the draw but still consumes
        // the payload.
        if (d.mPrimitive >= 0 && d.mPrimitive < 6)
        {
            // The blend state must be settled first, because NoteTargetWrite decides by it.
            NoteTargetWrite();
            glDrawArrays(mPrimitiveTable[d.mPrimitive], d.mFirst, d.mCount);
            ++mDrawCalls;
        }
        return sizeof(DrawArraysPayload);
    }
    case RenderCommandType::DrawArraysWireframe: return DoDrawArraysWireframe(p);
    case RenderCommandType::SetVertexColor: return DoSetVertexColor(p);
    case RenderCommandType::SetBlendMode: return DoSetBlendMode(p);
    case RenderCommandType::SetScissor: return DoSetScissor(p);
    case RenderCommandType::SetTintEnabled: mTintEnabled = p[0]; return sizeof(FlagPayload);
    case RenderCommandType::SetTintColor: mTintColor = ReadPayload<ColorRGBA>(p); return sizeof(ColorRGBA);
    case RenderCommandType::SetLightMapMode: return DoSetLightMapMode(p);
    case RenderCommandType::SetColorFogMode: mColorFogMode = p[0]; return sizeof(FlagPayload);
    case RenderCommandType::SetDiscoveryLightMode: mDiscoveryLightMode = p[0]; return sizeof(FlagPayload);
    case RenderCommandType::UploadTexture: return DoUploadTexture(p);
    case RenderCommandType::DeleteTexture:
    {
        auto d = ReadPayload<DeleteTexturePayload>(p);
        // A deleted name may come back from glGenTextures: the cache must not claim it is bound.
        if (d.mName == mBoundTexture)
            mBoundTexture = 0;
        // DrawIsOpaque compares this name with the bound texture. If it stayed, a new texture
        // given the same name would count as opaque without having been looked at.
        if (d.mName == mOpaqueTexture)
            mOpaqueTexture = 0;
        glDeleteTextures(1, &d.mName);
        return sizeof(DeleteTexturePayload);
    }
    case RenderCommandType::CreateRenderTexture: return CreateRenderTexture(p);
    case RenderCommandType::DeleteRenderTexture: return DoDeleteRenderTexture(p);
    case RenderCommandType::RecreateRenderTexture: return DoRecreateRenderTexture(p);
    case RenderCommandType::DeleteMeshBuffers:
    {
        auto d = ReadPayload<DeleteMeshBuffersPayload>(p);
        // FreeSlot clears the slots of the payload copy read here, so a mesh object is not needed
        // for this command.
        FreeSlot(d.mSlots[0]);
        FreeSlot(d.mSlots[3]);
        FreeSlot(d.mSlots[1]);
        FreeSlot(d.mSlots[2]);
        FreeSlot(d.mSlots[4]);
        return sizeof(DeleteMeshBuffersPayload);
    }
    case RenderCommandType::BindMesh:
        // The -1 forces no program and the null brings no render texture: the mesh's state and the
        // current modes choose.
        DoBindMesh(ReadPayload<BindMeshPayload>(p).mMesh, -1, nullptr);
        return sizeof(BindMeshPayload);
    case RenderCommandType::BindMeshWithProgram:
    {
        auto b = ReadPayload<BindMeshWithProgramPayload>(p);
        DoBindMesh(b.mMesh, b.mProgram, b.mTexture);
        return sizeof(BindMeshWithProgramPayload);
    }
    case RenderCommandType::PaintUIView: return DoPaintUIView(p);
    case RenderCommandType::MakeCurrent: return DoMakeCurrent(p);
    case RenderCommandType::SwapBuffers: return DoSwapBuffers(p);
    case RenderCommandType::BeginPass: return DoBeginPass(p);
    case RenderCommandType::DrawMeshUnlessDiscovered: return DoDrawMeshUnlessDiscovered(p);
    case RenderCommandType::DrawMeshOverPainted:
        return DoDrawMeshOverPainted(p);
    case RenderCommandType::CopyPicture: return DoCopyPicture(p);
    }
    return -1;
}

void GLRenderCom::UseProgram(int32_t index)
{
    // Picks the build by the current gamma. The choice is made at each call, so a changed gamma
    // takes effect at the next UseProgram, even for the same index.
    UseProgramBuild(index, UsesGammaOne(index));
}

// Gamma 1 leaves every colour as it is: the build without the curve draws the
// same pixels without a pow per fragment. Program 3 always runs at gamma 1.
bool GLRenderCom::UsesGammaOne(int32_t index) const
{
    // An entry without a linked program (name 0) falls back to the build with the curve.
    return index >= 0 && index < mGammaOnePrograms.count && mGammaOnePrograms.data[index].mProgram != 0 &&
           (index == ProgramStandardParallaxed || mGammaInv == 1.0f);
}

// Switches program only when the index or the build differs from the one in use. A refused switch
// leaves mCurrentProgram as it was, so callers that go on to set a uniform compare it with their
// index first. The caller must also know that a gamma-1 build exists before asking for it, as only
// the index into mPrograms is checked here.
void GLRenderCom::UseProgramBuild(int32_t index, bool gammaOne)
{
    if ((index == mCurrentProgram && uint8_t(gammaOne) == mCurrentGammaOne) || !mGL || !mGL->mShadersComplete ||
        index < 0 || index >= mPrograms.count)
        return;
    mCurrentProgram = index;
    mCurrentGammaOne = gammaOne ? 1 : 0;
    mGL->glUseProgram(ActiveProgram().mProgram);
}

// Needs a valid mCurrentProgram; it is -1 at the start of a frame, so callers check the range or
// have just switched successfully.
ShaderProgram& GLRenderCom::ActiveProgram()
{
    return mCurrentGammaOne ? mGammaOnePrograms.data[mCurrentProgram] : mPrograms.data[mCurrentProgram];
}

// Uniforms belong to a program, so each build has its own copy of the matrices and its own
// uploaded flags. After a change of program this has to run again before the draw; when both flags
// are set it costs no GL call. A location of -1 means the program has no such uniform.
void GLRenderCom::UploadMatrices()
{
    if (mCurrentProgram < 0 || mCurrentProgram >= mPrograms.count)
        return;
    ShaderProgram& program = ActiveProgram();
    if (!program.mProjectionUploaded && program.mProjection != -1)
    {
        mGL->glUniformMatrix4fv(program.mProjection, 1, GL_FALSE, mProjection.m);
        program.mProjectionUploaded = 1;
    }
    if (!program.mModelviewUploaded && program.mModelview != -1)
    {
        mGL->glUniformMatrix4fv(program.mModelview, 1, GL_FALSE, mModelview.m);
        program.mModelviewUploaded = 1;
    }
}

// The name belongs to the active texture unit, so unit 0 must be active here. The bias is state of
// the unit and not of the texture, which is why it is compared on its own: two textures with the
// same bias cause one bias call.
void GLRenderCom::BindTextureWithBias(uint32_t name, float bias)
{
    if (name != mBoundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        mBoundTexture = name;
    }
    if (bias != mLodBias)
    {
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, bias);
        mLodBias = bias;
    }
}

// The index must be one that mAttribEnabled covers. The cached flag is also what DrawIsOpaque
// reads to tell an array of colours from a constant one, so arrays should be switched through
// here.
void GLRenderCom::SetAttribute(int index, bool on)
{
    if (uint8_t(on) == mAttribEnabled[index])
        return;
    mAttribEnabled[index] = on ? 1 : 0;
    if (on)
        mGL->glEnableVertexAttribArray(index);
    else
        mGL->glDisableVertexAttribArray(index);
}

bool GLRenderCom::FramebuffersReady() const
{
    return mGL && mGL->mFramebuffersComplete;
}

// Brings GL and the cache to one known state. The calls below go to GL directly instead of through
// the cached setters, because a setter would skip a call whenever the cache already held the
// wanted value.
int32_t GLRenderCom::DoResetState(uint8_t*)
{
    ResetCache();

    // The samplers are made once and kept over later resets. Where glGenSamplers is absent,
    // mSampler0 stays 0 and the bind methods put wrap modes on the textures instead.
    if (mSampler0 == 0 && mGL->glGenSamplers)
    {
        const float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        mGL->glGenSamplers(1, &mSampler0);
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_WRAP_S, GL_REPEAT);
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_WRAP_T, GL_REPEAT);
        mGL->glSamplerParameterfv(mSampler0, GL_TEXTURE_BORDER_COLOR, border);
        // This must repeat the values just set: SetSampler0 sends only what differs from it, so a
        // wrong entry would keep a needed call from being made.
        mSampler0State = SamplerState{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 0};
        mGL->glGenSamplers(1, &mSampler1);
        mGL->glSamplerParameteri(mSampler1, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        mGL->glSamplerParameteri(mSampler1, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        mGL->glSamplerParameteri(mSampler1, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        mGL->glSamplerParameteri(mSampler1, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mGL->glSamplerParameterfv(mSampler1, GL_TEXTURE_BORDER_COLOR, border);
    }
    mSamplersReady = mSampler0 != 0;
    if (mSamplersReady)
    {
        // A sampler bound to a unit overrides the sampling parameters of the texture there. Unit 0
        // serves the mesh textures, unit 1 the light map.
        mGL->glBindSampler(0, mSampler0);
        mGL->glBindSampler(1, mSampler1);
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Set by hand to match the direct glEnable above, since SetBlendEnabled trusts this flag.
    mBlendEnabled = 1;
    mOpaqueTexture = 0;
    glBlendFunc(mBlendSource, mBlendDestination);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_MULTISAMPLE);
    glPointSize(2.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    mGL->glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    // Unit 0 has to be the active one again, as BindTextureWithBias binds to whatever unit is
    // active.
    mGL->glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    mLightMapBound = 0;
    mGL->glBindVertexArray(0);
    // Sends the cached flags to GL in both directions; SetAttribute would see no difference and do
    // nothing.
    for (int i = 0; i < 4; ++i)
    {
        if (mAttribEnabled[i])
            mGL->glEnableVertexAttribArray(i);
        else
            mGL->glDisableVertexAttribArray(i);
    }

    if (mPrograms.count > 0)
    {
        const int32_t withMapSize[3] = {ProgramLightMap, ProgramLightMapColorFog, ProgramLightMapRender};
        for (int32_t index : withMapSize)
            for (bool gammaOne : {false, true})
            {
                // Without this check ActiveProgram would return an entry that holds no program.
                if (gammaOne && !(index < mGammaOnePrograms.count && mGammaOnePrograms.data[index].mProgram))
                    continue;
                UseProgramBuild(index, gammaOne);
                // glUniform writes to the program in use, so the switch must have succeeded before
                // the size is set.
                if (mCurrentProgram == index && ActiveProgram().mMapSizInv != -1)
                    mGL->glUniform2f(ActiveProgram().mMapSizInv, mWidthInv, mHeightInv);
            }
        UseProgram(ProgramStandard);
    }
    return sizeof(ResetStatePayload);
}

// Stores the gamma for UsesGammaOne and gives the inverse to the curve builds. Each has to be put
// in use for its uniform, and the earlier program is not restored at the end.
int32_t GLRenderCom::DoSetGamma(uint8_t* p)
{
    auto g = ReadPayload<SetGammaPayload>(p);
    mGamma = g.mGamma;
    mGammaInv = g.mGammaInv;
    const int32_t withGamma[5] = {ProgramStandard, ProgramLightMap, ProgramLightMapParallaxed,
                                  ProgramLightMapColorFog, ProgramColorFog};
    for (int32_t index : withGamma)
    {
        // The gamma-1 builds have no curve to set.
        UseProgramBuild(index, false);
        if (mCurrentProgram == index && !mCurrentGammaOne && mPrograms.data[index].mGammaInv != -1)
            mGL->glUniform1f(mPrograms.data[index].mGammaInv, mGammaInv);
    }
    return sizeof(SetGammaPayload);
}

namespace {

// The 2D view matrix: rotation r about the centre (cx, cy), y flipped.
void SetViewMatrix(Matrix4x4& out, float cx, float cy, float h, float r, float m10)
{
    float c = std::cos(r);
    float s = std::sin(r);
    std::memset(out.m, 0, sizeof(out.m));
    out.m[0] = c;
    out.m[1] = s;
    out.m[4] = s;
    out.m[5] = -c;
    out.m[10] = m10;
    out.m[12] = -(cx * c + cy * s);
    out.m[13] = -cx * s + cy * c;
    out.m[14] = h - 1.0f;
    out.m[15] = 1.0f;
}

}  // namespace

// Turns a world rectangle into a modelview matrix and, when the shape changes, a projection. For
// the rectangle (0, 0) to (1600, 900) the centre is (800, 450), h is 450 and the aspect 1.778; the
// corner (1600, 900) then lands at 800 / 1.778 / 450 = 1 across and 450 / 450 = 1 up. Centre, half
// height and rotation are kept for DoSetTransform.
int32_t GLRenderCom::DoSetView(uint8_t* p)
{
    auto v = ReadPayload<SetViewPayload>(p);
    if (v.mX0 > v.mX1)
        std::swap(v.mX0, v.mX1);
    if (v.mY0 > v.mY1)
        std::swap(v.mY0, v.mY1);
    // The ordered corners are written back into the recorded bytes, so executing the command
    // changes the buffer.
    std::memcpy(p, &v, sizeof(v));

    float cx = (v.mX0 + v.mX1) * 0.5f;
    float cy = (v.mY0 + v.mY1) * 0.5f;
    float h = (v.mY1 - v.mY0) * 0.5f;
    mCenterX = cx;
    mCenterY = cy;
    mHalfHeight = h;
    mRotation = v.mRotation;

    float t = v.mTilt;
    float u = v.mTurn;
    if (t == 0.0f && u == 0.0f)
    {
        SetViewMatrix(mModelview, cx, cy, h, v.mRotation, 1.0f);
    }
    else
    {
        // Tilt and turn rotate the camera position (cx, cy, h) first about x, then about y. With
        // both angles 0 these lines would give cx, cy and h back.
        float cyT = std::cos(t) * cy + std::sin(t) * h;
        float hT = std::cos(t) * h - std::sin(t) * cy;
        float cxU = std::cos(u) * cx - std::sin(u) * hT;
        float hU = std::sin(u) * cx + std::cos(u) * hT;
        mCenterX = cxU;
        mCenterY = cyT;
        mHalfHeight = hU;
        Matrix4x4 m;
        m.SetIdentity();
        m.m[12] = cxU;
        m.m[13] = cyT;
        m.m[14] = hU;
        Matrix4x4 ry;
        ry.SetIdentity();
        ry.m[0] = std::cos(u);
        ry.m[2] = -std::sin(u);
        ry.m[8] = std::sin(u);
        ry.m[10] = std::cos(u);
        Matrix4x4 rx;
        rx.SetIdentity();
        rx.m[5] = std::cos(t);
        rx.m[6] = std::sin(t);
        rx.m[9] = -std::sin(t);
        rx.m[10] = std::cos(t);
        m.Multiply(ry);
        m.Multiply(rx);
        // Negating the y row of the rotation part flips y, as SetViewMatrix does for the flat
        // view.
        m.m[1] = -m.m[1];
        m.m[5] = -m.m[5];
        m.m[9] = -m.m[9];
        m.m[12] = -m.m[12];
        mModelview = m;
    }
    // Without clearing the flags UploadMatrices would take the old modelview for uploaded.
    ClearMatrixFlags(false, true);

    float height = v.mY1 - v.mY0;
    // A view without height has no aspect; the projection before it stays in force.
    if (height != 0.0f)
    {
        float a = (v.mX1 - v.mX0) / height;
        // Small rounding differences do not count as a new shape, so panning at a constant size
        // does not send the projection again.
        if (a != 0.0f && std::fabs(a - mAspect) > 1e-5f)
        {
            mAspect = a;
            mProjection.SetIdentity();
            mProjection.m[0] = 1.0f / a;
            mProjection.m[5] = -1.0f;
            mProjection.m[11] = 1.0f;
            mProjection.m[14] = -1.0f;
            ClearMatrixFlags(true, false);
        }
    }
    return sizeof(SetViewPayload);
}

// Replaces the modelview of the last view by one moved and turned about a pivot; the stored centre
// is not changed, so transforms do not add up. With centre (100, 50), offset (10, 0), pivot (40,
// 40) and angle 0, dx is 70 and dy is 10, which gives the centre (110, 50). The offset is applied
// only when the pivot is not (0, 0).
int32_t GLRenderCom::DoSetTransform(uint8_t* p)
{
    auto t = ReadPayload<SetTransformPayload>(p);
    float x = mCenterX;
    float y = mCenterY;
    if (t.mPivotX != 0.0f || t.mPivotY != 0.0f)
    {
        float dx = mCenterX + t.mOffsetX - t.mPivotX;
        float dy = mCenterY + t.mOffsetY - t.mPivotY;
        float c = std::cos(t.mAngle);
        float s = std::sin(t.mAngle);
        x = c * dx - s * dy + t.mPivotX;
        y = s * dx + c * dy + t.mPivotY;
    }
    SetViewMatrix(mModelview, x, y, mHalfHeight, mRotation + t.mAngle, -1.0f);
    ClearMatrixFlags(false, true);
    return sizeof(SetTransformPayload);
}

// Mode 1 draws into a render texture, any other mode into the default framebuffer. Mode 1 with a
// null target leaves the binding and the remembered target alone.
int32_t GLRenderCom::DoSetRenderTarget(uint8_t* p)
{
    auto r = ReadPayload<SetRenderTargetPayload>(p);
    if (r.mMode == 1)
    {
        if (r.mTarget)
        {
            mGL->glActiveTexture(GL_TEXTURE1);
            mGL->glActiveTexture(GL_TEXTURE0);
            if (FramebuffersReady())
                mGL->glBindFramebuffer(GL_FRAMEBUFFER, r.mTarget->mFramebuffer);
            // Draws and clears use mTarget to mark the texture's known-full cells as outdated, so
            // it must follow the framebuffer.
            mTarget = r.mTarget;
            mTargetFramebuffer = r.mTarget->mFramebuffer;
            mTargetWidth = r.mTarget->mWidth;
            mTargetHeight = r.mTarget->mHeight;
        }
    }
    else if (FramebuffersReady())
    {
        mGL->glBindFramebuffer(GL_FRAMEBUFFER, mDefaultFramebuffer);
        mTarget = nullptr;
        // A width of 0 tells ClearedArea to ask the window for its size.
        mTargetWidth = 0;
        mTargetHeight = 0;
    }
    // Makes the next textured bind in light-map mode put the light map on unit 1 again.
    mLightMapBound = 0;
    return sizeof(SetRenderTargetPayload);
}

int32_t GLRenderCom::DoClear(uint8_t* p)
{
    // This is 1 / 255: a byte of 255 becomes 1.0 and 128 about 0.502.
    const float k = 0.003921569f;
    glClearColor(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
    glClear(GL_COLOR_BUFFER_BIT);
    // A clear can lower texels, so nothing recorded about full cells holds any longer.
    if (mTarget)
        mTarget->mFullCellsKnown = 0;
    if (mPassStats)
        mClearedPixels += ClearedArea();
    return sizeof(ColorRGBA);
}

int32_t GLRenderCom::DoSetVertexColor(uint8_t* p)
{
    // GL uses the constant value of an attribute only while its array is off.
    SetAttribute(1, false);
    SetConstantColor(p[0], p[1], p[2], p[3]);
    return sizeof(ColorRGBA);
}

int32_t GLRenderCom::DoSetBlendMode(uint8_t* p)
{
    auto b = ReadPayload<BlendPayload>(p);
    // An explicit blend command wins over the mode of a mesh that was bound but not yet drawn.
    mPendingBlendMode = -1;
    if (b.mSource != mBlendSource || b.mDestination != mBlendDestination)
        glBlendFunc(b.mSource, b.mDestination);
    mBlendSource = b.mSource;
    mBlendDestination = b.mDestination;
    return sizeof(BlendPayload);
}

int32_t GLRenderCom::DoSetScissor(uint8_t* p)
{
    auto s = ReadPayload<RectIPayload>(p);
    // Only four zeros switch the scissor off. A rectangle such as (10, 0, 0, 0) keeps the test on
    // and clips everything.
    if (s.mX || s.mY || s.mWidth || s.mHeight)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.mX, s.mY, s.mWidth, s.mHeight);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
    return sizeof(RectIPayload);
}

int32_t GLRenderCom::DoSetLightMapMode(uint8_t* p)
{
    mLightMapMode = p[0];
    if (!mLightMapMode)
    {
        mGL->glActiveTexture(GL_TEXTURE1);
        mGL->glActiveTexture(GL_TEXTURE0);
    }
    // Forgetting the binding makes UseTexturedProgram bind the current light map again when the
    // mode is on.
    mLightMapBound = 0;
    return sizeof(FlagPayload);
}

int32_t GLRenderCom::DoPaintUIView(uint8_t* p)
{
    auto payload = ReadPayload<PaintUIViewPayload>(p);
    // A view paints with the blend on, as every non-mesh draw.
    SetBlendEnabled(true);
    // What the view paints is not known here, so the target's full cells must be read again.
    if (mTarget)
        mTarget->mFullCellsKnown = 0;
    if (payload.mPaint && payload.mView)
        payload.mPaint(payload.mView, payload.mLaid);
    return sizeof(PaintUIViewPayload);
}

int32_t GLRenderCom::DoMakeCurrent(uint8_t* p)
{
    auto m = ReadPayload<MakeCurrentPayload>(p);
    SDL_GL_MakeCurrent(m.mWindow, static_cast<SDL_GLContext>(m.mContext));
    return sizeof(MakeCurrentPayload);
}

// glClear is limited by the scissor, so its box comes first, then the size of the render texture,
// then the window. Without any of these the box stays zero and so does the area. The product is
// taken in 64 bits.
int64_t GLRenderCom::ClearedArea() const
{
    GLint box[4] = {};
    if (glIsEnabled(GL_SCISSOR_TEST))
        glGetIntegerv(GL_SCISSOR_BOX, box);
    else if (mTargetWidth > 0)
        return int64_t(mTargetWidth) * mTargetHeight;
    else if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &box[2], &box[3]);
    return int64_t(box[2]) * box[3];
}

// Ends the running pass, adds its numbers to the statistics and starts the next. A pass number out
// of range only ends the running one, so the last pass of a frame needs such a command to be
// counted. Without statistics or query functions nothing happens.
int32_t GLRenderCom::DoBeginPass(uint8_t* p)
{
    const int32_t next = ReadPayload<BeginPassPayload>(p).mPass;
    FramePassStats* stats = mPassStats;
    const bool queries = mGL && mGL->glGenQueries && mGL->glGetQueryObjectui64v;
    if (!stats || !queries)
        return sizeof(BeginPassPayload);
    if (mPass >= 0 && mPass < FramePassCount)
    {
        mGL->glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        // Reading the result waits until the GPU has finished the query, so collecting statistics
        // slows the frame down.
        mGL->glGetQueryObjectui64v(mPassQuery, GL_QUERY_RESULT, &samples);
        stats->mPixels[mPass] += int64_t(samples);
        // The counters run on over all passes, and a pass gets the difference: 40 draws at its
        // start and 55 at its end count as 15.
        stats->mDrawCalls[mPass] += mDrawCalls - mPassDrawCalls;
        stats->mClearedPixels[mPass] += mClearedPixels - mPassClearedPixels;
        if (stats->mTimed)
        {
            // GL only queues its work. Waiting here puts the GPU's share into the time of this
            // pass instead of the next one.
            glFinish();
            stats->mMilliseconds[mPass] += double(MonotonicNanoseconds() - mPassStartNs) * 1e-6;
        }
    }
    mPass = next;
    if (mPass < 0 || mPass >= FramePassCount)
    {
        mPass = -1;
        return sizeof(BeginPassPayload);
    }
    // One query object is enough, because a pass is ended and read before the next begins.
    if (mPassQuery == 0)
        mGL->glGenQueries(1, &mPassQuery);
    // Work queued before the pass must be done before the clock starts.
    if (stats->mTimed)
        glFinish();
    mPassDrawCalls = mDrawCalls;
    mPassClearedPixels = mClearedPixels;
    mPassStartNs = MonotonicNanoseconds();
    mGL->glBeginQuery(GL_SAMPLES_PASSED, mPassQuery);
    return sizeof(BeginPassPayload);
}

int32_t GLRenderCom::DoSwapBuffers(uint8_t* p)
{
    SDL_GL_SwapWindow(ReadPayload<SwapBuffersPayload>(p).mWindow);
    return sizeof(SwapBuffersPayload);
}

}  // namespace SLV
