// Copies an HTML view's frame into the GL texture its page is shown with.
// Runs where the render commands run, with the GL context current.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"

namespace SLV {

// pixels: RGBA, width x height, bottom row first. The page keeps its top
// left corner at the texture's top left (the last row up), as a picture
// texture holds its picture, so a quad with the usual texture corners shows
// it upright. Only the texels of part (y up) are written, clipped to the
// texture and to what the frame covers.
void UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height, const RectI& part);

}  // namespace SLV
