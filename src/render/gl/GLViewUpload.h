// Copies an HTML view's frame into the GL texture its page is shown with.
// Runs where the render commands run, with the GL context current.
#pragma once

#include <cstdint>

namespace SLV {

// pixels: RGBA, width x height, bottom row first. The page keeps its top
// left corner at the texture's top left (the last row up), as a picture
// texture holds its picture, so a quad with the usual texture corners shows
// it upright. Clipped to the texture's size. False when nothing was copied;
// clear then tells whether the whole texture now holds nothing but zeros.
bool UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height, bool& clear);

// Whether count texels of 4 channels are all 0 (false for other channel counts).
bool TexelsClear(const uint8_t* pixels, int64_t count, int32_t channels);

}  // namespace SLV
