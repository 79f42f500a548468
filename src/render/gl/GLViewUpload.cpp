#include "render/gl/GLViewUpload.h"

#include <algorithm>

#include "render/gl/GLFunctions.h"

namespace SLV {

void UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height, const RectI& part)
{
    // Frame row r lands on texture row r + shift: a frame taller than the
    // texture loses its bottom rows, never its top.
    const int shift = textureHeight - height;
    const int x0 = std::max(part.mP1.mX, 0);
    const int x1 = std::min({part.mP2.mX, width, textureWidth});
    const int y0 = std::max({part.mP1.mY, 0, shift});
    const int y1 = std::min(part.mP2.mY, textureHeight);
    if (!texture || !pixels || width <= 0 || height <= 0 || x1 <= x0 || y1 <= y0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    const uint8_t* first = pixels + (size_t(y0 - shift) * size_t(width) + size_t(x0)) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

}  // namespace SLV
