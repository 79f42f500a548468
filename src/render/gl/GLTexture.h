// GPU records of textures and render targets. The renderer owns them in its
// lists; command payloads point at them until the buffer has executed.
#pragma once

#include <cstdint>

namespace SLV {

class Texture;

// The GPU copy of one texture.
struct GLTexture
{
    uint32_t mName = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mChannels = 0;
    int32_t mWrapS = -1;   // last set on the texture, -1 = not yet
    int32_t mWrapT = -1;
    uint8_t mMipmapped = 0;
    uint8_t mDepth = 0;   // made without pixels, with its own depth-stencil texture
    uint32_t mDepthName = 0;
    Texture* mTexture = nullptr;
    int32_t mCompressed = 0;
    uint8_t mOpaque = 0;   // every texel's alpha is 255
    // Taken when an upload of its texels is recorded (ContentSerial.h).
    uint64_t mContentSerial = 0;
};

// A texture with a frame buffer to render into.
struct RenderTexture
{
    int32_t mId = -1;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mChannels = 0;   // 1, 3 or 4
    int32_t mFollowsWindow = 0;
    uint32_t mTexture = 0;
    int32_t mReleased = 0;
    uint32_t mFramebuffer = 0;
    int32_t mReserved[10] = {};
    // Which cells of a 32 x 32 grid over a one-channel map are all 255, so a
    // reader need not read them back. Draws that only add (blend onto the
    // destination at one) keep it; any other write forgets it.
    uint64_t mFullCells[16] = {};
    uint8_t mFullCellsKnown = 0;
    // Taken when it is made, made again or chosen as the target of draws
    // (ContentSerial.h).
    uint64_t mContentSerial = 0;
};

}  // namespace SLV
