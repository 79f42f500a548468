// Whole one-channel render textures to and from main memory, for files that
// keep a render texture's content between runs.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Renderer;
struct RenderTexture;

// Reads the first channel of size.mX x size.mY texels, rows bottom-up as GL
// reads them, in instant mode; the processing mode wished before is back
// afterwards. False without a frame buffer or when the texture is smaller.
bool ReadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, uint8_t* out);
// Uploads one 8-bit channel in the same row order, in instant mode.
bool UploadRenderTextureRed(Renderer& renderer, RenderTexture& target, const VectorI& size, const uint8_t* bytes);

}  // namespace SLV
