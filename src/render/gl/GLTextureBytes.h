// One-channel render textures to and from main memory: whole, for files that
// keep a render texture's content between runs, or a box of texels, for a
// reader that looks at a few.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

struct GLFunctions;
class Renderer;
struct RenderTexture;

// Reads the first channel of width x height texels from (x, y) of a render
// texture, rows bottom-up, at once; the frame buffer bound before stays bound.
// False without a frame buffer or when GL reports an error.
bool ReadTexelsRed(GLFunctions& gl, const RenderTexture& target, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint8_t* out);

// Reads the first channel of size.mX x size.mY texels, rows bottom-up as GL
// reads them, in instant mode; the processing mode wished before is back
// afterwards. False without a frame buffer or when the texture is smaller.
bool ReadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, uint8_t* out);
// Uploads one 8-bit channel in the same row order, in instant mode.
bool UploadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, const uint8_t* bytes);

}  // namespace SLV
