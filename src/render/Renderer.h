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
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"
#include "render/gl/ShaderProgram.h"

struct SDL_Window;

namespace SLV {

struct GLFunctions;
class EditWindow;
class EditWindowMan;
class Layer;
class Light;
class LoadingScreen;
class Mesh;
class MO;
class Picture;
class PS;
class Scene;
class ScreenButtonList;
class Texture;
class TO;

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
    std::string& GetStatsText(std::string& text);
    // The task of the render thread; returns the milliseconds it took.
    static float RenderJob(Renderer* renderer);

    // World drawing (render/draw/): one frame as requested, ended with EndFrame.
    bool DrawFrame(const FrameRequest& request);
    // The paths of a frame, without its common end.
    void DrawClosingPath(Scene* scene, const FrameGame& game, const std::string& text, float gamma,
                         bool toSceneTexture);
    void DrawLoadingPath(Scene* scene, LoadingScreen* screen, float gamma, bool toSceneTexture);
    void DrawGamePath(Scene* scene, const FrameGame& game, const std::string& text, bool drawSceneTexts,
                      bool editWindowsOnly, bool showLogo, bool cleanView, float gamma, float lightGamma,
                      bool toSceneTexture);
    void SetupView(bool toSceneTexture, Scene* scene, float gamma);
    void DrawDetachedEditWindows(const FrameGame& game);
    void PresentSceneTexture(Scene* scene, const ColorRGBA& color, SDL_Window* window);
    // Layers and what lies in them.
    void DrawLayers(Scene* scene, bool viewOverride, bool drawActivityEntries, const VectorI& viewportSize,
                    const RectF& viewRect, bool drawUnlitLayers, bool useFixedTint, const ColorRGBA& fixedTint);
    void DrawMO(MO* mo);
    void DrawLightGlows(Scene* scene);
    void DrawPSsOnTop(Scene* scene);
    void DrawMiniMap(Scene* scene);
    void DrawQuadTrees(Scene* scene);
    // The light map and the discovery map.
    void DrawLightMap(Scene* scene, float lightGamma);
    void DrawLightMapView(Scene* scene);
    void DrawDiscoveryMap(Scene* scene);
    void DrawDiscoveryOverlay(Scene* scene);
    RenderTexture* FindRenderTexture(int32_t id) const;
    // Helpers shared by the passes.
    void DrawPS(PS* ps, int32_t layerFilter, bool allowWires, bool lightMapPass, bool linkedPass, bool behind,
                bool onTopPass, bool miniMapPass, float alpha);
    void DrawPSPass(PS* ps, bool allowWires, bool lightMapPass, bool onTopPass, bool miniMapFilter, float alpha);
    void DrawPSInScene(PS* ps, bool allowWires);
    void DrawFadeQuad(Scene* scene, const ColorRGBA& color);
    void DrawScreenButtons(ScreenButtonList* list);
    void DrawControllerHUDs(Scene* scene, bool noBars);
    void DrawBlueprintMenus(Scene* scene);
    void SetViewport(const VectorI& size);
    void SetScreenView();
    bool DrawMessageFrame(Scene* scene, const std::string& title, const std::string& subtitle, uint8_t alpha);
    // Uploads the whole list (from the last entry); true when it held any.
    void PreloadSceneTextures(const BasicArray<Texture*>& list);
    // Uploads from the end of the list until the buffer holds a megabyte; the count uploaded.
    int32_t UploadSomeSceneTextures(const BasicArray<Texture*>& list);
    void BakeSceneMap(Scene* scene, FrameDrawReport& report);
    // Copies a baked picture into a four-channel texture of its size; false otherwise.
    static bool CopyPictureToTexture(const Picture& picture, Texture& texture);
    // The pixel at a fraction of a render texture's size; all bits set when there is no such texture.
    uint32_t ReadRenderTexturePixel(uint32_t& out, int32_t id, const VectorF& position);
    bool ReleaseGL();
    // Drawn by the edit windows, the HUD and the editor; nothing until those exist.
    void DrawEditWindows(const FrameGame& game, bool onlyPlainWindows);
    void DrawTextLayerWindow(const FrameGame& game, Scene* scene);
    void DrawEditorOverlays(Scene* scene);
    void DrawGravityIndicator(Scene* scene);
    void DrawSceneTexts(Scene* scene);
    void DrawCompass(Scene* scene);
    void DrawLogo(Scene* scene);
    void DrawPauseTexts(Scene* scene);
    void RenderSceneThumbnail(Scene* scene, const VectorI& size);
    // Writes the scene's discovery map to "DATA:Discoveries\" + scene name + ".dm".
    void SaveDiscoveryMap(Scene* scene);

    // Shader programs.
    void LoadShaders();
    void ReloadShaders();
    void LoadProgram(const std::string& vertexFile, const std::string& fragmentFile);
    // The gamma-1 builds of the programs that have a gamma curve.
    void LoadGammaOnePrograms();
    uint32_t CompileShader(const char* prologue, const std::string& text, uint32_t type,
                           const std::string& fileName);
    ShaderProgram LinkProgram(uint32_t vertexShader, uint32_t fragmentShader);

    // GPU records.
    // A new GLMesh with its handle, as the first draw of a mesh makes them.
    GLMeshHandle* CreateGLMesh();
    // Adds the mesh to this frame's hand-over list once per frame (not in instant mode).
    void TouchMesh(GLMesh* mesh);
    void HandOverMeshes();
    void ReleaseAll();
    void CollectReleased();
    void DeleteCollected();
    RenderTexture* CreateRenderTexture(const VectorI& size, int32_t channels, bool followsWindow);
    void DeleteRenderTexture(RenderTexture* target);
    void ResizeRenderTextures(const VectorI& size);

    // Drawing operations: each records into mCurrentCom (run at once in instant mode).
    // View and visibility; the culling rectangle is (left, top) to (right, bottom).
    void SetView(const RectF& view, float rotation, const RectF& cull);
    void SetViewRect(const RectF& rect);
    void SetViewFromLayer(Scene* scene);
    // The view of the scene's layer 0; false when it has none.
    bool SetSceneView(Scene* scene);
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

    // Particle systems; the alpha scale multiplies the system's fade factor.
    bool DrawPSParticles(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSGlow(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSTrails(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSParticlesIndexed(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSGlowIndexed(PS* ps, bool secondPass, bool additive, float alphaScale);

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

    BasicArray<ShaderProgram> mPrograms;
    BasicArray<ShaderProgram> mGammaOnePrograms;
    BasicArray<uint32_t> mVertexShaders;
    BasicArray<uint32_t> mFragmentShaders;

    DefaultMan<GLMesh> mGLMeshes;
    BasicArray<GLMesh*> mTouchedMeshes;
    DefaultMan<GLMeshHandle> mMeshHandles;
    DefaultMan<GLTexture> mGLTextures;
    DefaultMan<RenderTexture> mRenderTextures;
    int32_t mNextRenderTextureId = 1;

    RenderTexture* mMainRenderTexture = nullptr;
    RenderTexture* mOffscreenTexture = nullptr;

    // Deferred deletion in two generations: [0] collected at the last frame
    // end, [1] collected one frame end earlier and deleted at the next one.
    BasicArray<GLTexture*> mReleasedTextures[2];
    BasicArray<RenderTexture*> mReleasedRenderTextures[2];
    BasicArray<int32_t> mReleasedHandles[2];

    RectF mViewRect;
    float mViewRotation = 0.0f;
    float mViewSin = 0.0f;
    float mViewCos = 1.0f;
    RectF mCullRect;

    std::future<float> mPendingJob;

    uint8_t mCopiesSwappedForInstant = 1;
    int32_t mFrameCounter = 0;

    uint8_t mCreatedOk = 0;
    int32_t mGivenWidth = 0;
    int32_t mGivenHeight = 0;
    VectorI mGivenSize;
    VectorF mGivenSizeF;

    BasicArray<uint8_t> mBytes;

    // The terrain objects of a layer query, kept for the program's life; the
    // textures a scene-map bake uploads.
    BasicArray<TO*> mTOQuery;
    BasicArray<Texture*> mBakeTextures;
    // Owned; deleted at destroy.
    Picture* mPictures[2] = {nullptr, nullptr};

private:
    void SwapMeshCopies(bool forInstant);
    // Takes over the texture manager's pending GPU deletions into the newest generation.
    void CollectTextureManDeletions();
    void SetModeText(const char* text);
    void StoreSize(const VectorI& size);
};

extern Renderer* gRenderer;

}  // namespace SLV
