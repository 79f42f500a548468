/*
 * Moves one-channel texels between memory and a render target, in rows packed at one byte per
 * pixel. Reading binds the target's frame buffer and then puts the earlier one back; writing
 * switches to the default target before it replaces the texture. Both functions that take the
 * renderer enter instant mode before they pick the current command buffer, and return to the
 * preferred mode whether or not the transfer worked.
 */
#include "render/gl/GLTextureBytes.h"

#include "render/Renderer.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

bool ReadTexelsRed(GLFunctions& gl, const RenderTexture& target, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint8_t* out)
{
    if (!out || target.mFramebuffer == 0 || !gl.glBindFramebuffer || width <= 0 || height <= 0)
        return false;
    // Errors left by earlier calls must not fail this read.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target.mFramebuffer);
    // Rows are written without padding, so out needs width times height bytes: 5 by 2 takes 10,
    // not 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return glGetError() == GL_NO_ERROR;
}

bool ReadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, uint8_t* out)
{
    if (!out || target.mFramebuffer == 0 || size.mX <= 0 || size.mY <= 0 || target.mWidth < size.mX ||
        target.mHeight < size.mY)
        return false;
    renderer.Frames().SetInstantMode(true);
    GLRenderCom& com = *renderer.mCurrentCom;
    const bool ok = com.mGL && ReadTexelsRed(*com.mGL, target, 0, 0, size.mX, size.mY, out);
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
