// The renderer: the two command buffers, the view and the recording
// operations that fill them (meshes, textures), and the holder of the owners
// that talk to GL: the context (GLContext), where and when commands run
// (GLFrames), the shader programs (GLShaders) and the GPU records
// (GLRecords). The world drawing above hands it a FrameDrawer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "render/FrameRequest.h"
#include "render/gl/GLContext.h"
#include "render/gl/GLFrames.h"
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
class Picture;
class Texture;

class Renderer
{
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The GL context of the window, its entry points and its size.
    GLContext& Context() { return mGLContext; }
    const GLContext& Context() const { return mGLContext; }
    // Where and when recorded commands run, and the frame's end.
    GLFrames& Frames() { return mFrames; }
    const GLFrames& Frames() const { return mFrames; }

    // What draws a frame: the world drawing, set from above once the renderer
    // is made; until then a frame draws nothing.
    FrameDrawer& Draw() { return *mDrawer; }
    void SetDrawer(std::unique_ptr<FrameDrawer> drawer)
    {
        mDrawer = drawer ? std::move(drawer) : std::make_unique<FrameDrawer>();
    }
    // The viewport from (0, 0) and the size drawing in screen space uses.
    void SetViewport(const VectorI& size);
    // A view of the whole viewport, in pixels.
    void SetScreenView();

    // The shader programs and their gamma-1 builds.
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
    // A one-range mesh that shows its whole texture over its bounds, tinted
    // by color, drawn only where painted says the texture holds pixels.
    bool DrawMeshOverPainted(Mesh* mesh, const ColorRGBA& color, PaintedRectsCall painted, void* view);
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

    // Turns a render over opaque black into a transparent picture with the
    // same view rendered over opaque white: alpha from how much the two
    // differ, colour divided by it (saturating). Both must be RGBA of exactly
    // this size; the black one takes the result.
    static bool AlphaFromTwoBackgrounds(Picture& black, const Picture& white, const VectorI& size);

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    float mWidthInv = 0.0f;
    float mHeightInv = 0.0f;

    GLRenderCom mComs[2];
    GLRenderCom* mCurrentCom = &mComs[0];
    GLRenderCom* mOtherCom = &mComs[1];

    // The context's entry points (GLContext holds them).
    GLFunctions* mGL = nullptr;

    RectF mViewRect;
    float mViewRotation = 0.0f;
    float mViewSin = 0.0f;
    float mViewCos = 1.0f;
    RectF mCullRect;

    int32_t mGivenWidth = 0;
    int32_t mGivenHeight = 0;
    VectorI mGivenSize;
    VectorF mGivenSizeF;

private:
    std::unique_ptr<FrameDrawer> mDrawer = std::make_unique<FrameDrawer>();
    GLContext mGLContext{*this};
    GLFrames mFrames{*this};
    GLShaders mShaders{*this};
    GLRecords mRecords{*this};
};

extern Renderer* gRenderer;

}  // namespace SLV
