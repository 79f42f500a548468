#include "render/gl/GLTextureBytes.h"

#include "render/Renderer.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

bool ReadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, uint8_t* out)
{
    if (!out || target.mFramebuffer == 0 || size.mX <= 0 || size.mY <= 0 || target.mWidth < size.mX ||
        target.mHeight < size.mY)
        return false;
    renderer.Frames().SetInstantMode(true);
    GLRenderCom& com = *renderer.mCurrentCom;
    com.SetRenderTarget(1, &target);
    com.SetViewport(0, 0, size.mX, size.mY);
    // Errors left by earlier calls must not fail this read.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.mX, size.mY, GL_RED, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool ok = glGetError() == GL_NO_ERROR;
    renderer.Frames().ApplyPreferredMode();
    return ok;
}

bool UploadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, const uint8_t* bytes)
{
    renderer.Frames().SetInstantMode(true);
    GLRenderCom& com = *renderer.mCurrentCom;
    com.SetRenderTargetDefault();
    const bool ok = com.UploadOneChannel(&target, size, bytes);
    renderer.Frames().ApplyPreferredMode();
    return ok;
}

}  // namespace SLV
