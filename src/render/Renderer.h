// The renderer: owner of the GL context of the main window and of everything
// that talks to GL (two command buffers, entry points, shader programs, GPU
// records of meshes, textures and render textures).
//
// Three processing modes decide where recorded commands run: instant (each
// recording operation runs at once), deferred (the whole buffer at frame
// end, on the main thread) and threaded (frame end hands the buffer to the
// render thread and the main thread records the next frame meanwhile). The
// context is current on exactly one thread: the main thread in the first two
// modes, the render thread during a job in threaded mode.
//
// Released GPU records are deleted one frame end after the frame end that
// collected them: by then no buffer that could still point at them is
// waiting to run.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "render/FrameRequest.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLRecords.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLShaders.h"
#include "render/gl/GLTexture.h"
#include "render/gl/ShaderProgram.h"

struct SDL_Window;

namespace SLV {

struct GLFunctions;
class Mesh;
class Texture;

class Renderer
{
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the context on the window, loads the shaders and starts threaded mode.
    bool Create(SDL_Window* window, const VectorI& size);
    bool CreateContext(SDL_Window* window);
    // The GL attributes of the drawing surface; set before a window for the renderer is made.
    static void SetContextAttributes();
    // Asks SDL for vertical sync (adaptive where offered, else plain) or none,
    // after mVerticalSync; the context must be current. False when refused.
    bool ApplyVerticalSync();
    void Init();
    // Releases every GPU record, deletes the context; leaves instant mode with no context.
    void Destroy();
    // Leaves the renderer in instant mode; the main loop re-applies the preferred mode.
    bool Resize(const VectorI& size);
    bool ApplySize(const VectorI& size);

    void SetInstantMode(bool on);
    void StartThreadedMode();
    void ApplyPreferredMode();

    // Finishes the frame recorded in mCurrentCom.
    void EndFrame();
    // Waits for the job last submitted when its result was not taken; outputs may be null.
    bool WaitForRenderJob(float* jobTime, float* waitTime, int32_t* bufferStats);
    // The task of the render thread; returns the milliseconds it took.
    static float RenderJob(Renderer* renderer);

    // What draws a frame: the world drawing, set from above once the renderer
    // is made; until then a frame draws nothing.
    FrameDrawer& Draw() { return *mDrawer; }
    void SetDrawer(std::unique_ptr<FrameDrawer> drawer)
    {
        mDrawer = drawer ? std::move(drawer) : std::make_unique<FrameDrawer>();
    }
    bool ReleaseGL();
    // The viewport from (0, 0) and the size drawing in screen space uses.
    void SetViewport(const VectorI& size);
    // A view of the whole viewport, in pixels.
    void SetScreenView();

    GLShaders& Shaders() { return mShaders; }
    const GLShaders& Shaders() const { return mShaders; }

    // The GPU records: meshes, textures and render textures.
    GLRecords& Records() { return mRecords; }
    const GLRecords& Records() const { return mRecords; }

    // Drawing operations: each records into mCurrentCom (run at once in instant mode).
    // View and visibility; the culling rectangle is (left, top) to (right, bottom).
    void SetView(const RectF& view, float rotation, const RectF& cull);
    void SetViewRect(const RectF& rect);
    bool IsVisible(const RectF& rect) const;

    // Meshes. The GLMesh of a mesh is made on its first draw.
    GLMesh* GetGLMesh(Mesh* mesh);
    bool PrepareMesh(Mesh* mesh, bool positionsOnly);
    void PrepareGLMesh(GLMesh* glMesh, Mesh* mesh);
    // Culls the mesh and then each of its ranges; adjacent visible ranges draw as one.
    // A blend mode below 0 keeps the mesh's own (10 with the additive fallback).
    bool DrawMesh(Mesh* mesh, bool wireframe, const ColorRGBA& color, bool useColor, bool additiveFallback,
                  int blendMode);
    bool DrawMesh(Mesh* mesh);
    // The alpha is applied only when it is not 255.
    bool DrawMesh(Mesh* mesh, uint8_t alpha);
    bool DrawMesh(Mesh* mesh, const ColorRGBA& color);
    bool DrawMeshLightMapRender(RenderTexture* target, Mesh* mesh);
    bool DrawMeshDiscoveryRender(RenderTexture* target, Mesh* mesh);
    bool DrawMeshScreenshotRender(RenderTexture* target, Mesh* mesh);
    // The mesh's positions as lines, without its triangles.
    bool DrawMeshVBO(Mesh* mesh);
    bool DrawMeshVBOTinted(Mesh* mesh, const ColorRGBA& color);

    // Textures: creates the GPU record on first use and uploads changed pixels.
    bool UpdateTexture(Texture* texture);
    // Deletes the texture manager's pending GPU textures at once (instant mode).
    void DeleteReleasedTexturesNow();
    bool ScissorOff();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    uint8_t mContextOk = 0;
    uint8_t mResized = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    float mWidthInv = 0.0f;
    float mHeightInv = 0.0f;

    uint8_t mInstant = 0;
    // On unless the environment holds "SLV_NO_VSYNC" when the renderer is made.
    uint8_t mVerticalSync = 1;
    uint8_t mThreaded = 0;
    uint8_t mPreferredInstant = 1;
    uint8_t mPreferredThreaded = 0;

    GLRenderCom mComs[2];
    GLRenderCom* mCurrentCom = &mComs[0];
    GLRenderCom* mOtherCom = &mComs[1];

    // Held by pointer so that GL headers stay inside render/gl.
    std::unique_ptr<GLFunctions> mGL;


    RectF mViewRect;
    float mViewRotation = 0.0f;
    float mViewSin = 0.0f;
    float mViewCos = 1.0f;
    RectF mCullRect;

    std::future<float> mPendingJob;

    uint8_t mCopiesSwappedForInstant = 1;

    uint8_t mCreatedOk = 0;
    int32_t mGivenWidth = 0;
    int32_t mGivenHeight = 0;
    VectorI mGivenSize;
    VectorF mGivenSizeF;

    BasicArray<uint8_t> mBytes;

private:
    void SetModeText(const char* text);
    void StoreSize(const VectorI& size);

    std::unique_ptr<FrameDrawer> mDrawer = std::make_unique<FrameDrawer>();
    GLShaders mShaders{*this};
    GLRecords mRecords{*this};
};

extern Renderer* gRenderer;

}  // namespace SLV
