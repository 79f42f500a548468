#include "render/gl/GLViewUpload.h"

#include <algorithm>

#include "render/gl/GLFunctions.h"

namespace SLV {

bool UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height, bool& clear)
{
    const int w = std::min(width, textureWidth);
    const int h = std::min(height, textureHeight);
    clear = false;
    if (!texture || !pixels || w <= 0 || h <= 0)
        return false;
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
    // Only a frame that covers the texture says what all of it holds.
    clear = w == textureWidth && h == textureHeight && width == w &&
            TexelsClear(first, int64_t(w) * int64_t(h), 4);
    return true;
}

}  // namespace SLV
