#include "render/gl/GLViewUpload.h"

#include <algorithm>

#include "render/gl/GLFunctions.h"

namespace SLV {

void UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height)
{
    const int w = std::min(width, textureWidth);
    const int h = std::min(height, textureHeight);
    if (!texture || !pixels || w <= 0 || h <= 0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    // A frame taller than the texture loses its bottom rows, never its top.
    const uint8_t* first = pixels + size_t(height - h) * size_t(width) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, textureHeight - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

}  // namespace SLV
