// One render command buffer and the GL state it executes against.
//
// Drawing code never calls GL: it records commands here. In instant mode each
// recording operation also runs its handler at once, so the same code draws
// immediately; otherwise the whole buffer runs later (ProcessBuffer), on the
// main thread or on the render thread. The record-time effects keep this
// buffer's flags (blend pair, tint, light map, fog, last view) equal to what
// execution will have set at that point, provided the stream starts with a
// reset. The handlers cache GL state so redundant GL calls are skipped.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "render/Matrix4x4.h"
#include "render/gl/RenderCommands.h"
#include "render/gl/ShaderProgram.h"

struct SDL_Window;

namespace SLV {

struct FramePassStats;
enum class FramePass : int32_t;
struct GLFunctions;
struct GLMesh;
struct GLMeshState;
enum GLMeshStream : int;
struct GLTexture;
struct RenderTexture;
class GLRendererVertexBuffer;

constexpr int BlendModeCount = 21;
// The blend mode a mesh draws with when asked for the additive fallback.
constexpr int BlendModeAdditiveFallback = 10;
constexpr int32_t CommandBufferGrowStep = 20971520;

class GLRenderCom
{
public:
    GLRenderCom();
    GLRenderCom(const GLRenderCom&) = delete;
    GLRenderCom& operator=(const GLRenderCom&) = delete;

    // Appends a header and room for the payload; returns where the payload goes.
    uint8_t* AddCommand(RenderCommandType type, int32_t payloadSize);
    // Runs the handler of one command at its payload; returns the payload size, -1 for an unknown type.
    int32_t ExecuteCommand(uint8_t type, uint8_t* payload);
    // Appends a command with a copy of its payload and runs it at once in instant mode.
    uint8_t* RecordPayload(RenderCommandType type, const void* payload, int32_t size);
    // Runs every recorded command; false in instant mode or at an unknown type.
    bool ProcessBuffer();
    // Length, command count and write position 0; the capacity stays.
    void Empty();

    // Recording operations (each runs its handler at once in instant mode).
    void ResetState();
    void SetGamma(float gamma);
    void SetView(const RectF& rect, float rotation, float tilt, float turn);
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetTransform(const VectorF& pivot, float angle, const VectorF& offset);
    void SetRenderTarget(int32_t mode, RenderTexture* target);
    void SetRenderTargetDefault();
    void Clear(const ColorRGBA& color);
    void DrawMesh(GLMesh* mesh, bool wireframe);
    // Draws the bound mesh unless every texel of the map it can sample is 255
    // (fully discovered), where the fog's blend would leave the target as it is.
    void DrawMeshUnlessDiscovered(GLMesh* mesh, RenderTexture* map, const RectF& uvs);
    // Draws the bound mesh, which shows its whole texture over screen (framebuffer
    // pixels), only over the parts painted asks for: a page of a few texts over
    // nothing blends only where its texts are. Nothing when nothing is painted.
    void DrawMeshOverPainted(GLMesh* mesh, const RectF& screen, PaintedRectsCall painted, void* view);
    void SetVertexColor(const ColorRGBA& color);
    void SetBlendMode(int mode);
    void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetTintEnabled(bool on);
    void SetTintColor(const ColorRGBA& color);
    void SetLightMapMode(bool on);
    void SetColorFogMode(bool on);
    void SetDiscoveryLightMode(bool on);
    // Records the texture's pixels (its dirty rectangle for a painted texture).
    void UploadTexture(GLTexture* texture, bool mipmaps);
    void DeleteTexture(uint32_t name);
    void DeleteRenderTexture(RenderTexture* target);
    void DeleteMeshBuffers(GLMesh* mesh);
    void BindMesh(GLMesh* mesh);
    void BindMeshWithProgram(GLMesh* mesh, int32_t program, RenderTexture* texture);
    // Paints a view at this point of the frame by paint(view, laid), on the render thread.
    void PaintUIView(void (*paint)(void* view, uint64_t laid), void* view, uint64_t laid);
    void MakeCurrent(SDL_Window* window, void* context);
    void SwapBuffers(SDL_Window* window);
    // Marks where a pass of the frame starts; what went before belongs to the previous one.
    void BeginPass(FramePass pass);
    void EndPasses();

    // A stretch of recorded commands that only draws into the window, for
    // its picture to be kept and put back while its inputs stay the same.
    // The key folds the commands from position from to the end with what
    // they read in stream order (the texels of bound textures, the light
    // map); the meshes bound are noted in meshes with their textures. False
    // when the stretch does more: uploads, deletions, pages, other targets,
    // other render textures sampled, draws before a reset and a whole clear,
    // or no draw at all.
    bool KeyStretch(int32_t from, uint64_t& key, BasicArray<StretchMesh>& meshes) const;
    // Folds in the noted meshes' streams and draw parameters as the frame
    // hands them over at its end; false when one took another texture.
    static bool KeyStretchMeshes(const BasicArray<StretchMesh>& meshes, uint64_t& key);
    // Takes the clears and draws between from and dropTo out of the buffer
    // (when drop), keeping the state they leave, and puts a picture copy at
    // position at (dropTo <= at, before the rewrite).
    bool RewriteStretch(int32_t from, int32_t dropTo, int32_t at, bool drop, const CopyPicturePayload& copy);

    ColorRGBA GetTintColor() const { return mTintColor; }
    // Copies the renderer's program table and shader lists.
    void CopyPrograms(const BasicArray<ShaderProgram>& programs, const BasicArray<ShaderProgram>& gammaOnePrograms,
                      const BasicArray<uint32_t>& vertexShaders,
                      const BasicArray<uint32_t>& fragmentShaders);
    // Copies the live vertex-buffer counts into the snapshot.
    void TakeBufferStats();

    // Handlers: each takes its payload and returns the payload size.
    int32_t DoResetState(uint8_t* p);
    int32_t DoSetGamma(uint8_t* p);
    int32_t DoSetView(uint8_t* p);
    int32_t DoSetTransform(uint8_t* p);
    int32_t DoSetRenderTarget(uint8_t* p);
    int32_t DoClear(uint8_t* p);
    int32_t DoDrawMesh(uint8_t* p);
    int32_t DoDrawMeshRange(uint8_t* p);
    int32_t DoDrawMeshUnlessDiscovered(uint8_t* p);
    int32_t DoDrawMeshOverPainted(uint8_t* p);
    // Whether every texel of the one-channel map that coordinates in the
    // rectangle can sample is 255; read back from the map as it is now.
    bool MapAllDiscovered(RenderTexture& map, float u0, float v0, float u1, float v1);
    // Reads the map's cells over texels x0..x1, y0..y1 back and notes which are
    // all 255; the texels stay in mMapTexels, a row of the cells' width each.
    bool ReadMapCells(RenderTexture& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1, RectI& cells);
    // A write into the bound render texture that may lower a texel.
    void NoteTargetWrite();
    int32_t DoDrawArraysWireframe(uint8_t* p);
    int32_t DoSetVertexColor(uint8_t* p);
    int32_t DoSetBlendMode(uint8_t* p);
    int32_t DoSetScissor(uint8_t* p);
    int32_t DoSetLightMapMode(uint8_t* p);
    int32_t DoUploadTexture(uint8_t* p);
    int32_t CreateRenderTexture(uint8_t* p);
    int32_t DoDeleteRenderTexture(uint8_t* p);
    int32_t DoRecreateRenderTexture(uint8_t* p);
    // Binds the mesh's streams, program, texture and blend mode; a program >= 0 is used instead of the choice.
    int32_t DoBindMesh(GLMesh* mesh, int32_t program, RenderTexture* texture);
    int32_t DoPaintUIView(uint8_t* p);
    int32_t DoMakeCurrent(uint8_t* p);
    int32_t DoSwapBuffers(uint8_t* p);
    int32_t DoBeginPass(uint8_t* p);
    int32_t DoCopyPicture(uint8_t* p);

    // Shared steps of the handlers.
    void UseProgram(int32_t index);
    void UploadMatrices();
    void BindTextureWithBias(uint32_t name, float bias);
    void DrawElements(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count, int32_t byteOffset);
    void DrawElementsWireframe(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count,
                               int32_t byteOffset);
    bool UploadTexturePixels(GLTexture* texture, int32_t width, int32_t height, const RectI& rect, int32_t channels,
                             const uint8_t* pixels, bool mipmaps, bool compress);
    bool UploadOneChannel(RenderTexture* target, const VectorI& size, const uint8_t* bytes);

    // Vertex buffer pools. UploadToSlot is true when it wrote the bytes to GL.
    bool UploadToSlot(GLBufferSlot& slot, int32_t byteCount, const void* data, int32_t usage);
    void FreeSlot(GLBufferSlot& slot);
    GLRendererVertexBuffer* CreateVertexBuffer(bool index, int32_t usage, uint32_t size);
    void WriteVertexBuffer(GLRendererVertexBuffer* buffer, const void* data, int32_t offset, int32_t byteCount);
    void DeleteVertexBuffer(GLRendererVertexBuffer** buffer);
    void BindVertexBuffer(GLRendererVertexBuffer* buffer);

    // Vertex-buffer statistics snapshot: counts of kinds 0 and 1, bytes of
    // kinds 0 and 1, counts of kinds 2-4, bytes of kinds 2-4.
    int32_t mBufferStats[10] = {};
    // Last recorded view: rectangle, tilt about x, turn about y, rotation.
    float mLastView[7] = {};
    uint32_t mBlendSource = 0;
    uint32_t mBlendDestination = 0;
    // The bound mesh's own blend mode, applied at its draw unless a blend
    // command comes first: bind-then-override would switch GL's blend twice
    // per draw, and Mesa re-validates its whole fragment state on each switch.
    int32_t mPendingBlendMode = -1;
    uint8_t mAttribEnabled[4] = {};   // position, colour, UV, second colour

    BasicArray<uint8_t> mBuffer;
    // The meshes the recorded frame binds: their new vertex data goes to GL
    // before the frame's first draw (see UploadFrameMeshes).
    BasicArray<GLMesh*> mFrameMeshes;
    int32_t mGrowStep = CommandBufferGrowStep;
    int32_t mCommandCount = 0;
    int32_t mWritePosition = 0;

    GLFunctions* mGL = nullptr;

    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    float mHalfHeight = 0.0f;
    float mRotation = 0.0f;
    float mAspect = 0.0f;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    float mWidthInv = 0.0f;
    float mHeightInv = 0.0f;

    uint32_t mBoundTexture = 0;
    float mLodBias = 0.0f;
    uint32_t mSampler0 = 0;
    uint32_t mSampler1 = 0;
    uint8_t mSamplersReady = 0;
    // What the unit-0 sampler holds: a repeated parameter call still makes
    // Mesa validate the texture state again at the next draw.
    struct SamplerState
    {
        int32_t mMinFilter = 0;
        int32_t mMagFilter = 0;
        int32_t mWrapS = 0;
        int32_t mWrapT = 0;
        uint8_t mWhiteBorder = 0;
    } mSampler0State;
    // The constant vertex colour last given to GL; valid while mConstantColorSet.
    uint32_t mConstantColor = 0;
    uint8_t mConstantColorSet = 0;
    // Whether GL_BLEND is on. A draw whose every fragment is opaque under a
    // blend that then keeps the source turns it off: llvmpipe neither reads
    // the target nor shades what such a draw covers.
    uint8_t mBlendEnabled = 1;
    // The texture on unit 0 is opaque and sampled without a border, while
    // this name is the bound one; 0 when unknown.
    uint32_t mOpaqueTexture = 0;
    // The colour array last pointed at holds only opaque colours.
    uint8_t mColorArrayOpaque = 0;
    uint32_t mBoundBuffer = 0;

    float mGamma = 1.0f;
    float mGammaInv = 1.0f;

    uint32_t mBlendTable[BlendModeCount][2];
    uint32_t mPrimitiveTable[6];
    int32_t mCurrentProgram = -1;
    // Whether the current program runs as its gamma-1 build.
    uint8_t mCurrentGammaOne = 0;

    BasicArray<ShaderProgram> mPrograms;
    // Per program index, its build without the gamma curve (mProgram 0: none).
    BasicArray<ShaderProgram> mGammaOnePrograms;
    BasicArray<uint32_t> mVertexShaders;
    BasicArray<uint32_t> mFragmentShaders;
    // Taken each time the program tables are shared out (ContentSerial.h).
    uint64_t mProgramsSerial = 0;

    uint32_t mDefaultFramebuffer = 0;

    uint8_t mLightMapMode = 0;
    uint8_t mLightMapBound = 0;
    RenderTexture* mLightMap = nullptr;

    uint8_t mColorFogMode = 0;
    uint8_t mDiscoveryLightMode = 0;
    uint8_t mTintEnabled = 0;
    ColorRGBA mTintColor{255, 255, 255, 255};

    uint8_t mInstant = 1;

    // Draw calls and cleared pixels since the start; the pass measure takes differences.
    int64_t mDrawCalls = 0;
    int64_t mClearedPixels = 0;
    // While set, each pass's fragments, draws, clears and time add up here.
    FramePassStats* mPassStats = nullptr;
    int32_t mPass = -1;
    uint32_t mPassQuery = 0;
    int64_t mPassDrawCalls = 0;
    int64_t mPassClearedPixels = 0;
    int64_t mPassStartNs = 0;
    // The bound render texture's size; 0 for the window.
    int32_t mTargetWidth = 0;
    int32_t mTargetHeight = 0;
    // The bound render texture while this buffer runs (null for the window)
    // and its frame buffer's name; records outlive only the buffers that name them.
    RenderTexture* mTarget = nullptr;
    uint32_t mTargetFramebuffer = 0;
    // The map texels read back for DrawMeshUnlessDiscovered; grows, never shrinks.
    BasicArray<uint8_t> mMapTexels;
    // Times a map was read back for it, for the frame statistics.
    int64_t mMapReadBacks = 0;

    Matrix4x4 mProjection;
    Matrix4x4 mModelview;

private:
    // Appends a fixed-size command with its payload; runs it when instant.
    template <typename P>
    void Record(RenderCommandType type, const P& payload);
    void ResetCache();
    void ClearMatrixFlags(bool projection, bool modelview);
    void UploadChangedTriangles(GLMesh* mesh, GLMeshState& state, bool testUsage);
    void SetAttribute(int index, bool on);
    void UploadFrameMeshes();
    // The steps of DoBindMesh.
    void BindPositions(GLMesh* mesh, GLMeshState& s);
    void BindColors(GLMesh* mesh, GLMeshState& s, int32_t program);
    // Uploads and points one colour stream; false when the mesh has none to draw.
    bool BindColorStream(GLMesh* mesh, GLMeshState& s, GLMeshStream stream, int attribute);
    void UseFogProgram(const GLMeshState& s, int32_t program);
    void UseTexturedProgram(const GLMeshState& s, int32_t program, int32_t plain);
    void BindRenderTextureSampling(RenderTexture* renderTexture);
    void BindTextureSampling(GLTexture* texture, const GLMeshState& s);
    void SetSampler0(int32_t minFilter, int32_t magFilter, int32_t wrapS, int32_t wrapT, bool whiteBorder);
    void SetConstantColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    int32_t WrapModeOf(int32_t mode) const;
    void BindUVs(GLMesh* mesh, GLMeshState& s, bool textured, bool uvsChanged);
    // The GL program behind the current index: its gamma-1 build at gamma 1.
    ShaderProgram& ActiveProgram();
    bool UsesGammaOne(int32_t index) const;
    void UseProgramBuild(int32_t index, bool gammaOne);
    void ApplyBlendMode(int32_t mode);
    void ApplyPendingBlendMode();
    // Whether a filled draw of this primitive gives alpha 1 everywhere and the
    // blend pair then gives the source unchanged.
    bool DrawIsOpaque(uint32_t primitive) const;
    void SetBlendEnabled(bool on);
    void DrawIndexed(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count, int32_t byteOffset,
                     bool filled);
    // Points attribute index at the slot's range; without a buffer the array is disabled.
    void PointAttribute(int index, const GLBufferSlot& slot, int32_t size, uint32_t type, bool normalized);
    void SetUniform1f(int32_t ShaderProgram::*location, float x);
    void SetUniform2f(int32_t ShaderProgram::*location, float x, float y);
    void SetUniform4f(int32_t ShaderProgram::*location, float x, float y, float z, float w);
    bool FramebuffersReady() const;
    int64_t ClearedArea() const;
};

}  // namespace SLV
