#include "render/Renderer.h"

namespace SLV {

Renderer* gRenderer = nullptr;

Renderer::Renderer()
{
    gRenderer = this;
    mComs[0].mGL = mGL;
    mComs[1].mGL = mGL;
}

Renderer::~Renderer()
{
    mGLContext.Destroy();
    // Meshes freed later must not reach into this renderer's records.
    if (gRenderer == this)
        gRenderer = nullptr;
}

}  // namespace SLV
