// Copies an HTML view's frame into the GL texture its page is shown with.
// Runs where the render commands run, with the GL context current.
#pragma once

#include <cstdint>

namespace SLV {

// pixels: RGBA, width x height, top row first; it lands in texture rows
// 0 upwards, as picture textures do. Clipped to the texture's size.
void UploadViewPixels(uint32_t texture, int textureWidth, int textureHeight, const uint8_t* pixels, int width,
                      int height);

}  // namespace SLV
