// Transparency recovered from two opaque renders of the same view.
#include <algorithm>

#include "render/Picture.h"
#include "render/Renderer.h"

namespace SLV {

bool Renderer::AlphaFromTwoBackgrounds(Picture& black, const Picture& white, const VectorI& size)
{
    if (black.mChannels != 4 || white.mChannels != 4 || black.mFullSize != size || white.mFullSize != size)
        return false;
    if (black.mPixels.count == 0 || white.mPixels.count == 0)
        return true;
    const int64_t pixels = int64_t(size.mX) * size.mY;
    if (int64_t(black.mPixels.count) < pixels * 4 || int64_t(white.mPixels.count) < pixels * 4)
        return false;
    constexpr float InvAll = 1.0f / 765.0f;
    uint8_t* b = black.mPixels.data;
    const uint8_t* w = white.mPixels.data;
    for (int64_t i = 0; i < pixels; ++i, b += 4, w += 4)
    {
        // What the white background adds shows how much of it shines through.
        const int32_t difference = int32_t(b[0]) + b[1] + b[2] - w[0] - w[1] - w[2] + 765;
        const float a = float(difference) * InvAll;
        if (a == 0.0f)
        {
            b[3] = 0;
            continue;
        }
        b[3] = uint8_t(std::min(255.0f, a * 255.0f));
        const float inv = 1.0f / a;
        // Rounding in the two renders can ask for more than full colour.
        for (int c = 0; c < 3; ++c)
            b[c] = uint8_t(std::min(255.0f, float(b[c]) * inv));
    }
    return true;
}

}  // namespace SLV
