// The layers pass's picture kept while the scene stands still. When the pass
// records the same commands over the same meshes, texels and light map as in
// the frame before, its picture is copied into a window-sized render texture;
// while they stay the same, later frames get those pixels back by a copy
// instead of drawing them again, and what is drawn after the pass (overlays,
// texts, pages) still draws over them. Only where commands wait for the
// frame's end (the deferred and threaded modes): the buffer is rewritten
// then.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"
#include "render/gl/RenderCommands.h"

namespace SLV {

class GLRenderCom;
class Renderer;

class LayersPicture
{
public:
    explicit LayersPicture(Renderer& renderer) : mRenderer(renderer) {}

    // Around the recording of the layers pass.
    void Begin();
    void End();
    // Once the frame is recorded, before it is handed on to run.
    void Finish();

    // Off: every frame draws its layers.
    bool mEnabled = true;
    // Frames whose layers were kept, and frames that got them back.
    int64_t mKeptFrames = 0;
    int64_t mReusedFrames = 0;

private:
    Renderer& mRenderer;
    // This frame's stretch: where it starts, ends and where a copy goes.
    GLRenderCom* mCom = nullptr;
    int32_t mFrom = -1;
    int32_t mTo = -1;
    int32_t mAt = -1;
    uint64_t mStretchKey = 0;
    bool mStretchKeyed = false;
    BasicArray<StretchMesh> mMeshes;
    // The key of the last frame's stretch, and of the kept picture.
    uint64_t mLastKey = 0;
    bool mLastKeyed = false;
    uint64_t mKeptKey = 0;
    bool mKeptValid = false;
    int32_t mKeptId = -1;
    VectorI mKeptSize;
};

}  // namespace SLV
