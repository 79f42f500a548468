// The renderer's GPU records: the GLMesh of each drawn mesh with its handle,
// the GPU textures, the render textures, and their deletion deferred by one
// frame end.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLTexture.h"

namespace SLV {

class Renderer;

class GLRecords
{
public:
    explicit GLRecords(Renderer& renderer);

    // A new GLMesh with its handle, as the first draw of a mesh makes them.
    GLMeshHandle* CreateGLMesh();
    // Adds the mesh to this frame's hand-over list once per frame (not in instant mode).
    void TouchMesh(GLMesh* mesh);
    void HandOverMeshes();
    // The render copies of every mesh, swapped in for instant mode or back out of it.
    void SwapMeshCopies(bool forInstant);
    void ReleaseAll();
    void CollectReleased();
    void DeleteCollected();
    RenderTexture* CreateRenderTexture(const VectorI& size, int32_t channels, bool followsWindow);
    void DeleteRenderTexture(RenderTexture* target);
    void ResizeRenderTextures(const VectorI& size);
    RenderTexture* FindRenderTexture(int32_t id) const;
    // The pixel at a fraction of a render texture's size; all bits set when there is no such texture.
    uint32_t ReadRenderTexturePixel(uint32_t& out, int32_t id, const VectorF& position);
    // The current target's pixels from (0, 0), RGBA bottom-up, into out
    // (size.x * size.y * 4 bytes); nothing is read without a ready context.
    void ReadPixels(uint8_t* out, const VectorI& size);
    std::string& GetStatsText(std::string& text);

    DefaultMan<GLMesh> mGLMeshes;
    BasicArray<GLMesh*> mTouchedMeshes;
    DefaultMan<GLMeshHandle> mMeshHandles;
    DefaultMan<GLTexture> mGLTextures;
    DefaultMan<RenderTexture> mRenderTextures;
    int32_t mNextRenderTextureId = 1;
    RenderTexture* mMainRenderTexture = nullptr;

    // Deferred deletion in two generations: [0] collected at the last frame
    // end, [1] collected one frame end earlier and deleted at the next one.
    BasicArray<GLTexture*> mReleasedTextures[2];
    BasicArray<RenderTexture*> mReleasedRenderTextures[2];
    BasicArray<int32_t> mReleasedHandles[2];

    // Counts the frame ends that handed meshes over.
    int32_t mFrameCounter = 0;

private:
    // Takes over the texture manager's pending GPU deletions into the newest generation.
    void CollectTextureManDeletions();

    Renderer& mRenderer;
};

}  // namespace SLV
